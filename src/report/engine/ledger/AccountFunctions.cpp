/*
 * Computes the account functions of a report formula from ledger data. EvaluateAccountFunction
 * finds the function's definition and builds a Call, which cuts and counts the arguments; run then
 * picks the method that resolves the period and codes, queries the ledger and formats the result
 * as text. Amounts are added and subtracted as integer units of 1/10000 and become text only at
 * the end. Wrong arguments throw FormulaError, whereas a negative procedure return code mostly
 * counts as 0, with the exchange rate as the exception.
 */
#include "report/engine/ledger/AccountFunctions.h"

#include "common/numeric/Decimal.h"
#include "report/engine/formula/FormulaError.h"
#include "report/engine/formula/FormulaLexer.h"
#include "report/engine/formula/NumberText.h"
#include "report/engine/ledger/ReportLedger.h"
#include "report/engine/workbook/SheetBook.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ledra::report {
namespace {

// Fixes the position of each argument. A has a direction at index 2, auxiliary codes from 3 and
// the flag at 8. B has no direction, so the codes start at 2 and the flag is at 7. C is read by
// rate and D by cashFlow.
enum class Layout { A, B, C, D };

struct FunctionDef {
    const char* name;
    int least, most;
    Layout layout;
};

// The two numbers are the fewest and most arguments accepted. A new row also needs a branch in
// Call::run, because a name without one ends up in cashFlow.
constexpr std::array kFunctions{
    FunctionDef{"FS", 3, 13, Layout::A},   FunctionDef{"LFS", 3, 9, Layout::A},  FunctionDef{"SFS", 3, 14, Layout::A},
    FunctionDef{"SLFS", 3, 9, Layout::A},  FunctionDef{"WFS", 3, 13, Layout::A}, FunctionDef{"WLFS", 3, 13, Layout::A},
    FunctionDef{"JE", 2, 13, Layout::B},   FunctionDef{"LJE", 2, 13, Layout::B}, FunctionDef{"SJE", 2, 13, Layout::B},
    FunctionDef{"SLJE", 2, 13, Layout::B}, FunctionDef{"WJE", 3, 13, Layout::B}, FunctionDef{"WLJE", 3, 13, Layout::B},
    FunctionDef{"QC", 3, 14, Layout::A},   FunctionDef{"QM", 3, 14, Layout::A},  FunctionDef{"SQC", 3, 9, Layout::A},
    FunctionDef{"SQM", 3, 9, Layout::A},   FunctionDef{"WQC", 3, 9, Layout::A},  FunctionDef{"WQM", 3, 9, Layout::A},
    FunctionDef{"HL", 3, 3, Layout::C},    FunctionDef{"XJLL", 3, 3, Layout::D},
};

const QString kTooFew = QStringLiteral("传入的函数参数个数不够！");
const QString kTooMany = QStringLiteral("传入的函数参数个数超出了函数定义！");
const QString kCountWrong = QStringLiteral("传入的函数参数个数不正确！");
const QString kBadPeriod = QStringLiteral("传入的会计期间不符合标准！");
const QString kBadAccount = QStringLiteral("传入的会计科目编号不正确！");
const QString kNoMonthKey = QStringLiteral(
    "表页没有月份关键字的值，不能按表页的会计期间取数：请在“数据 → 关键字 → 录入”中录入年和月，再重算表页。");
const QString kBadAux = QStringLiteral("传入的基本信息编号不正确！");

// Money units (four decimals) of a value the server sent.
std::int64_t unitsOf(const QVariant& v)
{
    // A Decimal or a decimal text is taken exactly; the detour through a double is left for values
    // that are neither, since binary fractions can shift the last place.
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().unitsAt(Decimal::kMoneyScale);
    if (const auto d = Decimal::parse(v.toString().trimmed()))
        return d->unitsAt(Decimal::kMoneyScale);
    return Decimal::fromDouble(v.toDouble(), Decimal::kMoneyScale).unitsAt(Decimal::kMoneyScale);
}

// For values shown with more than the four decimals of money, such as rates.
double floatOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toDouble();
    return v.toDouble();
}

