/*
 * Lists the business bills that wait for a voucher, turns the marked ones into vouchers through
 * server procedures, and looks up the bills behind a voucher or the postings of a bill. load()
 * fills m_rows and numbers the rows; the mark methods regroup them, and take() runs the checks and
 * then merges the rows of equal mark into one voucher. The conditions of the last load stay in
 * m_conditions, because a completed run loads the list again with them. The free functions at the
 * end keep no state and work from the client alone.
 */
#include "modules/vouchers/BillsToVouchers.h"

#include "controls/dataset/QueryDataSet.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QDate>

#include <algorithm>

namespace ledra::vouchers {

namespace {

void inform(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// Only the row's mark is compared, trimmed, as the user typed it.
QString trimmedMark(const BillsToVouchers::Row& r)
{
    return r.mark.trimmed();
}

} // namespace

BillsToVouchers::BillsToVouchers(client::TdmClient& dm)
    : m_dm(dm)
{
}

bool BillsToVouchers::kindAllowed(int billstyle)
{
    if (billstyle == 0) {
        inform(m_dm.GetServerMessage(6092));
        return false;
    }
    // These five kinds are refused only while GetUseSameCostMode() returns 0; in another mode they
    // pass. 21 shares the condition but gets a message of its own, while 150 and 151 below are
    // refused in every mode.
    if (m_dm.GetUseSameCostMode() == 0 && (billstyle == 9 || billstyle == 16 || billstyle == 21 || billstyle == 25 || billstyle == 57)) {
        inform(billstyle == 21 ? QStringLiteral("调拨单不生成凭证，不能引入。")
                               : QStringLiteral("该单据的凭证由月末处理时生成，不能在此引入。"));
        return false;
    }
    if (billstyle == 150 || billstyle == 151) {
        inform(QStringLiteral("订单不生成凭证，不能引入。"));
        return false;
    }
    return true;
}

bool BillsToVouchers::load(const Conditions& conditions)
{
    // The conditions are stored and the old rows dropped before the kind is checked, so a refusal
    // leaves an empty list and m_conditions already holds the refused kind.
    m_conditions = conditions;
    m_rows.clear();
    if (!kindAllowed(conditions.billstyle))
        return false;
    client::ClientDataSet rows;
    // Names and values are two parallel lists: a parameter added to or moved in one must be added
    // or moved at the same place in the other.
    m_dm.OpenProcData(QStringLiteral("Pz_HQ_qDlyUnite"),
                      {QStringLiteral("@billstyle"), QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"),
                       QStringLiteral("@szzcid"), QStringLiteral("@szdcid"), QStringLiteral("@szDdataid"), QStringLiteral("@zdy1"),
                       QStringLiteral("@zdy2"), QStringLiteral("@zdy3"), QStringLiteral("@zdy4")},
                      {conditions.billstyle, conditions.begin, conditions.end, conditions.employee, conditions.partner,
                       conditions.department, QStringLiteral("e"), conditions.withReturns ? QStringLiteral("1") : QStringLiteral("0"),
                       QStringLiteral("1"), conditions.hideRed ? QStringLiteral("1") : QStringLiteral("0")},
                      rows);
    for (rows.first(); !rows.eof(); rows.next()) {
        Row r;
        r.dcode = rows.fieldByName(u"dCode").asInteger();
        r.origin = rows.fieldByName(u"OrigindCode").asInteger();
        r.billstyle = int(rows.fieldByName(u"billstyle").asInteger());
        r.msZt = int(rows.fieldByName(u"MS_zt").asInteger());
        r.date = rows.fieldByName(u"Date").asString();
        r.number = rows.fieldByName(u"Number").asString();
        r.summary = rows.fieldByName(u"ZY").asString();
        r.partner = rows.fieldByName(u"BName").asString();
        r.employee = rows.fieldByName(u"EName").asString();
        r.department = rows.fieldByName(u"DName").asString();
        r.total = rows.fieldByName(u"total").asString();
        r.redZ = rows.fieldByName(u"Red_Z").asString();
        r.redNdx = rows.fieldByName(u"Red_ndx").asString();
        m_rows.append(r);
    }
    selectAll();
    return !m_rows.isEmpty();
}

void BillsToVouchers::selectAll()
{
    // A row of kind 0 gets no mark but still uses up its number: if the second of three rows is of
    // kind 0, the marks become 1, none and 3.
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].billstyle != 0)
            m_rows[r].mark = QString::number(r + 1);
}

