/*
 * Answers the base forms' questions about names, parameter slots, rights and periods, mostly by
 * asking the data module. The class holds that module by reference, so the module must outlive it.
 * The saved condition dates sit outside the class and are shared by all callers.
 */
#include "forms/base/core/FrameworkServices.h"

#include "session/DataModuleServices.h"
#include "forms/base/core/Conditions.h"
#include "session/services/SharedLookups.h"

#include <QtCore/QDateTime>
#include <QtCore/QSysInfo>

namespace ledra::forms {

SavedConditionDates& savedConditionDates()
{
    static SavedConditionDates dates;
    return dates;
}

QString FrameworkServices::ConditionIdToName(int kind, const QString& id) const
{
    if (id.trimmed().isEmpty() || !isIdValuedKind(kind))
        return id;
    // Only these two kinds have a fixed name for "00000"; with other id kinds it goes to the
    // server like any id.
    if (id == kAllRecordsId && (kind == btCType || kind == btStype))
        return kind == btCType ? QStringLiteral("所有客户") : QStringLiteral("所有供应商");
    if (kind == btKtype || kind == btKType2) {
        if (id == u"9999900001")
            return QStringLiteral("发货业务仓库");
        if (id == u"9999900002" || id == u"9999900003")
            return QStringLiteral("代销业务仓库");
    }
    // The kind is passed to the server as its parameter name, not as its number.
    const QString name = m_dm.call(u"GetFullNameByID", {paramName(kind), id}).result.toString();
    return name.isEmpty() ? id : name;
}

int FrameworkServices::IndexOfParamName(QStringView name) const
{
    // The lowest matching slot wins. A result of 0 can mean a match in slot 0 or no match, and the
    // caller cannot tell which.
    for (int k = 0; k < kConditionCount; ++k)
        if (paramName(k).compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return 0;
}

const QStringList& FrameworkServices::PeriodChoiceTexts()
{
    static const QStringList texts = [] {
        QStringList t{QStringLiteral("(本期)")};
        // The position in the list equals the month, so entry 3 is "03" and entry 0 is the current
        // period.
        for (int m = 1; m <= 12; ++m)
            t.append(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
        return t;
    }();
    return texts;
}

QString FrameworkServices::GetFunctionDetailRights(const QString& caption) const
{
    QString text;
    m_dm.GetFunctionDetailRights(caption, text);
    return text;
}

QList<bool> FrameworkServices::GetDetailRightFlags(const QString& caption) const
{
    QList<int> numbers;
    m_dm.GetDetailRightFlags(caption, numbers);
    // The list has its full length from the start: flags the data module does not deliver stay
    // false, and surplus numbers are ignored.
    QList<bool> flags(kDetailRightCount, false);
    for (int i = 0; i < numbers.size() && i < kDetailRightCount; ++i)
        flags[i] = numbers[i] != 0;
    return flags;
}

QString FrameworkServices::currentPeriodBegin(TUnitType unit) const
{
    return unit == TUnitType::utCW ? m_dm.GetCurPeriodBegin() : m_dm.GetCurPeriodBeginSuc();
}

QString FrameworkServices::currentPeriodEnd(TUnitType unit) const
{
    return unit == TUnitType::utCW ? m_dm.GetCurPeriodEnd() : m_dm.GetCurPeriodEndSuc();
}

bool FrameworkServices::WriteModuleLog(const QString& event)
{
    client::DataModuleServices calls(m_dm);
    return WriteSysLog(calls, event);
}

} // namespace ledra::forms