// One evaluation of one function. accountValue reads the period and the ids from members, so
// period and readIds have to run before it. The ledger, book and definition are held by reference
// and must outlive the object, which is why it is used only as a temporary.
class Call {
public:
    Call(TReportLedger& ledger, const TlcCustomSheetBook& book, const FunctionDef& def, const QString& args)
        : m_ledger(ledger)
        , m_book(book)
        , m_def(def)
        , m_name(QLatin1String(def.name))
    {
        // The cut is made at every comma, including one inside quotes. Checking the count here
        // lets the methods rely on the required arguments being present.
        const int n = SplitText(args, m_args, u',');
        m_args = m_args.mid(0, n);
        if (def.layout == Layout::D) {
            if (n != 3)
                throw FormulaError(kCountWrong);
        } else if (n < def.least) {
            throw FormulaError(kTooFew);
        } else if (n > def.most) {
            throw FormulaError(kTooMany);
        }
    }

    QString run();

private:
    // An optional argument that was left out reads as empty text, not as an error.
    QString arg(int i) const { return m_args.value(i); }
    // An argument without quotes also gives an empty text.
    QString quoted(int i) const { return TextBetween(arg(i), QStringLiteral("'")); }
    // The month key of the page being computed. A page without one has no
    // period: computing period 0 would show the openings as the month's.
    int monthOfPage() const
    {
        bool ok = false;
        const QString key = m_book.GetActivePageKeyValue(kMonthKey).trimmed();
        const int m = key.toInt(&ok);
        // A key that is empty gets the message on how to enter it, and one that is no positive
        // number is quoted back to the user.
        if (!ok || m < 1)
            throw FormulaError(key.isEmpty() ? kNoMonthKey : QStringLiteral("表页的月份关键字“%1”不是会计期间。").arg(key));
        return m;
    }
    // The period argument; allowAll: 'ALL' is the current period.
    int period(bool allowAll)
    {
        // The special forms are compared with their quotes and in this exact case; a plain period
        // number is written without quotes.
        const QString p = arg(1);
        if (p == u"''")
            return m_ledger.GetAccPeriod();
        if (p == u"'m'")
            return monthOfPage();
        // In month 1 this gives 0, the opening data, and the floor keeps it from going below that.
        if (p == u"'m-1'")
            return std::max(monthOfPage() - 1, 0);
        if (p == u"'s'")
            return std::max(m_ledger.GetAccPeriod() - 1, 0);
        if (p == u"'ALL'" && allowAll) {
            // Remembered because net chooses other modes for 'ALL'; the returned period alone
            // looks like an ordinary current one.
            m_all = true;
            return m_ledger.GetAccPeriod();
        }
        bool ok = false;
        const int n = p.trimmed().toInt(&ok);
        // A quoted 'ALL' where it is not allowed ends here too, since it does not parse as a
        // number.
        if (!ok)
            throw FormulaError(kBadPeriod);
        return n;
    }
    int flag() const
    {
        // The flag has a fixed place, so the arguments before it must be present, if only empty. A
        // missing or unreadable flag counts as 1.
        const int at = m_def.layout == Layout::A ? 8 : 7;
        if (at >= m_args.size())
            return 1;
        bool ok = false;
        const int f = arg(at).trimmed().toInt(&ok);
        return ok ? f : 1;
    }
    // Gives an empty text both when there is no row and when the value is blank, so callers treat
    // the two alike as not found.
    QString firstValue(const QString& statement, const QString& name, const QString& value, int column = 0)
    {
        const QList<QVariantList> rows = m_ledger.OpenStatement(statement, {{name, value}});
        return rows.isEmpty() ? QString() : rows.first().value(column).toString().trimmed();
    }
    QString accountId(const QString& code)
    {
        const QString id = firstValue(QStringLiteral("RF_AccountOf"), QStringLiteral("code"), code);
        if (!id.isEmpty())
            return id;
        // A code the ledger does not know is taken as an id itself if its length is a multiple of
        // 5: "0000100002" passes, "1001" is refused. An empty code is refused as well.
        if (code.size() <= 4 || code.size() % 5 != 0)
            throw FormulaError(kBadAccount);
        return code;
    }
    QString auxId(int position, const char* statement)
    {
        const QString code = quoted(position);
        // An omitted auxiliary code is allowed and gives an empty id without a query, unlike the
        // account, which is required.
        if (code.isEmpty())
            return {};
        const QString id = firstValue(QString::fromLatin1(statement), QStringLiteral("code"), code);
        if (!id.isEmpty())
            return id;
        if (code.size() < 5 || code.size() % 5 != 0)
            throw FormulaError(kBadAux);
        return code;
    }
    // Anything but D, including an account that is not found, counts as a credit account.
    bool debitAccount(const QString& id)
    {
        return firstValue(QStringLiteral("RF_AccountDirection"), QStringLiteral("id"), id).toUpper() == u"D";
    }
    // The account and auxiliary ids of layouts A and B.
    void readIds()
    {
        // The order department, employee, partner, item is the order of the formula's arguments;
        // the procedures are given the ids by name.
        const int base = m_def.layout == Layout::A ? 3 : 2;
        m_acid = accountId(quoted(0));
        m_dept = auxId(base, "RF_DepartmentOf");
        m_employee = auxId(base + 1, "RF_EmployeeOf");
        m_partner = auxId(base + 2, "RF_PartnerOf");
        m_item = auxId(base + 3, "RF_ItemOf");
    }
    std::int64_t accountValue(int mode, bool withCarry);
    QString amount(int debitMode, int creditMode);
    QString net(int debitMode, int creditMode);
    QString balance(bool closing);
    QString sideBalance(bool closing, bool quantity);
    QString rate();
    QString cashFlow();

