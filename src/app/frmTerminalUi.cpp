#include "app/frmTerminalUi.h"

#include "program/ui/DisplayLook.h"
#include "program/ui/ElidedLabel.h"
#include "program/ui/Icons.h"
#include "program/StatusPanels.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// Where the work area starts inside the central widget.
constexpr int WorkAreaLeft = 60; // twips
constexpr int WorkAreaTop = 90;  // twips

constexpr int IndicatorImageSize = 28;

// Between the work area and the monitor or the bars below it.
constexpr int AreaGap = 6; // pixels

// Every framed panel of the window is drawn as the same card with a bold caption.
QGroupBox *Card(const QString &title, const QString &objectName, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(objectName);
    box->setStyleSheet(QStringLiteral(
        "QGroupBox#%1 { font-weight: bold; color: #2f3742; background: #f3f5f8;"
        " border: 1px solid #c3cbd4; border-radius: 6px; margin-top: 9px; padding-top: 6px; }"
        " QGroupBox#%1::title { subcontrol-origin: margin; left: 10px; padding: 0 4px;"
        " color: #2f3742; background: #f3f5f8; border-radius: 3px; }"
        // The card (and its caption, drawn above it) keeps its light face on a dark desktop too: its texts take their
        // colour with it, not the desktop's light text.
        " QGroupBox#%1 QLabel, QGroupBox#%1 QRadioButton, QGroupBox#%1 QCheckBox { color: #2f3742; }").arg(objectName));
    // An empty panel still shows its whole caption.
    QFont captionFont = box->font();
    captionFont.setBold(true);
    box->setMinimumWidth(QFontMetrics(captionFont).horizontalAdvance(title) + 40);
    return box;
}

QFont MonospaceFont(int pixelSize, bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QLabel *Caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #4a5561;"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel *Display(const QString &objectName, int pixelSize, int characters, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFont(MonospaceFont(pixelSize, true));
    label->setStyleSheet(QString::fromLatin1(DisplayLook::Live));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for the longest reading (twelve characters when it is blanked).
    const int width = QFontMetrics(label->font()).horizontalAdvance(QString(characters, QLatin1Char('8')));
    label->setMinimumWidth(width + 36);
    label->setMinimumHeight(QFontMetrics(label->font()).height() + 10);
    return label;
}

QLabel *UnitCaption(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPixelSize(20);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #1f2a36;"));
    label->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QStringLiteral("LTR/Min  ")));
    return label;
}

// The height a status bar takes at the bottom of the window; before the window is
// shown its layout has not run yet, so the bar's wish stands in for it.
int BarHeight(const QWidget *bar)
{
    if (bar->isHidden()) return 0;
    return bar->isVisible() ? bar->height() : bar->sizeHint().height();
}

} // namespace

int Twips::ToPixels(int twips)
{
    return qRound(twips / double(PerPixel));
}

LoadLayout LoadLayout::For(const QSize &screen, int monitorHeight, int workAreaTop)
{
    LoadLayout layout;
    const int width = screen.width() - 1200;
    const int height = screen.height() - 800;
    layout.window = QRect((screen.width() - width) / 2, (screen.height() - height) / 2, width, height);
    layout.monitorWidth = screen.width() - 1300;
    layout.monitorFieldWidth = width - 1300;
    layout.workArea = QSize(screen.width() - 1300, screen.height() - monitorHeight - 2800);
    layout.monitorTop = workAreaTop + layout.workArea.height() + 100;
    return layout;
}

frmTerminalUi::frmTerminalUi(QMainWindow *window, StatusPanels *panels)
    : QObject(window), window_(window)
{
    client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    window->setCentralWidget(client);

    BuildWorkArea();
    BuildMonitor();
    BuildIndicator();
    BuildStatusBars(panels);

    // A sensible placement until the load layout runs.
    fraMulti->setGeometry(QRect(QPoint(Twips::ToPixels(WorkAreaLeft), Twips::ToPixels(WorkAreaTop)),
                                fraMulti->sizeHint()));
    txtTerm->setGeometry(fraMulti->geometry());
    fraSendR->setGeometry(QRect(QPoint(fraMulti->x(), fraMulti->geometry().bottom() + 8), fraSendR->sizeHint()));
    client->installEventFilter(this); // a docked pane resizes it, not the window
    fraSendR->installEventFilter(this);
}

