#pragma once

#include "forms/base/TfrmQueryWindow.h"

namespace ledra::statistics {

// A statistics window over one level of a customer ('B'), employee ('E')
// or department ('D') tree in the slot of its mode: 关闭 one level down
// climbs back (and says "返回"), at the top it closes.
class TreeStatWindow : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TreeStatWindow(client::TdmClient& dm, forms::QueryDescription description, QChar mode, QWidget* parent = nullptr);

    QChar mode() const { return m_mode; }
    void CloseOrClimb();

    controls::TGSpeedBtn* btnClose = nullptr;

protected:
    // Adds 关闭 (after the window's other commands).
    void AddCloseOrClimb();
    void AfterQuery() override;

private:
    QChar m_mode;
};

// The tree slot of a mode and the code and name captions of its columns.
int treeSlotOf(QChar mode);
QString codeCaptionOf(QChar mode);
QString nameCaptionOf(QChar mode);

} // namespace ledra::statistics
