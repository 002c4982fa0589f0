/*
 * Replaces cost figures in the outputs and rows of a finished call when its caller lacks the cost
 * right. maskCostOf first settles whether the call's declaration applies and whether the caller
 * may see cost. It then masks the output values one by one, and treats the rows by the form they
 * are in: a result query is given the column names to mask, a finished packet is rewritten at
 * once.
 */
#include "db/procedures/operators/CostMask.h"

#include "common/numeric/Decimal.h"
#include "db/procedures/operators/Rights.h"

namespace ledra::db {

bool seesCost(Connection& c, const CallerInfo& caller)
{
    return caller.loggedIn && holdsFunction(c, caller.operatorId, kCostViewRight);
}

QVariant maskedCost(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return value;
    // Compared ahead of the switch, which knows only built-in type ids: 12.50 with scale 2 becomes
    // 0 with scale 2.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return QVariant::fromValue(Decimal(0, value.value<Decimal>().scale()));
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return QVariant(value.metaType(), nullptr);
    default:
        return QString();
    }
}

DataPacket maskCostColumns(const DataPacket& rows, const QStringList& columns)
{
    // Column by column, as the packet keeps its cells: lists of many
    // thousand rows are masked without a variant per cell.
    DataPacket out = rows;
    for (const QString& name : columns)
        if (const int i = rows.fieldIndex(name); i >= 0)
            out.replaceCells(i, isTextType(rows.fields().at(i).type) ? QVariant(QString()) : QVariant(0));
    return out;
}

void maskCostOf(ProcedureCall& call)
{
    const CostDeclaration& cost = call.definition().cost;
    // A declaration without an applies test holds for every call; the right is looked up last,
    // only when there is something to mask.
    if (cost.isEmpty() || (cost.applies && !cost.applies(call)) || seesCost(call.connection(), call.caller()))
        return;
    for (const QString& output : cost.outputs)
        call.setValue(output, maskedCost(call.value(output)));
    if (call.hasResultQuery())
        call.resultQuery().maskedColumns = cost.columns; // masked page by page as the cursor reads them
    else if (call.hasResult() && !cost.columns.isEmpty())
        call.setResult(maskCostColumns(call.result(), cost.columns));
}

} // namespace ledra::db
