/*
 * Builds the tabbed dialog and ties its widgets to a DeviceProperties editor, which holds the
 * values and decides what is accepted. Operator input goes to the editor through widget signals
 * and through eventFilter, which sees keys before the boxes do. Answers come back as editor
 * signals that update boxes, lists, options and marks. Lookups by Param, by widget and by flag bit
 * connect the two sides. While the editor is busy, an application-wide filter holds back input to
 * the dialog and done() refuses to close it.
 */
#include "properties/ui/frmDProp.h"

#include "common/OperatorDialogs.h"
#include "device/Units.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The dialog's placement is given in twips; Qt lays out in pixels at 96 dpi.
constexpr int TwipsPerPixel = 15;
// Rounds to the nearest pixel: 100 twips become 7 pixels, 1500 become 100.
int Pixels(int twips)
{
    return qRound(twips / double(TwipsPerPixel));
}
constexpr int PlacementLeftTwips = 100;
constexpr int PlacementTopTwips = 1500;

// The framed panels look like the main window's cards.
const char *const CardStyle =
    "QGroupBox#%1 { font-weight: bold; color: #2f3742; background: #f3f5f8;"
    " border: 1px solid #c3cbd4; border-radius: 6px; margin-top: 9px; padding-top: 8px; }"
    // The caption stands above the card: it carries the card's face with it.
    " QGroupBox#%1::title { subcontrol-origin: margin; left: 10px; padding: 0 4px;"
    " color: #2f3742; background: #f3f5f8; border-radius: 3px; }"
    " QGroupBox#%1 QLabel, QGroupBox#%1 QRadioButton { font-weight: normal; color: #2f3742; }"
    // The options draw their own light marks: with the desktop's dark base behind the
    // card's dark text colour, a chosen option looked like the others.
    " QGroupBox#%1 QRadioButton::indicator { width: 12px; height: 12px; border: 1px solid #7a8591;"
    " border-radius: 7px; background: #ffffff; }"
    " QGroupBox#%1 QRadioButton::indicator:checked { background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5,"
    " fx: 0.5, fy: 0.5, stop: 0 #2f3742, stop: 0.45 #2f3742, stop: 0.55 #ffffff, stop: 1 #ffffff); }"
    " QGroupBox#%1 QRadioButton::indicator:focus { border-color: #2a82da; }";
// Its texts take their colour with the panel's light face, on a dark desktop too.
const char *const PanelStyle =
    "QFrame#%1 { background: #f3f5f8; border: 1px solid #c3cbd4; border-radius: 6px; }"
    " QFrame#%1 QLabel, QFrame#%1 QRadioButton { color: #2f3742; }";
// The totalizer digits as the meter's display shows them.
const char *const DisplayStyle =
    "QLabel { background: #0f1c16; color: #7dffa8; border: 2px solid #2c3d35;"
    " border-radius: 6px; padding: 2px 12px; }";

// The object name fills each %1 in the style sheet, so the rules reach this box alone and not
// other group boxes. The width is measured in bold, as the caption is drawn, and without '&',
// which marks a shortcut letter and is not drawn itself.
QGroupBox *Card(const QString &title, const QString &objectName)
{
    auto *box = new QGroupBox(title);
    box->setObjectName(objectName);
    box->setStyleSheet(QString::fromLatin1(CardStyle).arg(objectName));
    // The whole caption shows, however narrow the contents.
    QFont captionFont = box->font();
    captionFont.setBold(true);
    box->setMinimumWidth(QFontMetrics(captionFont).horizontalAdvance(QString(title).remove(u'&')) + 40);
    return box;
}

QFrame *Panel(const QString &objectName)
{
    auto *frame = new QFrame;
    frame->setObjectName(objectName);
    frame->setStyleSheet(QString::fromLatin1(PanelStyle).arg(objectName));
    return frame;
}

// Every id other than EngUnitCode gets the time base texts, so a further list field would need its
// own case here.
QStringList ListTexts(Param id)
{
    return id == Param::EngUnitCode ? Units::EngUnitListTexts() : Units::TimeBaseListTexts();
}

} // namespace

