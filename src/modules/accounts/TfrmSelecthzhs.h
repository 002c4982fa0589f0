#pragma once

#include "forms/base/TfrmDialogParent.h"

class QPushButton;
class QTableWidget;

namespace ledra::accounts {

// "设置科目辅助核算-项目": the project of each queued voucher line of a
// posted bill on an account with project accounting.
class TfrmSelecthzhs : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmSelecthzhs(client::TdmClient& dm, qint64 dcode, QWidget* parent = nullptr);
    // The lines; none: false.
    bool load();
    // The project picker for the row, restricted by its project value.
    void pickProject(int row);
    // 保存: every row's project; false (after the message) at the first refusal.
    bool save();
    bool stored() const { return m_stored; }

    QTableWidget* Main_GenGrid = nullptr;
    QPushButton *btnSave = nullptr, *btnCancel = nullptr;

private:
    struct Line {
        QString acid, project;
    };
    qint64 m_dcode = 0;
    QList<Line> m_lines;
    bool m_stored = false;
};

// After a bill is posted: the window when its queued lines need projects.
// True when every line was stored.
bool EditLineProjectItem(client::TdmClient& dm, qint64 dcode, QWidget* parent = nullptr);

} // namespace ledra::accounts
