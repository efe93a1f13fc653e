#include "link/QtSerialComponent.h"

#include "link/PortLock.h"

#include <QFile>
#include <QMetaObject>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The path opens and is no terminal. A path that does not open (missing, refused,
// busy) keeps the reason its own opening gave.
bool IsNoTerminal(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    return !terminal;
}

QSerialPort::Parity toParity(char letter)
{
    switch (letter) {
    case 'e': return QSerialPort::EvenParity;
    case 'o': return QSerialPort::OddParity;
    case 'm': return QSerialPort::MarkParity;
    case 's': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits toStopBits(LineSettings::StopBits stop)
{
    switch (stop) {
    case LineSettings::StopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case LineSettings::StopBits::Two: return QSerialPort::TwoStop;
    default: return QSerialPort::OneStop;
    }
}

// QSerialPort has no combined Xon/Xoff and RTS control; code 3 uses RTS/CTS.
QSerialPort::FlowControl toFlowControl(int handshaking)
{
    switch (handshaking) {
    case 1: return QSerialPort::SoftwareControl;
    case 2:
    case 3: return QSerialPort::HardwareControl;
    default: return QSerialPort::NoFlowControl;
    }
}

char fromParity(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::EvenParity: return 'e';
    case QSerialPort::OddParity: return 'o';
    case QSerialPort::MarkParity: return 'm';
    case QSerialPort::SpaceParity: return 's';
    default: return 'n';
    }
}

LineSettings::StopBits fromStopBits(QSerialPort::StopBits stop)
{
    switch (stop) {
    case QSerialPort::OneAndHalfStop: return LineSettings::StopBits::OneAndHalf;
    case QSerialPort::TwoStop: return LineSettings::StopBits::Two;
    default: return LineSettings::StopBits::One;
    }
}

} // namespace

QtSerialComponent::QtSerialComponent(DeviceResolver resolver, QObject *parent)
    : SerialComponent(parent), resolver_(std::move(resolver))
{
    connect(&port_device_, &QSerialPort::readyRead, this, &QtSerialComponent::received);
    batch_.setSingleShot(true);
    batch_.setTimerType(Qt::PreciseTimer);
    connect(&batch_, &QTimer::timeout, this, &QtSerialComponent::releaseBatch);
    connect(&port_device_, &QSerialPort::bytesWritten, this, [this] {
        if (!lost_ && port_device_.bytesToWrite() == 0) emit OnComm(CommEvent::Send);
    });
    connect(&port_device_, &QSerialPort::errorOccurred, this, &QtSerialComponent::onError);
}

QtSerialComponent::~QtSerialComponent()
{
    // No events from a component being destroyed.
    port_device_.disconnect(this);
    port_device_.close();
}

bool QtSerialComponent::PortOpen() const { return port_device_.isOpen(); }

SerialResult QtSerialComponent::SetPortOpen(bool open)
{
    if (open) {
        if (port_device_.isOpen()) return SerialResult::Failure(SerialSettings::PortAlreadyOpen());
        return this->open();
    }
    close();
    return SerialResult::Success();
}

SerialResult QtSerialComponent::SetCommPort(int port)
{
    if (const SerialResult valid = SerialSettings::CheckPort(port); !valid) return valid;
    if (port_device_.isOpen()) return SerialResult::Failure(SerialSettings::PortAlreadyOpen());
    port_ = port;
    return SerialResult::Success();
}

SerialResult QtSerialComponent::SetSettings(const QString &settings)
{
    if (const SerialResult valid = SerialSettings::Parse(settings, &line_); !valid) return valid;
    if (port_device_.isOpen()) applyLine();
    return SerialResult::Success();
}

SerialResult QtSerialComponent::SetHandshaking(int code)
{
    if (const SerialResult valid = SerialSettings::CheckHandshaking(code); !valid) return valid;
    handshaking_ = code;
    if (port_device_.isOpen()) applyLine();
    return SerialResult::Success();
}

QString QtSerialComponent::Settings() const
{
    if (!port_device_.isOpen()) return SerialSettings::Format(line_);
    // QSerialPort keeps the value it runs at when the device refused a new one.
    LineSettings inEffect;
    inEffect.baudRate = static_cast<int>(port_device_.baudRate());
    inEffect.parity = fromParity(port_device_.parity());
    inEffect.dataBits = static_cast<int>(port_device_.dataBits());
    inEffect.stopBits = fromStopBits(port_device_.stopBits());
    return SerialSettings::Format(inEffect);
}

void QtSerialComponent::Output(char character)
{
    if (port_device_.isOpen() && !lost_) port_device_.write(&character, 1);
}

void QtSerialComponent::SetReceiveGathering(int milliseconds)
{
    const int before = gatherMs_;
    gatherMs_ = qMax(0, milliseconds);
    if (!port_device_.isOpen() || gatherMs_ == before) return;
    if (gatherMs_ == 0) releaseBatch();
    else if (!batchOpen_) port_device_.setReadBufferSize(1);
}