void BillsToVouchers::cancelAll()
{
    for (Row& r : m_rows)
        if (r.billstyle != 0)
            r.mark.clear();
}

void BillsToVouchers::mergeAll()
{
    // One shared mark makes run() treat these rows as a single group, and so as one voucher.
    for (Row& r : m_rows)
        if (r.billstyle != 0)
            r.mark = QStringLiteral("1");
}

void BillsToVouchers::setMark(int row, const QString& mark)
{
    // A row outside the list, a row without a bill id or a list loaded without a kind is ignored
    // silently. The text is kept as typed; a mark of blanks alone counts as no mark in the later
    // checks.
    if (row >= 0 && row < m_rows.size() && m_rows[row].dcode != 0 && m_conditions.billstyle != 0)
        m_rows[row].mark = mark;
}

void BillsToVouchers::markNext(int row)
{
    // A row that already has a mark keeps it.
    if (row < 0 || row >= m_rows.size() || !m_rows[row].mark.trimmed().isEmpty())
        return;
    // toInt() gives 0 for a mark that is not a number, so such marks do not raise the maximum.
    // With the marks "2", "A" and "5" the row gets 6; in a list without marks it gets 1.
    int largest = 0;
    for (const Row& r : m_rows)
        largest = std::max(largest, r.mark.trimmed().toInt());
    m_rows[row].mark = QString::number(largest + 1);
}

