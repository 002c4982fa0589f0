/*
 * Runs the log-in window over a wizard until it closes, then turns the wizard's outcome into a
 * bool and, on acceptance, hands out the account set name.
 */
#include "client/login/ShowLogin.h"

#include "session/TdmClient.h"
#include "client/login/TfmLogin.h"

#include <QtCore/QCoreApplication>

namespace ledra::client {

bool ShowLogin(TdmClient& dm, const LoginWizard::RoutineRunner& runner, QString* accountSetName, int terminateOnCancel, QWidget* parent)
{
    LoginWizard wizard(dm, runner, terminateOnCancel);
    {
        // The window works on the wizard, so it is destroyed first.
        TfmLogin window(wizard, parent);
        window.exec();
    }
    if (wizard.terminateRequested())
        QCoreApplication::exit(0);
    const bool accepted = wizard.outcome() == LoginWizard::Outcome::Accepted;
    if (accepted && accountSetName)
        *accountSetName = dm.login().CurrentAccountSetName;
    return accepted;
}

} // namespace ledra::client
