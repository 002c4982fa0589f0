#include "server/execution/ProcedureRunner.h"

#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "protocol/interface/ArgumentCheck.h"
#include "server/execution/NameValueList.h"
#include "server/session/MethodTable.h"
#include "server/session/TVornServer.h"

namespace ledra::server {

QVariant coerceToParam(const db::ProcParam& param, const QVariant& value)
{
    if (value.isNull())
        return value;
    switch (param.type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
        return value.metaType() == QMetaType::fromType<Decimal>() ? value.value<Decimal>().toString() : value.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (!ok)
            throw MethodError(QStringLiteral("执行存储过程失败。\r\r过程参数 '%1' 的数据类型与传入值的数据类型不一致。").arg(param.name));
        return n;
    }
    default:
        return value;
    }
}

const db::ProcedureDef& ProcedureRunner::find(const QString& name) const
{
    const db::ProcedureDef* def = db::catalogues().procedures.find(name);
    if (!def)
        throw MethodError(QStringLiteral("找不到存储过程 '%1'。").arg(name));
    if (!m_session.caller().loggedIn && !def->beforeLogin)
        throw MethodError(iface::notLoggedInMessage(name));
    return *def;
}

void ProcedureRunner::run(db::ProcedureCall& call, const QVariant& nameValueList)
{
    const QList<db::ProcParam>& params = call.params();
    for (int i = 1; i < params.size(); ++i) {
        if (!isInput(params[i].dir))
            continue;
        if (auto v = GetParamValue(nameValueList, params[i].name))
            call.setValueAt(i, coerceToParam(params[i], *v));
    }
    // A procedure that changes nothing needs no transaction of its own; any
    // other runs in one, so a failure leaves nothing half done.
    if (call.definition().readOnly)
        call.definition().body(call);
    else
        db::inTransaction(call.connection(), [&] { call.definition().body(call); });
}

QVariant ProcedureRunner::outputPacket(const db::ProcedureCall& call)
{
    QVariantList packet;
    const QList<db::ProcParam>& params = call.params();
    for (int i = 1; i < params.size(); ++i) {
        const db::ProcParam& p = params[i];
        if (!isOutput(p.dir))
            continue;
        QVariant v = call.valueAt(i);
        FieldType type = p.type;
        if (type == FieldType::Decimal || type == FieldType::Currency) {
            if (v.metaType() == QMetaType::fromType<Decimal>())
                v = v.value<Decimal>().toDouble();
            else if (!v.isNull())
                v = v.toDouble();
            type = FieldType::Float;
        }
        packet.append(QVariant(QVariantList{p.name, v, int(type), int(p.dir)}));
    }
    return packet.isEmpty() ? QVariant() : QVariant(packet);
}

} // namespace ledra::server
