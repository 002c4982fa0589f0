#include "modules/admin/RunSystemUpdate.h"

#include "modules/admin/TProgressThread.h"
#include "modules/admin/TfrmUpdateSystem.h"
#include "modules/admin/UpdateSystem.h"

namespace ledra::admin {

bool RunSystemUpdate(client::TdmClient& dm, int mode, QWidget* parent)
{
    if (!UpdateSystem::validMode(mode))
        return false;
    UpdateSystem logic(dm, mode);
    // Created suspended; the dialog resumes it as each step begins.
    TProgressThread thread;
    {
        TfrmUpdateSystem dialog(logic, thread, parent);
        dialog.exec();
        // Ended and joined before the dialog goes.
        thread.stop();
    }
    return logic.success();
}

} // namespace ledra::admin
