/*
 * Finds, sums and edits the batch and serial lines that a bill keeps beside its grid rows. Side
 * lines are joined to rows by goods id, and in places by warehouse, so one goods' lines serve all
 * its rows, and a row's quantity is the lines' total less what the other rows hold. The free
 * functions do these look-ups and sums. BillTracking loads the tracking settings into the grids,
 * and the two entry methods need them there before they open a dialog. After a confirmed dialog
 * they write quantity and texts back to the row; the fill methods rewrite the texts of whole
 * grids.
 */
#include "modules/bills/BillTracking.h"

#include "session/TdmClient.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/misc/BasicTypes.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillTrackingDialogs.h"
#include "modules/bills/BillTypeSets.h"

#include <cmath>

namespace ledra::bills {
namespace {

using billgrid::GeneralWGridModel;

// Cell kinds given to the grid's GetCell and SetCell. The base unit cell holds "1" for a row
// counted in base units and "0" for one counted in the auxiliary unit, whose ratio cell converts
// it.
constexpr int kGoodsKind = 13, kWarehouseKind = 48, kQtyKind = 311, kRatioKind = 11, kBaseUnitKind = 158;
// The id kind of a grid's base kind (account, goods, partner, employee,
// warehouse, department).
int keyKindOf(int basicType)
{
    switch (basicType) {
    case btAtype:
        return 56;
    case btPtype:
        return 13;
    case btBtype:
        return 40;
    case btEtype:
        return 53;
    case btKtype:
        return 48;
    case btDtype:
        return 59;
    default:
        // Zero means the grid has no usable key; sumColumnByKey then returns 0 without reading a
        // row.
        return 0;
    }
}

double lineQty(const BillDocument::SideLine& l)
{
    return StrToFloat4(l[1].trimmed());
}
bool sameText(const QString& a, const QString& b)
{
    // Both sides are trimmed because stored ids may carry padding; the comparison stays
    // case-sensitive.
    return a.trimmed() == b.trimmed();
}

// A row's quantity in base units.
double baseQty(const GeneralWGridModel& grid, int row)
{
    const double q = StrToFloat4(grid.GetCell(kQtyKind, row).trimmed());
    // A row in base units needs no ratio, whatever its ratio cell says.
    if (grid.GetCell(kBaseUnitKind, row).trimmed() == u"1")
        return q;
    // A quantity of 3 with ratio 12 gives 36 base units. A missing, zero or negative ratio counts
    // as 1, so the quantity passes unchanged.
    const double r = StrToFloat4(grid.GetCell(kRatioKind, row).trimmed());
    return r > 0 ? q * r : q;
}

} // namespace

bool isInboundBill(int b)
{
    // Assembly bills are not decided by this list or the next one: the entry methods take their
    // direction from the grid instead.
    return oneOf(b, {14, 27, 29, 30, 34, 45, 126, 140, 161, 162, 163, 167, 169, 46});
}
bool isOutboundBill(int b)
{
    return oneOf(b, {6, 9, 11, 17, 21, 23, 25, 31, 139, 141, 164, 166, 168, 47, 48});
}

void findBatchOfGoods(const SideLines& lines, const QString& goods, QString& batch, QString& date)
{
    // Cleared first, so a goods without a matching line gives two empty texts and not the caller's
    // old values.
    batch.clear();
    date.clear();
    // The first match in list order wins. The absolute value lets negative quantities match, while
    // blank and zero lines are passed over.
    for (const auto& l : lines)
        if (sameText(l[4], goods) && std::abs(lineQty(l)) >= 0.00001) {
            batch = l[2];
            date = l[3];
            return;
        }
}

void findBatchInWarehouse(const SideLines& lines, const QString& goods, const QString& warehouse, QString& batch, QString& date)
{
    batch.clear();
    date.clear();
    for (const auto& l : lines)
        if (sameText(l[4], goods) && sameText(l[5], warehouse) && std::abs(lineQty(l)) >= 0.00001) {
            batch = l[2];
            date = l[3];
            return;
        }
}

QString findSerialOfGoods(const SideLines& lines, const QString& goods)
{
    // Returns the serial as stored, untrimmed; trimming serves just the test for blank.
    for (const auto& l : lines)
        if (sameText(l[4], goods) && !l[7].trimmed().isEmpty())
            return l[7];
    return {};
}

double sumBatchQtyOfGoods(const SideLines& lines, const QString& goods)
{
    double sum = 0;
    for (const auto& l : lines)
        if (sameText(l[4], goods) && std::abs(lineQty(l)) >= 0.00001)
            sum += lineQty(l);
    // Negative lines lower the total: 10 and -3 give 7.
    return sum;
}

double sumBatchQty(const SideLines& lines, const QString& goods, const QString& warehouse)
{
    double sum = 0;
    for (const auto& l : lines)
        if (sameText(l[4], goods) && sameText(l[5], warehouse) && std::abs(lineQty(l)) >= 0.00001)
            sum += lineQty(l);
    return sum;
}

int countSerialsOfGoods(const SideLines& lines, const QString& goods)
{
    // Counts lines and ignores their quantity field, so one serial is one unit.
    int n = 0;
    for (const auto& l : lines)
        if (sameText(l[4], goods) && !l[7].trimmed().isEmpty())
            ++n;
    return n;
}

double serialQtyInWarehouse(const SideLines& lines, const QString& goods, const QString& warehouse)
{
    double sum = 0;
    // A serial line with a blank quantity stands for one piece; a written quantity is taken as it
    // is.
    for (const auto& l : lines)
        if (sameText(l[4], goods) && sameText(l[5], warehouse) && !l[7].trimmed().isEmpty())
            sum += l[1].trimmed().isEmpty() ? 1.0 : lineQty(l);
    return sum;
}

double sumProductQty(const GeneralWGridModel& grid, const QString& goods, int excludedRow)
{
    double sum = 0;
    // Data rows start at 1. The excluded row is the one being recalculated, since its own old
    // quantity must not be taken off the new total; a number outside the data rows, such as 0,
    // excludes nothing.
    for (int r = 1; r < grid.RowCount(); ++r)
        if (r != excludedRow && sameText(grid.GetCell(kGoodsKind, r), goods))
            sum += baseQty(grid, r);
    return sum;
}

double sumProductQtyInWarehouse(const GeneralWGridModel& grid, const QString& goods, int excludedRow, const QString& warehouse)
{
    double sum = 0;
    for (int r = 1; r < grid.RowCount(); ++r)
        if (r != excludedRow && sameText(grid.GetCell(kGoodsKind, r), goods) && sameText(grid.GetCell(kWarehouseKind, r), warehouse))
            sum += baseQty(grid, r);
    return sum;
}

double sumColumnByKey(const BillDocument& doc, bool other, const QString& key, int columnNo, const QString* warehouse)
{
    const GeneralWGridModel& grid = doc.grid(other);
    // The key column follows the grid's base kind, so the same routine can sum by goods, account,
    // partner and so on.
    const int keyKind = keyKindOf(other ? doc.formLayout().other.basicType : doc.formLayout().main.basicType);
    if (keyKind == 0)
        return 0;
    // With column 129 shown the values are added as they stand. With it hidden, rows in the
    // auxiliary unit are first multiplied by their ratio: a value of 2 with ratio 12 adds 24.
    const bool auxShown = (other ? doc.layout().OtherColumns : doc.layout().Columns)[129].Visible;
    double sum = 0;
    for (int r = 1; r < grid.RowCount(); ++r) {
        if (!sameText(grid.GetCell(keyKind, r), key))
            continue;
        // A null warehouse pointer means no filter, whereas an empty string matches just the rows
        // with a blank warehouse.
        if (warehouse && !sameText(grid.GetCell(kWarehouseKind, r), *warehouse))
            continue;
        double v = StrToFloat4(doc.columnValueText(other, r, columnNo).trimmed());
        if (!auxShown && grid.GetCell(kBaseUnitKind, r).trimmed() == u"0") {
            const double ratio = StrToFloat4(grid.GetCell(kRatioKind, r).trimmed());
            v *= ratio > 0 ? ratio : 1;
        }
        sum += v;
    }
    return sum;
}

// ---- BillTracking ----------------------------------------------------------------------

bool BillTracking::tracked() const
{
    // Each set of bill types has its own system option, 64 or 65. A bill in both sets is tracked
    // when either option is on.
    const int b = m_c.doc.billstyle();
    return (inSet(b, BillTypeSet::Batch) && m_c.dm.SysOption(64)) || (inSet(b, BillTypeSet::Warehouse) && m_c.dm.SysOption(65));
}

QString BillTracking::rowStore(bool other, int row, bool serial) const
{
    const BillDocument& doc = m_c.doc;
    const int b = doc.billstyle();
    const QString head = doc.headValue(hfWarehouse), second = doc.headValue(hfWarehouse2);
    // The two grids of an assembly bill belong to different warehouses: the second grid goes with
    // the first header warehouse, the main grid with the second.
    if (inSet(b, BillTypeSet::Assembly))
        return doc.columnValueText(other, row, 0, other ? head : second);
    if (doc.formLayout().head[hfWarehouse2].visible) {
        // For types 48 and 49 batches take the second header warehouse directly, without looking
        // at the row; serials still go through column 80.
        if (!serial && (b == 48 || b == 49))
            return second;
        return doc.columnValueText(other, row, serial ? 80 : 0, second);
    }
    return doc.columnValueText(other, row, 0, head);
}

bool BillTracking::enterRowBatches(bool other, int row)
{
    BillDocument& doc = m_c.doc;
    const int b = doc.billstyle();
    GeneralWGridModel& grid = doc.grid(other);
    const QString goods = grid.GetCell(kGoodsKind, row).trimmed();
    const int basic = other ? doc.formLayout().other.basicType : doc.formLayout().main.basicType;
    // Batch mode 1 means batches and 2 means serials, so a row passes the gate of at most one
    // entry method. False here leaves row, conditions and lines untouched.
    if (!tracked() || b == 46 || basic != btPtype || goods.isEmpty() || grid.GetLineTracking(row).batchMode != 1)
        return false;
    const bool readOnly = doc.state().readOnly();
    forms::TConditions& k = m_c.conditions;
    // The slots must be filled before the dialog call, because BatchEntry reads goods, warehouse,
    // stock kind and direction from them when it is built.
    k.set(btCustom01, inSet(b, BillTypeSet::Warehouse) ? QStringLiteral("FACTSTOCK") : QStringLiteral("STOCK"));
    const bool out = inSet(b, BillTypeSet::Assembly) ? !other : isOutboundBill(b);
    // A read-only bill is opened as IN, which makes the dialog list the bill's own lines instead
    // of asking the server for stock.
    k.set(btCMode, readOnly || !out ? QStringLiteral("IN") : QStringLiteral("OUT"));
    k.set(btPtype, goods);
    const QString store = rowStore(other, row, false);
    k.set(btKtype, store);
    k.set(btBtype, doc.headValue(hfPartner));
    SideLines& lines = doc.sideLines(other, false);
    if (!InputBillBlockNo(m_c.dm, k, lines, readOnly, m_c.parent))
        return false;
    // Confirming a read-only view counts as success but must not recalculate the row.
    if (readOnly)
        return true;
    // Rows of bill type 11 may each have their own warehouse; lines and other rows are then
    // matched by warehouse too.
    const bool perRowStore = b == 11 && m_c.dm.SysOption(79) && doc.layout().Columns[1].Visible;
    // What the lines hold beyond the other rows belongs to this row. Lines of 10 and 14 with 4
    // base units on another row leave 20.
    double q = perRowStore ? sumBatchQty(lines, goods, grid.GetCell(kWarehouseKind, row))
            - sumProductQtyInWarehouse(grid, goods, row, grid.GetCell(kWarehouseKind, row))
                           : sumBatchQtyOfGoods(lines, goods) - sumProductQty(grid, goods, row);
    // The remainder is in base units, so a row in the auxiliary unit gets it divided by the ratio:
    // 20 with ratio 10 becomes 2.
    if (grid.GetCell(kBaseUnitKind, row).trimmed() == u"0") {
        const double ratio = StrToFloat4(grid.GetCell(kRatioKind, row).trimmed());
        q /= ratio > 0 ? ratio : 1;
    }
    grid.SetCell(kQtyKind, row, RoundTo4Str(q));
    QString batch, date;
    if (perRowStore)
        findBatchInWarehouse(lines, goods, grid.GetCell(kWarehouseKind, row), batch, date);
    else
        findBatchOfGoods(lines, goods, batch, date);
    grid.SetDataCell(81, row, date);
    grid.SetDataCell(10, row, batch);
    grid.RefreshRow(row);
    grid.ApplyEditText(kQtyKind, row);
    return true;
}

bool BillTracking::enterRowSerials(bool other, int row)
{
    BillDocument& doc = m_c.doc;
    const int b = doc.billstyle();
    GeneralWGridModel& grid = doc.grid(other);
    const QString goods = grid.GetCell(kGoodsKind, row).trimmed();
    const int basic = other ? doc.formLayout().other.basicType : doc.formLayout().main.basicType;
    const LineTracking t = grid.GetLineTracking(row);
    if (!tracked() || basic != btPtype || goods.isEmpty() || t.batchMode != 2)
        return false;
    const bool stored = doc.state().billStatus() == bsDraft || doc.state().billStatus() == bsInAudit;
    // Codes 1 and 2 belong to book stock, 3 and 4 to warehouse bills; the even ones are for a bill
    // already stored, whose saved serials the dialog also reads.
    const QChar code = inSet(b, BillTypeSet::Warehouse) ? (stored ? u'4' : u'3') : (stored ? u'2' : u'1');
    const bool readOnly = doc.state().readOnly();
    const bool out = inSet(b, BillTypeSet::Assembly) ? !other : isOutboundBill(b);
    // R views, S selects from stock on the way out, W writes new serials on the way in. Read-only
    // takes precedence over the direction.
    const QChar mode = readOnly ? u'R' : out ? u'S' : u'W';
    const QString store = rowStore(other, row, true);
    m_c.conditions.set(btPtype, goods);
    m_c.conditions.set(btKtype, store);
    m_c.conditions.set(btBtype, doc.headValue(hfPartner));
    SideLines& lines = doc.sideLines(other, true);
    if (!InputBillSerialNo(m_c.dm, lines, goods, store, doc.headValue(hfPartner), code, mode, doc.dcode(), t.serialScope, m_c.parent))
        return false;
    if (readOnly)
        return true;
    // Five serials with 2 units on another row of the goods leave 3 for this row.
    grid.SetCell(kQtyKind, row, RoundTo4Str(countSerialsOfGoods(lines, goods) - sumProductQty(grid, goods, row)));
    grid.ApplyEditText(kQtyKind, row);
    grid.SetDataCell(14, row, findSerialOfGoods(lines, goods));
    grid.RefreshRow(row);
    return true;
}

QList<LineTracking> BillTracking::fetchTracking(const QStringList& goods)
{
    // Lists of at most about 6000 characters, each answered in its order.
    constexpr qsizetype kListLimit = 6000;
    // The result has one entry per id, in order, which loadTrackFlags relies on to match settings
    // to rows by position.
    QList<LineTracking> out;
    out.reserve(goods.size());
    auto run = [&](const QString& list, qsizetype count) {
        client::ClientDataSet flags(QStringLiteral("cdsTrackFlags"));
        qsizetype taken = 0;
        // Records are matched to ids by position alone, and surplus records are ignored.
        if (m_c.dm.OpenProcData(QStringLiteral("Suc_HQ_sphz_pz"), {QStringLiteral("@szscIDList")}, {list}, flags) >= 0)
            for (flags.first(); flags.active() && !flags.eof() && taken < count; flags.next(), ++taken)
                out.append(LineTracking{int(flags.fieldByName(u"hz_pz").asInteger()), int(flags.fieldByName(u"xlh_pz").asInteger())});
        // Short or failed answers are filled up with default settings. Without this, the settings
        // of the next list would slide onto the wrong goods.
        for (; taken < count; ++taken)
            out.append(LineTracking{});
    };
    QString list;
    qsizetype count = 0;
    for (const QString& id : goods) {
        list += id.trimmed() + u',';
        ++count;
        // Tested after adding, so a list can pass the limit by one id but no id is split.
        if (list.size() > kListLimit) {
            run(list, count);
            list.clear();
            count = 0;
        }
    }
    if (count > 0)
        run(list, count);
    return out;
}

void BillTracking::loadTrackFlags()
{
    for (bool other : {false, true}) {
        if (!(other ? m_c.doc.formLayout().other.visible : m_c.doc.formLayout().main.visible))
            continue;
        GeneralWGridModel& grid = m_c.doc.grid(other);
        QStringList goods;
        // Runs parallel to the goods list, because blank rows are left out of the query and
        // positions no longer equal row numbers.
        QList<int> rows;
        for (int r = 1; r < grid.RowCount(); ++r) {
            const QString id = grid.GetCell(kGoodsKind, r).trimmed();
            if (id.isEmpty()) {
                // Resets a row whose goods was removed, so it does not keep the former goods'
                // settings.
                grid.SetLineTracking(r, {});
                continue;
            }
            goods.append(id);
            rows.append(r);
        }
        const QList<LineTracking> flags = fetchTracking(goods);
        for (qsizetype i = 0; i < rows.size(); ++i)
            grid.SetLineTracking(rows[i], flags.value(i));
    }
}

void BillTracking::forEachGoodsRow(bool serial, const std::function<void(bool, int, const QString&, const SideLines&)>& act)
{
    for (bool other : {false, true}) {
        if (!(other ? m_c.doc.formLayout().other.visible : m_c.doc.formLayout().main.visible))
            continue;
        GeneralWGridModel& grid = m_c.doc.grid(other);
        const SideLines& lines = m_c.doc.sideLines(other, serial);
        for (int r = 1; r < grid.RowCount(); ++r) {
            const QString goods = grid.GetCell(kGoodsKind, r).trimmed();
            if (goods.isEmpty())
                continue;
            // The callback sets cells only; the row is repainted here after it returns, even when
            // it changed nothing.
            act(other, r, goods, lines);
            grid.RefreshRow(r);
        }
    }
}

void BillTracking::fillRowBatchTexts()
{
    const bool perRowStore = m_c.doc.billstyle() == 11 && m_c.dm.SysOption(79);
    forEachGoodsRow(false, [&](bool other, int r, const QString& goods, const SideLines& lines) {
        GeneralWGridModel& grid = m_c.doc.grid(other);
        QString batch, date;
        if (perRowStore && !other)
            findBatchInWarehouse(lines, goods, grid.GetCell(kWarehouseKind, r), batch, date);
        else
            findBatchOfGoods(lines, goods, batch, date);
        // Once the grid has side lines, a goods without a match is written through with empty
        // texts, which clears an outdated batch.
        if (batch.isEmpty() && date.isEmpty() && lines.isEmpty())
            return; // a stored row keeps the batch it was loaded with
        grid.SetDataCell(81, r, date);
        grid.SetDataCell(10, r, batch);
    });
}

void BillTracking::fillRowSerialTexts()
{
    forEachGoodsRow(true, [&](bool other, int r, const QString& goods, const SideLines& lines) {
        m_c.doc.grid(other).SetDataCell(14, r, findSerialOfGoods(lines, goods));
    });
}

void BillTracking::setBatchWarehouse(bool other, const QString& warehouse)
{
    const int b = m_c.doc.billstyle();
    // Types in the warehouse set depend on option 65, the others on 64; with the option off the
    // lines stay as they are.
    if (inSet(b, BillTypeSet::Warehouse) ? !m_c.dm.SysOption(65) : !m_c.dm.SysOption(64))
        return;
    // Lines without goods are free slots and stay blank, so that later entries can reuse them.
    for (auto& l : m_c.doc.sideLines(other, false))
        if (!l[4].trimmed().isEmpty())
            l[5] = warehouse;
}

} // namespace ledra::bills
