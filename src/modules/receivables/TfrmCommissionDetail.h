#pragma once

#include "forms/base/TfrmQueryWindow.h"

// The consignment detail lists of a period, bill by bill, by goods
// ("商品受托明细表" 'S', "商品委托代销明细表" 'T', "委托代销成本明细表" 'C')
// or by partner ("供应商受托明细表" 'I', "客户委托代销明细表" 'S'): the
// consigned, settled and still unsettled part of each bill row, grouped
// with subtotal rows, the unsettled part running down the list and the
// unit prices of each part; a row opens its bill.
namespace ledra::receivables {

class TfrmCommissionDetail : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmCommissionDetail(client::TdmClient& dm, bool byGoods, QChar letter, QWidget* parent = nullptr);

    bool byGoods() const { return m_byGoods; }
    // The list of the partner, goods and period given (no dialog, no check).
    int ShowFor(const QString& partner, const QString& goods, const QString& begin, const QString& end);
    // The conditions; a specific goods (by goods) or partner (by partner) is asked again until given. False when cancelled.
    bool AskConditions();

    int OpenQuery(controls::TParams* outputs = nullptr) override;

protected:
    void RowDoubleClicked() override;

private:
    int partnerSlot() const;

    client::TdmClient& m_dm;
    bool m_byGoods;
    QChar m_letter;
};

forms::QueryColumns consignmentDetailColumns(bool byGoods, QChar letter);
// The result with the running unsettled quantity and money ("RunQty", "RunMoney") and the unit
// prices of the three parts ("Unit1", "Unit2", "Unit3"), then grouped with subtotal rows.
DataPacket consignmentDetailRows(const DataPacket& result, bool byGoods, QChar letter);

void ShowConsignmentGoodsDetail(client::TdmClient& dm, QChar letter);
void ShowConsignmentPartnerDetail(client::TdmClient& dm, QChar side);
void ShowConsignmentGoodsDetailFor(client::TdmClient& dm, QChar letter, const QString& partner, const QString& goods, const QString& begin,
                                   const QString& end);
void ShowConsignmentPartnerDetailFor(client::TdmClient& dm, QChar side, const QString& partner, const QString& goods, const QString& begin,
                                     const QString& end);

} // namespace ledra::receivables
