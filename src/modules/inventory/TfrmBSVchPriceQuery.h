#pragma once

#include "forms/base/TfrmQueryWindow.h"

namespace ledra::inventory {

// The purchase ('B', "进货价格分析") or sales ('S', "销售价格分析") price
// history of a goods with a partner in a date range; a row opens its bill.
class TfrmBSVchPriceQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmBSVchPriceQuery(client::TdmClient& dm, QChar side, const QString& partner, const QString& goods, const QString& begin,
                        const QString& end, QWidget* parent = nullptr);

    void btnViewClick();

protected:
    void RowDoubleClicked() override { btnViewClick(); }
};

void OpenBSVchPriceQuery(client::TdmClient& dm, QChar side, const QString& partner, const QString& goods, const QString& begin,
                         const QString& end);

} // namespace ledra::inventory