// While a write waits for the meter, every key, click and wheel turn aimed at the
// dialog is dropped: nothing the operator does can start a second write inside the
// first, change a box under it, or close the dialog. Message boxes are windows of
// their own and stay usable.
class frmDProp::InputBlocker : public QObject
{
public:
    // Being a child of the dialog, the blocker is deleted with it.
    explicit InputBlocker(frmDProp *dialog) : QObject(dialog), dialog_(dialog) {}

protected:
    // Installed on the application, this sees the events of every object, so it must pick out the
    // dialog's own. Returning true drops an event; paint and timer events are not listed and go
    // through, so the dialog can still redraw while it waits.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
            // window() gives the top-level widget, so a control at any depth in the dialog
            // matches, while a message box is its own window and does not.
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->window() == dialog_) return true;
            break;
        default: break;
        }
        return false;
    }

private:
    frmDProp *dialog_;
};

// The order matters: the editor loads its values first, the pages are built next, and the signals
// are connected last. The editor's signals from ShowValues therefore reach no widget, which is why
// the end of the constructor copies lists, options and total by hand. The boxes take their text as
// they are created. The editor is not owned and must outlive the dialog.
frmDProp::frmDProp(DeviceProperties &editor, QWidget *parent)
    : QDialog(parent), editor_(editor), blocker_(new InputBlocker(this))
{
    setObjectName(QStringLiteral("frmDProp"));
    setWindowTitle(QStringLiteral("Device Properties"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    // The field layout needs the opening's mode (the Maximum Flow box's length).
    editor_.ShowValues();

    tabSettings = new QTabWidget;
    tabSettings->setObjectName(QStringLiteral("tabSettings"));
    QGridLayout *general = nullptr;
    QGridLayout *miscellaneous = nullptr;
    QGridLayout *linearizer = nullptr;
    // buildPage sets the grid pointer through its second argument; the field loop below fills the
    // grids.
    QWidget *generalPage = buildPage(DialogPage::General, general);
    QWidget *miscellaneousPage = buildPage(DialogPage::Miscellaneous, miscellaneous);
    QWidget *linearizerPage = buildPage(DialogPage::Linearizer, linearizer);

    QHash<DialogPage, QGridLayout *> grids{{DialogPage::General, general},
                                           {DialogPage::Miscellaneous, miscellaneous},
                                           {DialogPage::Linearizer, linearizer}};
    QHash<DialogPage, int> rows;
    // The boxes stand in the same place on every page.
    int captionWidth = 0;
    for (Param id : DeviceProperties::TextFields())
        captionWidth = qMax(captionWidth, fontMetrics().horizontalAdvance(QString(editor_.Field(id).caption)));
    // Every box gets the same width, room for eleven digits and some padding, whatever its maximum
    // length.
    const int boxWidth = fontMetrics().horizontalAdvance(QString(11, u'0')) + 16;
    for (Param id : DeviceProperties::TextFields()) {
        const DialogField &field = editor_.Field(id);
        QGridLayout *grid = grids.value(field.page);
        // A page's counter starts at 0 on first use, so each page numbers its rows separately, in
        // the order of TextFields.
        const int row = rows[field.page]++;

        auto *box = new QLineEdit;
        box->setObjectName(QString(field.control));
        // The length is asked of the editor and not taken from the field, because it can depend on
        // the mode loaded by ShowValues.
        box->setMaxLength(editor_.MaxLength(id));
        box->setFixedWidth(boxWidth);
        box->setAlignment(field.entry == EntryKind::AnyCharacters ? Qt::AlignLeft : Qt::AlignRight);
        if (id == Param::DevicePassword) {
            box->setEchoMode(QLineEdit::Password);
            box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // '*'
        }
        if (!field.rangeText.isEmpty()) box->setToolTip(QString(field.rangeText).trimmed());
        box->setText(editor_.Text(id));
        box->installEventFilter(this);
        // textEdited fires for the operator's edits but not for setText, so a text shown by the
        // editor does not come back to it as an edit.
        connect(box, &QLineEdit::textEdited, this, [this, id](const QString &text) { editor_.Edit(id, text); });
        // Two directions are needed: Param to box for the editor's signals, and box to Param for
        // eventFilter, which is given only the object.
        boxes_.insert(id, box);
        boxParams_.insert(box, id);

        auto *caption = new QLabel(QString(field.caption));
        caption->setBuddy(box);
        auto *unit = new QLabel(QString(field.rightCaption));
        unit->setStyleSheet(QStringLiteral("color: #5a6572;"));
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(unit, row, 2);
    }
    for (QGridLayout *grid : grids) {
        // The shared caption width lines the boxes up across the pages; the unit column takes up
        // the spare width.
        grid->setColumnMinimumWidth(0, captionWidth + 8);
        grid->setColumnStretch(2, 1);
    }

    buildGeneral(generalPage);
    buildMiscellaneous(miscellaneousPage);

    // The cast holds because buildPage gives each page a QHBoxLayout. This page has no second
    // column, so the stretch keeps its panel at the left.
    auto *linearizerLayout = static_cast<QHBoxLayout *>(linearizerPage->layout());
    linearizerLayout->addStretch(1);

    // This page is built by hand because it has no fields, and so no grid or entry in the lookups.
    auto *programPage = new QWidget;
    programPage->setObjectName(QStringLiteral("fraSettings3"));
    auto *programLayout = new QVBoxLayout(programPage);
    auto *programNote = new QLabel(QStringLiteral("No program parameters are kept in this meter."));
    programNote->setForegroundRole(QPalette::PlaceholderText); // dim on any desktop
    programNote->setAlignment(Qt::AlignCenter);
    programLayout->addWidget(programNote);

    tabSettings->addTab(generalPage, QString(DeviceParameterMap::PageCaption(DialogPage::General)));
    tabSettings->addTab(miscellaneousPage, QString(DeviceParameterMap::PageCaption(DialogPage::Miscellaneous)));
    tabSettings->addTab(linearizerPage, QString(DeviceParameterMap::PageCaption(DialogPage::Linearizer)));
    tabSettings->addTab(programPage, QStringLiteral("Program..."));
    tabSettings->setCurrentIndex(0);

    lblBusy = new QLabel;
    lblBusy->setObjectName(QStringLiteral("lblBusy"));
    lblBusy->setStyleSheet(QStringLiteral("font-style: italic;"));
    lblBusy->setForegroundRole(QPalette::PlaceholderText); // dim on any desktop
    lblResult = new QLabel;
    lblResult->setObjectName(QStringLiteral("lblResult"));
    // The line keeps its height while empty: the fixed-size dialog does not jump.
    lblResult->setMinimumHeight(fontMetrics().height());
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *button : {cmdOK, cmdCancel}) button->setMinimumWidth(90);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblBusy, 1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(tabSettings);
    layout->addWidget(lblResult);
    layout->addLayout(buttons);
    // The dialog follows the size its contents ask for and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Enter belongs to the boxes: no button takes it as its default.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        // QDialog makes push buttons auto-default, and Enter would then press one. The loop has to
        // come after the layouts are in place, since findChildren finds only buttons that already
        // belong to the dialog.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    connect(&editor_, &DeviceProperties::TextShown, this, [this](Param id, const QString &text) {
        // Setting an equal text again would move the cursor to the end and clear the undo history
        // in the middle of typing, so it is skipped.
        if (QLineEdit *box = Box(id); box && box->text() != text) box->setText(text);
    });
    connect(&editor_, &DeviceProperties::IndexShown, this, [this](Param id, int index) {
        if (QComboBox *list = List(id)) list->setCurrentIndex(index);
    });
    connect(&editor_, &DeviceProperties::OptionShown, this, [this](DeviceEncoding::OutputFlag flag, bool set) {
        // Only the button to be chosen is checked; the exclusive group clears the other one.
        if (QRadioButton *button = Option(flag, set)) button->setChecked(true);
    });
    connect(&editor_, &DeviceProperties::TotalShown, this, [this](const QString &total, const QString &caption) {
        lblTotal->setText(total);
        lblTotalEU->setText(caption);
    });
    connect(&editor_, &DeviceProperties::Writing, this, [this](const QString &field) {
        // An empty field name ends the message; otherwise the line names what is being waited for.
        lblBusy->setText(field.isEmpty() ? QString() : QStringLiteral("Waiting for the meter: ") + field + QStringLiteral("..."));
    });
    connect(&editor_, &DeviceProperties::BusyChanged, this, &frmDProp::showBusy);
    connect(&editor_, &DeviceProperties::MarkShown, this, &frmDProp::showMark);
    connect(&editor_, &DeviceProperties::ResultShown, lblResult, &QLabel::setText);
    // A refused OK leaves the dialog open and leads the operator to the first marked box. accept()
    // comes after Ok() has returned, because done() ignores a close while the editor is busy.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (editor_.Ok()) accept();
        else showFirstMarked();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The button exists only once buildMiscellaneous has run, so this connection must stay below
    // that call.
    connect(cmdTSetZero, &QPushButton::clicked, this, [this] { editor_.ResetTotalizer(); });

    // The widgets show what ShowValues set.
    for (Param id : DeviceProperties::ListFields()) List(id)->setCurrentIndex(editor_.Index(id));
    for (const OutputFlagOption &group : DeviceParameterMap::OutputFlagOptions()) {
        const auto flag = static_cast<DeviceEncoding::OutputFlag>(group.bit);
        // The pointer needs no test: buildMiscellaneous made a group with both buttons for each
        // entry of this same option list.
        Option(flag, editor_.Option(flag))->setChecked(true);
    }
    lblTotal->setText(editor_.Total());
    lblTotalEU->setText(editor_.TotalCaption());
}

