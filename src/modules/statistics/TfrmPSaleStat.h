#pragma once

#include "modules/statistics/TreeStatWindow.h"

class QCheckBox;

namespace ledra::statistics {

// The sales statistics by customer ('B'), employee ('E') or department
// ('D'): one level of the mode's tree with sales, cost, profit, expenses,
// collections and the net result of each node, walked by double click;
// 关闭 one level down climbs back instead of closing.
class TfrmPSaleStatQuery : public TreeStatWindow {
    Q_OBJECT
public:
    TfrmPSaleStatQuery(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);

    QCheckBox* chkFilterZero = nullptr;
};

// The description of a mode (windowless: its columns and masks are tested alone).
forms::QueryDescription saleStatDescription(client::TdmClient& dm, QChar mode);

// The entry routine: the date range asked first (Cancel: no window), then the top level.
void ShowSaleStat(client::TdmClient& dm, QChar mode);

} // namespace ledra::statistics