void QtSerialComponent::received()
{
    if (lost_) return;
    if (gatherMs_ == 0 || releasing_) {
        // At once; or the rest of a batch just released, read in one go, after
        // which gathering goes on.
        releasing_ = false;
        if (gatherMs_ > 0) port_device_.setReadBufferSize(1);
        emit OnComm(CommEvent::Receive);
    } else if (!batchOpen_) {
        // The first character of a batch is in, and the port's buffer of one is
        // full: it reads nothing more until the batch is released.
        batchOpen_ = true;
        batch_.start(gatherMs_);
    }
}

void QtSerialComponent::releaseBatch()
{
    batch_.stop();
    const bool wasOpen = std::exchange(batchOpen_, false);
    if (!port_device_.isOpen()) return;
    // The port reads again, all the system has kept for it at its next turn; what
    // it holds already is signalled now. The port is read only through its own
    // notifier, so no read of it ever finds the line empty.
    releasing_ = wasOpen && gatherMs_ > 0;
    port_device_.setReadBufferSize(0);
    if (!lost_ && port_device_.bytesAvailable() > 0) emit OnComm(CommEvent::Receive);
}

QByteArray QtSerialComponent::Input()
{
    if (!port_device_.isOpen()) return {};
    return port_device_.readAll();
}

int QtSerialComponent::OutBufferCount() const
{
    return port_device_.isOpen() ? static_cast<int>(port_device_.bytesToWrite()) : 0;
}

QString QtSerialComponent::describe(const QString &what) const
{
    return QStringLiteral("Com%1 (%2): %3").arg(port_).arg(devicePath_, what);
}

SerialResult QtSerialComponent::open()
{
    devicePath_ = resolver_(port_);
    lost_ = false;
    errorDescription_.clear();
    if (devicePath_.isEmpty())
        return SerialResult::Failure(SerialSettings::InvalidPortNumber());

    // Opened at the speed asked for and 8N1, which every device takes; the rest of
    // the line settings follow as far as the device accepts them.
    port_device_.setPortName(devicePath_);
    port_device_.setBaudRate(line_.baudRate);
    port_device_.setDataBits(QSerialPort::Data8);
    port_device_.setParity(QSerialPort::NoParity);
    port_device_.setStopBits(QSerialPort::OneStop);
    port_device_.setFlowControl(QSerialPort::NoFlowControl);
    configuring_ = true;
    const bool opened = port_device_.open(QIODevice::ReadWrite);
    configuring_ = false;
    if (!opened) {
        // A lock held elsewhere comes back as a permission error; the lock file
        // tells by whom.
        const QString lock = port_device_.error() == QSerialPort::PermissionError ? PortLock::Explain(devicePath_) : QString();
        QString reason = describe(lock.isEmpty() ? port_device_.errorString() : lock);
        // A file or a device such as /dev/null opens but takes no line settings; the
        // system's words for that ("Inappropriate ioctl for device") say nothing to
        // the operator.
        if (lock.isEmpty() && IsNoTerminal(devicePath_)) reason = describe(QStringLiteral("the path is not a serial device"));
        port_device_.clearError();
        devicePath_.clear();
        return SerialResult::Failure(reason);
    }
    applyLine();
    // What waited on the line before the opening (a reply that came while the port
    // was closed) belongs to no command of this opening.
    port_device_.clear(QSerialPort::Input);
    port_device_.clearError();
    port_device_.setReadBufferSize(gatherMs_ > 0 ? 1 : 0);
    return SerialResult::Success();
}

void QtSerialComponent::applyLine()
{
    configuring_ = true;
    const auto dataBits = static_cast<QSerialPort::DataBits>(qBound(5, line_.dataBits, 8));
    if (!port_device_.setBaudRate(line_.baudRate)) port_device_.clearError();
    if (!port_device_.setDataBits(dataBits)) port_device_.clearError();
    if (!port_device_.setParity(toParity(line_.parity))) port_device_.clearError();
    if (!port_device_.setStopBits(toStopBits(line_.stopBits))) port_device_.clearError();
    if (!port_device_.setFlowControl(toFlowControl(handshaking_))) port_device_.clearError();
    configuring_ = false;
}

void QtSerialComponent::close()
{
    batch_.stop();
    batchOpen_ = false;
    releasing_ = false;
    if (port_device_.isOpen()) port_device_.close();
    port_device_.clearError();
    devicePath_.clear();
    lost_ = false;
}

void QtSerialComponent::onError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError:
    case QSerialPort::UnknownError:
        break;
    default:
        return; // open failures are answered by open(); the rest are not device failures
    }
    if (configuring_ || lost_ || !port_device_.isOpen()) return;
    lost_ = true;
    errorDescription_ = describe(QStringLiteral("the device stopped working and the port was closed (%1)")
                                     .arg(port_device_.errorString()));
    // QSerialPort is still inside its own notifier here; close once it has returned.
    QMetaObject::invokeMethod(this, &QtSerialComponent::reportLost, Qt::QueuedConnection);
}

void QtSerialComponent::reportLost()
{
    if (!lost_) return; // the port was closed (and maybe opened again) meanwhile
    close();
    emit OnComm(CommEvent::DeviceLost);
}
