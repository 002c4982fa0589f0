/*
 * Reads, totals, checks and stores the opening amounts of finance accounts and of their auxiliary
 * rows, leaving the reading and writing to stored procedures. FinanceOpenings::load fills the list
 * that trialBalance adds up; AuxOpenings does the same for the rows of one account. A typed
 * auxiliary entry goes through saveAuxRow, which turns text into numbers and hands them to
 * storeAuxRow, shared with AuxOpenings::remove. The writing methods leave the loaded rows alone,
 * so load must run again before lists and totals show a change.
 */
#include "modules/accounts/FinanceOpenings.h"

#include "modules/accounts/PacketCells.h"

#include "common/numeric/Decimal.h"
#include "common/routines/NumberParsers.h"
#include "controls/dataset/QueryDataSet.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/ResultCodes.h"

#include <cmath>

namespace ledra::accounts {
namespace {

// The mode sent first picks the job: "R" reads the account rows, "P" the auxiliary rows of one
// account, "W" writes one account's amounts. The outcome is the call's result code.
const QString kOpenings = QStringLiteral("Pz_HQ_QCdata");
const QString kAuxRows = QStringLiteral("Pz_Qc_ationcz");
// Mode "R" reads the check lines, "W" takes over the business openings. Both report through
// @prm_AppCode and @prm_ErrorMsg, not through the call's return value.
const QString kCheck = QStringLiteral("PZ_JC_QcKz");

const auto text = cellText;
const auto number = cellNumber;

// The foreign column is the local name with a leading "w", so JF_T00 becomes wJF_T00. The braces
// fill OpeningAmounts by position: swapping two columns would still compile and put amounts into
// the wrong fields.
OpeningAmounts amounts(const DataPacket& p, qsizetype r, bool foreign)
{
    const auto n = [&](const char* local, const char* other) { return number(p, r, foreign ? other : local); };
    return {n("JF_T00", "wJF_T00"), n("DF_T00", "wDF_T00"), n("JF_PR00", "wJF_PR00"), n("DF_PR00", "wDF_PR00"), n("JFDF_T", "wJFDF_T")};
}

// The "W" call's eight amounts in the order of its parameters.
QStringList openingParamNames()
{
    // Names pair with values by position, so a call using this list passes exactly twelve values;
    // the reading modes fill the eight amounts with 0.
    return {QStringLiteral("@cMode"),      QStringLiteral("@szOp_ID"),    QStringLiteral("@Acid"),   QStringLiteral("@Ddataid"),
            QStringLiteral("@JF_TTotal"),  QStringLiteral("@DF_TTotal"),  QStringLiteral("@TTL00"),  QStringLiteral("@JFDF_T"),
            QStringLiteral("@wJF_TTotal"), QStringLiteral("@wDF_TTotal"), QStringLiteral("@wTTL00"), QStringLiteral("@wJFDF_T")};
}

// Trimming turns a message of blanks, such as the 256 sent in, into an empty text, so an untouched
// message reads as none.
QString outputText(const controls::TParams& out, QStringView name)
{
    const controls::TParam* p = out.FindParam(name);
    return p ? p->AsString().trimmed() : QString();
}

int outputCode(const controls::TParams& out)
{
    // A missing code parameter reads as -1. Callers refuse on a code below 0, so a call that gave
    // no answer is not taken for a success.
    const controls::TParam* p = out.FindParam(u"@prm_AppCode");
    return p ? p->AsInteger() : -1;
}

// A typed amount: blank is 0, anything else must be a number.
std::optional<double> typedNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

// Writes one character per flag in array order: department and client alone give "100100".
// AuxAccount::uses reads a mask by position, so the array's order must not change on its own.
QString OpeningRow::auxiliaryMask() const
{
    QString m;
    for (bool on : auxiliary)
        m.append(on ? u'1' : u'0');
    return m;
}

// Class totals are debit less credit, so a chart in balance sums to 0, as with assets 100,
// liabilities -60 and equity -40. The opening, the year's start and the accumulated debits against
// credits must all agree. A gap of 0.00001 passes, one of 0.01 fails.
bool OpeningTrialBalance::balanced() const
{
    // Half a cent's hundred-thousandth of slack for the floating sums.
    constexpr double kSlack = 0.0000100001;
    return std::abs(difference()) <= kSlack && std::abs(yearDifference()) <= kSlack && std::abs(debit - credit) <= kSlack;
}

// The rows are replaced only once the result code is accepted: after a refusal the earlier rows
// stay, and trialBalance still works from them.
bool FinanceOpenings::load()
{
    client::ClientDataSet data;
    const int r = m_dm.OpenProcData(kOpenings, openingParamNames(),
                                    {QStringLiteral("R"), m_dm.login().LoginOperatorId, QStringLiteral("00000"), QString(), 0, 0, 0, 0, 0,
                                     0, 0, 0},
                                    data);
    client::DataModuleServices services(m_dm);
    if (!forms::CheckResultCode(r, services))
        return false;
    const DataPacket& p = data.data();
    m_rows.clear();
    for (qsizetype i = 0; i < p.rowCount(); ++i) {
        OpeningRow row;
        row.dataid = text(p, i, "dataid");
        row.code = text(p, i, "aCODE");
        row.name = text(p, i, "wh_mc");
        row.direction = text(p, i, "DIRECTION");
        row.child = text(p, i, "child").toInt();
        row.level = text(p, i, "LEL").toInt();
        row.local = amounts(p, i, false);
        row.foreign = amounts(p, i, true);
        // The order gives each position its meaning: department, supplier, employee, client,
        // project, quantity. A non-zero number sets the flag; empty text or text that is no number
        // reads as 0.
        const char* kinds[] = {"JC_BM", "JC_DW", "JC_ZY", "JC_KH", "JC_mtion", "JC_QTY"};
        for (int k = 0; k < 6; ++k)
            row.auxiliary[size_t(k)] = text(p, i, kinds[k]).toInt() != 0;
        // Stricter than the flags above: only the value 1 counts, not just a non-zero one.
        row.foreignCurrency = text(p, i, "JC_WB").toInt() == 1;
        row.projectClass = text(p, i, "Checkmcid");
        row.currencyName = text(p, i, "Waibiname");
        row.currencySymbol = text(p, i, "WaibiFlat");
        m_rows.append(row);
    }
    return true;
}

// An empty setting, or one other than 1, reads as not opened.
bool FinanceOpenings::booksOpened() const
{
    return m_dm.ReadSysValueCW(QStringLiteral("iniover")).trimmed() == u"1";
}

// Sorts leaves into classes by the first five characters of dataid. The class ids are read from
// the settings on each call, the amounts come from the last load. With no rows loaded the totals
// are 0 and count as balanced.
OpeningTrialBalance FinanceOpenings::trialBalance() const
{
    OpeningTrialBalance t;
    const QString assets = m_dm.GetProjectSubjectId(QStringLiteral("ZICHAN_ID")).trimmed();
    const QString equity = m_dm.GetProjectSubjectId(QStringLiteral("QUANYI_ID")).trimmed();
    const QString liabilities = m_dm.GetProjectSubjectId(QStringLiteral("FUZHAI_ID")).trimmed();
    const QString cost = m_dm.GetProjectSubjectId(QStringLiteral("COST_ID")).trimmed();
    for (const OpeningRow& r : m_rows) {
        // A parent carries its sub-accounts' sums: only leaves count.
        if (r.child != 0)
            continue;
        // The accumulated sums take in each leaf, even one whose class matches none of the four
        // below.
        t.debit += r.local.debit;
        t.credit += r.local.credit;
        const QString cls = r.dataid.left(5);
        const double opening = r.local.openingDebit - r.local.openingCredit;
        // Taking the year's movements back out leads to the year's start: opening 100 with debits
        // 30 and credits 10 gives 100 - 30 + 10 = 80.
        const double year = opening - r.local.debit + r.local.credit;
        // An unset class id is skipped, as it would otherwise match a row with an empty dataid.
        // The first match wins, so a leaf counts in one class at most.
        if (!assets.isEmpty() && cls == assets) {
            t.assets += opening;
            t.yearAssets += year;
        } else if (!equity.isEmpty() && cls == equity) {
            t.equity += opening;
            t.yearEquity += year;
        } else if (!liabilities.isEmpty() && cls == liabilities) {
            t.liabilities += opening;
            t.yearLiabilities += year;
        } else if (!cost.isEmpty() && cls == cost) {
            t.cost += opening;
            t.yearCost += year;
        }
    }
    return t;
}

// The output code decides, not the return value of the call. The message is written only on
// refusal and can then still be empty. An accepted check without rows gives an empty list, which
// differs from nullopt.
std::optional<QList<OpeningCheckLine>> FinanceOpenings::readCheck(QString& message) const
{
    client::ClientDataSet data;
    controls::TParams out;
    m_dm.OpenProcData(kCheck,
                      {QStringLiteral("@prm_Mode"), QStringLiteral("@prm_Kind"), QStringLiteral("@prm_AppCode"),
                       QStringLiteral("@prm_ErrorMsg")},
                      {QStringLiteral("R"), 1, 0, QString(256, u' ')}, data, &out);
    if (outputCode(out) < 0) {
        message = outputText(out, u"@prm_ErrorMsg");
        return std::nullopt;
    }
    QList<OpeningCheckLine> lines;
    const DataPacket& p = data.data();
    for (qsizetype i = 0; i < p.rowCount(); ++i)
        lines.append(
            {text(p, i, "acid").toInt(), number(p, i, "ywqc"), number(p, i, "cwqc"), number(p, i, "ywqcce"), number(p, i, "cwqcce")});
    return lines;
}

// Looks at kinds 3, 4, 5 and 7 only and compares business with finance; the two difference fields
// play no part. The margin absorbs floating noise: 100.00 against 100.01 is a change, a gap of
// 0.0000001 is not.
bool FinanceOpenings::businessChanged(const QList<OpeningCheckLine>& lines)
{
    for (const OpeningCheckLine& l : lines)
        if ((l.kind == 3 || l.kind == 4 || l.kind == 5 || l.kind == 7) && std::abs(l.business - l.finance) > 0.000001)
            return true;
    return false;
}

QString FinanceOpenings::takeBusinessOpenings(int group) const
{
    controls::TParams out;
    m_dm.ExecProc(kCheck,
                  {QStringLiteral("@prm_Mode"), QStringLiteral("@prm_Kind"), QStringLiteral("@prm_AppCode"),
                   QStringLiteral("@prm_ErrorMsg")},
                  {QStringLiteral("W"), group, 0, QString()}, &out);
    if (outputCode(out) < 0) {
        const QString m = outputText(out, u"@prm_ErrorMsg");
        // An empty return means success, so a refusal that brings no text needs this fixed message
        // to be seen as one.
        return m.isEmpty() ? QStringLiteral("取数失败！") : m;
    }
    return {};
}

// Without a configured account the query is skipped. Only the query sits inside the try, so an
// exception from reading the setting still reaches the caller.
bool FinanceOpenings::estimatedPayablesHaveAmounts() const
{
    const QString id = m_dm.GetProjectSubjectId(QStringLiteral("TEMP_AR_ID")).trimmed();
    if (id.isEmpty())
        return false;
    try {
        return m_dm.SQLFirstValue(QStringLiteral("FinanceOpenings.AccountHasAmounts"), {{QStringLiteral("a"), id}}).toInt() > 0;
    } catch (...) {
        return false; // the test failing counts as no amounts
    }
}

// Only builds the text; asking is up to the caller. The notice that the estimated payables will be
// cleared is added when that account holds amounts, so a call can run a query.
QString FinanceOpenings::syncQuestion() const
{
    const QString head = QStringLiteral("库存商品、应收应付、委托代销的业务数据已经发生变化，按［确定］按钮可以自动修改对应科目期初值。");
    return estimatedPayablesHaveAmounts() ? head + QStringLiteral("但应付账款所涉及的“暂估应付账款”科目的金额将做清零处理。") : head;
}

// The procedure takes one net opening per currency, passed beside the structs. The openingDebit
// and openingCredit inside local and foreign are not sent, so setting them has no effect here.
bool FinanceOpenings::saveAccountOpening(const QString& dataid, const OpeningAmounts& local, double opening, const OpeningAmounts& foreign,
                                         double foreignOpening) const
{
    const int r = m_dm.ExecProc(kOpenings, openingParamNames(),
                                {QStringLiteral("W"), m_dm.login().LoginOperatorId, dataid, QStringLiteral(" "), local.debit, local.credit,
                                 opening, local.profitLoss, foreign.debit, foreign.credit, foreignOpening, foreign.profitLoss});
    client::DataModuleServices services(m_dm);
    return forms::CheckResultCode(r, services);
}

// ---- auxiliary rows ----------------------------------------------------------------------------

bool AuxOpenings::load()
{
    client::ClientDataSet data;
    const int r = m_dm.OpenProcData(kOpenings, openingParamNames(),
                                    {QStringLiteral("P"), m_dm.login().LoginOperatorId, m_account.dataid, QString(), 0, 0, 0, 0, 0, 0, 0,
                                     0},
                                    data);
    // Cleared before the code is checked: a refused load leaves no rows, unlike
    // FinanceOpenings::load, which keeps the earlier ones.
    m_rows.clear();
    client::DataModuleServices services(m_dm);
    if (!forms::CheckResultCode(r, services))
        return false;
    const DataPacket& p = data.data();
    for (qsizetype i = 0; i < p.rowCount(); ++i) {
        AuxOpeningRow row;
        row.id = text(p, i, "hsdataid").toInt();
        // Both arrays follow the first five mask positions, so ids[k] belongs to the item that
        // AuxAccount::uses(k) asks about.
        const char* ids[] = {"ddataid", "dcid", "zcid", "clientid", "mcid"};
        const char* names[] = {"dtypename", "ctionname", "etypename", "clientname", "mtionname"};
        for (int k = 0; k < 5; ++k) {
            row.ids[size_t(k)] = text(p, i, ids[k]);
            row.names[size_t(k)] = text(p, i, names[k]);
        }
        row.qty = number(p, i, "qty");
        row.local = amounts(p, i, false);
        row.foreign = amounts(p, i, true);
        m_rows.append(row);
    }
    return true;
}

// Sums quantity and both currencies over the loaded rows. The id, item ids and names keep their
// defaults, so the result stands for no stored row; without rows it is all 0.
AuxOpeningRow AuxOpenings::total() const
{
    AuxOpeningRow t;
    const auto add = [](OpeningAmounts& a, const OpeningAmounts& b) {
        a.debit += b.debit;
        a.credit += b.credit;
        a.openingDebit += b.openingDebit;
        a.openingCredit += b.openingCredit;
        a.profitLoss += b.profitLoss;
    };
    for (const AuxOpeningRow& r : m_rows) {
        t.qty += r.qty;
        add(t.local, r.local);
        add(t.foreign, r.foreign);
    }
    return t;
}

namespace {

// "Pz_Qc_ationcz" with its 21 parameters; empty, or the refusal's message.
QString storeAuxRow(client::TdmClient& dm, const QString& mode, int rowId, const QString& acid, const std::array<QString, 5>& ids,
                    double qty, const OpeningAmounts& local, const OpeningAmounts& foreign)
{
    // Names and values grow side by side and pair by position: 9 leading ones, 5 local amounts, 5
    // foreign ones and 2 outputs make 21. An addition to one list alone would shift later values
    // onto the wrong parameters.
    QStringList names{QStringLiteral("@prm_Mode"),     QStringLiteral("@prm_hsdataid"), QStringLiteral("@prm_acid"),
                      QStringLiteral("@prm_ddataid"),  QStringLiteral("@prm_dcid"),     QStringLiteral("@prm_zcid"),
                      QStringLiteral("@prm_clientid"), QStringLiteral("@prm_mcid"),     QStringLiteral("@prm_qty")};
    QVariantList values{mode, rowId, acid, ids[0], ids[1], ids[2], ids[3], ids[4], qty};
    // Both rounds share these names: the first gives @prm_JF_T00, the second @prm_wJF_T00. The two
    // value arrays must keep the same order.
    const char* amountNames[] = {"JF_T00", "DF_T00", "JF_PR00", "DF_PR00", "JFDF_T"};
    const double localValues[] = {local.debit, local.credit, local.openingDebit, local.openingCredit, local.profitLoss};
    const double foreignValues[] = {foreign.debit, foreign.credit, foreign.openingDebit, foreign.openingCredit, foreign.profitLoss};
    for (int i = 0; i < 5; ++i) {
        names.append(QStringLiteral("@prm_%1").arg(QLatin1StringView(amountNames[i])));
        values.append(localValues[i]);
    }
    for (int i = 0; i < 5; ++i) {
        names.append(QStringLiteral("@prm_w%1").arg(QLatin1StringView(amountNames[i])));
        values.append(foreignValues[i]);
    }
    names << QStringLiteral("@prm_AppCode") << QStringLiteral("@prm_ErrorMsg");
    values << 0 << QString(256, u' ');
    controls::TParams out;
    dm.ExecProc(QStringLiteral("Pz_Qc_ationcz"), names, values, &out);
    if (outputCode(out) < 0) {
        const QString m = outputText(out, u"@prm_ErrorMsg");
        // Empty means done, so a refusal without its own text falls back to the message for its
        // code.
        return m.isEmpty() ? forms::resultCodeMessage(outputCode(out)) : m;
    }
    return {};
}

} // namespace

// The procedure finds the row by id and account; items go as blanks and amounts as 0. QList::value
// gives a default row for an index outside the list, so id 0 is sent then.
QString AuxOpenings::remove(int row) const
{
    const QString blank = QStringLiteral(" ");
    return storeAuxRow(m_dm, QStringLiteral("D"), m_rows.value(row).id, m_account.dataid, {blank, blank, blank, blank, blank}, 0, {}, {});
}

// The checks run in a fixed order and the first failure returns, so one message appears at a time
// and the procedure is called only after all have passed. nullopt means stored.
std::optional<AuxRowRefusal> saveAuxRow(client::TdmClient& dm, const AuxAccount& account, int rowId, const AuxRowEntry& e)
{
    using F = AuxRowField;
    const auto refuse = [](F field, const char* message) { return AuxRowRefusal{field, QString::fromUtf8(message)}; };
    const std::optional<double> qty = typedNumber(e.qty);
    if (!qty)
        return refuse(F::Qty, "您录入的期初数量不正确，请重新输入！");
    const std::optional<double> opening = typedNumber(e.opening);
    if (!opening)
        return refuse(F::Opening, "您录入的期初余额不正确，请重新输入！");
    // A negative product means opposite signs: quantity 5 with opening -100 gives -500. Quantity 0
    // passes with any opening. Quantity 5 with opening 0 also gives 0, so the next test has to
    // catch it.
    if (*qty * *opening < 0)
        return refuse(F::Opening, "系统要求期初金额和期初数量必须是同为正数或者同为负数或者期初数量为零，请重新输入！");
    if (*qty > 0 && *opening == 0)
        return refuse(F::Opening, "您录入的期初有数量，但没有余额，请重新输入！");
    const bool debit = account.debitSide();
    OpeningAmounts local, foreign;
    // The whole opening goes to the account's side and keeps its sign: -50 on a debit account
    // becomes openingDebit -50, not a credit of 50.
    local.openingDebit = debit ? *opening : 0;
    local.openingCredit = debit ? 0 : *opening;
    const std::optional<double> dr = typedNumber(e.debit);
    if (!dr)
        return refuse(F::Debit, "您录入的借方金额不正确，请重新输入！");
    const std::optional<double> cr = typedNumber(e.credit);
    if (!cr)
        return refuse(F::Credit, "您录入的贷方金额不正确，请重新输入！");
    local.debit = *dr;
    local.credit = *cr;
    // The P&L reads its leading number, as the dialog always did.
    local.profitLoss = StrToFloat3(e.profitLoss);
    const std::optional<double> wOpening = typedNumber(e.wOpening);
    if (!wOpening)
        return refuse(F::WOpening, "您录入的期初余额（外币）不正确，请重新输入！");
    foreign.openingDebit = debit ? *wOpening : 0;
    foreign.openingCredit = debit ? 0 : *wOpening;
    const std::optional<double> wdr = typedNumber(e.wDebit);
    if (!wdr)
        return refuse(F::WDebit, "您录入的借方金额（外币）不正确，请重新输入！");
    const std::optional<double> wcr = typedNumber(e.wCredit);
    if (!wcr)
        return refuse(F::WCredit, "您录入的贷方金额（外币）不正确，请重新输入！");
    foreign.debit = *wdr;
    foreign.credit = *wcr;
    foreign.profitLoss = StrToFloat3(e.wProfitLoss);
    std::array<QString, 5> ids;
    // A single blank stands for no item, and the required test below compares with exactly that.
    for (int i = 0; i < 5; ++i)
        ids[size_t(i)] = e.ids[size_t(i)].trimmed().isEmpty() ? QStringLiteral(" ") : e.ids[size_t(i)].trimmed();
    // Listed in the order of the ids and of the mask, since one index serves all three. The mask's
    // sixth position, quantity, is not tested here.
    const struct {
        F field;
        const char* kind;
        const char* item;
    } required[] = {{F::Department, "核算部门", "公司部门"},
                    {F::Supplier, "核算供应商", "供应商"},
                    {F::Employee, "核算个人往来", "公司职员"},
                    {F::Client, "核算客户", "客户"},
                    {F::Project, "核算项目", "项目内容"}};
    for (int i = 0; i < 5; ++i)
        if (account.uses(i) && ids[size_t(i)] == u" ")
            return AuxRowRefusal{required[i].field,
                                 QStringLiteral("    该科目有%1的辅助指标，因此\r%2不能为空值，请您重新输入！")
                                     .arg(QString::fromUtf8(required[i].kind), QString::fromUtf8(required[i].item))};
    // A rowId above 0 updates that row; otherwise a new one is inserted.
    const QString refused = storeAuxRow(dm, rowId > 0 ? QStringLiteral("U") : QStringLiteral("I"), rowId, account.dataid, ids, *qty, local,
                                        foreign);
    // A refusal by the procedure names no entry field, hence None.
    if (!refused.isEmpty())
        return AuxRowRefusal{F::None, refused};
    return std::nullopt;
}

// The first five characters of dataid are its class. An unset income or expense class is skipped,
// since an empty one would match an empty dataid.
bool isProfitLossAccount(client::TdmClient& dm, const QString& dataid)
{
    const QString cls = dataid.left(5);
    const QString income = dm.GetProjectSubjectId(QStringLiteral("SHOURU_ID")).trimmed();
    const QString expense = dm.GetProjectSubjectId(QStringLiteral("ZHICHU_ID")).trimmed();
    return (!income.isEmpty() && cls == income) || (!expense.isEmpty() && cls == expense);
}

} // namespace ledra::accounts
