#pragma once

#include "modules/bills/BillTracking.h"
#include "modules/bills/BillRecords.h"

#include <QtCore/QStringList>

namespace ledra::basedata {
struct TBaseRecord;
}

// What the bill window does when records are picked into its rows and when
// cells are double-clicked or edited: the goods, warehouse, account and
// item picks of both grids with the per-bill-type rules of the row fill
// (identity, units, tax rate, batch and its cost, the price track and the
// unit price by the partner's price level), the unit change and the preset
// price of a double click, which cells may be typed, the follow-ups of an
// edit, and the footer totals. Windowless: the window binds the grids'
// events to it.
namespace ledra::bills {

// The price track of a product (no partner or warehouse: empty texts).
TProductPrice LoadPriceTrack(client::TdmClient& dm, const QString& partner, const QString& goods, const QString& stockPlace);

// The footer values the totals show (texts through RoundTo4Str).
struct BillFooter {
    double sumQty = 0;         // lblSumQty
    double sumTotal1 = 0;      // lblSumTotal1
    double beforeDiscount = 0; // lblSumBeforeDiscountTotal
    double total = 0;          // lblTotal
    double assignable = 0;     // lblSumAssignableTotal
    double realTotal = 0;      // edtRealTotal
    double accountTotal = 0;   // edtAccountTotal (36, 93)
    double assemblyQty = 0;    // lblQtySum (16, 49)
    double assemblyTotal = 0;  // lblTotalSum1 (16, 49)
    double customSum = 0;      // edtCustomSumTotal (custom bill types)
    bool realShown = false, accountShown = false, assemblyShown = false, customShown = false;
};

// The amounts typed in the footer: 抹零, 应收结算金额 and, for receipts
// and payments, 金额 (each read with StrToMoney).
struct FooterInputs {
    double oddment = 0;
    double settledReceivable = 0;
    double accountTotal = 0;
};

// A quantity written in the base unit `unit1` and the auxiliary unit `unit2`
// (`rate` base units in one auxiliary unit): 25 of 个 at 12 per 箱 is
// "2箱1个", -25 "-2箱1个"; a rate of 0 or 1 gives the quantity with the base
// unit ("3个"); a quantity below 0.00001 gives nothing. A quantity too large
// to count in auxiliary units is told ("…无法计算[辅助数量2].") and written
// in the base unit.
QString AuxQuantityText(const QString& unit1, const QString& unit2, double rate, double qty);

// 6.108's MainGridCalcHejiEvent, with the second grid's own totals.
BillFooter computeFooter(const BillDocument& doc, const FooterInputs& inputs);
// 价税合计 when column 38 is shown, else 折后金额; GoodsAmountTotal: 金额
// (for the fee bills 160 and 165 the fees to allocate: the positive
// amounts less the tax of rows marked "1").
double goodsAmountTotal(const BillDocument& doc);

class BillRowFill {
public:
    explicit BillRowFill(BillEntryContext context);

    BillTracking& tracking() { return m_tracking; }

    // The grids' SelectBasicEvent.
    void mainGridSelectBasic(const QString& filter, int kind, int row, bool& modified);
    void otherGridSelectBasic(const QString& filter, int kind, int row, bool& handled);
    // The grids' column double click.
    void mainGridDblClickCol(int kind, int row, bool& handled);
    void otherGridDblClickCol(int kind, int row, bool& handled);
    // Whether a kind may be typed (after the grid's own default).
    void mainGridCanModify(int kind, bool& canModify) const;
    void otherGridCanModify(int kind, bool& canModify) const;
    // The follow-ups of a committed cell.
    void afterCellEdit(bool other, int kind, int row);
    // The quantity of every goods row of a grid in both units (kind 80,
    // AuxQuantityText): a main row in the second unit (kind 158 "0")
    // counts its quantity times the unit ratio.
    void fillMixedUnitTexts(bool other);
    // 删除一行: the current row of the main (other false) or second grid goes
    // and the rows below move up; the totals follow. A row of a sale or
    // purchase that a return took stays (after its message). True when a
    // row went.
    bool deleteCurrentRow(bool other);

    // The partner's preset price choice (-1: none) and the default tax rate,
    // refreshed when the partner changes and when the window is set up.
    int partnerPriceLevel = -1;
    double defaultTaxRate = 0;
    // The preset price choice of the partner read again (-1 without one).
    void readPartnerPriceLevel(const QString& partner);
    // The lists a bill keeps of its rows (the gift rows and gift lines)
    // emptied for the next bill.
    void clearBillLists();
    QStringList giftRows; // "row=goods id" of the main rows of a sales bill with a product
    // The gift lines of a sale with option 78, one per sold product that has
    // one, in the order the products came: the quantity sold on the bill and
    // the gift line of "Suc_ZPGL1;1" for it.
    struct GiftLine {
        QString sold;
        double soldQty = 0;
        QString gift, code, name, standard, type, area, unit1, unit2;
        int rec = 0, costMode = 0;
        double unitRate = 1, price = 0, qty = 0;
    };
    QList<GiftLine> gifts;
    // RefreshGifts: the gift lines of `product` ("00000": every product of
    // the bill) asked again for what is sold of it, and the second grid's
    // gift rows rewritten (rows marked 159 "1" stay as they are).
    void refreshGifts(const QString& product);
    // A sale (option 78) whose rows 选单 took from another bill: each goods
    // row of the main grid enters the gift list under its row number
    // (added, or replacing what the row held), then the gift lines are
    // asked again.
    void takeGiftsOfCopiedRows();
    // A picked header record (warehouse into the rows, the employee's
    // department, the partner's receivable and price level).
    void afterHeaderPick(int field, const QString& id);
    QString lastPartnerId;

private:
    void pickGoods(const QString& filter, int kind, int row, bool& modified);
    void pickOtherGoods(const QString& filter, int kind, int row, bool& handled);
    bool refusedGoods(const basedata::TBaseRecord& r, LineTracking tracking);
    void writeGoods(bool other, int row, const basedata::TBaseRecord& r, LineTracking tracking);
    void writeTaxRate(bool other, int row, bool columnShown);
    void pickBatch(bool other, int row, int costMode, const QString& goods, const QString& stockPlace);
    TProductPrice priceTrack(const QString& goods, const QString& stockPlace);
    void writeUnitPrice(int row, int costMode, const TProductPrice& track);
    void recalculate(bool other, int row);
    bool pickWarehouse(bool other, const QString& filter, int kind, int row);
    bool pickAccount(bool other, const QString& filter, int kind, int row);
    bool pickFeeItem(int row);
    bool pickCustomItem(int row);
    void changeUnit(bool other, int row, bool& handled);
    void presetPrice(int kind, int row);
    bool rowLocked(int row) const;
    QString stockPlace() const;
    int nextFreeRow(int kind, int row);

    BillEntryContext m_c;
    BillTracking m_tracking;
    QString m_rowAccountId;
    forms::TConditions m_batchCopy;
};

} // namespace ledra::bills
