/*
 * Carries a window's condition slots into a stored procedure call and the procedure's outputs back
 * into the same slots. Both runners follow one path: collect the parameters, call through
 * FrameworkServices, and on a negative code show one message and return before a slot is touched.
 * They differ in the way back: the plain call gets its outputs in a separate list and stores them
 * unconverted, while the query reads them from the dataset's own parameters and converts them by
 * data type first. As outputs overwrite slots, a second run with the same conditions can send
 * different values.
 */
#include "forms/base/core/ConditionProcedures.h"

#include "common/numeric/Decimal.h"

#include "session/ClientDataSet.h"
#include "forms/base/core/FrameworkServices.h"
#include "session/messages/Messages.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>

namespace ledra::forms {
namespace {

// In Qt 6 a QVariant holding a null QString is not itself null, so texts need their own test. The
// number 0 and a text of blanks count as filled.
bool emptyValue(const QVariant& v)
{
    return v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
}

void showRefusal(const QString& text)
{
    // Where the common result-code routine (CheckResultCode) takes over the
    // turning of codes into texts, it plugs in here and in queryRefusalText.
    ShowMsg(text, QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
}

} // namespace

ConditionParameters conditionParameters(const TConditions& conditions, const FrameworkServices& services)
{
    ConditionParameters out;
    QHash<QString, qsizetype> byName; // lower-cased name -> index in out
    for (int k = 0; k < kConditionCount; ++k) {
        if (conditions.isNull(k))
            continue;
        const QString name = services.paramName(k).trimmed();
        if (name.isEmpty())
            continue;
        const QVariant value = conditions.value(k);
        // The key ignores letter case, as IndexOfParamName does when an output looks for its slot.
        const QString key = name.toLower();
        const auto it = byName.constFind(key);
        if (it == byName.constEnd()) {
            byName.insert(key, out.names.size());
            out.names.append(name);
            out.values.append(value);
            out.kinds.append(k);
        } else if (emptyValue(out.values[*it]) && !emptyValue(value)) {
            // The replacement happens in place, so the parameter keeps the position its first slot
            // gave it and the three lists stay parallel. If slots 4, 9 and 12 share a name and
            // hold "", "A" and "B", slot 4 opens the entry, 9 replaces it, and 12 is dropped
            // because the entry is no longer empty.
            out.values[*it] = value;
            out.kinds[*it] = k;
        }
    }
    return out;
}

QVariant slotValueOf(const controls::TParam& param)
{
    const QVariant& v = param.Value;
    // Null must leave before the conversions: toLongLong would turn it into 0, and the slot would
    // then hold a value instead of becoming Null.
    if (v.isNull())
        return v;
    switch (param.DataType) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::WideString:
    case FieldType::Blob:
        return v.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return v.toLongLong();
    case FieldType::Boolean:
        return v.toBool();
    case FieldType::Float:
    case FieldType::Decimal:
    case FieldType::Currency:
        // An exact decimal arrives as a Decimal, which QVariant cannot turn
        // into a double itself (it gave 0: a query's decimal outputs were lost).
        return v.canConvert<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        // Only a text is parsed, as an ISO date; a value already held as a date or time passes
        // unchanged.
        return v.metaType().id() == QMetaType::QString ? QVariant(QDateTime::fromString(v.toString(), Qt::ISODate)) : v;
    default:
        return v;
    }
}

void conditionsFromOutputs(TConditions& conditions, const controls::TParams& params, const FrameworkServices& services, int first)
{
    for (int i = first; i < params.Count(); ++i) {
        const controls::TParam& p = params.Items(i);
        if (p.ParamType != ParamDirection::Output && p.ParamType != ParamDirection::InputOutput)
            continue;
        // When several kinds share the name, the lowest slot takes the output, even if a later one
        // supplied the input.
        conditions.set(services.IndexOfParamName(p.Name), slotValueOf(p));
    }
}

QString queryRefusalText(int code, RefusalStyle style, FrameworkServices& services)
{
    // Messages are looked up by the positive number: code -17 fetches message 17 in either style,
    // and only the Extended text keeps the minus sign.
    const int number = std::abs(code);
    if (style == RefusalStyle::Extended)
        return QString::number(code) + QStringLiteral(": ") + services.GetServerMessage(number);
    if (code == -2106)
        return services.GetServerMessage(2106);
    return services.GetLibString(3046) + QStringLiteral(" (") + QString::number(number) + QStringLiteral(")：")
        + services.GetServerMessage(number);
}

int execConditionProc(FrameworkServices& services, const QString& procedure, TConditions& conditions, controls::TParams* outputs)
{
    const ConditionParameters in = conditionParameters(conditions, services);
    // Without parameters the name list holds the single entry "@@" while the value list stays
    // empty; otherwise both have the same length.
    const QStringList names = in.names.isEmpty() ? QStringList{QStringLiteral("@@")} : in.names;
    controls::TParams returned;
    const int result = services.ServerExecuteProc(procedure, names, in.values, &returned);
    if (result < 0) {
        showRefusal(services.GetServerMessage(std::abs(result)));
        return result;
    }
    if (returned.Count() > 0) {
        // The caller's list is assigned only when something came back; after a refusal or an empty
        // answer it keeps its earlier contents.
        if (outputs)
            *outputs = returned;
        // Unlike conditionsFromOutputs, this loop does not test the parameter's direction.
        for (int i = 0; i < returned.Count(); ++i)
            conditions.set(services.IndexOfParamName(returned.Items(i).Name), returned.Items(i).Value);
    }
    return result;
}

int runConditionQuery(FrameworkServices& services, const QString& procedure, TConditions& conditions, client::ClientDataSet& dataset,
                      RefusalStyle style, controls::TParams* outputs, QueryFetch fetch)
{
    const ConditionParameters in = conditionParameters(conditions, services);
    const QStringList names = in.names.isEmpty() ? QStringList{QStringLiteral("@@")} : in.names;
    const int result = fetch == QueryFetch::Pages ? services.ServerOpenProcPages(procedure, names, in.values, dataset)
                                                  : services.ServerOpenProc(procedure, names, in.values, dataset);
    if (result < 0) {
        showRefusal(queryRefusalText(result, style, services));
        if (style == RefusalStyle::Extended)
            dataset.close();
        return result;
    }
    conditionsFromOutputs(conditions, dataset.params(), services, 1);
    if (outputs) {
        // The copies are gathered aside and assigned in one step, so a successful query replaces
        // the caller's list even when there are no outputs.
        controls::TParams copy;
        for (int i = 1; i < dataset.params().Count(); ++i) {
            const controls::TParam& p = dataset.params().Items(i);
            if (p.ParamType == ParamDirection::Output || p.ParamType == ParamDirection::InputOutput)
                copy.CreateParam(p.DataType, p.Name, p.ParamType).Value = slotValueOf(p);
        }
        *outputs = copy;
    }
    return result;
}

} // namespace ledra::forms
