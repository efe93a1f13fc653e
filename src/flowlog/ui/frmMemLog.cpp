#include "flowlog/ui/frmMemLog.h"

#include "common/Timing.h"
#include "device/DeviceConfig.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The box's CR LF line ends as the list widget shows them.
QString Shown(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}
} // namespace

frmMemLog::frmMemLog(FlowLogDownload &download, const DeviceConfig &device, OperatorDialogs &dialogs, QWidget *parent)
    : QDialog(parent), device_(device), endAddress_(dialogs), download_(download)
{
    setObjectName(QStringLiteral("frmMemLog"));
    setWindowTitle(QStringLiteral("Read Memory Log to File"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto *addresses = new QGridLayout;
    auto *startCaption = new QLabel(QStringLiteral("Start Address:"));
    auto *startAddress = new QLabel(QStringLiteral("0200"));
    startAddress->setObjectName(QStringLiteral("lblSAddr"));
    txtEAddr = new QLineEdit;
    txtEAddr->setObjectName(QStringLiteral("txtEAddr"));
    txtEAddr->setMaxLength(4);
    txtEAddr->setFixedWidth(txtEAddr->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 20);
    txtEAddr->installEventFilter(this);
    auto *endCaption = new QLabel(QStringLiteral("End Address:"));
    endCaption->setBuddy(txtEAddr);
    addresses->addWidget(startCaption, 0, 0);
    addresses->addWidget(startAddress, 0, 1);
    addresses->addWidget(endCaption, 1, 0);
    addresses->addWidget(txtEAddr, 1, 1);
    addresses->setColumnStretch(2, 1);

    Frame1 = new QGroupBox(QStringLiteral("Flow Values"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Text1 = new QPlainTextEdit;
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true); // display only: typed keys go nowhere
    Text1->setUndoRedoEnabled(false);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Text1->setMinimumSize(Text1->fontMetrics().horizontalAdvance(QString(36, u'0')), 260);
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Text1);

    PrgBar1 = new QProgressBar;
    PrgBar1->setObjectName(QStringLiteral("PrgBar1"));
    PrgBar1->setFormat(QStringLiteral("%v of %m blocks"));
    PrgBar1->setRange(0, 1);
    PrgBar1->reset(); // no count of blocks before a Read has asked for some
    lblState = new QLabel;
    lblState->setObjectName(QStringLiteral("lblState"));
    lblState->setForegroundRole(QPalette::PlaceholderText); // dim on any desktop

    cmdRead = new QPushButton(QStringLiteral("Read"));
    cmdRead->setObjectName(QStringLiteral("cmdRead"));
    cmdSave = new QPushButton(QStringLiteral("Save"));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *button : {cmdRead, cmdSave, cmdCancel}) button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdRead);
    buttons->addWidget(cmdSave);
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(addresses);
    layout->addWidget(Frame1, 1);
    layout->addWidget(PrgBar1);
    layout->addWidget(lblState);
    layout->addLayout(buttons);

    connect(&endAddress_, &EndAddressBox::TextShown, txtEAddr, &QLineEdit::setText);
    // User edits only: the box's own resets are not checked again.
    connect(txtEAddr, &QLineEdit::textEdited, &endAddress_, &EndAddressBox::Changed);
    connect(cmdRead, &QPushButton::clicked, this, [this] { download_.Read(endAddress_.Value()); });
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        if (download_.Save()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        if (download_.CurrentState() == FlowLogDownload::State::Idle) reject();
        else download_.Cancel();
    });
    listFrame_.setSingleShot(true);
    connect(&listFrame_, &QTimer::timeout, this, &frmMemLog::showList);
    // The list and the progress bar follow the download once a frame.
    auto follow = [this] {
        if (download_.CurrentState() != FlowLogDownload::State::Running) showList();
        else if (!listFrame_.isActive()) listFrame_.start(Timing::DownloadListFrameMs);
    };
    connect(&download_, &FlowLogDownload::ListChanged, this, follow);
    connect(&download_, &FlowLogDownload::Progress, this, follow);
    connect(&download_, &FlowLogDownload::StateChanged, this, &frmMemLog::showState);

    // The load: the pointer goes into the box as a change, checked like any.
    download_.Load();
    endAddress_.Load(device_.DataLogPointer);
    txtEAddr->setText(endAddress_.Text());
    showState();
}

