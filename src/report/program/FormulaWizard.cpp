/*
 * Builds the text of accounting function calls from the fields of the wizard's dialogs. A kind
 * number selects the function name and, separately, the form of the account dialog;
 * accountFunctionCall needs both and puts the arguments in their fixed order. Exchange rates and
 * cash flow have builders of their own. The functions keep no state, so they can be called in any
 * order.
 */
#include "report/program/FormulaWizard.h"

#include <QtCore/QStringList>

#include <array>
#include <utility>

namespace ledra::report {
namespace {

// The size is written out: another pair needs it raised, and a size above the number of pairs
// would leave entries with kind 0 and a null name.
constexpr std::array<std::pair<int, const char*>, 20> kKinds{
    {{1, "FS"},   {2, "LFS"},  {3, "QC"},   {4, "QM"},    {5, "HL"},   {6, "JE"},   {7, "SFS"},   {8, "SJE"},  {9, "SLFS"},  {10, "SQC"},
     {11, "SQM"}, {13, "WFS"}, {14, "WJE"}, {15, "WLFS"}, {16, "WQC"}, {17, "WQM"}, {19, "XJLL"}, {46, "LJE"}, {47, "SLJE"}, {48, "WLJE"}}};

} // namespace

QString wizardFunctionName(int kind)
{
    for (const auto& [k, name] : kKinds)
        if (k == kind)
            return QString::fromLatin1(name);
    return {};
}

// Kinds 5 and 19 have a name in kKinds but no account dialog, so they end in None;
// exchangeRateCall and cashFlowCall write their calls. A new account kind needs a case here as
// well as its name.
AccountDialogForm accountDialogForm(int kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 7:
    case 9:
    case 13:
    case 15:
        return AccountDialogForm::WithDirection;
    case 3:
    case 4:
    case 10:
    case 11:
    case 16:
    case 17:
        return AccountDialogForm::WithDefaultDirection;
    case 6:
    case 8:
    case 14:
    case 46:
    case 47:
    case 48:
        return AccountDialogForm::WithoutDirection;
    default:
        return AccountDialogForm::None;
    }
}

QString quotedArgument(const QString& text)
{
    // For example, a'b becomes 'a''b', and an empty text becomes ''.
    QString inner = text;
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

QString wizardPeriodArgument(const QString& box)
{
    const QString t = box.trimmed();
    if (t.isEmpty() || t == u"当前月")
        return QStringLiteral("''");
    if (t == u"当前上月")
        return QStringLiteral("'s'");
    if (t == u"关键字月" || t == u"m")
        return QStringLiteral("'m'");
    if (t == u"关键字上月")
        return QStringLiteral("'m-1'");
    if (t == u"全年" || t == u"ALL")
        return QStringLiteral("'ALL'");
    return t;
}

QString accountFunctionCall(int kind, const AccountCallFields& f)
{
    const AccountDialogForm form = accountDialogForm(kind);
    if (form == AccountDialogForm::None)
        return {};
    // Arguments count by position, so empty fields are still written as ''. Kind 6 with account
    // 1001, all else empty and withUnposted set gives JE('1001','','','','','','',1 ), one
    // argument fewer than the kinds with a direction.
    QStringList args{quotedArgument(f.account.trimmed()), wizardPeriodArgument(f.period)};
    if (form != AccountDialogForm::WithoutDirection) {
        const QString d = f.direction.trimmed();
        args << (d == u"默认" ? QStringLiteral("''") : d == u"贷" ? QStringLiteral("'L'") : QStringLiteral("'D'"));
    }
    for (const QString* v : {&f.department, &f.employee, &f.partner, &f.item})
        args << quotedArgument(v->trimmed());
    // The flag carries a trailing blank, so the call ends in "1 )" or "0 )"; code that compares
    // these texts must expect it.
    args << QStringLiteral("''") << (f.withUnposted ? QStringLiteral("1 ") : QStringLiteral("0 "));
    return wizardFunctionName(kind) + u'(' + args.join(u',') + u')';
}

QString exchangeRateCall(const QString& currency, const QString& period, const QString& rateKind)
{
    // The arg() overload with several texts fills all places in one pass, so a "%2" typed as the
    // currency is not replaced in turn.
    return QStringLiteral("HL(%1,%2,%3)").arg(quotedArgument(currency.trimmed()), wizardPeriodArgument(period), quotedArgument(rateKind));
}

QString cashFlowCall(const QString& itemCode, const QString& period, const QString& direction)
{
    return QStringLiteral("XJLL(%1,%2,%3)")
        .arg(itemCode, wizardPeriodArgument(period), direction.trimmed() == u"流出" ? QStringLiteral("'L'") : QStringLiteral("'D'"));
}

} // namespace ledra::report
