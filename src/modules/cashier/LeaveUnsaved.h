#pragma once

#include "session/DataModuleServices.h"
#include "session/messages/Messages.h"
#include "session/services/SharedQuestions.h"

#include <QtWidgets/QDialog>

namespace ledra::cashier {

// "取消" of a cashier dialog: with changes it asks "数据已改变，是否存盘？";
// Yes saves and closes when saved, No closes, Cancel stays.
template <class Save> void leaveAskingToSave(QDialog& dialog, client::TdmClient& dm, bool modified, Save save)
{
    if (!modified) {
        dialog.reject();
        return;
    }
    client::DataModuleServices services(dm);
    const int answer = forms::ConfirmSave(services, QStringLiteral("数据已改变，是否存盘？"));
    if (answer == forms::mrYes) {
        if (save())
            dialog.accept();
    } else if (answer == forms::mrNo) {
        dialog.reject();
    }
}

} // namespace ledra::cashier
