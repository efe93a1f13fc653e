#pragma once
// The main window in front of the in-process simulated meter, with a settings store
// of its own and a scripted operator.

#include "LinkFixture.h"
#include "program/SettingsStore.h"
#include "app/frmTerminal.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

struct WindowFixture
{
    WindowFixture() { ShortenIntervals(); }

    // Loads the window (the load runs in its constructor).
    frmTerminal &Load()
    {
        window = std::make_unique<frmTerminal>(port, dialogs, store);
        window->SetUnitSlotPath(UnitSlotPath());
        window->show();
        return *window;
    }
    // Loads the window unless loaded and waits until the start-up connection has
    // shown the reading panel.
    frmTerminal &Start()
    {
        if (!window) Load();
        if (!QTest::qWaitFor([&] { return !Find(QStringLiteral("fraMD"))->isHidden(); }, 5000))
            qWarning("the start-up connection did not finish");
        return *window;
    }

    QString UnitSlotPath() const { return dir.filePath(QStringLiteral("setup.dat")); }
    QAction *Menu(Command command) { return window->Action(command); }
    QAction *Button(ToolButton button) { return window->Button(button); }
    QString Panel(StatusPanel key) { return window->Panels().Text(key); }
    // A part of the window by its object name, as an outside tool finds it.
    template <typename Part = QWidget>
    Part *Find(const QString &name) const
    {
        Part *part = window->findChild<Part *>(name);
        if (!part) qWarning("the window has no %s", qPrintable(name));
        return part;
    }

    QList<QByteArray> Commands() const { return port.WrittenCommandBytes(); }

    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    ScriptedDialogs dialogs;
    FakeSerialComponent port;
    std::unique_ptr<frmTerminal> window;
};