bool BillsToVouchers::confirmRun(const QString& voucherDate)
{
    // The dates are compared as text, which follows the calendar only while they all have the form
    // yyyy-mm-dd with leading zeros: "2024-09-30" sorts before "2024-10-01", but "2024-9-30" would
    // sort after it.
    const QString begin = m_dm.GetPeriodBegin(1), end = m_dm.GetPeriodEnd(12);
    if (voucherDate < begin || voucherDate > end) {
        inform(QStringLiteral("制单日期： %1 不在本会计年度内，不能引入。请重新设置引入日期。").arg(voucherDate));
        return false;
    }
    const int period = m_dm.GetPeriodOfDate(voucherDate);
    // The current accounting period and later ones of the year pass; only earlier periods are
    // refused.
    if (period < m_dm.GetAccPeriod()) {
        inform(QStringLiteral("制单日期： %1 所在的期间 %2 已经结账，不能引入。请重新设置引入日期。").arg(voucherDate).arg(period));
        return false;
    }
    // Only the earliest and the latest date of the rows that run() would take are kept. If both
    // fall in one period, so do the dates between them, and two period look-ups are enough for the
    // whole selection.
    QString first, last;
    for (const Row& r : m_rows) {
        if (trimmedMark(r).isEmpty() || r.taken)
            continue;
        if (first.isEmpty() || r.date < first)
            first = r.date;
        if (last.isEmpty() || r.date > last)
            last = r.date;
    }
    // Still empty here means that the loop met no marked row that is free to be taken.
    if (first.isEmpty()) {
        inform(m_dm.GetServerMessage(8039));
        return false;
    }
    const int billPeriod = m_dm.GetPeriodOfDate(first);
    if (billPeriod != m_dm.GetPeriodOfDate(last)) {
        inform(QStringLiteral("所选择的单据不能跨期间引入，请检查单据。"));
        return false;
    }
    // Empty or non-numeric text converts to 0 and so applies the strict rule as well: bills of
    // period 3 then need a voucher date in period 3.
    if (m_dm.ReadSysValueCW(QStringLiteral("JxcAndCw")).trimmed().toInt() == 0 && billPeriod != period) {
        inform(QStringLiteral("制单日期应与单据日期在同一期间。"));
        return false;
    }
    return forms::ShowMsg(QStringLiteral("您确定要将作了标记的单据引入至凭证吗？"), QStringLiteral("提示"), forms::TMsgKind::mkConfirmation,
                          forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

// Sends one bill to the server, either to begin a voucher (add false, id 0 passed) or to join the
// one in voucher (add true). The id comes back through @zdy3 into the same variable, which is how
// run() carries it from one bill of a group to the next.
bool BillsToVouchers::call(const Row& row, bool add, qint64& voucher, const QString& voucherDate)
{
    controls::TParams out;
    const int code = m_dm.ExecProc(QStringLiteral("Pz_Qc_MergVoucher001;1"),
                                   {QStringLiteral("@zdy1"), QStringLiteral("@szEndDate"), QStringLiteral("@MS_zt"),
                                    QStringLiteral("@dcode"), QStringLiteral("@billstyle"), QStringLiteral("@zdy2"),
                                    QStringLiteral("@szOperator"), QStringLiteral("@zdy3")},
                                   {add ? QStringLiteral("1") : QStringLiteral("0"), voucherDate, row.msZt, row.dcode, row.billstyle,
                                    add ? voucher : 0, m_dm.login().LoginOperatorId, 0},
                                   &out);
    // The id is taken over before the code is tested, so voucher can change on a refused call too;
    // run() relies on its own copy in begun for the undo.
    if (const controls::TParam* v = out.FindParam(u"@zdy3"))
        voucher = v->AsInteger();
    if (code != 0) {
        refused(row, code);
        return false;
    }
    return true;
}

void BillsToVouchers::refused(const Row& row, int code)
{
    // The sign is dropped first, so 8138 and -8138 lead to the same message. Codes without a
    // branch of their own show the server's text for that number.
    const int n = std::abs(code);
    if (n == 1)
        inform(QStringLiteral("单据【%1】引入凭证时发生错误，本张单据引入失败。").arg(row.number));
    else if (n == 8098)
        inform(QStringLiteral("单据【%1】合并引入凭证时会导致凭证无分录，请重新设置。").arg(row.number));
    else if (n == 8138)
        inform(m_dm.GetServerMessage(8138).replace(QStringLiteral("%s"), row.number));
    else
        inform(m_dm.GetServerMessage(n));
}

QList<qint64> BillsToVouchers::run(const QString& voucherDate)
{
    QList<qint64> made;
    qint64 voucher = 0;
    // Each pass takes the next free marked row as the head of a group. With the marks 1, 2, 1 the
    // first and third rows make the first voucher and the second row the next; the third is
    // skipped when the loop reaches it, being taken by then.
    for (int r = 0; r < m_rows.size(); ++r) {
        if (trimmedMark(m_rows[r]).isEmpty() || m_rows[r].taken)
            continue;
        const QString mark = m_rows[r].mark;
        QList<int> group{r};
        for (int k = r + 1; k < m_rows.size(); ++k)
            if (!m_rows[k].taken && m_rows[k].mark == mark)
                group.append(k);
        for (int i = 0; i < group.size(); ++i) {
            Row& row = m_rows[group[i]];
            // The first bill only begins the voucher, so its failure leaves nothing to undo and
            // begun is 0. From the second bill on, begun keeps the id before call() can overwrite
            // it.
            const qint64 begun = i > 0 ? voucher : 0;
            if (!call(row, i > 0, voucher, voucherDate)) {
                // The group's voucher begun in this run goes, handing its
                // bills back, so that a new run takes the group from its
                // first row; its rows up to the failing one are free again.
                if (begun > 0)
                    m_dm.ExecProc(QStringLiteral("Pz_CreatebillAgain;1"),
                                  {QStringLiteral("@nOlddcode"), QStringLiteral("@nNewdcode"), QStringLiteral("@ErrorMessage")},
                                  {begun, 0, QString()});
                for (int k = 0; k <= group[i]; ++k)
                    if (trimmedMark(m_rows[k]) == mark.trimmed())
                        m_rows[k].taken = false;
                // Vouchers of the groups finished earlier stay made and are returned. The list is
                // not loaded again here, so the taken flags are what keeps their bills out of the
                // next run.
                return made;
            }
            row.taken = true;
        }
        made.append(voucher);
    }
    inform(m_dm.GetServerMessage(8040));
    // Loading again rebuilds m_rows: marks and taken flags of this run are gone and the bills
    // still waiting are numbered afresh. References to rows from the loop are invalid after this.
    load(m_conditions);
    return made;
}

QList<qint64> BillsToVouchers::take(const QString& voucherDate)
{
    // An empty result therefore means that a check refused, that the question was not confirmed,
    // or that the first group failed.
    if (!confirmRun(voucherDate))
        return {};
    return run(voucherDate);
}

// ---- source bills and postings ---------------------------------------------------------

namespace {

QString notFound(const QString& voucherText)
{
    return QStringLiteral("没有找到凭证号为 \"%1\" 的原始单据，请检查凭证是否为业务单据生成。").arg(voucherText);
}

} // namespace

int voucherSourceBill(client::TdmClient& dm, int mode, qint64 voucher, const QString& voucherText)
{
    // The procedure's return code is itself the answer and goes to the caller unchanged; only a
    // negative one brings up the message.
    const int bill = dm.ExecProc(QStringLiteral("Pz_Pz_HQBill;1"),
                                 {QStringLiteral("@nMS_zt"), QStringLiteral("@ndcode"), QStringLiteral("@nOrigindcode")},
                                 {mode, voucher, 0});
    if (bill < 0)
        forms::ShowMsg(notFound(voucherText), QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    return bill;
}

bool loadSourceBills(client::TdmClient& dm, int mode, qint64 voucher, const QString& voucherText, QList<SourceBill>& out)
{
    // Emptied first, so that a refusal does not leave the bills of a voucher looked up before.
    out.clear();
    client::ClientDataSet rows;
    const int code = dm.OpenProcData(QStringLiteral("Pz_Pz_HQBill;1"),
                                     {QStringLiteral("@nModeNo"), QStringLiteral("@ndCode"), QStringLiteral("@nOrigindCode")},
                                     {mode, voucher, voucher}, rows);
    if (code != 0) {
        forms::ShowMsg(notFound(voucherText), QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    // The values are matched to SourceBill by position. Reordering the text members of the struct
    // without this list would put them into the wrong members with no compile error.
    for (rows.first(); !rows.eof(); rows.next())
        out.append({rows.fieldByName(u"dcode").asInteger(), int(rows.fieldByName(u"billstyle").asInteger()),
                    rows.fieldByName(u"Date").asString(), rows.fieldByName(u"Number").asString(), rows.fieldByName(u"Name").asString(),
                    rows.fieldByName(u"ZY").asString(), rows.fieldByName(u"BtypeName").asString(), rows.fieldByName(u"etion").asString(),
                    rows.fieldByName(u"ZDR_Name").asString(), rows.fieldByName(u"total").asString()});
    return true;
}

QList<BillPosting> billPostings(client::TdmClient& dm, qint64 bill)
{
    client::ClientDataSet rows;
    dm.OpenProcData(QStringLiteral("Suc_HQ_km_mx;1"), {QStringLiteral("@dcode")}, {bill}, rows);
    QList<BillPosting> out;
    // A bill without postings gives an empty list and no message; the totals are read as text, not
    // as numbers.
    for (rows.first(); !rows.eof(); rows.next())
        out.append({rows.fieldByName(u"aacode").asString(), rows.fieldByName(u"awh_mc").asString(), rows.fieldByName(u"total").asString()});
    return out;
}

} // namespace ledra::vouchers
