#pragma once

class QWidget;

namespace ledra::client {
class TdmClient;
}

namespace ledra::admin {

// The upgrade and repair dialog in mode 1..4 (see UpdateSystem), modal.
// False at once for another mode; else true when a run went through, false
// when the dialog was closed by "取消" or after a failed step.
bool RunSystemUpdate(client::TdmClient& dm, int mode, QWidget* parent = nullptr);

} // namespace ledra::admin