void frmTerminalUi::BuildWorkArea()
{
    fraMulti = new QFrame(client);
    fraMulti->setObjectName(QStringLiteral("fraMulti"));
    fraMulti->setStyleSheet(QStringLiteral(
        "#fraMulti { background: #fafbfc; border: 1px solid #d3d9e0; border-radius: 4px; }"
        " #fraMulti QLabel { color: #1f2a36; }"));

    fraStart = Card(QStringLiteral("Reading KAVRIN parameters..."), QStringLiteral("fraStart"), fraMulti);
    PrgBar1 = new QProgressBar(fraStart);
    PrgBar1->setObjectName(QStringLiteral("PrgBar1"));
    PrgBar1->setRange(0, 20);
    PrgBar1->setValue(0);
    PrgBar1->setTextVisible(false);
    PrgBar1->setMinimumWidth(360);
    auto *startLayout = new QVBoxLayout(fraStart);
    startLayout->setContentsMargins(12, 10, 12, 12);
    startLayout->addWidget(PrgBar1);

    BuildReadingPanel();

    FraMemWrite = Card(QStringLiteral("Memory Write"), QStringLiteral("FraMemWrite"), fraMulti);
    FraMemWrite->hide();
    fraRescale = Card(QStringLiteral("Rescale Full Scale Flow"), QStringLiteral("fraRescale"), fraMulti);
    fraRescale->hide();
    fraCalibrate = Card(QStringLiteral("Scale Factor Adjustment"), QStringLiteral("fraCalibrate"), fraMulti);
    fraCalibrate->hide();

    readingColumn_ = new QVBoxLayout;
    auto *readingColumn = readingColumn_;
    readingColumn->setSpacing(12);
    readingColumn->addWidget(fraStart);
    readingColumn->addWidget(fraMD);
    readingColumn->addStretch(1);

    servicePanelColumn = new QVBoxLayout;
    servicePanelColumn->setSpacing(12);
    servicePanelColumn->addWidget(FraMemWrite);
    servicePanelColumn->addWidget(fraRescale);
    servicePanelColumn->addWidget(fraCalibrate);
    servicePanelColumn->addStretch(1);

    // Where the window is too short for a service panel below the reading, the work
    // area scrolls: the reading stays whole at its top and nothing lies over the panel.
    workScroll_ = new QScrollArea(fraMulti);
    workScroll_->setObjectName(QStringLiteral("fraMultiScroll"));
    workScroll_->setFrameShape(QFrame::NoFrame);
    workScroll_->setWidgetResizable(true);
    workScroll_->setFocusPolicy(Qt::NoFocus);
    workScroll_->viewport()->setAutoFillBackground(false);
    auto *panels = new QWidget;
    panels->setObjectName(QStringLiteral("fraMultiPanels"));
    panels->setAutoFillBackground(false);
    columns_ = new QBoxLayout(QBoxLayout::LeftToRight, panels);
    auto *columns = columns_;
    columns->setContentsMargins(12, 12, 12, 12);
    columns->setSpacing(16);
    columns->addLayout(readingColumn);
    columns->addLayout(servicePanelColumn);
    columns->addStretch(1);
    workScroll_->setWidget(panels);
    auto *frameLayout = new QVBoxLayout(fraMulti);
    frameLayout->setContentsMargins(1, 1, 1, 1); // inside the border
    frameLayout->addWidget(workScroll_);
    fraMulti->installEventFilter(this);
    panels->installEventFilter(this);

    txtTerm = new QPlainTextEdit(client);
    txtTerm->setObjectName(QStringLiteral("txtTerm"));
    txtTerm->setFont(MonospaceFont(14, false));
    // Blue text on the pane's own white, whatever the desktop's colours.
    QPalette palette = txtTerm->palette();
    palette.setColor(QPalette::Text, Qt::blue);
    palette.setColor(QPalette::Base, Qt::white);
    txtTerm->setPalette(palette);
    txtTerm->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtTerm->hide();
}

