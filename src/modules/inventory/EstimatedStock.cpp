/*
 * Turns groups with opening balances and a flat list of postings into one packet of text rows for
 * the grid. Each group is written in turn, its lines are picked out by group id, and a running
 * balance is carried from the opening through to the closing row. The field enum, the name table
 * and the bindings describe the same columns and have to change together.
 */
#include "modules/inventory/EstimatedStock.h"

#include "common/format/NumberFormat.h"

namespace ledra::inventory {

namespace {
// The order must match kFields below, since a row is filled by these indexes while the packet
// takes its names from the table.
enum Field { fCode, fName, fDate, fNumber, fSummary, fUnit, fBill, fInQty, fInTotal, fRedQty, fRedTotal, fBalQty, fBalTotal, fCount };
const char* const kFields[fCount] = {"ACODE", "wh_mc",   "Date",   "Number",   "ZY",     "Unit",    "dCode",
                                     "InQty", "InTotal", "RedQty", "RedTotal", "BalQty", "BalTotal"};
} // namespace

QStringList estimateDetailBindings()
{
    return {QStringLiteral("商品编号;ACODE"),  QStringLiteral("商品全名;wh_mc"), QStringLiteral("制单日期;Date"),
            QStringLiteral("单据编号;Number"), QStringLiteral("摘要;ZY"),        QStringLiteral("单位;Unit"),
            QStringLiteral("单内编;dCode"),    QStringLiteral("数量;InQty"),     QStringLiteral("金额;InTotal"),
            QStringLiteral("数量1;RedQty"),    QStringLiteral("金额1;RedTotal"), QStringLiteral("数量2;BalQty"),
            QStringLiteral("金额2;BalTotal")};
}

DataPacket estimateDetailRows(bool bySupplier, const QList<EstimateGroup>& groups, const QList<EstimateLine>& lines)
{
    QList<FieldInfo> fields;
    // This compares pointers, not text; it works because `name` is itself an element of kFields.
    // Only the summary gets the width 250.
    for (const char* name : kFields)
        fields.append({QString::fromLatin1(name), FieldType::String, name == kFields[fSummary] ? 250 : 66});
    DataPacket out(fields);
    auto row = [&] {
        QVariantList r;
        for (int i = 0; i < fCount; ++i)
            r.append(QString());
        return r;
    };
    bool first = true;
    for (const EstimateGroup& g : groups) {
        if (!first)
            out.appendRow(row());
        first = false;
        QVariantList head = row();
        head[fCode] = g.code;
        head[fName] = (bySupplier ? QStringLiteral("供应商名称:") : QStringLiteral("商品名称:")) + g.name;
        out.appendRow(head);
        double qty = g.openingQty, amount = g.openingAmount;
        // Captures qty and amount by reference, so each call writes their value at that moment. By
        // supplier the quantity balance stays blank.
        auto balance = [&](QVariantList& r) {
            r[fBalTotal] = RoundTo4Str(amount);
            if (!bySupplier)
                r[fBalQty] = RoundTo4Str(qty);
        };
        QVariantList opening = row();
        opening[fName] = QStringLiteral("期初");
        balance(opening);
        out.appendRow(opening);
        for (const EstimateLine& l : lines) {
            // Lines keep their incoming order within a group; one whose group id matches no group
            // appears nowhere.
            if (l.group != g.id)
                continue;
            QVariantList r = row();
            r[fCode] = l.code;
            r[fName] = l.name;
            r[fDate] = l.date;
            r[fNumber] = l.number;
            r[fSummary] = l.summary;
            r[fUnit] = bySupplier ? l.unit : g.unit;
            r[fBill] = QString::number(l.bill);
            if (!l.reversal) {
                r[fInQty] = RoundTo4Str(l.qty);
                r[fInTotal] = RoundTo4Str(l.amount);
            } else {
                // The sign is turned for display only. Opening 10, receipt 5 and reversal -3 show
                // 5 received and 3 reversed, with balances 15, then 12.
                r[fRedQty] = RoundTo4Str(-l.qty);
                r[fRedTotal] = RoundTo4Str(-l.amount);
            }
            // The sums stay unrounded doubles; rounding happens only in the text, so it does not
            // build up from row to row.
            amount += l.amount;
            qty += l.qty;
            balance(r);
            out.appendRow(r);
        }
        QVariantList closing = row();
        closing[fName] = QStringLiteral("期末");
        balance(closing);
        out.appendRow(closing);
    }
    return out;
}

} // namespace ledra::inventory
