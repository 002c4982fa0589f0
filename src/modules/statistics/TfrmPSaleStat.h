#pragma once

#include "forms/base/TfrmQueryWindow.h"

class QCheckBox;

namespace ledra::statistics {

// The sales statistics by customer ('B'), employee ('E') or department
// ('D'): one level of the mode's tree with sales, cost, profit, expenses,
// collections and the net result of each node, walked by double click;
// 关闭 one level down climbs back instead of closing.
class TfrmPSaleStatQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmPSaleStatQuery(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);

    QChar mode() const { return m_mode; }
    // 关闭: up one level, or the window closed at the top.
    void CloseOrClimb();

    QCheckBox* chkFilterZero = nullptr;
    controls::TGSpeedBtn* btnClose = nullptr;

protected:
    void AfterQuery() override;

private:
    QChar m_mode;
};

// The description of a mode (windowless: its columns and masks are tested alone).
forms::QueryDescription saleStatDescription(client::TdmClient& dm, QChar mode);

// The entry routine: the date range asked first (Cancel: no window), then the top level.
void ShowSaleStat(client::TdmClient& dm, QChar mode);

} // namespace ledra::statistics