void frmTerminalUi::BuildReadingPanel()
{
    fraMD = new QFrame(fraMulti);
    fraMD->setObjectName(QStringLiteral("fraMD"));
    fraMD->setStyleSheet(QStringLiteral(
        "#fraMD { background: #f3f5f8; border: 1px solid #c3cbd4; border-radius: 8px; }"));

    lblMDNum = new QLabel(QStringLiteral("M30"), fraMD);
    lblMDNum->setObjectName(QStringLiteral("lblMDNum"));
    QFont deviceFont = lblMDNum->font();
    deviceFont.setPixelSize(20);
    deviceFont.setBold(true);
    lblMDNum->setFont(deviceFont);
    lblMDNum->setStyleSheet(QStringLiteral("color: #1f2a36;"));

    lblMDRe = Display(QStringLiteral("lblMDRe"), 60, 12, fraMD);
    lblMDEU = UnitCaption(QStringLiteral("lblMDEU"), fraMD);
    Label7 = Display(QStringLiteral("Label7"), 38, 12, fraMD);
    Label12 = UnitCaption(QStringLiteral("Label12"), fraMD);

    auto *grid = new QGridLayout(fraMD);
    grid->setContentsMargins(20, 16, 24, 20);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(14);
    grid->addWidget(Caption(QStringLiteral("Device:"), fraMD), 0, 0);
    grid->addWidget(lblMDNum, 0, 1, 1, 2);
    grid->addWidget(Caption(QStringLiteral("Reading:"), fraMD), 1, 0);
    grid->addWidget(lblMDRe, 1, 1);
    grid->addWidget(lblMDEU, 1, 2);
    grid->addWidget(Caption(QStringLiteral("Totalizer:"), fraMD), 2, 0);
    grid->addWidget(Label7, 2, 1);
    grid->addWidget(Label12, 2, 2);

    lblMDStale = new QLabel(fraMD);
    lblMDStale->setObjectName(QStringLiteral("lblMDStale"));
    lblMDStale->setStyleSheet(QStringLiteral("color: #a0402a; font-weight: bold;"));
    lblMDStale->hide();
    grid->addWidget(lblMDStale, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    fraMD->hide();
}

void frmTerminalUi::BuildMonitor()
{
    fraSendR = Card(QStringLiteral("Communication Monitor"), QStringLiteral("fraSendR"), client);

    lblSend = new QLabel(QStringLiteral("Transmitted"), fraSendR);
    lblSend->setObjectName(QStringLiteral("lblSend"));
    lblResiv = new QLabel(QStringLiteral("Received"), fraSendR);
    lblResiv->setObjectName(QStringLiteral("lblResiv"));

    // The two fields look alike: sent command above, reply below.
    const QFont fieldFont = MonospaceFont(13, false);
    const QString fieldStyle = QStringLiteral(
        "background: white; border: 1px solid #b4bcc6; border-radius: 2px; padding: 2px 4px; color: #1f2a36;");
    lblTr = new QLabel(fraSendR);
    lblTr->setObjectName(QStringLiteral("lblTr"));
    lblTr->setFont(fieldFont);
    lblTr->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(fieldStyle));
    // Selected and copied from the keyboard as well, as the reply beside it is.
    lblTr->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lblTr->setFocusPolicy(Qt::StrongFocus);

    txtRs = new QLineEdit(fraSendR);
    txtRs->setObjectName(QStringLiteral("txtRs"));
    txtRs->setFont(fieldFont);
    txtRs->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(fieldStyle));
    txtRs->setReadOnly(true);
    lblTr->setFixedHeight(txtRs->sizeHint().height());

    for (QWidget *field : {static_cast<QWidget *>(lblTr), static_cast<QWidget *>(txtRs)})
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *grid = new QGridLayout(fraSendR);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    grid->addWidget(lblSend, 0, 0);
    grid->addWidget(lblTr, 0, 1);
    grid->addWidget(lblResiv, 1, 0);
    grid->addWidget(txtRs, 1, 1);
    grid->setColumnStretch(1, 1);
}

