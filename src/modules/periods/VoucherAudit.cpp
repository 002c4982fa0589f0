/*
 * Reads vouchers for audit and sets or clears their auditor. load() keeps one AuditLine per entry
 * line, and voucherOf() finds the run of lines that forms one voucher, since every check and
 * change applies to a whole voucher. Three checks return a refusal text, empty when nothing stands
 * in the way; auditOne() shows it as a refusal, while auditAll() puts it as a question. store()
 * writes the change and then either updates the lines in memory or, when the database changed
 * nothing, reads the list again. Line numbers held from before such a reload are no longer valid.
 */
#include "modules/periods/VoucherAudit.h"

#include "common/numeric/Decimal.h"
#include "forms/base/TLedraForm.h"
#include "modules/vouchers/VoucherLines.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/ResultCodes.h"

#include <cmath>

namespace ledra::periods {
namespace {

QString quoted(const QString& number)
{
    // For 记_12 this gives 凭证号为：“记_12”的凭证, the start of most refusal texts.
    return QStringLiteral("凭证号为：“") + number + QStringLiteral("”的凭证");
}

void refuse(const QString& text, const QString& caption = {})
{
    forms::ShowMsg(text, caption, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

QString withoutLeadingUnderscore(QString t)
{
    // Strips the whole run at the front and leaves later ones: "__ab_c" becomes "ab_c".
    while (t.startsWith(u'_'))
        t.remove(0, 1);
    return t;
}

QString dateWords(const QString& d)
{
    // Cuts at fixed places, so the date must be written as yyyy-MM-dd: "2024-03-05" becomes
    // 2024年03月05日.
    return d.left(4) + u'年' + d.mid(5, 2) + u'月' + d.mid(8, 2) + u'日';
}

} // namespace

QString listedVoucherNumber(int tsType, const QString& number)
{
    // The empty first entry lets the type serve directly as index.
    static const QStringList prefixes{QString(),
                                      QStringLiteral("记"),
                                      QStringLiteral("收"),
                                      QStringLiteral("付"),
                                      QStringLiteral("转"),
                                      QStringLiteral("现收"),
                                      QStringLiteral("现付"),
                                      QStringLiteral("银收"),
                                      QStringLiteral("银付"),
                                      QStringLiteral("转账")};
    // Type 3 with number " 12 " gives 付_12. A type outside 1 to 9 has no prefix but keeps the
    // underscore, giving _12.
    const QString prefix = tsType >= 1 && tsType <= 9 ? prefixes.at(tsType) : QString();
    return prefix + u'_' + number.trimmed();
}

bool VoucherAudit::load(const QString& begin, const QString& end, bool includeAudited)
{
    // Kept so that store() can repeat the same query after a conflict.
    m_range = {begin, end, includeAudited};
    ++m_loads;
    // Emptied before the query: if its result code is not accepted, the list stays empty and shows
    // no lines of an earlier range.
    m_lines.clear();
    client::ClientDataSet names(QStringLiteral("cdsAccounts"));
    m_dm.OpenSQLData(QStringLiteral("VA_AccountNames"), names);
    m_accountNames.clear();
    {
        const DataPacket& p = names.data();
        const int rec = p.fieldIndex(u"Rec"), parent = p.fieldIndex(u"F_jlid"), level = p.fieldIndex(u"lel"), name = p.fieldIndex(u"wh_mc");
        // In level order, so a parent's name is there before its children's.
        for (qsizetype r = 0; r < p.rowCount(); ++r) {
            const QString own = p.value(r, name).toString().trimmed();
            const QString above = m_accountNames.value(p.value(r, parent).toLongLong());
            // Paths start below level 2. With A at level 2, B under it at level 3 and C at level
            // 4, the names are A, A->B and A->B->C; a level 2 account does not show its parent. An
            // unknown parent also leaves the bare name.
            m_accountNames.insert(p.value(r, rec).toLongLong(),
                                  p.value(r, level).toInt() < 3 || above.isEmpty() ? own : above + QStringLiteral("->") + own);
        }
    }
    client::ClientDataSet rows(QStringLiteral("cdsGetRecordSet"));
    const int r = m_dm.OpenProcData(QStringLiteral("Pz_HQ_JC"),
                                    {QStringLiteral("@cMode"), QStringLiteral("@ldcode"), QStringLiteral("@StartDate"),
                                     QStringLiteral("@endDate"), QStringLiteral("@Op_ID"), QStringLiteral("@IF_DJSH")},
                                    {QStringLiteral("R"), 0, begin, end, m_dm.login().LoginOperatorId,
                                     includeAudited ? QStringLiteral("TRUE") : QStringLiteral("FALSE")},
                                    rows);
    client::DataModuleServices services(m_dm);
    if (!forms::CheckResultCode(r, services))
        return false;
    const DataPacket& p = rows.data();
    auto cell = [&](qsizetype row, const char* name) { return p.value(row, p.fieldIndex(QString::fromLatin1(name))).toString().trimmed(); };
    // Takes the field either as Decimal or as a plain number, whichever the packet holds.
    auto amount = [&](qsizetype row, const char* name) {
        const QVariant v = p.value(row, p.fieldIndex(QString::fromLatin1(name)));
        return v.canConvert<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
    };
    for (qsizetype row = 0; row < p.rowCount(); ++row) {
        AuditLine l;
        l.dcode = cell(row, "dCODE").toLongLong();
        l.number = listedVoucherNumber(cell(row, "TS_TYPE").toInt(), cell(row, "NUMBER"));
        l.date = cell(row, "DATE");
        l.auditor = cell(row, "CHECKE");
        l.poster = cell(row, "ACCTE");
        l.maker = cell(row, "ZDR");
        l.cashier = cell(row, "skrid");
        l.voidMark = cell(row, "Qxren_no");
        l.errorMark = cell(row, "JC_err");
        l.notes = withoutLeadingUnderscore(cell(row, "Notes"));
        l.notes1 = withoutLeadingUnderscore(cell(row, "Notes1"));
        l.accountCode = cell(row, "aCODE");
        l.accountId = cell(row, "acid");
        l.accountName = m_accountNames.value(cell(row, "Rec").toLongLong());
        l.red = cell(row, "RED_Z") == u"T";
        l.redNdx = cell(row, "RED_ndx");
        // The store keeps a red line's amounts negated; the sums negate them back.
        const double sign = l.red ? -1 : 1;
        l.debit = sign * amount(row, "JF_TTOTAL");
        l.credit = sign * amount(row, "DF_TTOTAL");
        // The two arrays pair up by position, and lineRefusal() picks its message by the same
        // position, so the order must match there too. Positions 2 and 3, customer and supplier,
        // have separate flags but share the field dcid.
        const char* flags[] = {"JC_BM", "JC_ZY", "JC_KH", "JC_DW", "JC_mtion"};
        const char* ids[] = {"proctid", "zcid", "dcid", "dcid", "McID"};
        for (int k = 0; k < 5; ++k)
            l.aux[k] = {cell(row, flags[k]) == u"1", cell(row, ids[k])};
        m_lines.append(l);
    }
    m_label = QStringLiteral("查询期间：") + dateWords(begin) + QStringLiteral("～") + dateWords(end);
    return true;
}

std::pair<int, int> VoucherAudit::voucherOf(int line) const
{
    // The result is half open: first belongs to the voucher, last is the line after it. Callers
    // take a negative first as no voucher at that line.
    return vouchers::voucherLinesAround(m_lines, line);
}

bool VoucherAudit::audited(int line) const
{
    // Any line number may be asked for; one outside the list counts as not audited.
    return line >= 0 && line < m_lines.size() && !m_lines.at(line).auditor.isEmpty();
}

QString VoucherAudit::headRefusal(int first, bool asking) const
{
    // Auditor, marks and maker are read from the voucher's first line, which stands for all of
    // them.
    const AuditLine& l = m_lines.at(first);
    const QString ask = asking ? QStringLiteral("请确认是否继续？") : QString();
    if (m_dm.SysOption(29) && l.maker == m_dm.login().LoginOperatorId)
        return quoted(l.number) + QStringLiteral("审核与制单不能为同一人！") + ask;
    // Left out when asking, because auditAll() steps over audited vouchers by itself.
    if (!asking && !l.auditor.isEmpty())
        return quoted(l.number) + QStringLiteral("已经审核不能再审核！");
    if (!l.errorMark.isEmpty())
        return quoted(l.number) + QStringLiteral("已经被标记为审核出错，不能进行审核！") + ask;
    if (!l.voidMark.isEmpty())
        return quoted(l.number) + QStringLiteral("已经被标记为作废，不能进行审核！") + ask;
    return {};
}

QString VoucherAudit::sumsRefusal(int first, int last, bool asking) const
{
    const QString ask = asking ? QStringLiteral("请确认是否继续？") : QString();
    double d = 0, c = 0, absD = 0, absC = 0;
    for (int i = first; i < last; ++i) {
        const AuditLine& l = m_lines.at(i);
        // load() turned a red line's stored -100 into 100; the sign makes it count as -100 again,
        // so red and ordinary lines net out in the balance.
        const double sign = l.red ? -1 : 1;
        d += sign * l.debit;
        c += sign * l.credit;
        absD += std::abs(l.debit);
        absC += std::abs(l.credit);
    }
    const QString number = m_lines.at(first).number;
    // The sums are doubles, so tiny rounding differences must not count as out of balance.
    if (std::abs(d - c) > 0.00001)
        return quoted(number) + QStringLiteral("借贷不平，不能进行审核！") + ask;
    // Uses the absolute sums: lines of 100 and red 100 net to zero but still carry amounts, and
    // pass.
    if (absD == 0 && absC == 0)
        return quoted(number) + QStringLiteral("借方金额和贷方金额不能都为零，不能进行审核！") + ask;
    return {};
}

QString VoucherAudit::lineRefusal(int first, int last, bool asking)
{
    const QString ask = asking ? QStringLiteral("请确认是否继续？") : QString();
    const QString number = m_lines.at(first).number;
    // Each text starts with the closing quote, because the opening one and the account name are
    // put before it below.
    static const char* middles[] = {"”涉及到辅助核算部门，但没有输入有关信息，不能进行审核，",
                                    "”涉及到辅助核算职员，但没有输入有关信息，不能进行审核，",
                                    "”涉及到辅助核算客户，但没有输入有关信息，不能进行审核，",
                                    "”涉及到辅助核算供应商，但没有输入有关信息，不能进行审核，",
                                    "”涉及到辅助核算项目，但没有输入有关信息，不能进行审核，"};
    const QString tail = asking ? QStringLiteral("请返回凭证，在凭证右下角的“辅助核算”工具中补充。现在是否继续审核？")
                                : QStringLiteral("请返回凭证，在凭证右下角的“辅助核算”工具中补充。");
    for (int i = first; i < last; ++i) {
        const AuditLine& l = m_lines.at(i);
        // The answer is kept per account, so a batch with many lines on one account calls the
        // procedure once for it.
        if (!m_cashAccounts.contains(l.accountId)) {
            const int setation = m_dm.ExecProc(QStringLiteral("Pz_JC_setationxx;1"), {QStringLiteral("@acid")}, {l.accountId});
            m_cashAccounts.insert(l.accountId, setation == 1 || setation == 2);
        }
        // The cashier's signature is demanded only for accounts with result 1 or 2, and only while
        // option 62 is on.
        if (m_cashAccounts.value(l.accountId) && m_dm.SysOption(62) && l.cashier.isEmpty())
            return quoted(number) + QStringLiteral("必须要出纳签字才能进行审核！") + ask;
        // A flagged kind needs an id; the first gap found ends the check, so one message names one
        // account.
        for (int k = 0; k < 5; ++k)
            if (l.aux[k].flagged && l.aux[k].id.isEmpty())
                return number + QStringLiteral("的凭证中的“") + l.accountName + QString::fromUtf8(middles[k]) + tail;
    }
    return {};
}

bool VoucherAudit::store(int first, int last, const QString& auditor)
{
    const qint64 dcode = m_lines.at(first).dcode;
    // An empty auditor means take back and selects the clearing statement; the returned count
    // shows whether the voucher was changed.
    const int changed = m_dm.RunSQL(auditor.isEmpty() ? QStringLiteral("VA_ClearAuditor") : QStringLiteral("VA_SetAuditor"),
                                    {{QStringLiteral("dcode"), dcode}});
    if (changed == 0) {
        // The statement checks the voucher's state again: someone changed it since the list was read.
        refuse(quoted(m_lines.at(first).number)
                   + (auditor.isEmpty() ? QStringLiteral("已经被其他操作员改动，没有取消审核。")
                                        : QStringLiteral("已经被其他操作员改动，没有审核。"))
                   + QStringLiteral("列表已重新读取。"),
               QStringLiteral("提示"));
        load(m_range.begin, m_range.end, m_range.includeAudited);
        return false;
    }
    // Every line of the voucher gets the mark, which keeps memory in step with the database
    // without another query.
    for (int i = first; i < last; ++i)
        m_lines[i].auditor = auditor;
    return true;
}

bool VoucherAudit::auditOne(int line)
{
    const auto [first, last] = voucherOf(line);
    if (first < 0)
        return false;
    // The sums come first, so a voucher that is both unbalanced and already audited is reported as
    // unbalanced. The line check comes last, as it may have to call the database.
    QString refusal = sumsRefusal(first, last, false);
    if (refusal.isEmpty())
        refusal = headRefusal(first, false);
    if (refusal.isEmpty())
        refusal = lineRefusal(first, last, false);
    if (!refusal.isEmpty()) {
        refuse(refusal, QStringLiteral("提示"));
        return false;
    }
    return store(first, last, m_dm.login().LoginOperatorId);
}

// Returns the first line of the voucher the batch ended on, or the number of lines when it ran
// through.
int VoucherAudit::auditAll()
{
    forms::BusyCursor busy;
    int line = 0;
    while (line < m_lines.size()) {
        const auto [first, last] = voucherOf(line);
        QString question = headRefusal(first, true);
        // An audited voucher skips the sum and line checks and is not stored again; only the head
        // check applies to it.
        if (question.isEmpty() && !audited(first))
            question = sumsRefusal(first, last, true);
        if (question.isEmpty() && !audited(first))
            question = lineRefusal(first, last, true);
        if (!question.isEmpty()) {
            // OK passes over this voucher; Cancel ends the batch on it.
            if (forms::ShowMsg(question, QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                               forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
                != forms::mrOk)
                return first;
        } else if (!audited(first) && !store(first, last, m_dm.login().LoginOperatorId)) {
            return first; // the list was read again: the batch ends on the voucher
        }
        line = last;
    }
    return line;
}

bool VoucherAudit::takeBack(int line)
{
    // The permission is checked before the line, so a user without it gets this message even with
    // no voucher chosen.
    if (!m_dm.IsFunctionOn(QStringLiteral("反审核"))) {
        refuse(QStringLiteral("你没有取消审核的权限！"), QStringLiteral("提示"));
        return false;
    }
    const auto [first, last] = voucherOf(line);
    if (first < 0)
        return false;
    const AuditLine& l = m_lines.at(first);
    QString refusal;
    // The first reason that applies is the one shown. A missing auditor has to be tested before
    // the comparison with the login, or an unaudited voucher would be reported as audited by
    // someone else. At the end, a red voucher is refused unless its redNdx is T.
    if (!l.poster.isEmpty())
        refusal = quoted(l.number) + QStringLiteral("已经记账不能再反审核！");
    else if (l.auditor.isEmpty())
        refusal = quoted(l.number) + QStringLiteral("没有被审核不能反审核！");
    else if (!l.errorMark.isEmpty())
        refusal = quoted(l.number) + QStringLiteral("已经被标记为审核出错误，不能进行反审核！");
    else if (!l.voidMark.isEmpty())
        refusal = quoted(l.number) + QStringLiteral("已经被标记为作废，不能进行反审核！");
    else if (l.auditor != m_dm.login().LoginOperatorId)
        refusal = quoted(l.number) + QStringLiteral("的反审核和审核时必须为同一人！");
    else if (l.red && l.redNdx != u"T")
        refusal = quoted(l.number) + QStringLiteral("已经被红冲，不能进行反审核！");
    if (!refusal.isEmpty()) {
        refuse(refusal, QStringLiteral("提示"));
        return false;
    }
    // The empty auditor makes store() clear the mark, in the database and in the lines held here.
    return store(first, last, QString());
}

} // namespace ledra::periods
