#include "flowlog/ui/frmMemLog.h"

#include "common/Timing.h"
#include "device/DeviceConfig.h"
#include "program/ui/FilteredBox.h"
#include "program/ui/Layouts.h"
#include "program/ui/Looks.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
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
    auto *startAddress = new QLabel(QStringLiteral("0200"));
    startAddress->setObjectName(QStringLiteral("lblSAddr"));
    // Every key that types something is the end address's to judge, Ctrl with a letter
    // too; the clipboard, undo and select-all keys pass as they are, and a change they
    // make is checked as any change.
    auto *endAddress = new FilteredBox(QStringLiteral("txtEAddr"), [this](const QString &typed) {
        if (typed.size() != 1) return endAddress_.TakeKey(EndAddressBox::Key::Other);
        return endAddress_.TakeKey(EndAddressBox::Key::Character, typed.at(0));
    });
    endAddress->SetShortcutModifiers({});
    endAddress->RefuseControlKeys([this] { endAddress_.TakeKey(EndAddressBox::Key::Other); });
    // Enter only checks the box, and never reaches the dialog's default button.
    connect(endAddress, &FilteredBox::Entered, this, [this] { endAddress_.TakeKey(EndAddressBox::Key::Enter); });
    txtEAddr = endAddress;
    txtEAddr->setMaxLength(4);
    txtEAddr->setFixedWidth(txtEAddr->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 20);
    Layouts::AddRow(addresses, 0, QStringLiteral("Start Address:"), startAddress);
    Layouts::AddRow(addresses, 1, QStringLiteral("End Address:"), txtEAddr)->setBuddy(txtEAddr);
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
    Looks::Dim(lblState);

    cmdRead = new QPushButton(QStringLiteral("Read"));
    cmdRead->setObjectName(QStringLiteral("cmdRead"));
    cmdSave = new QPushButton(QStringLiteral("Save"));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *button : {cmdRead, cmdSave, cmdCancel}) button->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(addresses);
    layout->addWidget(Frame1, 1);
    layout->addWidget(PrgBar1);
    layout->addWidget(lblState);
    layout->addLayout(Layouts::ButtonRow({cmdRead, cmdSave}, {cmdCancel}));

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

void frmMemLog::done(int result)
{
    // The routine of a running download ends before its next block; the modal run
    // returns once it has.
    download_.Cancel();
    QDialog::done(result);
}