// Takes the blocker off the application in case the dialog goes away during a write; removing a
// filter that is not installed does nothing.
frmDProp::~frmDProp()
{
    qApp->removeEventFilter(blocker_);
}

// The page is a horizontal row whose first item is a column holding the field panel and, below it,
// a stretch that keeps the panel at the top. buildMiscellaneous relies on exactly this structure
// when it inserts the totalizer, and the page builders rely on the QHBoxLayout for their casts.
QWidget *frmDProp::buildPage(DialogPage page, QGridLayout *&fields)
{
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("fraSettings%1").arg(static_cast<int>(page)));
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(10, 12, 10, 10);
    layout->setSpacing(12);

    QFrame *panel = Panel(QStringLiteral("fraFields%1").arg(static_cast<int>(page)));
    fields = new QGridLayout(panel);
    fields->setContentsMargins(14, 12, 14, 12);
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(7);
    auto *column = new QVBoxLayout;
    column->addWidget(panel);
    column->addStretch(1);
    layout->addLayout(column);
    return widget;
}

// Adds a second column to the finished page, with one card for each list field. A card's object
// name swaps the first three characters of the control's name for "fra", so a control called
// "abcRate" would stand in "fraRate".
void frmDProp::buildGeneral(QWidget *page)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(12);
    for (Param id : DeviceProperties::ListFields()) {
        const DialogField &field = editor_.Field(id);
        QGroupBox *frame = Card(QString(field.frame), QStringLiteral("fra") + QString(field.control).mid(3));
        auto *list = new QComboBox;
        list->setObjectName(QString(field.control));
        list->addItems(ListTexts(id));
        list->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("TONN")) + 60);
        // activated fires when the operator picks an entry and not on setCurrentIndex, so an index
        // shown by the editor does not start another selection.
        connect(list, &QComboBox::activated, this, [this, id](int index) { editor_.SelectIndex(id, index); });
        // A combo box by default also takes focus from the wheel. It would then have focus by the
        // time eventFilter asks, and turning the wheel over it could change the value.
        list->setFocusPolicy(Qt::StrongFocus);
        list->installEventFilter(this);
        lists_.insert(id, list);
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(12, 10, 12, 10);
        frameLayout->addWidget(list);
        column->addWidget(frame);
    }
    column->addStretch(1);
    static_cast<QHBoxLayout *>(page->layout())->addLayout(column);
}

