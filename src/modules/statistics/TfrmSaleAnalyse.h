#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

namespace ledra::statistics {

// The sales price analysis of one goods per customer ('P') or of one
// customer per goods ('B'): the lowest and highest priced sale and the
// totals with the average price.
class TfrmSaleAnalyse : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmSaleAnalyse(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;

private:
    client::TdmClient& m_dm;
    QChar m_mode;
};

forms::QueryColumns salePriceColumns(QChar mode);
forms::TCondition salePriceConditions(client::TdmClient& dm, QChar mode);
void ShowSalePriceAnalysis(client::TdmClient& dm, QChar mode);

} // namespace ledra::statistics
