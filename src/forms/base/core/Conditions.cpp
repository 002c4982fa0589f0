/*
 * Keeps a slot's state in two stores that must change together: a value array and a set of Null
 * bits. A set bit means Null, a clear bit with an invalid variant means never written, and a clear
 * bit with a valid variant means a value. Kinds out of range read as Null, and writes to them are
 * ignored.
 */
#include "forms/base/core/Conditions.h"

namespace ledra::forms {

// ConditionIdToName translates ids only for the kinds listed here; the content of other slots is
// shown as it stands.
bool isIdValuedKind(int kind)
{
    switch (kind) {
    case btAtype:
    case btPtype:
    case btBtype:
    case btStype:
    case btCType:
    case btOType:
    case btEtype:
    case btKtype:
    case btDtype:
    case btVchType:
    case btArea:
    case btOperator:
    case btKType2:
    case btEType2:
    case btOperatingType:
    case btOAPBType:
    case btOARBType:
    case btProjectType:
    case btSettleType:
    case btGPType:
    case btZType:
    case btFBType:
    case btDWtype:
    case btCBObject:
    case btATypeCW:
    case btPinPai:
    case btEType1:
    case btClerk:
        return true;
    default:
        return false;
    }
}

QVariant TConditions::value(int kind) const
{
    if (isNull(kind))
        return QVariant();
    const QVariant& v = m_values[std::size_t(kind)];
    return v.isValid() ? v : QVariant(QString());
}

int TConditions::integer(int kind) const
{
    const QVariant v = value(kind);
    bool ok = false;
    const int n = v.metaType().id() == QMetaType::QString ? v.toString().trimmed().toInt(&ok) : v.toInt(&ok);
    if (ok)
        return n;
    // A number given as a text with decimals, or a Boolean.
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    // "12.7" fails as an integer, parses here and is cut to 12; "abc" gives 0.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? int(d) : 0;
}

void TConditions::set(int kind, const QVariant& value)
{
    if (!inRange(kind))
        return;
    // A Null value makes the slot Null: that is what takes it out of a query.
    if (value.isNull() && value.metaType().id() != QMetaType::QString) {
        setNull(kind);
        return;
    }
    // An empty text also arrives here, so the slot takes part in the query instead of becoming
    // Null.
    m_values[std::size_t(kind)] = value;
    m_null.reset(std::size_t(kind));
}

void TConditions::setNull(int kind)
{
    if (!inRange(kind))
        return;
    // The old value is cleared too, because the defaulted comparison also looks at the values
    // behind Null bits.
    m_values[std::size_t(kind)] = QVariant();
    m_null.set(std::size_t(kind));
}

void TConditions::setEmpty(int kind)
{
    if (!inRange(kind))
        return;
    m_values[std::size_t(kind)] = QVariant();
    m_null.reset(std::size_t(kind));
}

void TConditions::setAllNull()
{
    m_values.fill(QVariant());
    m_null.set();
}

} // namespace ledra::forms
