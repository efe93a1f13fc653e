/*
 * Shows the port settings on two tabs and hands the user's choices to a PortProperties object,
 * which does the loading and applying. The constructor builds the widgets and their connections
 * first and then fills them from the stored settings. While filling, the lists are kept from
 * signalling, and what their handlers would have done is called once by hand. Interface and timing
 * choices reach PortProperties as soon as they are made; the complete set is gathered by Chosen
 * and applied on OK. Cancel just closes the dialog and passes nothing on.
 */
#include "program/ui/frmProperties.h"

#include "program/PortProperties.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Column numbers of the device list's model. The header labels and the order of the items in
// showDevices must agree with them.
enum DeviceColumn { PathColumn, DescriptionColumn };

QComboBox *List(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

QGroupBox *Group(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; } QGroupBox * { font-weight: normal; }"));
    return box;
}

// Selects by position without running the handlers. The index is forced into the list: with five
// entries, 9 selects entry 4 and -1 selects entry 0. The list must already be filled, as the
// bounds assume at least one entry.
void Select(QComboBox *combo, int index)
{
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(qBound(0, index, combo->count() - 1));
}

// Selects the entry with this text; a text the list does not hold is shown as typed
// in an editable list, and selects nothing new in a fixed one.
void SelectText(QComboBox *combo, const QString &text)
{
    // Filling in a stored value must not count as a choice by the user.
    const QSignalBlocker quiet(combo);
    const int index = combo->findText(text);
    if (index >= 0) combo->setCurrentIndex(index);
    else if (combo->isEditable()) combo->setEditText(text);
}

} // namespace

frmProperties::frmProperties(PortProperties &properties, QWidget *parent)
    : QDialog(parent), properties_(properties)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(QStringLiteral("CommPort Properties"));
    // Must come before loading, which writes into the widgets created here.
    build();
    LoadPropertySettings();
}

