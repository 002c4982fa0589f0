/*
 * Provides the working parts of a query window described as data: presets, row and column helpers,
 * the tree walk and the jumps to other functions. QueryTree stores no position of its own but
 * reads and writes the class id in the window's condition slot, so a move shows in the next query
 * built from those conditions.
 */
#include "forms/base/core/QueryDescription.h"

#include "session/AreaContext.h"
#include "common/routines/TreeCodes.h"

namespace ledra::forms {

void applyPresets(const QueryDescription& d, TConditions& conditions)
{
    // A later preset for the same kind overwrites an earlier one, and a null value takes the slot
    // out of the query.
    for (const auto& [kind, value] : d.presets)
        conditions.set(kind, value);
}

DataPacket filteredRows(const DataPacket& rows, const RowTest& keep)
{
    DataPacket out(rows.fields());
    // With no filter set, all rows pass.
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        if (!keep || keep(rows, r))
            out.appendRow(rows.row(r));
    return out;
}

QStringList positionalBindings(const QStringList& fieldNames, const QStringList& captions)
{
    QStringList out;
    // The shorter list ends the pairing: fields a, b, c with captions X, Y give "X;a" and "Y;b".
    for (qsizetype i = 0; i < fieldNames.size() && i < captions.size(); ++i)
        out.append(captions.at(i) + u';' + fieldNames.at(i));
    return out;
}

QStringList fieldNames(const DataPacket& rows)
{
    QStringList out;
    for (const auto& f : rows.fields())
        out.append(f.name);
    return out;
}

QString QueryTree::current() const
{
    // A Null slot reads as an empty text and so counts as the root.
    const QString id = m_conditions.text(m_slot).trimmed();
    return id.isEmpty() ? kAllRecordsId : id;
}

bool QueryTree::atTop() const
{
    return current() == kAllRecordsId;
}

bool QueryTree::down(const QString& id, int sons)
{
    const QString target = id.trimmed();
    // A row without children, a blank id or the class already open leaves the slot alone, and
    // false tells the caller that nothing moved.
    if (sons <= 0 || target.isEmpty() || target == current())
        return false;
    m_conditions.set(m_slot, target);
    return true;
}

bool QueryTree::up()
{
    if (atTop())
        return false;
    const QString parent = ParentCode5(current());
    m_conditions.set(m_slot, parent.isEmpty() ? kAllRecordsId : parent);
    return true;
}

namespace drill {

void openBill(int billId, int billType, QChar kind)
{
    if (billId <= 0)
        return;
    client::TFunParams p;
    p.BillId = billId;
    p.BillType = billType;
    p.Kind = kind;
    client::dispatchAreaCode(client::dcOpenBill, p);
}

void openOrder(int billId)
{
    if (billId <= 0)
        return;
    client::TFunParams p;
    p.BillId = billId;
    client::dispatchAreaCode(client::dcOpenOrderBill, p);
}

void openLedger(QChar kind, int billType, int extra, const std::array<QString, 13>& texts)
{
    // Unlike the bill and order jumps, this one takes no id and is dispatched without a check.
    client::TFunParams p;
    p.Kind = kind;
    p.BillType = billType;
    p.Extra = extra;
    p.Texts = texts;
    client::dispatchAreaCode(client::dcDetailLedger, p);
}

void openFunction(const QString& caption)
{
    client::openAreaFunction(caption);
}

} // namespace drill

} // namespace ledra::forms