    TReportLedger& m_ledger;
    const TlcCustomSheetBook& m_book;
    const FunctionDef& m_def;
    QString m_name;
    QStringList m_args;
    bool m_all = false;
    int m_period = 0;
    QString m_acid, m_dept, m_employee, m_partner, m_item;
};

// "PZ_HQ_AtionValue_FS_01" of one mode; 0 on a negative return code.
std::int64_t Call::accountValue(int mode, bool withCarry)
{
    LedgerValues p{{QStringLiteral("@Period"), m_period},
                   {QStringLiteral("@acid"), m_acid},
                   {QStringLiteral("@prm_dcid"), m_partner},
                   {QStringLiteral("@prm_zcid"), m_employee},
                   {QStringLiteral("@prm_dDataid"), m_dept},
                   {QStringLiteral("@prm_mcid"), m_item},
                   {QStringLiteral("@IsRecord"), flag() == 0 ? 1 : 0},
                   {QStringLiteral("@HaveJZSY"), withCarry ? 1 : 0}};
    // These parameters are sent blank; no formula argument feeds them.
    for (int k = 1; k <= 16; ++k)
        p.append({QStringLiteral("@CustomItem%1").arg(k), QString()});
    p.append({QStringLiteral("@prm_Mode"), mode});
    // All three outputs are declared on each call, although only one of them is read afterwards.
    for (const char* out : {"@prm_total", "@prm_qty", "@prm_waibi"})
        p.append({QString::fromLatin1(out), 0});
    QHash<QString, QVariant> outputs;
    if (m_ledger.ExecProc(QStringLiteral("PZ_HQ_AtionValue_FS_01;1"), p, outputs) < 0)
        return 0;
    // The mode decides which output counts: 1 to 4 the total, 5 to 8 the quantity, 9 to 12 the
    // @prm_waibi value. The name is lowercased because the outputs are looked up by lower-case
    // keys.
    const char* read = mode <= 4 ? "@prm_total" : mode <= 8 ? "@prm_qty" : "@prm_waibi";
    return unitsOf(outputs.value(QString::fromLatin1(read).toLower()));
}

