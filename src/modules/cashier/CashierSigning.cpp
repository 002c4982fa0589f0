/*
 * Lists voucher lines for a date range and lets a cashier sign vouchers or withdraw a signature.
 * load flattens the server's rows into m_lines, where a voucher is a run of neighbouring lines
 * that voucherOf finds as a half-open range. sign and signAll put that range through the same
 * three checks, sums, then head, then lines, and the first refusal text wins. withdraw has its own
 * chain of conditions. Accepted changes end in store, which runs the server statement and then
 * updates the lines in memory, so no reload is needed.
 */
#include "modules/cashier/CashierSigning.h"

#include "common/numeric/Decimal.h"
#include "forms/base/TLedraForm.h"
#include "modules/vouchers/VoucherSearch.h"
#include "modules/vouchers/VoucherLines.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <cmath>

namespace ledra::cashier {
namespace {

QString quoted(const QString& label)
{
    return QStringLiteral("凭证号为：“") + label + QStringLiteral("”的凭证");
}

void refuse(const QString& text, const QString& caption = {})
{
    forms::ShowMsg(text, caption, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// Cuts by position, year at 0, month at 5 and day at 8, so it needs two-digit months and days but
// accepts either separator.
QString dateWords(const QString& d)
{
    return d.left(4) + u'年' + d.mid(5, 2) + u'月' + d.mid(8, 2) + u'日';
}

// Keeps the first ten characters, which drops a time part, and turns slashes into dashes. The
// parameter is taken by value so the caller's string is not altered.
QString isoDate(QString d)
{
    return d.left(10).replace(u'/', u'-');
}

} // namespace

std::pair<QString, QString> CashierSigning::monthDates(client::TdmClient& dm, int period)
{
    QString begin, end;
    dm.GetPeriodDates(period, begin, end);
    return {isoDate(begin), isoDate(end)};
}

bool CashierSigning::load(const QString& begin, const QString& end, bool includeSigned)
{
    // Cleared before the query, so a refused load leaves an empty list rather than the lines of
    // the previous range.
    m_lines.clear();
    m_label = QStringLiteral("查询期间：") + dateWords(begin) + QStringLiteral("～") + dateWords(end);
    client::ClientDataSet rows(QStringLiteral("cdsGetRecordSet"));
    const int r = m_dm.OpenProcData(QStringLiteral("Pz_HQ_CNQZ"),
                                    {QStringLiteral("@prm_StartDate"), QStringLiteral("@prm_EndDate"), QStringLiteral("@prm_Cashier"),
                                     QStringLiteral("@prm_SummFlat")},
                                    {begin, end, includeSigned ? 1 : 0, summaryFlags}, rows);
    // Only a negative code is refused; a non-negative one with no rows yields an empty list and
    // true.
    if (r < 0) {
        refuse(QStringLiteral("没有找到符合条件的凭证信息！"));
        return false;
    }
    const DataPacket& p = rows.data();
    auto cell = [&](qsizetype row, const char* name) { return p.value(row, p.fieldIndex(QString::fromLatin1(name))).toString().trimmed(); };
    // Amounts may arrive as Decimal or as a plain number; both become double here, which is why
    // sumsRefusal rounds before comparing.
    auto amount = [&](qsizetype row, const char* name) {
        const QVariant v = p.value(row, p.fieldIndex(QString::fromLatin1(name)));
        return v.canConvert<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
    };
    for (qsizetype row = 0; row < p.rowCount(); ++row) {
        SigningLine l;
        l.dcode = cell(row, "dCODE").toLongLong();
        const QString prefix = vouchers::voucherTypePrefix(cell(row, "TS_TYPE").toInt());
        // A type without a prefix gets "_" instead, so number 12 reads "_12".
        l.label = (prefix.isEmpty() ? QStringLiteral("_") : prefix) + cell(row, "NUMBER");
        l.date = isoDate(cell(row, "DATE"));
        l.maker = cell(row, "einame");
        l.cashierName = cell(row, "ecname");
        l.notes = cell(row, "Notes");
        l.accountCode = cell(row, "acode");
        l.accountPath = cell(row, "apathname");
        l.summary = cell(row, "ZY");
        l.debit = amount(row, "JF_TTOTAL");
        l.credit = amount(row, "DF_TTOTAL");
        l.cashier = cell(row, "skrid");
        l.auditor = cell(row, "CHECKE");
        l.poster = cell(row, "ACCTE");
        l.voidMark = cell(row, "Qxren_no");
        l.errorMark = cell(row, "JC_err");
        l.redNdx = cell(row, "RED_ndx");
        l.redZ = cell(row, "RED_Z");
        // The two arrays run in parallel and in the order of the names in lineRefusal; a change to
        // one order must be made in all three. Customer and supplier have separate flags but share
        // the id column "dcid".
        const char* flags[] = {"JC_BM", "JC_ZY", "JC_KH", "JC_DW", "JC_mtion"};
        const char* ids[] = {"proctid", "zcid", "dcid", "dcid", "McID"};
        for (int k = 0; k < 5; ++k)
            l.aux[k] = {cell(row, flags[k]) == u"1", cell(row, ids[k])};
        m_lines.append(l);
    }
    return true;
}

std::pair<int, int> CashierSigning::voucherOf(int line) const
{
    return vouchers::voucherLinesAround(m_lines, line);
}

bool CashierSigning::isSigned(int line) const
{
    return line >= 0 && line < m_lines.size() && !m_lines.at(line).cashier.isEmpty();
}

// Checks the lines from first up to but not including last, and returns an empty string when they
// pass. With asking set, the text also ends in a question, for signAll's dialog.
QString CashierSigning::sumsRefusal(int first, int last, bool asking) const
{
    const QString ask = asking ? QStringLiteral("请确认是否继续？") : QString();
    double d = 0, c = 0, absD = 0, absC = 0;
    for (int i = first; i < last; ++i) {
        const SigningLine& l = m_lines.at(i);
        // As the list shows them, to four places.
        const double debit = std::round(l.debit * 10000) / 10000, credit = std::round(l.credit * 10000) / 10000;
        // Rounding each line first makes the check agree with the displayed figures: three debits
        // of 0.33334 count as 0.3333 each, so 0.9999 in all, and a credit of 1 is then refused as
        // unbalanced.
        d += debit;
        c += credit;
        absD += std::abs(debit);
        absC += std::abs(credit);
    }
    const QString label = m_lines.at(first).label;
    // The tolerance is a tenth of the smallest displayed step, 0.0001, so it absorbs
    // floating-point noise without hiding a real difference.
    if (std::abs(d - c) > 0.00001)
        return quoted(label) + QStringLiteral("借贷不平，不能进行出纳签字！") + ask;
    // Absolute sums separate empty vouchers from cancelling ones: debits of 50 and -50 net to 0
    // but give absD 100, so they pass.
    if (absD == 0 && absC == 0)
        return quoted(label) + QStringLiteral("借方金额和贷方金额不能都为零，不能进行出纳签字！") + ask;
    return {};
}

// Reads the voucher's state from its first line alone. The order decides which reason is shown
// when several apply.
QString CashierSigning::headRefusal(int first, bool asking) const
{
    const SigningLine& l = m_lines.at(first);
    const QString ask = asking ? QStringLiteral("请确认是否继续？") : QString();
    if (!l.cashier.isEmpty())
        return quoted(l.label) + QStringLiteral("出纳已经签字不能再签字！") + ask;
    if (!l.voidMark.isEmpty())
        return quoted(l.label) + QStringLiteral("已经被标记为作废，不能进行出纳签字！") + ask;
    if (!l.errorMark.isEmpty())
        return quoted(l.label) + QStringLiteral("已经被标记为审核出错，不能进行出纳签字！") + ask;
    if (!l.poster.isEmpty())
        return quoted(l.label) + QStringLiteral("已经被记账，不能进行出纳签字！") + ask;
    return {};
}

QString CashierSigning::lineRefusal(int first, int last, bool asking) const
{
    const QString ask = asking ? QStringLiteral("请确认是否继续？") : QString();
    static const char16_t* items[] = {u"核算部门", u"核算职员", u"核算客户", u"核算供应商", u"核算项目"};
    for (int i = first; i < last; ++i) {
        const SigningLine& l = m_lines.at(i);
        // An account that calls for one of the five details must have its id filled in; the first
        // gap found ends the check.
        for (int k = 0; k < 5; ++k)
            if (l.aux[k].flagged && l.aux[k].id.isEmpty())
                return QStringLiteral("凭证号为：“") + m_lines.at(first).label + QStringLiteral("”的的凭证中科目") + l.accountPath
                    + QString::fromUtf16(items[k]) + QStringLiteral("，但没有输入数据，不能进行出纳签字！") + ask;
    }
    return {};
}

void CashierSigning::store(int first, int last, bool signing)
{
    const client::LoginValues& login = m_dm.login();
    // The server statement runs first: if it throws, the lines below keep their old state.
    m_dm.RunSQL(signing ? QStringLiteral("VA_SetCashier") : QStringLiteral("VA_ClearCashier"),
                {{QStringLiteral("dcode"), m_lines.at(first).dcode}});
    // Each line gets the operator id, so isSigned answers alike for any line of the voucher; the
    // name is written on the first line only.
    for (int i = first; i < last; ++i)
        m_lines[i].cashier = signing ? login.LoginOperatorId : QString();
    m_lines[first].cashierName = signing ? login.LoginOperatorName : QString();
}

bool CashierSigning::sign(int line)
{
    const auto [first, last] = voucherOf(line);
    if (first < 0)
        return false;
    QString refusal = sumsRefusal(first, last, false);
    // Taken before headRefusal fills the text, and used only to choose the message caption.
    const bool signedAlready = refusal.isEmpty() && isSigned(first);
    if (refusal.isEmpty())
        refusal = headRefusal(first, false);
    if (refusal.isEmpty())
        refusal = lineRefusal(first, last, false);
    if (!refusal.isEmpty()) {
        refuse(refusal, signedAlready ? QStringLiteral("提示") : QString());
        return false;
    }
    store(first, last, true);
    return true;
}

int CashierSigning::signAll()
{
    forms::BusyCursor busy;
    int line = 0;
    while (line < m_lines.size()) {
        const auto [first, last] = voucherOf(line);
        const SigningLine& l = m_lines.at(first);
        // Signed ones and those marked wrong in the audit pass silently.
        if (l.cashier.isEmpty() && l.errorMark.isEmpty()) {
            QString question = sumsRefusal(first, last, true);
            if (question.isEmpty())
                question = headRefusal(first, true);
            if (question.isEmpty())
                question = lineRefusal(first, last, true);
            // A voucher that passes is signed without a question. For a refused one, OK merely
            // skips it and goes on; it is not signed.
            if (question.isEmpty())
                store(first, last, true);
            else if (forms::ShowMsg(question, QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                                    forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
                     != forms::mrOk)
                return first; // Cancel ends the batch on this voucher
        }
        // last is the first line of the next voucher, so the loop moves by whole vouchers and
        // returns the line count when it gets through the list.
        line = last;
    }
    return line;
}

bool CashierSigning::withdraw(int line)
{
    const auto [first, last] = voucherOf(line);
    if (first < 0)
        return false;
    const SigningLine& l = m_lines.at(first);
    QString refusal, caption;
    // Conditions are tried from top to bottom and only the first that applies is reported. An
    // audited voucher is blocked only when option 62 is on, and the signature can be withdrawn
    // only by the operator who made it.
    if (!l.poster.isEmpty()) {
        refusal = quoted(l.label) + QStringLiteral("已经记账不能再取消出纳签字！");
        caption = QStringLiteral("提示");
    } else if (l.cashier.isEmpty()) {
        refusal = quoted(l.label) + QStringLiteral("没有被出纳签字不能取消签字！");
        caption = QStringLiteral("提示");
    } else if (!l.voidMark.isEmpty()) {
        refusal = quoted(l.label) + QStringLiteral("已经被标记为作废，不能取消签字！");
    } else if (!l.auditor.isEmpty() && m_dm.SysOption(62)) {
        refusal = quoted(l.label) + QStringLiteral("已经审核，不能取消签字！");
    } else if (l.cashier != m_dm.login().LoginOperatorId) {
        // Reached only for a signed voucher, since an empty cashier was refused above.
        refusal = quoted(l.label) + QStringLiteral("的出纳签字和取消签字时必须为同一人！");
    } else if (l.redZ != u"F" && l.redNdx != u"T") {
        // Either redZ "F" or redNdx "T" is enough to let the withdrawal through.
        refusal = quoted(l.label) + QStringLiteral("已经被红冲，不能取消签字！");
    }
    if (!refusal.isEmpty()) {
        refuse(refusal, caption);
        return false;
    }
    store(first, last, false);
    return true;
}

} // namespace ledra::cashier
