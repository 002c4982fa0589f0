/*
 * Reads the purposes of a bill type and adds, changes or deletes them through one stored
 * procedure, whose @cMode picks the action: 1 lists, 2 deletes, 3 adds, 4 changes. store() checks
 * the entry first; then it and remove() both go through call(), which turns the return code into a
 * text to show, empty on success. Nothing is cached here, so a list read earlier must be read
 * again after a write.
 */
#include "modules/accounts/BillPurposes.h"

#include "modules/accounts/PacketCells.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/services/ResultCodes.h"

namespace ledra::accounts {
namespace {

const QString kProcedure = QStringLiteral("Suc_XG_diff");
// A positive code that still means a refusal. call() has to test it by name, because its check for
// negative codes would let it through as success.
constexpr int kDescriptionExists = 6080;
constexpr int kUsedByBills = -8069;

// The five types whose purposes post to income, expense or equity only.
bool profitOrEquityOnly(int billstyle)
{
    return billstyle == 6 || billstyle == 11 || billstyle == 57 || billstyle == 126 || billstyle == 139;
}

} // namespace

QList<BillTypeEntry> BillPurposes::billTypes() const
{
    client::ClientDataSet rows;
    m_dm.OpenSQLData(QStringLiteral("BillPurposes.BillTypes"), rows);
    QList<BillTypeEntry> out;
    const DataPacket& p = rows.data();
    for (qsizetype r = 0; r < p.rowCount(); ++r)
        out.append({cellText(p, r, "billstyle").toInt(), cellText(p, r, "name")});
    return out;
}

QList<BillPurpose> BillPurposes::purposes(int billstyle) const
{
    client::ClientDataSet rows;
    m_dm.OpenProcData(kProcedure, {QStringLiteral("@cMode"), QStringLiteral("@Oper_ID"), QStringLiteral("@billstyle")},
                      {QStringLiteral("1"), m_dm.login().LoginOperatorId, QString::number(billstyle)}, rows);
    QList<BillPurpose> out;
    const DataPacket& p = rows.data();
    for (qsizetype r = 0; r < p.rowCount(); ++r)
        out.append({cellText(p, r, "记录号"), cellText(p, r, "业务用途描述"), cellText(p, r, "科目ID"), cellText(p, r, "对应科目名称")});
    return out;
}

QString BillPurposes::call(int mode, int billstyle, const QString& memo, const QString& account, const QString& record,
                           const QString& flag) const
{
    const int r = m_dm.ExecProc(kProcedure,
                                {QStringLiteral("@cMode"), QStringLiteral("@Oper_ID"), QStringLiteral("@billstyle"),
                                 QStringLiteral("@szMemo"), QStringLiteral("@szacid"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2")},
                                {QString::number(mode), m_dm.login().LoginOperatorId, QString::number(billstyle), memo, account, record,
                                 flag});
    if (r == kDescriptionExists)
        return QStringLiteral("该类单据已经有了相同的业务类型描述，请确认！");
    if (r == kUsedByBills)
        return QStringLiteral("该核算科目已经被单据使用，不能被删除。");
    // Other negative codes show their known message, or the bare number when there is none, since
    // an empty text would read as success.
    if (r < 0) {
        const QString text = forms::resultCodeMessage(r);
        return text.isEmpty() ? QString::number(r) : text;
    }
    return {};
}

QString BillPurposes::store(int billstyle, const QString& record, const QString& description, const QString& accountId,
                            const QString& accountText) const
{
    const QString memo = description.trimmed();
    // accountText is only tested for being filled in; what goes to the server is accountId.
    if (memo.isEmpty() || accountText.trimmed().isEmpty() || accountId.trimmed().isEmpty())
        return QStringLiteral("请确保业务类型和对应会计科目不为空！");
    if (memo.contains(u'\''))
        return QStringLiteral("请确保业务类型中不能含有非法字符 ' ！");
    if (profitOrEquityOnly(billstyle)) {
        // The first five characters of the account id are compared as its class: "0000300012"
        // gives "00003", which must equal one of the three ids looked up below.
        const QString cls = accountId.trimmed().left(5);
        bool allowed = false;
        for (const char* key : {"SHOURU_ID", "ZHICHU_ID", "QUANYI_ID"}) {
            const QString id = m_dm.GetProjectSubjectId(QString::fromLatin1(key)).trimmed();
            allowed = allowed || (!id.isEmpty() && cls == id);
        }
        if (!allowed)
            return QStringLiteral("此单据的业务类型只能选择收入、支出和所有者权益类科目。");
    }
    // A blank record means a new purpose, sent as mode 3 with flag "0". Otherwise mode 4 names the
    // record to change and the flag stays empty.
    return record.trimmed().isEmpty() ? call(3, billstyle, memo, accountId.trimmed(), QString(), QStringLiteral("0"))
                                      : call(4, billstyle, memo, accountId.trimmed(), record.trimmed(), QString());
}

QString BillPurposes::remove(int billstyle, const QString& record) const
{
    return call(2, billstyle, QString(), QString(), record, QString());
}

} // namespace ledra::accounts