// The button ids carry the meaning: 0 is the cleared state and 1 the set state. The click handler
// and Option() both depend on this numbering, so the order of the two texts must not change.
QGroupBox *frmDProp::buildOptionGroup(const OutputFlagOption &group)
{
    QGroupBox *frame = Card(QString(group.frame), QStringLiteral("fra") + QString(group.control).mid(3));
    auto *buttons = new QButtonGroup(frame);
    buttons->setExclusive(true);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(12, 8, 12, 8);
    frameLayout->setSpacing(4);
    const QString texts[2] = {QString(group.clearedText), QString(group.setText)};
    for (int state = 0; state < 2; ++state) {
        auto *button = new QRadioButton(texts[state]);
        button->setObjectName(QString(group.control) + QString::number(state));
        buttons->addButton(button, state);
        frameLayout->addWidget(button);
    }
    const auto flag = static_cast<DeviceEncoding::OutputFlag>(group.bit);
    // idClicked answers clicks and not setChecked, so showing an option from the editor does not
    // select it again.
    connect(buttons, &QButtonGroup::idClicked, this, [this, flag](int state) { editor_.SelectOption(flag, state == 1); });
    optionGroups_.insert(group.bit, buttons);
    return frame;
}

// Builds the option groups and the totalizer card, then fits both into the row that buildPage
// made. It also creates lblTotal, lblTotalEU and cmdTSetZero, which the constructor uses
// afterwards.
void frmDProp::buildMiscellaneous(QWidget *page)
{
    auto *options = new QVBoxLayout;
    options->setSpacing(12);
    for (const OutputFlagOption &group : DeviceParameterMap::OutputFlagOptions()) options->addWidget(buildOptionGroup(group));
    options->addStretch(1);

    QGroupBox *totalizer = Card(QString(DeviceParameterMap::TotalizerFrame().caption), QStringLiteral("fraTotalizer"));
    lblTotal = new QLabel;
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPixelSize(26);
    digits.setBold(true);
    lblTotal->setFont(digits);
    lblTotal->setStyleSheet(QString::fromLatin1(DisplayStyle));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for eight digits is reserved, so the fixed-size dialog does not change its width with
    // shorter totals.
    lblTotal->setMinimumWidth(QFontMetrics(digits).horizontalAdvance(QString(8, u'8')) + 30);
    // This text stands only until the constructor sets the editor's TotalCaption.
    lblTotalEU = new QLabel(QStringLiteral("%FS"));
    lblTotalEU->setObjectName(QStringLiteral("lblTotalEU"));
    QFont unit = lblTotalEU->font();
    unit.setPixelSize(16);
    unit.setBold(true);
    lblTotalEU->setFont(unit);
    lblTotalEU->setMinimumWidth(QFontMetrics(unit).horizontalAdvance(QStringLiteral(" M  TONN ")));
    cmdTSetZero = new QPushButton(QStringLiteral("Set to Zero"));
    cmdTSetZero->setObjectName(QStringLiteral("cmdTSetZero"));
    auto *totalLayout = new QHBoxLayout(totalizer);
    totalLayout->setContentsMargins(12, 10, 12, 10);
    totalLayout->setSpacing(10);
    totalLayout->addWidget(lblTotal);
    totalLayout->addWidget(lblTotalEU);
    totalLayout->addStretch(1);
    totalLayout->addWidget(cmdTSetZero);

    // The fields and the option groups side by side, the totalizer below them.
    auto *pageLayout = static_cast<QHBoxLayout *>(page->layout());
    // Item 0 is the column from buildPage. Position 1 in it lies between the field panel and the
    // stretch, so the card sits directly under the fields.
    auto *fieldsColumn = static_cast<QVBoxLayout *>(pageLayout->itemAt(0)->layout());
    fieldsColumn->insertWidget(1, totalizer);
    pageLayout->addLayout(options);
}

