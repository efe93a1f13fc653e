#pragma once
// A bare shell for building one feature on its own: a plain main window with an
// action per menu entry and toolbar button (their start states from the command
// tables), the service-panel frames, a work area, a bar row above a status bar, a
// dock area, a terminal text view, the reading card, the progress box, a monitor frame
// with its two fields and the port indicator (named as in the window; it only
// remembers what it shows), and the status panels it is given. It stands where the
// main window stands for the feature, so a test drives the feature through the
// commands it binds, as the operator would, without the rest of the program.
//
// ShellFixture adds the meter stack in front of the in-process simulated meter and its
// status panels.

#include "LinkFixture.h"
#include "program/Commands.h"
#include "program/StatusPanels.h"
#include "program/ui/Shell.h"

#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <vector>

class TestShell : public QMainWindow, public Shell
{
public:
    TestShell(Conversation &talk, StatusPanels &statusPanels) : talk_(talk), panels_(statusPanels)
    {
        auto *client = new QWidget(this);
        setCentralWidget(client);
        column_ = new QVBoxLayout(client);
        panelArea_ = new QWidget(client);
        auto *panels = new QVBoxLayout(panelArea_);
        for (ServiceFrame frame : {ServiceFrame::MemoryWrite, ServiceFrame::Rescale, ServiceFrame::Calibrate}) {
            auto *box = new QGroupBox(panelArea_);
            box->hide();
            panels->addWidget(box);
            frames_.insert(frame, box);
        }
        column_->addWidget(panelArea_);
        progress_ = {new QGroupBox(client), nullptr};
        progress_.frame->setObjectName(QStringLiteral("fraStart"));
        progress_.bar = new QProgressBar(progress_.frame);
        progress_.bar->setObjectName(QStringLiteral("PrgBar1"));
        column_->addWidget(progress_.frame);
        auto *card = new QWidget(client);
        card->setObjectName(QStringLiteral("fraMD"));
        auto *labels = new QVBoxLayout(card);
        const auto label = [card, labels](const char *name) {
            auto *shown = new QLabel(card);
            shown->setObjectName(QString::fromLatin1(name));
            labels->addWidget(shown);
            return shown;
        };
        reading_ = {card, label("lblMDRe"), label("lblMDEU"), label("Label7"), label("Label12"), label("lblMDStale")};
        reading_.note->hide();
        card->hide();
        column_->addWidget(card);
        indicator_ = new QWidget(client);
        indicator_->setObjectName(QStringLiteral("Frame1"));
        column_->addWidget(indicator_);
        terminal_ = new QPlainTextEdit(client);
        terminal_->hide();
        column_->addWidget(terminal_);
        monitor_ = new QGroupBox(client);
        monitor_->hide();
        auto *fields = new QVBoxLayout(monitor_);
        sent_ = new QLabel(monitor_);
        received_ = new QLineEdit(monitor_);
        fields->addWidget(sent_);
        fields->addWidget(received_);
        column_->addWidget(monitor_);
        for (const Commands::MenuLine &line : Commands::MenuBar()) {
            if (line.separator) continue;
            auto *action = new QAction(line.caption, this);
            action->setObjectName(line.name);
            action->setEnabled(line.enabledAtStart);
            action->setCheckable(line.checkable);
            actions_.insert(line.id, action);
        }
        for (const Commands::ButtonLine &line : Commands::ToolBar()) {
            if (line.separator) continue;
            auto *button = new QAction(line.toolTip, this);
            button->setObjectName(line.key);
            button->setEnabled(line.enabledAtStart);
            buttons_.insert(line.id, button);
            connect(button, &QAction::triggered, this, [this, command = line.command] { RunMenu(command); });
        }
    }

    void On(Command command, std::function<void()> handler) override
    {
        routines_.insert(command, std::move(handler));
        connect(actions_.value(command), &QAction::triggered, this, [this, command] { RunMenu(command); });
    }
    void OnRoutine(Command command, std::function<void()> routine) override
    {
        On(command, [this, routine = std::move(routine)] { talk_.Run(Conversation::Origin::Operator, routine); });
    }
    void RunMenu(Command command) override
    {
        if (const auto routine = routines_.find(command); routine != routines_.end()) (*routine)();
    }
    QAction *Action(Command command) override { return actions_.value(command); }
    QAction *Button(ToolButton button) override { return buttons_.value(button); }
    QWidget *Window() override { return this; }
    QGroupBox *ServicePanel(ServiceFrame frame) override { return frames_.value(frame); }
    QWidget *PanelArea() override { return panelArea_; }
    QWidget *ClientArea() override { return centralWidget(); }
    void AddAboveStatusBars(QWidget *bar) override { column_->addWidget(bar); }
    void AddDock(QDockWidget *pane, Qt::DockWidgetArea area) override { addDockWidget(area, pane); }
    QPlainTextEdit *TerminalText() override { return terminal_; }
    QStatusBar *StatusBar() override { return statusBar(); }
    StatusPanels &Panels() override { return panels_; }
    ReadingCard Reading() override { return reading_; }
    ProgressBox Progress() override { return progress_; }
    QWidget *PortIndicator() override { return indicator_; }
    QWidget *MonitorFrame() override { return monitor_; }
    QLabel *MonitorSent() override { return sent_; }
    QLineEdit *MonitorReceived() override { return received_; }
    void ShowPortOpen(bool open) override { portShownOpen_ = open; }
    void OnIndicatorClicked(std::function<void()> handler) override { indicatorClicked_ = std::move(handler); }
    void OnUpdateSwitched(QObject *context, std::function<void(bool active)> handler) override
    {
        updateHandlers_.push_back({context, std::move(handler)});
    }
    // Live update tells it when it starts or stops; a test without live update may
    // tell it so itself.
    void UpdateSwitched(bool active) override
    {
        for (const auto &[context, handler] : updateHandlers_)
            if (context) handler(active);
    }
    bool Ended() const override { return ended_; }

    void End() { ended_ = true; }
    // What the port indicator shows, and a click on it.
    bool PortShownOpen() const { return portShownOpen_; }
    void ClickIndicator()
    {
        if (indicatorClicked_) indicatorClicked_();
    }

private:
    Conversation &talk_;
    StatusPanels &panels_;
    QVBoxLayout *column_ = nullptr;
    QWidget *panelArea_ = nullptr;
    QPlainTextEdit *terminal_ = nullptr;
    ReadingCard reading_{};
    ProgressBox progress_{};
    QWidget *indicator_ = nullptr;
    QGroupBox *monitor_ = nullptr;
    QLabel *sent_ = nullptr;
    QLineEdit *received_ = nullptr;
    bool portShownOpen_ = false;
    std::function<void()> indicatorClicked_;
    QHash<ServiceFrame, QGroupBox *> frames_;
    QHash<Command, QAction *> actions_;
    QHash<ToolButton, QAction *> buttons_;
    QHash<Command, std::function<void()>> routines_;
    std::vector<std::pair<QPointer<QObject>, std::function<void(bool)>>> updateHandlers_;
    bool ended_ = false;
};

// One feature's surroundings: the meter stack in front of the simulated meter, a
// scripted operator and the bare shell, shown, with the fixture's status panels.
struct ShellFixture : LinkFixture
{
    ShellFixture() { shell.show(); }

    TestShell shell{talk, panels};
};
