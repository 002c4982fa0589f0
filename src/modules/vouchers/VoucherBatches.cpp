/*
 * Runs the stored procedures behind voucher renumbering, draft deletion and posting, and asks the
 * user before each one that changes data. Outcomes arrive as a return code or as output
 * parameters, and a negative code is treated as a refusal. VoucherDrafts keeps the loaded rows and
 * their date range, so a deletion can address drafts by row and then load the same range again.
 * runPosting keeps no state and leaves showing the outcome to its caller.
 */
#include "modules/vouchers/VoucherBatches.h"

#include "controls/dataset/QueryDataSet.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

namespace ledra::vouchers {

namespace {

void hint(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// Anything but OK, including Cancel, counts as no.
bool askOk(const QString& text, const QString& caption)
{
    return forms::ShowMsg(text, caption, forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

} // namespace

bool renumberVouchers(client::TdmClient& dm)
{
    if (!askOk(QStringLiteral("你确定要重写本月所有编号吗？"), QStringLiteral("提示")))
        return false;
    // The two procedures take different arguments: the current period as text for the first, the
    // number 0 for the second.
    const int code = dm.SysOption(25)
        ? dm.ExecProc(QStringLiteral("Pz_CleanUpAccount;1"), {QStringLiteral("@szPeriod")}, {QString::number(dm.GetAccPeriod())})
        : dm.ExecProc(QStringLiteral("Pz_autoXLH;1"), {QStringLiteral("@lPeriod")}, {0});
    if (code < 0) {
        hint(QStringLiteral("没有凭证需要重新编号！"));
        return false;
    }
    hint(QStringLiteral("重写本月编号成功！"));
    return true;
}

// ---- drafts ----------------------------------------------------------------------------

VoucherDrafts::VoucherDrafts(client::TdmClient& dm)
    : m_dm(dm)
{
}

bool VoucherDrafts::load(const QString& begin, const QString& end)
{
    // Kept so that remove() can repeat the query with the same bounds.
    m_begin = begin;
    m_end = end;
    // New rows are appended below, so those of an earlier load must go first.
    m_rows.clear();
    client::ClientDataSet rows;
    try {
        m_dm.OpenProcData(QStringLiteral("P_CW_allQueryDlyndxcw"), {QStringLiteral("@begindate"), QStringLiteral("@enddate")}, {begin, end},
                          rows);
    } catch (const std::exception&) {
        hint(QStringLiteral("查找凭证草稿时出错！"));
    }
    for (rows.first(); !rows.eof(); rows.next())
        m_rows.append({rows.fieldByName(u"date").asString(), rows.fieldByName(u"vtShortName").asString(),
                       rows.fieldByName(u"voucherno").asString(), rows.fieldByName(u"summary").asString(),
                       rows.fieldByName(u"InputName").asString(), int(rows.fieldByName(u"VchType").asInteger()),
                       int(rows.fieldByName(u"vchcode").asInteger())});
    return !m_rows.isEmpty();
}

int VoucherDrafts::remove(int first, int last)
{
    // Checked before the question, so a blank grid row or a missing selection asks nothing. Only
    // first is tested here; the loop limits last.
    if (first < 0 || first >= m_rows.size() || m_rows[first].voucherId == 0)
        return 0;
    if (forms::SystemQuestionBox(QStringLiteral("是否确定删除选中的草稿凭证？"), QStringLiteral("提示"),
                                 forms::TMsgButton::mbtYes | forms::TMsgButton::mbtNo)
        != forms::mrYes)
        return 0;
    int removed = 0;
    // With 3 drafts and rows 1 to 5 selected, the end becomes min(5, 2) = 2, so rows 1 and 2 are
    // deleted.
    for (int r = first; r <= std::min(last, int(m_rows.size()) - 1); ++r) {
        if (m_rows[r].voucherId == 0)
            continue;
        controls::TParams out;
        // The message goes in as 256 blanks, hence the trimming when it is read back.
        m_dm.ExecProc(QStringLiteral("Pz_dele_Dj;1"),
                      {QStringLiteral("@prm_dcode"), QStringLiteral("@prm_AppCode"), QStringLiteral("@prm_ErrorMsg")},
                      {m_rows[r].voucherId, 0, QString(256, u' ')}, &out);
        const controls::TParam* code = out.FindParam(u"@prm_AppCode");
        // A missing code counts as a refusal too. Drafts deleted earlier in the loop stay deleted
        // and are included in the count returned.
        if (!code || code->AsInteger() < 0) {
            const controls::TParam* msg = out.FindParam(u"@prm_ErrorMsg");
            hint(msg ? msg->AsString().trimmed() : QString());
            return removed;
        }
        ++removed;
    }
    // Loading replaces m_rows, so it has to wait until the loop no longer indexes into them.
    if (removed > 0)
        load(m_begin, m_end);
    return removed;
}

// ---- posting -----------------------------------------------------------------------------

QString postingWord(QChar mode)
{
    // Any mode other than 'W' and 'U' gets the word for taking back audits.
    return mode == u'W' ? QStringLiteral("记账") : mode == u'U' ? QStringLiteral("反记账") : QStringLiteral("反审核");
}

// When the warning is not confirmed, the default result goes back with ran false and appCode 0,
// which lets the caller tell it from a refusal, where appCode is negative.
PostingResult runPosting(client::TdmClient& dm, QChar mode, const PostingLimits& limits)
{
    PostingResult result;
    const QString word = postingWord(mode);
    if (forms::ShowMsg(word + QStringLiteral("过程是不可逆的，我们建议您在") + word + QStringLiteral("之前首先进行数据备份！") + u'\r'
                           + QStringLiteral("如果您确定要开始") + word + QStringLiteral("，请按《确认》键"),
                       QStringLiteral("警告"), forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return result;
    controls::TParams out;
    // Shared by both calls, so its order must match the parameter names from "@Prm_StartDate" to
    // "@Prm_TS_Type" in each list.
    const QVariantList tail{limits.startDate, limits.endDate, limits.startNumber, limits.endNumber, limits.typeId};
    // This procedure takes 11 parameters, one more than the other, because of "@Prm_VchCount". The
    // values are matched by position: 2 in front, 5 from tail and 4 behind.
    if (mode == u'C') {
        dm.ExecProc(QStringLiteral("Pz_Recordation;1"),
                    {QStringLiteral("@Prm_Mode"), QStringLiteral("@Prm_OP_id"), QStringLiteral("@Prm_StartDate"),
                     QStringLiteral("@Prm_EndDate"), QStringLiteral("@Prm_SNumber"), QStringLiteral("@Prm_ENumber"),
                     QStringLiteral("@Prm_TS_Type"), QStringLiteral("@Prm_VchCount"), QStringLiteral("@Prm_VchRow"),
                     QStringLiteral("@Prm_AppCode"), QStringLiteral("@prm_ErrorMsg")},
                    QVariantList{QStringLiteral("C"), dm.login().LoginOperatorId} + tail + QVariantList{0, 0, 0, QString()}, &out);
    } else {
        // Posting and unposting share one procedure, told apart by its first value: 1 for 'W', 0
        // for 'U'.
        dm.ExecProc(QStringLiteral("Pz_Keep_Accounts;1"),
                    {QStringLiteral("@Prm_Mode"), QStringLiteral("@Prm_Op_ID"), QStringLiteral("@Prm_StartDate"),
                     QStringLiteral("@Prm_EndDate"), QStringLiteral("@Prm_SNumber"), QStringLiteral("@Prm_ENumber"),
                     QStringLiteral("@Prm_TS_Type"), QStringLiteral("@Prm_VchRow"), QStringLiteral("@Prm_AppCode"),
                     QStringLiteral("@prm_ErrorMsg")},
                    QVariantList{mode == u'W' ? 1 : 0, dm.login().LoginOperatorId} + tail + QVariantList{0, 0, QString()}, &out);
    }
    const auto value = [&](QStringView name) {
        const controls::TParam* p = out.FindParam(name);
        return p ? p->AsInteger() : 0;
    };
    result.appCode = int(value(u"@Prm_AppCode"));
    result.changed = int(value(u"@Prm_VchRow"));
    if (const controls::TParam* m = out.FindParam(u"@prm_ErrorMsg"))
        result.message = m->AsString().trimmed();
    // An appCode of 0 or more counts as done, even if no voucher changed; -1 gives ran false, with
    // the reason in message if the procedure sent one.
    result.ran = result.appCode >= 0;
    return result;
}

} // namespace ledra::vouchers
