// The shell's own entry routines that other areas call: the log-in wizard
// (the restore window logs in again after a restore) and help by topic.
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"
#include "client/login/ShowLogin.h"
#include "client/main/TfrmMain.h"
#include "client/shell/ProgramMain.h"
#include "forms/help/Help.h"

namespace ledra::client {

void registerShell(EntryRegistry& registry)
{
    // ShowLogin(terminate on cancel: 0 or 1) -> the chosen account set's
    // name, or null when the wizard was cancelled.
    registry.add(QStringLiteral("ShowLogin"), [](const QVariantList& args) -> QVariant {
        ShellContext& shell = shellContext();
        TdmClient* dm = areaDataModule();
        if (!dm || !shell.frame)
            return {};
        FunctionDispatcher& dispatcher = shell.frame->dispatcher();
        LoginWizard::RoutineRunner runner = [&dispatcher](const QString& routine, const QVariantList& a, const QString& caption) {
            return dispatcher.runRoutine(routine, a, caption);
        };
        QString name;
        if (!ShowLogin(*dm, runner, &name, args.value(0).toInt(), shell.frame))
            return {};
        return name;
    });
    // ShowHelp(topic) -> true when the topic's page was opened.
    registry.add(QStringLiteral("ShowHelp"), [](const QVariantList& args) -> QVariant {
        return forms::ShowHelp(args.value(0).toString(), args.value(1).toString(), args.value(2).toString());
    });
}

} // namespace ledra::client
