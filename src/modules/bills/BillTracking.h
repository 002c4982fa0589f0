#pragma once

#include "controls/billgrid/model/BillRows.h"
#include "forms/base/core/Conditions.h"
#include "modules/bills/BillDocument.h"

#include <functional>
#include <initializer_list>

class QWidget;

// Batches and serial numbers of the bill rows: the look-ups in the bill's
// side lines and the quantity sums over the grid rows that the entry and
// the checks before saving use, the tracking settings of the rows' goods
// (kept in the grid's per-line store), the texts the rows show, and the
// entry of one row's batches or serial numbers through their dialogs.
namespace ledra::bills {

using billgrid::LineTracking;

inline bool oneOf(int value, std::initializer_list<int> set)
{
    for (int v : set)
        if (v == value)
            return true;
    return false;
}

// What the routines of a bill in entry share: the data module, the bill,
// the window's condition slots and the window the dialogs belong to.
struct BillEntryContext {
    client::TdmClient& dm;
    BillDocument& doc;
    forms::TConditions& conditions;
    QWidget* parent = nullptr;
};

// The bill types whose rows bring stock in and those whose rows take it out
// (the assembly bills do both: main grid out, second grid in).
bool isInboundBill(int billstyle);
bool isOutboundBill(int billstyle);

// ---- look-ups in the side lines (ids and texts compared trimmed) ------------------
void findBatchOfGoods(const SideLines& lines, const QString& goods, QString& batch, QString& date);
void findBatchInWarehouse(const SideLines& lines, const QString& goods, const QString& warehouse, QString& batch, QString& date);
QString findSerialOfGoods(const SideLines& lines, const QString& goods);
double sumBatchQtyOfGoods(const SideLines& lines, const QString& goods);
double sumBatchQty(const SideLines& lines, const QString& goods, const QString& warehouse);
int countSerialsOfGoods(const SideLines& lines, const QString& goods);
// The serial lines of the goods in the warehouse (their quantities).
double serialQtyInWarehouse(const SideLines& lines, const QString& goods, const QString& warehouse);

// ---- sums over the grid rows ---------------------------------------------------------
// The quantity in base units of the other rows of the goods (and warehouse).
double sumProductQty(const billgrid::GeneralWGridModel& grid, const QString& goods, int excludedRow);
double sumProductQtyInWarehouse(const billgrid::GeneralWGridModel& grid, const QString& goods, int excludedRow, const QString& warehouse);
// The layout column summed over the rows whose key cell is the key (and
// whose warehouse is `warehouse` when given), auxiliary-unit rows in base units.
double sumColumnByKey(const BillDocument& doc, bool other, const QString& key, int columnNo, const QString* warehouse = nullptr);

class BillTracking {
public:
    explicit BillTracking(BillEntryContext context)
        : m_c(context)
    {
    }

    // Batch and serial entry of a row; true when the dialog was confirmed.
    bool enterRowBatches(bool other, int row);
    bool enterRowSerials(bool other, int row);
    // The tracking settings of every row's goods from "Suc_HQ_sphz_pz",
    // into the grids' per-line store.
    void loadTrackFlags();
    // The settings of goods ids, one per id in order (a goods not found: 0, 0).
    QList<LineTracking> fetchTracking(const QStringList& goods);
    // The batch and date, and the serial text, of every row from the lines.
    void fillRowBatchTexts();
    void fillRowSerialTexts();
    // The header warehouse into the batch lines (with the option of the bill).
    void setBatchWarehouse(bool other, const QString& warehouse);

private:
    bool tracked() const;
    // Every row with goods of the shown grids, with that grid's lines.
    void forEachGoodsRow(bool serial, const std::function<void(bool other, int row, const QString& goods, const SideLines& lines)>& act);
    QString rowStore(bool other, int row, bool serial) const;

    BillEntryContext m_c;
};

} // namespace ledra::bills
