/*
 * Keeps one repeat rule per base kind and moves the rules between an array and a server procedure.
 * read() fills the array from one call, showKind() picks the kind that setMode() then changes, and
 * save() sends the array back with one call per kind. A changed mode stays local until save(), and
 * the index in ruleKinds() ties kinds, modes and server rows together.
 */
#include "modules/basedata/BaseRules.h"

#include "session/ClientDataSet.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/basedata/RowFields.h"

namespace ledra::basedata {
namespace {

const QString kProcedure = QStringLiteral("Jb_HQ_Baspz");

// The order must match the value lists that read() and save() build by hand.
QStringList parameterNames()
{
    return {QStringLiteral("@cPubLib"), QStringLiteral("@cMode"), QStringLiteral("@lMode"),
            QStringLiteral("@dataid"),  QStringLiteral("@aCode"), QStringLiteral("@wh_mc")};
}

} // namespace

// The position is the index into m_modes and the SUBNAME that read() expects, so moving an entry
// would attach stored modes to another kind.
const std::array<RuleKind, kRuleKindCount>& ruleKinds()
{
    static const std::array<RuleKind, kRuleKindCount> kinds{{
        {u"会计科目", u'A'},
        {u"往来单位", u'B'},
        {u"公司职员", u'E'},
        {u"仓库", u'K'},
        {u"部门", u'D'},
        {u"地区", u'Z'},
        {u"库存商品", u'P'},
        {u"结算方式", u'J'},
        {u"项目信息", u'M'},
        {u"品牌信息", u'Q'},
    }};
    return kinds;
}

// The position in the list is the RuleMode value.
QStringList ruleModeTexts()
{
    return {QStringLiteral("全名和编号都不能相同"), QStringLiteral("编号可以相同"), QStringLiteral("全名可以相同")};
}

int BaseRules::read()
{
    m_modes.fill(0);
    client::ClientDataSet rows(QStringLiteral("cdsRules"));
    // The answer carries all ten kinds keyed by SUBNAME, whichever letter asks.
    const int code = m_services.ServerOpenProc(kProcedure, parameterNames(),
                                               {QString(ruleKinds()[std::size_t(m_shown)].letter), QStringLiteral("R"), 0, QString(),
                                                QString(), QString()},
                                               rows);
    if (code < 0)
        return code;
    for (rows.first(); !rows.eof(); rows.next()) {
        // An index outside 0 to 9 is skipped; a row with SUBNAME 3 and MODE 1 sets 仓库 to
        // rmCodeMayRepeat.
        const qint64 index = fieldInteger(rows, u"SUBNAME");
        if (index >= 0 && index < kRuleKindCount)
            m_modes[std::size_t(index)] = int(fieldInteger(rows, u"MODE"));
    }
    return code;
}

bool BaseRules::save()
{
    for (int i = 0; i < kRuleKindCount; ++i) {
        const int code = m_services.ServerExecuteProc(kProcedure, parameterNames(),
                                                      {QString(ruleKinds()[std::size_t(i)].letter), QStringLiteral("W"),
                                                       m_modes[std::size_t(i)], QString(), QString(), QString()},
                                                      nullptr);
        if (code < 0)
            return false;
    }
    return true;
}

// Only index 0 has a restriction of its own: allows(0, 1) is false, while allows(0, 2) and
// allows(3, 1) are true.
bool BaseRules::allows(int index, int mode)
{
    if (mode < rmNothingRepeats || mode > rmNameMayRepeat)
        return false;
    return !(index == 0 && mode == rmCodeMayRepeat);
}

bool BaseRules::setMode(int mode)
{
    if (!allows(m_shown, mode))
        return false;
    m_modes[std::size_t(m_shown)] = mode;
    return true;
}

bool BaseRules::showKind(const QString& name)
{
    for (int i = 0; i < kRuleKindCount; ++i) {
        if (name == QString::fromUtf16(ruleKinds()[std::size_t(i)].name)) {
            m_shown = i;
            return true;
        }
    }
    return false;
}

} // namespace ledra::basedata
