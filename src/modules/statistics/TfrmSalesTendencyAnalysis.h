#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

class QCheckBox;

namespace ledra::statistics {

// The sales classification table by the goods tree ('P', optionally for
// one customer) or the partner tree ('B', optionally for one goods): sold,
// shipped and consigned quantities and amounts and their totals per node,
// walked by double click, 退出 one level up or closing; 列表 the records
// under a class.
class TfrmSalesTendencyAnalysis : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmSalesTendencyAnalysis(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);

    void CloseOrClimb();
    // 列表: the current class row's records, or those of the level shown.
    class TfrmSalesTendencyAnalysisList* ShowList();
    // After the dialog: the other side's choice into its slot.
    void TakeOtherSide();

    QCheckBox* chkZero = nullptr;

private:
    client::TdmClient& m_dm;
    QChar m_mode;
};

class TfrmSalesTendencyAnalysisList : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmSalesTendencyAnalysisList(client::TdmClient& dm, QChar mode, const forms::TConditions& conditions, const QString& classId,
                                  QWidget* parent = nullptr);
};

forms::QueryColumns salesClassColumns(client::TdmClient& dm, QChar mode, bool tree);
forms::TCondition salesClassConditions(client::TdmClient& dm, QChar mode);
void ShowSalesClassTable(client::TdmClient& dm, QChar mode);

} // namespace ledra::statistics