void frmProperties::build()
{
    tabSettings = new QTabWidget(this);
    tabSettings->setObjectName(QStringLiteral("tabSettings"));

    // Page 1: "Properties".
    fraSettings[0] = new QWidget;
    fraSettings[0]->setObjectName(QStringLiteral("fraSettings0"));
    cboInterface = List(QStringLiteral("cboInterface"), fraSettings[0]);
    cboPort = List(QStringLiteral("cboPort"), fraSettings[0]);
    cboDevice = List(QStringLiteral("cboDevice"), fraSettings[0]);
    cboDevice->setEditable(true);
    // A typed path stays in the edit field and is not added to the list.
    cboDevice->setInsertPolicy(QComboBox::NoInsert);
    cboDevice->setMinimumContentsLength(28);
    // The width follows the 28 characters set above and not the longest path, so a long device
    // name cannot stretch the dialog.
    cboDevice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboDevice->setToolTip(QStringLiteral("The serial device this Com number stands for. Choose one the system "
                                         "reports or type any path, such as /dev/ttyUSB0."));
    // Two columns, path and description, which the popup shows as a table. The combo box owns the
    // model.
    auto *devices = new QStandardItemModel(0, 2, cboDevice);
    devices->setHorizontalHeaderLabels({QStringLiteral("Device"), QStringLiteral("Description")});
    auto *deviceView = new QTreeView(cboDevice);
    deviceView->setRootIsDecorated(false);
    deviceView->setAllColumnsShowFocus(true);
    deviceView->header()->setStretchLastSection(true);
    deviceView->setMinimumWidth(460);
    cboDevice->setModel(devices);
    cboDevice->setView(deviceView);
    // The edit field and findText work on this column, so searches in this file compare paths and
    // not descriptions.
    cboDevice->setModelColumn(PathColumn);
    // Set after the view has received the model, since the width applies to a column that exists.
    // Of the popup's 460 pixels about 270 remain for the description, which stretches.
    deviceView->setColumnWidth(PathColumn, 190);
    lblDevice = new QLabel(fraSettings[0]);
    lblDevice->setObjectName(QStringLiteral("lblDevice"));
    lblDevice->setWordWrap(true);
    lblDevice->setForegroundRole(QPalette::PlaceholderText); // dim on any desktop

    auto *speedBox = Group(QStringLiteral("Maximum Speed"), fraSettings[0]);
    cboSpeed = List(QStringLiteral("cboSpeed"), speedBox);
    cboSpeed->setEditable(true);
    cboSpeed->setInsertPolicy(QComboBox::NoInsert);
    // Accepts one to seven digits with blanks around them, so an eighth digit cannot be typed. The
    // validator sits on the edit field, so the list has to be editable first.
    cboSpeed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\s*[0-9]{1,7}\\s*")), cboSpeed));
    auto *speedLayout = new QGridLayout(speedBox);
    speedLayout->addWidget(cboSpeed, 0, 0);
    speedLayout->addWidget(new QLabel(QStringLiteral("bits per second"), speedBox), 0, 1);
    speedLayout->setColumnStretch(0, 1);
    speedLayout->setRowStretch(1, 1);

    auto *lineBox = Group(QStringLiteral("Connection Preferences"), fraSettings[0]);
    cboDataBits = List(QStringLiteral("cboDataBits"), lineBox);
    cboParity = List(QStringLiteral("cboParity"), lineBox);
    cboStopBits = List(QStringLiteral("cboStopBits"), lineBox);
    auto *lineLayout = new QFormLayout(lineBox);
    lineLayout->addRow(QStringLiteral("Data Bits:"), cboDataBits);
    lineLayout->addRow(QStringLiteral("Parity:"), cboParity);
    lineLayout->addRow(QStringLiteral("Stop Bits:"), cboStopBits);

    auto *flowBox = Group(QStringLiteral("&Flow Control"), fraSettings[0]);
    flowGroup_ = new QButtonGroup(this);
    auto *flowLayout = new QGridLayout(flowBox);
    for (int i = 0; i < 4; ++i) {
        optFlow[i] = new QRadioButton(PortSettings::FlowControls().at(i), flowBox);
        optFlow[i]->setObjectName(QStringLiteral("optFlow%1").arg(i));
        flowGroup_->addButton(optFlow[i], i);
        // Fills column by column: choices 0 and 1 go into the left column, 2 and 3 into the right.
        // The button's id is its position in FlowControls, which must hold at least four entries;
        // Chosen reads that id back.
        flowLayout->addWidget(optFlow[i], i % 2, i / 2);
    }
    auto *echoBox = Group(QStringLiteral("&Echo"), fraSettings[0]);
    echoGroup_ = new QButtonGroup(this);
    auto *echoLayout = new QVBoxLayout(echoBox);
    for (int i = 0; i < 2; ++i) {
        optEcho[i] = new QRadioButton(PortSettings::EchoChoices().at(i), echoBox);
        optEcho[i]->setObjectName(QStringLiteral("optEcho%1").arg(i));
        // Id 0 stands for echo off and id 1 for echo on, as loading and Chosen both assume.
        echoGroup_->addButton(optEcho[i], i);
        echoLayout->addWidget(optEcho[i]);
    }

    auto *portBox = Group(QStringLiteral("Port"), fraSettings[0]);
    auto *portForm = new QFormLayout(portBox);
    portForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    portForm->addRow(QStringLiteral("Interface:"), cboInterface);
    portForm->addRow(QStringLiteral("Port:"), cboPort);
    portForm->addRow(QStringLiteral("Device:"), cboDevice);
    // The empty caption places the description under the device field instead of under the
    // captions.
    portForm->addRow(QString(), lblDevice);

    auto *page1 = new QGridLayout(fraSettings[0]);
    page1->setHorizontalSpacing(12);
    page1->setVerticalSpacing(10);
    page1->addWidget(portBox, 0, 0, 1, 2);
    page1->addWidget(speedBox, 1, 0);
    page1->addWidget(lineBox, 1, 1);
    page1->addWidget(flowBox, 2, 0);
    page1->addWidget(echoBox, 2, 1);
    page1->setColumnStretch(0, 1);
    page1->setColumnStretch(1, 1);
    // An empty row takes the spare height, so the boxes stay together at the top.
    page1->setRowStretch(3, 1);

    // Page 2: "Timing".
    fraSettings[1] = new QWidget;
    fraSettings[1]->setObjectName(QStringLiteral("fraSettings1"));
    cboTSs = List(QStringLiteral("cboTSs"), fraSettings[1]);
    cboTSr = List(QStringLiteral("cboTSr"), fraSettings[1]);
    auto *intervals = Group(QStringLiteral("Intervals"), fraSettings[1]);
    auto *timing = new QGridLayout(intervals);
    timing->setHorizontalSpacing(10);
    timing->setVerticalSpacing(12);
    timing->addWidget(new QLabel(QStringLiteral("Sampling interval:"), intervals), 0, 0);
    timing->addWidget(cboTSs, 0, 1);
    timing->addWidget(new QLabel(QStringLiteral("ms"), intervals), 0, 2);
    timing->addWidget(new QLabel(QStringLiteral("Log Recording interval:"), intervals), 1, 0);
    timing->addWidget(cboTSr, 1, 1);
    timing->addWidget(new QLabel(QStringLiteral("ms"), intervals), 1, 2);
    // An empty fourth column takes the spare width and keeps the units next to their lists.
    timing->setColumnStretch(3, 1);
    auto *note = new QLabel(QStringLiteral("Sampling: how often Update reads the meter. Log recording: how often a "
                                           "reading goes into the data log. Both take effect as soon as they are "
                                           "chosen; OK keeps them for the next start."),
                            fraSettings[1]);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    auto *page2 = new QVBoxLayout(fraSettings[1]);
    page2->setSpacing(10);
    page2->addWidget(intervals);
    page2->addWidget(note);
    page2->addStretch(1);

    // The pages were created without a parent; the tab widget takes them over here.
    tabSettings->addTab(fraSettings[0], QStringLiteral("Properties"));
    tabSettings->addTab(fraSettings[1], QStringLiteral("Timing"));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabSettings);
    layout->addLayout(buttons);
    setMinimumWidth(600);

    // The selection handlers.
    connect(cboInterface, &QComboBox::currentIndexChanged, this,
            [this](int index) { properties_.ChooseInterface(index == 0); });
    // Connected straight to PortProperties, so a new interval is passed on when it is picked,
    // without waiting for OK.
    connect(cboTSs, &QComboBox::currentIndexChanged, &properties_, &PortProperties::ChooseUpdateRate);
    connect(cboTSr, &QComboBox::currentIndexChanged, &properties_, &PortProperties::ChooseLogInterval);
    // List positions start at 0 and port numbers at 1. Another port refills the device list with
    // that port's device selected.
    connect(cboPort, &QComboBox::currentIndexChanged, this, [this](int index) { showDevices(index + 1); });
    // This signal comes for typed text as well as for a picked entry, so the description follows
    // every keystroke.
    connect(cboDevice, &QComboBox::currentTextChanged, this, &frmProperties::describeDevice);
    connect(cmdOK, &QPushButton::clicked, this, &frmProperties::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmProperties::LoadPropertySettings()
{
    const auto fill = [](QComboBox *combo, const QStringList &entries) {
        // The first entry added to an empty list becomes the current one. Unblocked, that would
        // report a choice nobody made and pass it on before the stored settings are loaded.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(entries);
    };
    const auto numbers = [](const QList<int> &values) {
        QStringList texts;
        for (int value : values) texts << QString::number(value);
        return texts;
    };
    fill(cboInterface, PortSettings::Interfaces());
    fill(cboPort, PortSettings::Ports());
    fill(cboSpeed, PortSettings::Speeds());
    fill(cboDataBits, PortSettings::DataBitsList());
    fill(cboParity, PortSettings::Parities());
    fill(cboStopBits, PortSettings::StopBitsList());
    fill(cboTSs, numbers(properties_.IntervalChoices().updateRates));
    fill(cboTSr, numbers(properties_.IntervalChoices().logIntervals));

    // Read after the lists are filled, because the selections below look for their entries in
    // them.
    const PortSettings current = properties_.Load();
    Select(cboInterface, current.interfaceRS232 ? 0 : 1);
    // The selection above was silent, so the interface is announced here by hand.
    properties_.ChooseInterface(current.interfaceRS232);
    SelectText(cboSpeed, current.speed);
    Select(cboParity, current.parity);
    // These two lists are fixed: a stored text they do not contain leaves the first entry
    // selected, as filling did.
    SelectText(cboDataBits, current.dataBits);
    SelectText(cboStopBits, current.stopBits);
    Select(cboPort, current.port - 1);
    // Stands in for the blocked port handler and fills the device list for the stored port.
    showDevices(current.port);
    // Keeps the index within the four buttons, so a stored 7 checks the last one and a negative
    // value the first.
    optFlow[qBound(0, current.flowControl, 3)]->setChecked(true);
    optEcho[current.echo ? 1 : 0]->setChecked(true);
    Select(cboTSs, current.updateRateIndex);
    // Passes the list's own index and not the stored one, because Select may have moved it into
    // range. The log interval below is treated the same way.
    properties_.ChooseUpdateRate(cboTSs->currentIndex());
    Select(cboTSr, current.logIntervalIndex);
    properties_.ChooseLogInterval(cboTSr->currentIndex());
}

// Rebuilds the device list for a port number counted from 1. The port's current device is shown
// even when the system does not report it.
void frmProperties::showDevices(int port)
{
    auto *model = static_cast<QStandardItemModel *>(cboDevice->model());
    const QSignalBlocker quiet(cboDevice);
    // Removes just the rows; clearing the whole model would take the column headers with it.
    model->removeRows(0, model->rowCount());
    const QString current = properties_.DeviceFor(port);
    QList<PortAccess::SerialDevice> devices = properties_.SystemDevices();
    const auto listed = [&devices](const QString &path) {
        return std::any_of(devices.begin(), devices.end(), [&](const auto &d) { return d.path == path; });
    };
    // A device the system does not report, such as an unplugged adapter, goes to the top of the
    // list, with a note saying whether it is bound to the port or is its default. An empty path
    // adds no row.
    if (!current.isEmpty() && !listed(current))
        devices.prepend({current, properties_.IsBound(port) ? QStringLiteral("Bound to %1").arg(cboPort->itemText(port - 1))
                                                            : QStringLiteral("Default device of %1").arg(cboPort->itemText(port - 1))});
    for (const PortAccess::SerialDevice &device : devices) {
        auto *path = new QStandardItem(device.path);
        auto *description = new QStandardItem(device.description);
        path->setToolTip(device.description);
        // The order of the two items has to follow DeviceColumn.
        model->appendRow({path, description});
    }
    const int index = cboDevice->findText(current);
    // With no device the index is -1, which selects nothing. The text is set afterwards, so the
    // field shows the port's current path in either case.
    cboDevice->setCurrentIndex(index);
    cboDevice->setEditText(current);
    // The text change above was blocked along with the other signals, so the description is
    // refreshed directly.
    describeDevice();
}

// Explains the path in the field: a hint when it is empty, a notice when it is not in the list,
// otherwise the device's description or a general wording if it has none.
void frmProperties::describeDevice()
{
    // Trimmed as in Chosen, so a blank before or after a listed path does not make it look
    // unknown.
    const QString path = cboDevice->currentText().trimmed();
    const int row = cboDevice->findText(path);
    const QString description = row >= 0 ? cboDevice->model()->index(row, DescriptionColumn).data().toString() : QString();
    if (path.isEmpty()) lblDevice->setText(QStringLiteral("Type the path of a serial device."));
    else if (row < 0) lblDevice->setText(QStringLiteral("A path the system does not list; OK tries it before keeping it."));
    else lblDevice->setText(description.isEmpty() ? QStringLiteral("Serial device") : description);
}

// Collects the dialog's state as the reverse of LoadPropertySettings, with the same conversions:
// index 0 is RS232, and port number is index plus one. It checks nothing and changes nothing.
PortSettings frmProperties::Chosen() const
{
    PortSettings chosen;
    chosen.interfaceRS232 = cboInterface->currentIndex() == 0;
    chosen.port = cboPort->currentIndex() + 1;
    chosen.device = cboDevice->currentText().trimmed();
    // Passed on as typed, unlike the device path, which loses its surrounding blanks.
    chosen.speed = cboSpeed->currentText();
    chosen.parity = cboParity->currentIndex();
    chosen.dataBits = cboDataBits->currentText();
    chosen.stopBits = cboStopBits->currentText();
    // checkedId gives -1 when no button is checked; this turns it into the first choice. For echo
    // the same -1 compares unequal to 1 and means off.
    chosen.flowControl = qMax(0, flowGroup_->checkedId());
    chosen.echo = echoGroup_->checkedId() == 1;
    chosen.updateRateIndex = cboTSs->currentIndex();
    chosen.logIntervalIndex = cboTSr->currentIndex();
    return chosen;
}

void frmProperties::cmdOK_Click()
{
    // When Apply returns false the dialog stays open with the entries as they are, so the user can
    // correct them.
    if (properties_.Apply(Chosen())) accept();
}

void frmProperties::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring happens on the first show alone; a later one leaves the window where the user put
    // it.
    if (centred_) return;
    centred_ = true;
    // Centred on the screen.
    const QScreen *shown = screen();
    if (!shown) return;
    // Includes the title bar and borders, so the whole window is centred in the area the desktop
    // leaves free. A frame of 600 x 500 in a free area of 1920 x 1080 starts at (660, 290).
    QRect frame = frameGeometry();
    frame.moveCenter(shown->availableGeometry().center());
    move(frame.topLeft());
}