void frmTerminalUi::BuildIndicator()
{
    Frame1 = new QFrame(window_);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFixedSize(IndicatorImageSize + 6, IndicatorImageSize + 2);

    auto makeImage = [this](const QString &name, const QPixmap &pixmap) {
        auto *image = new QLabel(Frame1);
        image->setObjectName(name);
        image->setPixmap(pixmap);
        image->setAlignment(Qt::AlignCenter);
        image->setGeometry(Frame1->rect());
        image->setCursor(Qt::PointingHandCursor);
        image->installEventFilter(this);
        return image;
    };
    imgConnected = makeImage(QStringLiteral("imgConnected"), Icons::ConnectedImage(IndicatorImageSize));
    imgConnected->setToolTip(QStringLiteral("Port open: click to close it (Ctrl+M)"));
    imgNotConnected = makeImage(QStringLiteral("imgNotConnected"), Icons::NotConnectedImage(IndicatorImageSize));
    imgNotConnected->setToolTip(QStringLiteral("Port closed: click to open it (Ctrl+M)"));
}

void frmTerminalUi::BuildStatusBars(StatusPanels *panels)
{
    sbrStatus = new QStatusBar(window_);
    sbrStatus->setObjectName(QStringLiteral("sbrStatus"));
    window_->setStatusBar(sbrStatus);

    sbrStatus1 = new QStatusBar(client);
    sbrStatus1->setObjectName(QStringLiteral("sbrStatus1"));
    sbrStatus1->setSizeGripEnabled(false);
    sbrStatus1->setContentsMargins(0, 0, 4, 0);

    // The central widget's layout only keeps sbrStatus1 at its bottom; the work area
    // frames above it are placed by hand.
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    clientLayout->addStretch(1);
    clientLayout->addWidget(sbrStatus1);

    for (QStatusBar *bar : {sbrStatus, sbrStatus1})
        bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));

    for (const StatusPanels::Panel &panel : StatusPanels::Layout()) {
        QStatusBar *bar = panel.bar == StatusPanels::Bar::Status ? sbrStatus : sbrStatus1;
        // A text too long for its room is elided, whole in the tooltip.
        auto *label = new ElidedLabel(bar);
        label->SetText(panels ? panels->Text(panel.key) : panel.designText);
        label->setObjectName(panel.name);
        label->SetDescription(panel.toolTip);
        label->setStyleSheet(QStringLiteral(
            "QLabel { background: #fbfcfd; border: 1px solid #c4cbd3; border-radius: 3px;"
            " padding: 1px 6px; color: #1f2a36; }"));
        label->setMinimumWidth(24);
        if (panel.key == StatusPanel::ConnectTime) {
            // The clock stays at the right end, wide enough for "hh:nn:ss ".
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00  ")) + 12);
            label->setAlignment(Qt::AlignCenter);
            bar->addPermanentWidget(label);
        } else {
            bar->addWidget(label, static_cast<int>(panel.sample.size()));
        }
        panels_.insert(panel.key, label);
    }

    if (panels) {
        connect(panels, &StatusPanels::PanelChanged, this, [this](StatusPanel key, const QString &text) {
            if (ElidedLabel *label = panels_.value(key)) label->SetText(text);
        });
    }
}

void frmTerminalUi::ShowConnected(bool connected)
{
    (connected ? imgConnected : imgNotConnected)->raise();
}

bool frmTerminalUi::ConnectedShown() const
{
    return Frame1->childAt(Frame1->rect().center()) == imgConnected;
}

