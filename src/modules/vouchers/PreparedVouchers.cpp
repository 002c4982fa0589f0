/*
 * Lists the vouchers that other business modules prepared and turns chosen ones into finance
 * vouchers, or deletes them, through stored procedures. Both list classes remember the kind and
 * dates of their last load, and lines() asks the same procedure again with them and one voucher's
 * id. Rows are addressed by index, so load() has to run before take(), remove() or choose().
 * InterfaceVouchers takes and deletes by itself, while PreparedVoucherList just confirms a choice
 * and leaves the taking to its caller.
 */
#include "modules/vouchers/PreparedVouchers.h"

#include "controls/dataset/QueryDataSet.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

namespace ledra::vouchers {

namespace {

void tell(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

bool askOk(client::TdmClient& dm, const QString& text)
{
    // An empty library string 1603 falls back to 提示, so the box has a caption either way.
    const QString caption = dm.GetLibString(1603);
    return forms::ShowMsg(text, caption.isEmpty() ? QStringLiteral("提示") : caption, forms::TMsgKind::mkConfirmation,
                          forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

// The values of each call are matched to these names by position. The fourth is the taken flag;
// the fifth is 0 for the whole list or a voucher id for the lines of that one voucher.
const QStringList kListParams{QStringLiteral("@MS_zt"), QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"),
                              QStringLiteral("@bHaveifselect"), QStringLiteral("@dcode")};

} // namespace

// The first procedure's answer has three cases: below 0 is a refusal with its reason in
// @ErrorMessage, above 0 is already the id to return (57 gives 57), and 0 means the id has to be
// looked up by kind and old id. Failures are shown here, so a caller only tests for more than 0.
int takePreparedVoucher(client::TdmClient& dm, int kind, qint64 id, int billstyle)
{
    controls::TParams out;
    const int code = dm.ExecProc(QStringLiteral("Pz_InnerVoucher"),
                                 {QStringLiteral("@MS_zt"), QStringLiteral("@dcode"), QStringLiteral("@billstyle"),
                                  QStringLiteral("@szzcID"), QStringLiteral("@szEndDate"), QStringLiteral("@ErrorMessage")},
                                 {kind, id, billstyle, dm.login().LoginOperatorId, dm.login().LoginDateText, QString()}, &out);
    if (code < 0) {
        const controls::TParam* m = out.FindParam(u"@ErrorMessage");
        tell(QStringLiteral("引入凭证错误，原因：") + (m ? m->AsString().trimmed() : QString()));
        return 0;
    }
    if (code > 0)
        return code;
    const int found = dm.ExecProc(QStringLiteral("Pz_FGdcode;1"), {QStringLiteral("@nMode"), QStringLiteral("@olddcode")}, {kind, id});
    if (found <= 0) {
        tell(QStringLiteral("引入凭证错误，原因：没有成功生成财务凭证。"));
        return 0;
    }
    return found;
}

InterfaceVouchers::InterfaceVouchers(client::TdmClient& dm)
    : m_dm(dm)
{
}

bool InterfaceVouchers::load(int kind, const QString& begin, const QString& end, bool withTaken)
{
    // Stored before the query because lines() and the reloads after take() and remove() repeat it
    // with these values. The rows are cleared first too, so a refused kind leaves an empty list,
    // not the previous one.
    m_kind = kind;
    m_begin = begin;
    m_end = end;
    m_withTaken = withTaken;
    m_rows.clear();
    client::ClientDataSet rows;
    const int code = m_dm.OpenProcData(QStringLiteral("P_cw_GetintfVoucher;1"), kListParams, {kind, begin, end, withTaken ? 1 : 0, 0},
                                       rows);
    if (code == -2) {
        tell(QStringLiteral("选择业务类型还未使用。"));
        return false;
    }
    // The values fill Row in its declared order: vchcode becomes id, vchtype billstyle and ModeNo
    // kind. The kind is kept per row since one list can cover both interface kinds, and take()
    // passes on the row's own.
    for (rows.first(); !rows.eof(); rows.next())
        m_rows.append({rows.fieldByName(u"vchcode").asInteger(), int(rows.fieldByName(u"vchtype").asInteger()),
                       int(rows.fieldByName(u"ModeNo").asInteger()), rows.fieldByName(u"Date").asString(),
                       rows.fieldByName(u"summary").asString(), rows.fieldByName(u"inputname").asString(),
                       rows.fieldByName(u"name").asString()});
    return true;
}

QList<InterfaceVouchers::Line> InterfaceVouchers::lines(qint64 id) const
{
    QList<Line> out;
    if (id == 0)
        return out;
    // Kinds 11 and 12 are asked as they are and everything else as 5, so a list loaded with 0
    // reads its lines with 5. The taken flag is sent as 1 whatever m_withTaken says.
    const int kind = m_kind == 11 || m_kind == 12 ? m_kind : 5;
    client::ClientDataSet rows;
    m_dm.OpenProcData(QStringLiteral("P_cw_GetintfVoucher;1"), kListParams, {kind, m_begin, m_end, 1, id}, rows);
    for (rows.first(); !rows.eof(); rows.next())
        out.append({rows.fieldByName(u"name").asString(), rows.fieldByName(u"ZY").asString(), rows.fieldByName(u"awh_mc").asString(),
                    rows.fieldByName(u"bwh_mc").asString(), rows.fieldByName(u"ewh_mc").asString(), rows.fieldByName(u"dwh_mc").asString(),
                    rows.fieldByName(u"ZDR_name").asString(), rows.fieldByName(u"Date").asString(),
                    rows.fieldByName(u"JF_Ttotal").asString(), rows.fieldByName(u"DF_Ttotal").asString()});
    return out;
}

int InterfaceVouchers::take(const QList<int>& indexes)
{
    if (!askOk(m_dm, QStringLiteral("确定将选择凭证引入吗？")))
        return 0;
    int taken = 0;
    // Bad indexes are skipped silently and a refused voucher does not stop the loop. With 5 rows
    // and indexes 0, 4 and 9, where row 4 is refused, row 4 shows its reason, 9 is passed over and
    // the count is 1.
    for (int r : indexes)
        if (r >= 0 && r < m_rows.size() && takePreparedVoucher(m_dm, m_rows[r].kind, m_rows[r].id, m_rows[r].billstyle) > 0)
            ++taken;
    tell(taken > 0 ? QStringLiteral("共%1张凭证引入成功。").arg(taken) : QStringLiteral("没有选择凭证或引入凭证无效。"));
    // Reloading replaces m_rows, so it has to follow the loop, and the caller's indexes may no
    // longer fit afterwards.
    load(m_kind, m_begin, m_end, m_withTaken);
    return taken;
}

int InterfaceVouchers::remove(const QList<int>& indexes)
{
    if (!askOk(m_dm, QStringLiteral("确定删除选择的凭证吗？")))
        return 0;
    int removed = 0;
    for (int r : indexes) {
        if (r < 0 || r >= m_rows.size())
            continue;
        controls::TParams out;
        const int code = m_dm.ExecProc(QStringLiteral("Pz_IntfDel_pz"), {QStringLiteral("@dcode"), QStringLiteral("@ErrorMessage")},
                                       {m_rows[r].id, QString()}, &out);
        // A voucher that cannot be deleted shows its own reason and the loop goes on, so the final
        // count covers just the successes.
        if (code < 0) {
            const controls::TParam* m = out.FindParam(u"@ErrorMessage");
            tell(QStringLiteral("删除凭证错误，原因：") + (m ? m->AsString().trimmed() : QString()));
            continue;
        }
        ++removed;
    }
    tell(removed > 0 ? QStringLiteral("共%1张凭证删除成功。").arg(removed) : QStringLiteral("没有选择凭证或凭证不能删除。"));
    load(m_kind, m_begin, m_end, m_withTaken);
    return removed;
}

// ---- the picker of prepared vouchers ------------------------------------------------------

PreparedVoucherList::PreparedVoucherList(client::TdmClient& dm)
    : m_dm(dm)
{
}

void PreparedVoucherList::load(int kind, const QString& begin, const QString& end, bool taken)
{
    m_kind = kind;
    m_begin = begin;
    m_end = end;
    m_taken = taken;
    m_rows.clear();
    client::ClientDataSet rows;
    // Any answer but 0 leaves the list empty without a message.
    if (m_dm.OpenProcData(QStringLiteral("Pz_HQ_PZLB;1"), kListParams, {kind, begin, end, taken ? 1 : 0, 0}, rows) != 0)
        return;
    for (rows.first(); !rows.eof(); rows.next())
        m_rows.append({rows.fieldByName(u"dcode").asInteger(), int(rows.fieldByName(u"billstyle").asInteger()),
                       rows.fieldByName(u"Date").asString(), rows.fieldByName(u"Number").asString(), rows.fieldByName(u"ZY").asString(),
                       rows.fieldByName(u"ZDR_name").asString(), rows.fieldByName(u"Name").asString()});
}

QList<PreparedVoucherList::Line> PreparedVoucherList::lines(qint64 id) const
{
    QList<Line> out;
    if (id == 0)
        return out;
    client::ClientDataSet rows;
    m_dm.OpenProcData(QStringLiteral("Pz_HQ_PZLB;1"), kListParams, {m_kind, m_begin, m_end, 1, id}, rows);
    for (rows.first(); !rows.eof(); rows.next())
        out.append({rows.fieldByName(u"ZY").asString(), rows.fieldByName(u"Awh_mc").asString(), rows.fieldByName(u"Dwh_mc").asString(),
                    rows.fieldByName(u"Ewh_mc").asString(), rows.fieldByName(u"JF_TTotal").asString(),
                    rows.fieldByName(u"DF_TTotal").asString()});
    return out;
}

// Nothing is converted here: true tells the caller to go ahead. An index outside the list or a row
// with id 0 answers false without a message, and is tested before the taken list is refused.
bool PreparedVoucherList::choose(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].id == 0)
        return false;
    if (m_taken) {
        tell(QStringLiteral("已经引入的凭证不能再次被引入！"));
        return false;
    }
    return forms::ShowMsg(QStringLiteral("您确定要将选择的业务凭证转成财务凭证吗？"), QStringLiteral("提示"),
                          forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

} // namespace ledra::vouchers
