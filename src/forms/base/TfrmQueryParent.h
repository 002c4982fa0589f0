#pragma once

#include "forms/base/TfrmDialogParent.h"

class QAction;
class QMenu;
class QToolButton;

namespace ledra::controls {
class TCWBackPanel;
class TLabelBtnEdit;
class TGSpeedBtn;
} // namespace ledra::controls

// The parent of every MDI window that shows the result of one stored
// procedure in a grid: a centred title, the condition summary, a tool bar
// with the configuration menu (filter, locate, column set-up, export) and a
// status bar with hints. The window sets its conditions, names ProcName and
// calls OpenQuery and ShowQueryData.
namespace ledra::forms {

class TfrmQueryParent : public TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfrmQueryParent(client::TdmClient& dm, QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    GridKind gridKind() const { return m_gridKind; }
    QObject* grid() const { return m_grid; }

    // The first grid from the rows: a list grid without right 1519 has its
    // cost columns emptied; an editable grid also its sale columns without
    // right 2002.
    void LoadGrid() override;
    // Further kinds the grid shows as "****" without right 1519 (a window's
    // cost-derived columns).
    QList<int> CostMaskedKinds;
    // Every kind the operator may not see in the window's grid.
    QList<int> MaskedKinds();
    bool ShowQueryData() override;
    // The summary of the condition labels into allconditioninfo's text and
    // hint (the control itself stays hidden).
    void ShowConditionInfo(QObject* sender) override;
    void SetStatusHint(QObject* sender) override;
    void MouseMoveHint(QObject* sender) override;

    void N2Click(); // 筛选
    void N3Click(); // 定位
    void N4Click(); // 列配置
    void N5Click(); // 导出报表

    controls::TLabelBtnEdit* allconditioninfo = nullptr;
    controls::TCWBackPanel* CWBackPanel1 = nullptr;
    QLabel* LabelDate = nullptr;
    controls::TGSpeedBtn* sbtntoExcel = nullptr;
    controls::TGSpeedBtn* sbtnFilter = nullptr;
    controls::TGSpeedBtn* sbtnLocate = nullptr;
    controls::TGSpeedBtn* sbtnColumnSet = nullptr;
    QToolButton* pz_btn = nullptr;
    QMenu* configbtn = nullptr;
    QAction *N2 = nullptr, *N3 = nullptr, *N4 = nullptr, *N5 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Called each time the title panel has been laid out (a resize, a new
    // title), for a window that places its title controls further.
    virtual void TitleLaidOut() {}

private:
    void findGrid();
    void layoutTitle();

    GridKind m_gridKind = GridKind::None;
    QObject* m_grid = nullptr;
};

} // namespace ledra::forms
