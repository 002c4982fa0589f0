#pragma once

#include "client/login/LoginWizard.h"

#include <QtCore/QString>

class QWidget;

namespace ledra::client {

// Runs the log-in wizard in its window, modally. True with the chosen
// account set's name when it ended with OK. With terminateOnCancel 1 a
// cancelled wizard also ends the program.
bool ShowLogin(TdmClient& dm, const LoginWizard::RoutineRunner& runner, QString* accountSetName, int terminateOnCancel,
               QWidget* parent = nullptr);

// The account set the client is logged in to.
inline QString GetAccountSetName(const TdmClient& dm)
{
    return dm.login().CurrentAccountSetName;
}

} // namespace ledra::client