void frmTerminalUi::ApplyLoadLayout(QScreen *screen)
{
    ApplyLoadLayout(screen->availableGeometry());
}

void frmTerminalUi::ApplyLoadLayout(const QRect &available)
{
    const QSize screenTwips(Twips::FromPixels(available.width()), Twips::FromPixels(available.height()));
    const int monitorHeight = Twips::FromPixels(fraSendR->sizeHint().height());
    const LoadLayout layout = LoadLayout::For(screenTwips, monitorHeight, WorkAreaTop);

    // The design's window size counts the window frame; Qt sizes the inside.
    const QSize frame = window_->frameGeometry().size() - window_->geometry().size();
    window_->resize(Twips::ToPixels(layout.window.width()) - frame.width(),
                    Twips::ToPixels(layout.window.height()) - frame.height());
    window_->move(available.topLeft()
                  + QPoint(Twips::ToPixels(layout.window.left()), Twips::ToPixels(layout.window.top())));

    fraSendR->setFixedSize(Twips::ToPixels(layout.monitorWidth), Twips::ToPixels(monitorHeight));
    // The fields keep the caption column visible on narrow windows.
    lblTr->setMaximumWidth(Twips::ToPixels(layout.monitorFieldWidth));
    txtRs->setMaximumWidth(Twips::ToPixels(layout.monitorFieldWidth));

    const QPoint workAreaOrigin(Twips::ToPixels(WorkAreaLeft), Twips::ToPixels(WorkAreaTop));
    fraMulti->setGeometry(QRect(workAreaOrigin, QSize(Twips::ToPixels(layout.workArea.width()),
                                                      Twips::ToPixels(layout.workArea.height()))));
    fraMulti->show();
    txtTerm->setGeometry(fraMulti->geometry());
    fraSendR->move(workAreaOrigin.x(), Twips::ToPixels(layout.monitorTop));
    // The resize rule keeps these as the most the two take; a window not shown yet
    // has its client area laid out (and the rule run) when it is shown.
    loadArea_ = fraMulti->size();
    loadMonitorWidth_ = fraSendR->width();
    if (window_->isVisible()) ApplyResizeRule();
}

void frmTerminalUi::ApplyResizeRule()
{
    // Frame1 stays in the toolbar row, half its width from the right edge.
    const QWidget *menu = window_->menuWidget();
    const int bandTop = menu ? menu->geometry().bottom() + 1 : 0;
    const int bandHeight = client->y() - bandTop;
    Frame1->move(window_->width() - Frame1->width() * 3 / 2,
                 bandTop + qMax(0, (bandHeight - Frame1->height()) / 2));
    Frame1->raise();

    // fraSendR sits directly above the status bars of the client area, which a pane
    // docked below it makes shorter than the window.
    int barsTop = client->height() - BarHeight(sbrStatus1);
    for (const QWidget *bar : std::as_const(aboveStatusBars_)) barsTop -= BarHeight(bar);
    fraSendR->move(fraSendR->x(), barsTop - fraSendR->height());
    if (loadMonitorWidth_ > 0)
        fraSendR->setFixedWidth(qMax(0, qMin(loadMonitorWidth_, client->width() - 2 * fraSendR->x())));

    // The work area keeps its load size where the client area has room for it, and
    // ends above the monitor (or the bars) and inside the window where it has not: it
    // never lies under another panel. The terminal pane takes the same room; its
    // newest lines are at its foot and must stay in view.
    if (!loadArea_.isValid()) return;
    const int areaBottom = (fraSendR->isVisibleTo(client) ? fraSendR->y() : barsTop) - AreaGap;
    const QSize area(qMax(0, qMin(loadArea_.width(), client->width() - 2 * fraMulti->x())),
                     qMax(0, qMin(loadArea_.height(), areaBottom - fraMulti->y())));
    fraMulti->resize(area);
    txtTerm->resize(qMax(0, qMin(loadArea_.width(), client->width() - 2 * txtTerm->x())),
                    qMax(0, qMin(loadArea_.height(), barsTop - AreaGap - txtTerm->y())));
}