void frmMemLog::showList()
{
    listFrame_.stop();
    Text1->setPlainText(Shown(download_.ListText()));
    Text1->moveCursor(QTextCursor::End);
    if (download_.BlocksAsked() == 0) {
        PrgBar1->reset();
        return;
    }
    PrgBar1->setRange(0, download_.BlocksAsked());
    PrgBar1->setValue(download_.BlocksRead());
}

void frmMemLog::showState()
{
    if (download_.CurrentState() == FlowLogDownload::State::Idle && listFrame_.isActive()) showList();
    const bool idle = download_.CurrentState() == FlowLogDownload::State::Idle;
    const bool started = !idle && cmdRead->isEnabled();
    const bool ended = idle && !cmdRead->isEnabled();
    // The focus leaves Read before it goes off: left to itself it could come to rest
    // where the next Space starts another download once Read is back. Cancel (which
    // stops this one) takes it; once the download has ended, the next step does: Save
    // for what was read, Read again when nothing was.
    if (started) cmdCancel->setFocus();
    cmdRead->setEnabled(idle);
    cmdSave->setEnabled(idle);
    if (ended) (download_.SampleCount() > 0 ? cmdSave : cmdRead)->setFocus();
    txtEAddr->setReadOnly(!idle);
    cmdCancel->setToolTip(idle ? QStringLiteral("Close the dialog") : QStringLiteral("Stop the download"));
    const int samples = download_.SampleCount();
    QString state;
    switch (download_.CurrentState()) {
    case FlowLogDownload::State::Waiting: state = QStringLiteral("Waiting for the meter..."); break;
    case FlowLogDownload::State::Running: state = QStringLiteral("Reading the flow log..."); break;
    case FlowLogDownload::State::Idle:
        switch (download_.LastOutcome()) {
        case FlowLogDownload::Outcome::None: break;
        case FlowLogDownload::Outcome::Complete:
            state = QStringLiteral("%1 samples read.").arg(samples);
            break;
        case FlowLogDownload::Outcome::Cancelled:
        case FlowLogDownload::Outcome::Failed:
        case FlowLogDownload::Outcome::PortGone:
            state = QStringLiteral("Stopped after %1 of %2 blocks: %3 samples kept.")
                        .arg(download_.BlocksRead())
                        .arg(download_.BlocksAsked())
                        .arg(samples);
            break;
        }
        break;
    }
    lblState->setText(state);
}

bool frmMemLog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtEAddr && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The clipboard, undo and select-all keys of the box pass as they are.
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo)
            || key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy))
            return false;
        switch (key->key()) {
        case Qt::Key_Backspace: return !endAddress_.TakeKey(EndAddressBox::Key::Backspace);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            endAddress_.TakeKey(EndAddressBox::Key::Enter);
            return true; // Enter never reaches the dialog's default button
        default: break;
        }
        // Keys that type no character (arrows, Delete, Tab, Escape) are the box's and
        // the dialog's own; a change they make is checked as any change.
        const QString text = key->text();
        if (text.isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Escape
            || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        if (text.size() == 1 && text[0].isPrint())
            return !endAddress_.TakeKey(EndAddressBox::Key::Character, text[0]);
        return !endAddress_.TakeKey(EndAddressBox::Key::Other);
    }
    return QDialog::eventFilter(watched, event);
}

void frmMemLog::done(int result)
{
    // The routine of a running download ends before its next block; the modal run
    // returns once it has.
    download_.Cancel();
    QDialog::done(result);
}
