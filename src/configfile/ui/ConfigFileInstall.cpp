#include "configfile/ui/ConfigFileInstall.h"

#include "configfile/ConfigCompare.h"
#include "configfile/ConfigImport.h"
#include "configfile/ui/frmCompare.h"
#include "configfile/ui/frmExportE.h"
#include "configfile/ui/frmImportE.h"
#include "link/MeterStack.h"
#include "program/AppState.h"
#include "program/ui/Shell.h"

#include <QTimer>

namespace ConfigFileInstall {

void Install(Shell &shell, MeterStack &meter, AppState &state)
{
    Conversation &talk = meter.Talk();
    shell.On(Command::mnuOptionsMemExport, [&shell, &meter, &state, &talk] {
        if (!meter.Dialogs().Confirm(QStringLiteral("  Do you want to Save Configuration Table into the File?  "))) return;
        talk.Run(Conversation::Origin::Operator, [&shell, &meter, &state] {
            meter.Sync().SynchronizeDevice();
            if (shell.Ended()) return;
            frmExportE dialog(state, meter.Dialogs(), shell.Window());
            dialog.exec();
        });
    });

    // The import dialog runs outside any meter routine (its upload runs each record as
    // one), and opens only once none is under way: a routine waiting beneath the dialog
    // would hold the conversation until the dialog closed.
    const auto import = [&shell, &meter, &state, &talk] {
        ConfigImport importer(state, talk, meter.Link(), meter.Memory(), meter.Dialogs());
        frmImportE dialog(importer, shell.Window());
        dialog.exec();
        if (!shell.Ended() && importer.SynchronizeAfterwards())
            talk.Run(Conversation::Origin::Operator, [&meter] { meter.Sync().SynchronizeDevice(); });
    };
    shell.On(Command::mnuOptionsMemImport, [&shell, &meter, &talk, import] {
        if (!meter.Dialogs().Confirm(QStringLiteral("WARNING: Proceeding with this may cause loosing of the Calibration Data!\r"
                                                    "   Do you want to Import Configuration Table into the Unit?   ")))
            return;
        if (!talk.Busy()) return import();
        talk.Run(Conversation::Origin::Operator, [&shell, import] { QTimer::singleShot(0, shell.Window(), import); });
    });

    // The compare dialog, like the import's, runs outside any meter routine; it shows
    // once a table file has been read.
    shell.OnRoutine(Command::mnuOptionsCompare, [&shell, &meter, &state, &talk] {
        meter.Sync().SynchronizeDevice();
        if (!shell.Ended())
            QTimer::singleShot(0, shell.Window(), [&shell, &meter, &state, &talk] {
                ConfigCompare compare(state, talk, meter.Link(), meter.Memory(), meter.Sync(), meter.Dialogs());
                frmCompare dialog(compare, shell.Window());
                if (compare.OpenFile()) dialog.exec();
            });
    });
}

} // namespace ConfigFileInstall