void frmTerminalUi::KeepRoomForTheWorkArea()
{
    // The client area is never made shorter (by a docked pane) than the work area's
    // panels, the monitor and the bars need together: the docked pane yields.
    int bars = BarHeight(sbrStatus1);
    for (const QWidget *bar : std::as_const(aboveStatusBars_)) bars += BarHeight(bar);
    const int monitor = fraSendR->isVisibleTo(client) ? fraSendR->height() + AreaGap : 0;
    // The reading column stays whole; a service panel below it may scroll.
    const QMargins margins = columns_->contentsMargins();
    const int panels = fraMulti->isVisibleTo(client)
                           ? 2 + margins.top() + readingColumn_->minimumSize().height() + margins.bottom()
                           : 0;
    client->setMinimumHeight(fraMulti->y() + panels + AreaGap + monitor + bars);
}

void frmTerminalUi::AddAboveStatusBars(QWidget *bar)
{
    auto *clientLayout = static_cast<QVBoxLayout *>(client->layout());
    clientLayout->insertWidget(clientLayout->indexOf(sbrStatus1), bar);
    aboveStatusBars_.append(bar);
    bar->installEventFilter(this); // shown, hidden or resized, it moves what is above it
    ApplyResizeRule();
}

void frmTerminalUi::FitServicePanels()
{
    // The work area keeps the size it got at load. On a narrow screen a service panel
    // squeezed beside the reading panel would have its boxes cover each other (the new
    // maximum over the old one): it then goes below the reading panel, whole. A panel's
    // own minimum width only keeps its caption whole, so its wish is what counts.
    const QMargins margins = columns_->contentsMargins();
    const int beside = margins.left() + readingColumn_->minimumSize().width() + columns_->spacing()
                       + servicePanelColumn->sizeHint().width() + margins.right();
    const auto direction = fraMulti->contentsRect().width() >= beside ? QBoxLayout::LeftToRight
                                                                      : QBoxLayout::TopToBottom;
    if (columns_->direction() == direction) return;
    columns_->setDirection(direction);
    // One above the other, each keeps its own width.
    const Qt::Alignment alignment = direction == QBoxLayout::TopToBottom ? Qt::AlignLeft : Qt::Alignment();
    for (QBoxLayout *column : {static_cast<QBoxLayout *>(readingColumn_), static_cast<QBoxLayout *>(servicePanelColumn)})
        for (int i = 0; i < column->count(); ++i)
            if (QWidget *panel = column->itemAt(i)->widget()) column->setAlignment(panel, alignment);
    columns_->activate();
}

bool frmTerminalUi::eventFilter(QObject *watched, QEvent *event)
{
    // A panel shown or hidden asks for a new layout; the area may have been resized.
    if ((watched == fraMulti || watched == workScroll_->widget())
        && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) {
        FitServicePanels();
        if (event->type() == QEvent::LayoutRequest) KeepRoomForTheWorkArea();
    }
    if (watched == client && event->type() == QEvent::Resize) ApplyResizeRule();
    if (aboveStatusBars_.contains(static_cast<QWidget *>(watched))
        && (event->type() == QEvent::Resize || event->type() == QEvent::HideToParent))
        ApplyResizeRule();
    // The monitor shown or hidden, or the panels exchanged for the terminal pane.
    if ((watched == fraSendR || watched == fraMulti) && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        KeepRoomForTheWorkArea();
        ApplyResizeRule();
    }
    if ((watched == imgConnected || watched == imgNotConnected) && event->type() == QEvent::MouseButtonRelease) {
        auto *image = static_cast<QWidget *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A disabled widget gets no click, but its filter still sees the event.
        if (image->isEnabled() && mouse->button() == Qt::LeftButton && image->rect().contains(mouse->position().toPoint())) {
            emit IndicatorClicked();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
