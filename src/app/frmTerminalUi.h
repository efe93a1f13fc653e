#pragma once
// The widgets of the main window frmTerminal, without behaviour: the work area with
// the reading panel and the start-up frame, the terminal pane, the communication
// monitor, the port indicator and the two keyed status bars. frmTerminal builds this
// on itself and wires the signals.
//
// The window keeps the design's absolute placement: fraMulti, txtTerm and fraSendR are
// placed in the central widget by ApplyLoadLayout (from the screen size, in twips) and
// ApplyResizeRule (on every resize); the status bars sit at the bottom, sbrStatus1
// above sbrStatus, and the port indicator Frame1 sits at the right end of the
// toolbar row.

#include "common/StatusPanel.h"
#include "program/ui/ElidedLabel.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPlainTextEdit;
class QProgressBar;
class QScreen;
class QScrollArea;
class QStatusBar;
class QBoxLayout;
class QVBoxLayout;
class QWidget;
class StatusPanels;

// Window measures of the design are in twips; the screen has 15 twips per pixel at
// 96 dpi, the logical resolution Qt lays out in.
namespace Twips {
constexpr int PerPixel = 15;
constexpr int FromPixels(int pixels) { return pixels * PerPixel; }
int ToPixels(int twips);
} // namespace Twips

// The sizes the window load gives the main window: the window centred on the screen,
// then the monitor frame, its fields and the work area fitted inside it. All in
// twips, computed from the screen size and the monitor frame's height.
struct LoadLayout
{
    QRect window;           // size and centred position of the window
    int monitorWidth;       // fraSendR
    int monitorFieldWidth;  // lblTr and txtRs
    QSize workArea;         // fraMulti
    int monitorTop;         // fraSendR top, below fraMulti

    static LoadLayout For(const QSize &screen, int monitorHeight, int workAreaTop);
};

class frmTerminalUi : public QObject
{
    Q_OBJECT
public:
    // Builds the widgets on 'window' and binds the status bars to 'panels'
    // (design texts only when 'panels' is null).
    frmTerminalUi(QMainWindow *window, StatusPanels *panels);

    // Work area and the panels it holds.
    QWidget *client;                  // the window's central widget
    QFrame *fraMulti;
    QFrame *fraMD;                    // reading panel
    QLabel *lblMDNum;                 // device name, design caption "M30"
    QLabel *lblMDRe;                  // reading
    QLabel *lblMDEU;                  // reading unit
    QLabel *Label7;                   // totalizer
    QLabel *Label12;                  // totalizer unit
    QLabel *lblMDStale;               // shown while the values are not live
    QGroupBox *fraStart;              // "Reading KAVRIN parameters..."
    QProgressBar *PrgBar1;            // 0..20
    // Service panels, empty frames without a layout; their owners fill them. More
    // panels of this kind go into servicePanelColumn.
    QGroupBox *FraMemWrite;
    QGroupBox *fraRescale;
    QGroupBox *fraCalibrate;
    QVBoxLayout *servicePanelColumn;

    QPlainTextEdit *txtTerm;          // terminal pane, hidden at start

    // Communication monitor.
    QGroupBox *fraSendR;
    QLabel *lblSend;
    QLabel *lblTr;
    QLabel *lblResiv;
    QLineEdit *txtRs;

    // Port indicator: two stacked images, the front one shows the port state.
    QFrame *Frame1;
    QLabel *imgConnected;
    QLabel *imgNotConnected;

    QStatusBar *sbrStatus;
    QStatusBar *sbrStatus1;
    // The label showing a status panel.
    ElidedLabel *Panel(StatusPanel key) const { return panels_.value(key); }

    void ShowConnected(bool connected);
    bool ConnectedShown() const;

    // Window size and position, fraMulti, fraSendR and its fields from the screen's
    // available area.
    void ApplyLoadLayout(QScreen *screen);
    void ApplyLoadLayout(const QRect &available);
    // Frame1 near the right edge, fraSendR directly above the status bars, the work
    // area (and the terminal pane) above fraSendR and inside the window.
    void ApplyResizeRule();
    // Adds a thin bar right above the status bars (fraSendR moves up to make room).
    void AddAboveStatusBars(QWidget *bar);

signals:
    // Either indicator image was clicked (while enabled).
    void IndicatorClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildWorkArea();
    void BuildReadingPanel();
    void BuildMonitor();
    void BuildIndicator();
    void BuildStatusBars(StatusPanels *panels);
    // The service panels beside the reading panel when they fit, below it otherwise.
    void FitServicePanels();
    void KeepRoomForTheWorkArea();

    QMainWindow *window_;
    // The work area's and the monitor's sizes from the load layout: the most they take.
    QSize loadArea_;
    int loadMonitorWidth_ = 0;
    QList<QWidget *> aboveStatusBars_;
    QScrollArea *workScroll_ = nullptr; // inside fraMulti, around the panels
    QBoxLayout *columns_ = nullptr;
    QVBoxLayout *readingColumn_ = nullptr;
    QMap<StatusPanel, ElidedLabel *> panels_;
};