QString Call::amount(int debitMode, int creditMode)
{
    m_period = period(false);
    // Any direction other than D, even an empty one, selects the credit mode.
    const bool debit = quoted(2).toUpper() == u"D";
    readIds();
    return formatMoney(accountValue(debit ? debitMode : creditMode, true));
}

// Reads both sides and subtracts them in the account's own direction. With 100 debit and 40
// credit, a debit account shows 60 and any other account -60.
QString Call::net(int debitMode, int creditMode)
{
    m_period = period(true);
    readIds();
    // With 'ALL', SJE takes the modes of SLJE and WJE those of WLJE, for the current period.
    // period has to run first, as it sets m_all.
    if (m_all && m_name == u"SJE")
        debitMode = 7, creditMode = 8;
    if (m_all && m_name == u"WJE")
        debitMode = 11, creditMode = 12;
    const std::int64_t dr = accountValue(debitMode, false);
    const std::int64_t cr = accountValue(creditMode, false);
    return formatMoney(debitAccount(m_acid) ? dr - cr : cr - dr);
}

// The procedure applies the direction itself, so the total it returns is shown without a change of
// sign here.
QString Call::balance(bool closing)
{
    m_period = period(false);
    const QString direction = quoted(2).toUpper();
    readIds();
    const int f = flag();
    LedgerValues p{{QStringLiteral("@period"), m_period},
                   {QStringLiteral("@acid"), m_acid},
                   {QStringLiteral("@prm_Direction"), direction},
                   {QStringLiteral("@prm_dcid"), m_partner},
                   {QStringLiteral("@prm_zcid"), m_employee},
                   {QStringLiteral("@prm_ddataid"), m_dept},
                   {QStringLiteral("@prm_mcid"), m_item},
                   {QStringLiteral("@IsRecord"), f == 1 ? 1 : 0},
                   {QStringLiteral("@prm_total"), 0}};
    QHash<QString, QVariant> outputs;
    const QString procedure = closing ? QStringLiteral("Pz_HQ_AtionValue_QM_01;1") : QStringLiteral("PZ_HQ_AtionValue_QC_01;1");
    if (m_ledger.ExecProc(procedure, p, outputs) < 0)
        return QStringLiteral("0");
    return formatMoney(unitsOf(outputs.value(QStringLiteral("@prm_total"))));
}

