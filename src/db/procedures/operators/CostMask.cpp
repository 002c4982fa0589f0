#include "db/procedures/operators/CostMask.h"

#include "common/numeric/Decimal.h"
#include "db/procedures/operators/Rights.h"

#include <vector>

namespace ledra::db {

bool seesCost(Connection& c, const CallerInfo& caller)
{
    return caller.loggedIn && holdsFunction(c, caller.operatorId, kCostViewRight);
}

QVariant maskedCost(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return value;
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return QVariant::fromValue(Decimal(0, value.value<Decimal>().scale()));
    switch (value.metaType().id()) {
    case QMetaType::Double: case QMetaType::Float:
        return 0.0;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return QVariant(value.metaType(), nullptr);
    default:
        return QString();
    }
}

DataPacket maskCostColumns(const DataPacket& rows, const QStringList& columns)
{
    const QList<FieldInfo>& fields = rows.fields();
    // What a masked cell becomes, converted to its column's type as any value.
    std::vector<QVariant> zeroOf(std::size_t(fields.size()));
    bool any = false;
    for (const QString& name : columns)
        if (const int i = rows.fieldIndex(name); i >= 0) {
            zeroOf[std::size_t(i)] = isTextType(fields.at(i).type) ? QVariant(QString()) : QVariant(0);
            any = true;
        }
    if (!any)
        return rows;
    // The other cells are copied as stored, column type by column type:
    // lists of many thousand rows are masked without a variant per cell.
    enum class Copy { Masked, Text, Float, Integer };
    std::vector<Copy> copy;
    for (int i = 0; i < fields.size(); ++i)
        copy.push_back(zeroOf[std::size_t(i)].isValid() ? Copy::Masked
                       : DataPacket::storesText(fields.at(i).type) ? Copy::Text
                       : fields.at(i).type == FieldType::Float    ? Copy::Float
                                                                   : Copy::Integer);
    DataPacket out(fields);
    out.reserveRows(rows.rowCount());
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        out.beginRow();
        for (int i = 0; i < fields.size(); ++i) {
            if (rows.isNull(r, i)) {
                out.appendNull();
                continue;
            }
            switch (copy[std::size_t(i)]) {
            case Copy::Masked: out.appendValue(zeroOf[std::size_t(i)]); break;
            case Copy::Text: out.appendText(rows.textAt(r, i)); break;
            case Copy::Float: out.appendFloat(rows.floatAt(r, i)); break;
            case Copy::Integer: out.appendInteger(rows.integerAt(r, i)); break;
            }
        }
    }
    return out;
}

void maskCostOf(ProcedureCall& call)
{
    const CostDeclaration& cost = call.definition().cost;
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