// Tab indexes start at 0, page numbers at 1: the first tab gives 1 and the "Program..." tab gives
// 4.
int frmDProp::CurrentPage() const
{
    return tabSettings->currentIndex() + 1;
}

// Gives null for a flag without a group, so callers handling arbitrary flags must test the result.
QRadioButton *frmDProp::Option(DeviceEncoding::OutputFlag flag, bool set) const
{
    QButtonGroup *group = optionGroups_.value(static_cast<int>(flag));
    return group ? qobject_cast<QRadioButton *>(group->button(set ? 1 : 0)) : nullptr;
}

// Measures from the top left corner of the frame's parent: half the frame's width less 7 pixels
// across, and the frame's own y plus 100 down. A frame 800 wide at y 50 gives an offset of 393 and
// 150. The result is then kept within the screen's available area. Without a frame the dialog
// stays where Qt puts it.
void frmDProp::PlaceBy(const QWidget *contentFrame)
{
    if (!contentFrame) return;
    const QWidget *client = contentFrame->parentWidget() ? contentFrame->parentWidget() : contentFrame;
    QPoint position = client->mapToGlobal(QPoint(0, 0))
                    + QPoint(contentFrame->width() / 2 - Pixels(PlacementLeftTwips),
                             contentFrame->y() + Pixels(PlacementTopTwips));
    // Before the first showing the size is not settled yet, and the limits below need the real
    // width and height.
    adjustSize();
    if (QScreen *screen = contentFrame->screen()) {
        const QRect area = screen->availableGeometry();
        // QRect's right edge is the last pixel inside, hence the + 1: on an area from 0 to 1919, a
        // dialog 700 wide may start at 1220 at most. If the dialog is larger than the area, qMax
        // makes the upper limit equal the lower one, so its left and top edges stay visible.
        position.setX(qBound(area.left(), position.x(), qMax(area.left(), area.right() + 1 - width())));
        position.setY(qBound(area.top(), position.y(), qMax(area.top(), area.bottom() + 1 - height())));
    }
    move(position);
}