// Without a side it asks for one net figure; with a side it adds up leaf accounts and their
// auxiliary combinations. Each combination counts wholly on the side its own balance falls on, so
// +300 and -100 give 300 for D and 100 for the other side, not a net 200.
QString Call::sideBalance(bool closing, bool quantity)
{
    m_period = period(false);
    const bool blank = arg(2) == u"''";
    const QString letter = blank ? QStringLiteral("A") : quoted(2).toUpper().left(1);
    readIds();
    const int f = flag();
    if (letter == u"A") {
        QHash<QString, QVariant> outputs;
        const LedgerValues p{{QStringLiteral("@acid"), m_acid},
                             {QStringLiteral("@Period"), m_period},
                             {QStringLiteral("@prm_Mode"), quantity ? QStringLiteral("Q") : QStringLiteral("W")},
                             {QStringLiteral("@lBefore"), closing ? 0 : 1},
                             {QStringLiteral("@IsRecord"), f == 0 ? 1 : 0},
                             {QStringLiteral("@prm_net"), 0}};
        if (m_ledger.ExecProc(QStringLiteral("RF_SideNet;1"), p, outputs) < 0)
            return QStringLiteral("0");
        const std::int64_t value = unitsOf(outputs.value(QStringLiteral("@prm_net")));
        // Empty quotes mean the account's own direction, so a net of -500 on a credit account
        // shows as 500. An explicit 'A' keeps the sign, so the two forms are not interchangeable.
        return formatMoney(blank && !debitAccount(m_acid) ? -value : value);
    }
    const QString pre = closing ? QStringLiteral("@prm_qm") : QStringLiteral("@prm_qc");
    const QString procedure = closing ? QStringLiteral("P_CW_GetAtypeValueQM;1") : QStringLiteral("P_CW_GetAtypeValueQC;1");
    std::int64_t debitSide = 0, creditSide = 0;
    for (const QVariantList& leafRow : m_ledger.OpenProc(QStringLiteral("RF_LeafAccounts;1"), {{QStringLiteral("@acid"), m_acid}})) {
        const QString leaf = leafRow.value(0).toString().trimmed();
        QList<QVariantList> combos = m_ledger.OpenProc(QStringLiteral("RF_AuxCombos;1"),
                                                       {{QStringLiteral("@acid"), leaf},
                                                        {QStringLiteral("@prm_dcid"), m_partner},
                                                        {QStringLiteral("@prm_zcid"), m_employee},
                                                        {QStringLiteral("@prm_mcid"), m_item},
                                                        {QStringLiteral("@prm_ddataid"), m_dept}});
        // A leaf without combinations is still asked once, with the ids from the formula;
        // otherwise its balance would be lost.
        if (combos.isEmpty())
            combos.append({m_partner, m_employee, m_item, m_dept});
        for (const QVariantList& combo : combos) {
            // The combination's columns are partner, employee, item and department, so department
            // is column 3 and item column 2, in the same order as the fallback row above.
            LedgerValues p{{QStringLiteral("@Period"), m_period},
                           {QStringLiteral("@atypeid"), leaf},
                           {QStringLiteral("@prm_btypeid"), combo.value(0)},
                           {QStringLiteral("@prm_etypeid"), combo.value(1)},
                           {QStringLiteral("@prm_dtypeid"), combo.value(3)},
                           {QStringLiteral("@prm_mtypeid"), combo.value(2)},
                           {QStringLiteral("@IsRecord"), f == 0 ? 1 : 0}};
            for (int k = 1; k <= 16; ++k)
                p.append({QStringLiteral("@CustomItem%1").arg(k), QString()});
            for (const char* out : {"debit", "lend", "qtydebit", "qtylend", "waibidebit", "waibilend"})
                p.append({pre + QLatin1StringView(out), 0});
            QHash<QString, QVariant> outputs;
            // A failed call leaves out this combination only; the sums of the others stand.
            if (m_ledger.ExecProc(procedure, p, outputs) < 0)
                continue;
            const QString kind = quantity ? QStringLiteral("qty") : QStringLiteral("waibi");
            const std::int64_t value = unitsOf(outputs.value((pre + kind + QStringLiteral("debit")).toLower()))
                - unitsOf(outputs.value((pre + kind + QStringLiteral("lend")).toLower()));
            (value >= 0 ? debitSide : creditSide) += value >= 0 ? value : -value;
        }
    }
    return formatMoney(letter == u"D" ? debitSide : creditSide);
}

QString Call::rate()
{
    const QString currency = quoted(0);
    m_period = period(false);
    const QString type = quoted(2);
    QString rateType;
    // The two accepted type names differ only in the code sent: T for the first, an empty text for
    // the second. Any other text is an error.
    if (type == u"调整汇率")
        rateType = QStringLiteral("T");
    else if (type != u"记账汇率")
        throw FormulaError(QStringLiteral("传入的汇率类型无效！"));
    QHash<QString, QVariant> outputs;
    const LedgerValues p{{QStringLiteral("@prm_WaibiName"), currency},
                         {QStringLiteral("@period"), m_period},
                         {QStringLiteral("@prm_RateType"), rateType},
                         {QStringLiteral("@prm_Rate"), 0}};
    // Unlike the balances, a missing rate is an error, because a rate of 0 would silently clear
    // every amount multiplied by it.
    if (m_ledger.ExecProc(QStringLiteral("PZ_HQ_WaibiRate;1"), p, outputs) < 0)
        throw FormulaError(QStringLiteral("取值无效，请确认币种和会计期间是否正确！"));
    // Shown as a floating-point text because money formatting would cut the rate to four decimals.
    return generalFloatText(floatOf(outputs.value(QStringLiteral("@prm_rate"))));
}

