/*
 * Holds the procedure definitions under a normalized name and carries the values of one call to
 * and from a procedure body. A ProcedureCall lays its values out as parametersOf gives them, with
 * the return value at position 0, and its accessors by name go through indexOf. The body leaves
 * its return value, outputs and rows in the call, and CommitRule::accepts then judges those
 * values. Registration errors throw std::logic_error, while a wrong parameter name or value throws
 * DbError.
 */
#include "db/catalogue/ProcedureCatalogue.h"

#include "common/numeric/Decimal.h"
#include "db/engine/DbError.h"

#include <stdexcept>

namespace ledra::db {

bool CommitRule::accepts(const ProcedureCall& call) const
{
    switch (kind) {
    case Kind::ReturnAtLeast:
        return call.returnValue() >= value;
    case Kind::ReturnIs:
        return call.returnValue() == value;
    case Kind::ReturnIn:
        return values.contains(call.returnValue());
    case Kind::OutputAtLeast: {
        const QVariant v = call.value(output);
        // An output the body never set, or one that does not read as an integer, leaves ok false,
        // so the rule refuses the commit.
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        return ok && n >= value;
    }
    case Kind::Always:
        return true;
    }
    return false;
}

void ProcedureCall::setResult(ResultQuery rows)
{
    // Without a cursor the rows are read here and handed to the DataPacket overload, so m_hasQuery
    // stays false.
    if (!m_acceptsCursor) {
        setResult(rows.fetchAll(m_connection));
        return;
    }
    m_query = std::move(rows);
    m_hasQuery = true;
    // The fields must come from m_query, because rows has just been moved from. The packet gets
    // the field list alone; the rows stay with the query.
    m_result = DataPacket(m_query.fields);
    m_hasResult = true;
}

ProcedureCall::ProcedureCall(Connection& connection, const ProcedureDef& def, const CallerInfo& caller)
    : m_connection(connection)
    , m_def(def)
    , m_caller(caller)
    , m_params(ProcedureCatalogue::parametersOf(def))
{
    m_values.resize(m_params.size());
    // A body that sets no return value therefore reports 0, which returnAtLeast(0) accepts. The
    // declared parameters start as invalid variants, which read as null.
    m_values[0] = 0;
}

int ProcedureCall::indexOf(QStringView name) const
{
    // A body reads each of its parameters by name, and a call has dozens:
    // the name as declared is found by plain comparison first (names of
    // another length passed over at once), and only a name spelt otherwise
    // is compared ignoring case. The parameter after the one found last is
    // tried before any search.
    const qsizetype n = m_params.size();
    const auto found = [&](int i) {
        m_nextParam = i + 1;
        return i;
    };
    // After the last parameter m_nextParam equals n, so the bound check sends the next look-up to
    // the searches.
    if (m_nextParam < n && m_params[m_nextParam].name == name)
        return found(m_nextParam);
    for (int i = 0; i < n; ++i)
        if (m_params[i].name.size() == name.size() && m_params[i].name == name)
            return found(i);
    for (int i = 0; i < n; ++i)
        if (m_params[i].name.size() == name.size() && m_params[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return found(i);
    throw DbError(QStringLiteral("过程 %1 没有参数 %2。").arg(m_def.name, name.toString()));
}

QVariant ProcedureCall::value(QStringView name) const
{
    return m_values.at(indexOf(name));
}

QString ProcedureCall::text(QStringView name) const
{
    return value(name).toString();
}

qint64 ProcedureCall::integer(QStringView name, qint64 ifNull) const
{
    const QVariant v = value(name);
    // Null is tested before the conversion, so ifNull stands in only for a missing value; text
    // that is no integer throws instead.
    if (v.isNull())
        return ifNull;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("参数 %1 的值不是整数。").arg(name.toString()));
    return n;
}

std::optional<Decimal> ProcedureCall::decimal(QStringView name) const
{
    const int index = indexOf(name);
    const QVariant& v = m_values.at(index);
    if (v.isNull())
        return std::nullopt;
    // A Decimal is returned as it is, without the declared scale being applied.
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    const int id = v.metaType().id();
    const int scale = m_params.at(index).scale;
    // A floating-point value needs a scale to become a decimal: a declared scale of 2 is used,
    // while 0 falls back to kQuantityScale. Other types are parsed from their text.
    if (id == QMetaType::Double || id == QMetaType::Float)
        return Decimal::fromDouble(v.toDouble(), scale > 0 ? scale : Decimal::kQuantityScale);
    auto d = Decimal::parse(v.toString());
    if (!d)
        throw DbError(QStringLiteral("参数 %1 的值不是数值。").arg(name.toString()));
    return d;
}

void ProcedureCall::setValue(QStringView name, const QVariant& v)
{
    m_values[indexOf(name)] = v;
}

QString ProcedureCatalogue::normalizedName(QStringView name)
{
    QStringView n = name.trimmed();
    const qsizetype semicolon = n.lastIndexOf(u';');
    if (semicolon >= 0) {
        // Only digits after the last semicolon count as a group suffix: "GetSysValue;1" loses
        // ";1", but a name ending in a bare ";" keeps it.
        bool digits = semicolon + 1 < n.size();
        for (qsizetype i = semicolon + 1; i < n.size(); ++i)
            digits = digits && n[i].isDigit();
        if (digits)
            n = n.left(semicolon);
    }
    if (n.startsWith(u"[dbo].", Qt::CaseInsensitive))
        n = n.mid(6);
    else if (n.startsWith(u"dbo.", Qt::CaseInsensitive))
        n = n.mid(4);
    QString out = n.toString().toLower();
    // Brackets come off last, once suffix and owner are gone: "[dbo].[GetSysValue];1" becomes
    // "[GetSysValue]" and then "getsysvalue".
    if (out.startsWith(u'[') && out.endsWith(u']'))
        out = out.mid(1, out.size() - 2);
    return out;
}

void ProcedureCatalogue::add(ProcedureDef def)
{
    // The key is taken before def is moved into the hash. Spellings that normalize alike, such as
    // "dbo.X;1" and "x", count as duplicates.
    const QString key = normalizedName(def.name);
    if (m_defs.contains(key))
        throw std::logic_error(("procedure registered twice: " + def.name).toStdString());
    if (!def.body)
        throw std::logic_error(("procedure without a body: " + def.name).toStdString());
    m_defs.insert(key, std::move(def));
}

const QString& ProcedureCatalogue::normalizedNameOf(const ProcedureDef& def)
{
    thread_local const ProcedureDef* lastDef = nullptr;
    thread_local QString lastName;
    thread_local QString lastNormalized;
    // The address alone is not enough, since another definition may later occupy the same memory;
    // the name is compared too.
    if (lastDef != &def || lastName != def.name) {
        lastDef = &def;
        lastName = def.name;
        lastNormalized = normalizedName(def.name);
    }
    return lastNormalized;
}

const ProcedureDef* ProcedureCatalogue::find(QStringView name) const
{
    auto it = m_defs.constFind(normalizedName(name));
    // The pointer leads into the hash's own storage, so a later add may invalidate it.
    return it == m_defs.constEnd() ? nullptr : &it.value();
}

QList<const ProcedureDef*> ProcedureCatalogue::all() const
{
    QList<const ProcedureDef*> out;
    for (const ProcedureDef& d : m_defs)
        out.append(&d);
    // The hash has no stable order; sorting by name gives callers a repeatable list.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name.compare(b->name, Qt::CaseInsensitive) < 0; });
    return out;
}

QList<ProcParam> ProcedureCatalogue::parametersOf(const ProcedureDef& def)
{
    QList<ProcParam> out;
    out.reserve(def.params.size() + 1);
    // This entry shifts the declared parameters by one: def.params[0] is at position 1 of a call.
    out.append(ProcParam{QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::ReturnValue, 0, 10, 0});
    out.append(def.params);
    return out;
}

} // namespace ledra::db