// Switches the blocker on for the length of a write and off again after it. Qt keeps a filter once
// per object even when it is installed twice, so a single removal is enough. The waiting text is
// cleared here too, whatever the last Writing signal left.
void frmDProp::showBusy(bool busy)
{
    if (busy) {
        qApp->installEventFilter(blocker_);
        setCursor(Qt::BusyCursor);
    } else {
        qApp->removeEventFilter(blocker_);
        unsetCursor();
        lblBusy->clear();
    }
}

void frmDProp::showMark(Param id, bool marked)
{
    QLineEdit *box = Box(id);
    if (!box) return;
    // The box's own base tinted towards red, so the mark reads on a light and a dark
    // desktop alike; the property lets styles and tests see it.
    box->setProperty("refused", marked);
    if (marked) {
        QPalette palette = box->palette();
        const QColor base = palette.color(QPalette::Base);
        const QColor red(220, 40, 40);
        // Six parts of the box's colour to four parts of red: a white base becomes about 241, 169,
        // 169.
        const QColor tinted = QColor::fromRgbF(base.redF() * 0.6 + red.redF() * 0.4, base.greenF() * 0.6 + red.greenF() * 0.4,
                                               base.blueF() * 0.6 + red.blueF() * 0.4);
        palette.setColor(QPalette::Base, tinted);
        box->setPalette(palette);
    } else {
        box->setPalette(QPalette()); // the inherited colours again
    }
}

// Does nothing when no box is marked. The page is switched before the focus is set, because a box
// on a hidden page cannot show it; selecting the whole text lets the next key replace it.
void frmDProp::showFirstMarked()
{
    const std::optional<Param> id = editor_.FirstMarked();
    if (!id) return;
    QLineEdit *box = Box(*id);
    for (int page = 0; page < tabSettings->count(); ++page)
        if (tabSettings->widget(page)->isAncestorOf(box)) tabSettings->setCurrentIndex(page);
    box->setFocus();
    box->selectAll();
}

// OK, Cancel, Escape and the window's close button all end here. The blocker does not list close
// events, so this test is what keeps the dialog open during a write.
void frmDProp::done(int result)
{
    if (editor_.Busy()) return;
    QDialog::done(result);
}

// Installed on the text boxes and the lists. Returning true drops the event, false lets the widget
// handle it. Keys in a text box are either a commit, an editing command or a character for the
// editor to judge.
bool frmDProp::eventFilter(QObject *watched, QEvent *event)
{
    // Each choice in a list is written to the meter: a wheel turned over a list the
    // operator has not chosen to work in does not change it.
    if (event->type() == QEvent::Wheel) {
        auto *list = qobject_cast<QComboBox *>(watched);
        // For a text box the cast gives null and the wheel event goes on as usual; a list gets it
        // only while it has the focus.
        return list && !list->hasFocus();
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto found = boxParams_.constFind(watched);
    // Lists are not in this map, so their keys keep the usual behaviour.
    if (found == boxParams_.constEnd()) return QDialog::eventFilter(watched, event);
    const Param id = *found;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Consumed: the box commits, nothing is inserted and no button is pressed.
        editor_.Enter(id);
        return true;
    }
    // Copy, paste, undo and the like work as usual; what they bring in is checked
    // when the box commits.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString text = key->text();
    // Backspace, Delete, the arrows and other keys without a character work as usual.
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    // The sense is turned round: a key the editor takes must not be filtered out, so that the box
    // inserts it itself.
    return !editor_.TakeKey(id, text.at(0));
}