QString Call::cashFlow()
{
    QString code = arg(0).trimmed();
    // The code may be given with or without quotes, unlike the quoted arguments of the other
    // functions.
    if (code.size() >= 2 && code.startsWith(u'\'') && code.endsWith(u'\''))
        code = code.mid(1, code.size() - 2);
    const QString direction = quoted(2).toUpper();
    const QString p = arg(1);
    int month = 0;
    bool all = false;
    // Here 'ALL' means months 1 to 12 added together, not the current period as in net, so it is
    // handled before period could refuse it.
    if (p == u"'ALL'") {
        month = 12;
        all = true;
    } else if (p == u"''" || p == u"'m'" || p == u"'m-1'" || p == u"'s'") {
        month = period(false);
    } else {
        // A text that is no number gives 0 and so runs into the error below, as does 'm-1' on a
        // page of month 1.
        month = p.trimmed().toInt();
    }
    if (month == 0)
        throw FormulaError(QStringLiteral("现金流量会计期间不能为年初数据(0)！"));
    std::int64_t total = 0;
    // A single month runs the loop once; a month whose call fails adds nothing.
    for (int m = all ? 1 : month; m <= month; ++m) {
        QHash<QString, QVariant> outputs;
        const LedgerValues values{{QStringLiteral("@aCode"), code},
                                  {QStringLiteral("@Period"), m},
                                  {QStringLiteral("@prm_Direction"), direction},
                                  {QStringLiteral("@prm_total"), 0}};
        if (m_ledger.ExecProc(QStringLiteral("RF_CashFlow;1"), values, outputs) >= 0)
            total += unitsOf(outputs.value(QStringLiteral("@prm_total")));
    }
    return formatMoney(total);
}

// The mode pairs are passed debit first, and the order of the numbers varies: FS has 2 for debit
// and 1 for credit, LFS 3 and 4. The S functions use these numbers plus 4 and the W functions plus
// 8, which matches the output ranges in accountValue.
QString Call::run()
{
    const QString& n = m_name;
    if (n == u"FS")
        return amount(2, 1);
    if (n == u"LFS")
        return amount(3, 4);
    if (n == u"SFS")
        return amount(6, 5);
    if (n == u"SLFS")
        return amount(7, 8);
    if (n == u"WFS")
        return amount(10, 9);
    if (n == u"WLFS")
        return amount(11, 12);
    if (n == u"JE")
        return net(2, 1);
    if (n == u"LJE")
        return net(3, 4);
    if (n == u"SJE")
        return net(6, 5);
    if (n == u"SLJE")
        return net(7, 8);
    if (n == u"WJE")
        return net(10, 9);
    if (n == u"WLJE")
        return net(11, 12);
    if (n == u"QC" || n == u"QM")
        return balance(n == u"QM");
    // The last letter M selects the closing balance and the first letter S the quantity, so SQM is
    // the closing quantity.
    if (n == u"SQC" || n == u"SQM" || n == u"WQC" || n == u"WQM")
        return sideBalance(n.endsWith(u'M'), n.startsWith(u'S'));
    if (n == u"HL")
        return rate();
    return cashFlow();
}

} // namespace

// The name is matched exactly, including its case, and an unknown one throws.
QString EvaluateAccountFunction(TReportLedger& ledger, const TlcCustomSheetBook& book, const QString& name, const QString& args)
{
    // These two names give an empty text before the arguments are looked at, so a wrong count goes
    // unreported.
    if (name == u"STFS" || name == u"WTFS")
        return {};
    for (const FunctionDef& def : kFunctions)
        if (name == QLatin1String(def.name))
            return Call(ledger, book, def, args).run();
    throw FormulaError(QStringLiteral("函数%1不是会计取数函数！").arg(name));
}

} // namespace ledra::report
