/*
 * Keeps the accounts that business bills post to as a list in memory that is loaded, edited by row
 * and then written back together. load fills the items and, from a second query, the asset figures
 * beside their account balances. A row is a position in m_items, so it holds only until the next
 * load, which also discards edits not yet saved. setAccount does not ask mayChange itself; a
 * caller that needs the in-use check calls that first.
 */
#include "modules/accounts/BillAccountSetup.h"

#include "modules/accounts/PacketCells.h"

#include "common/numeric/Decimal.h"
#include "controls/dataset/QueryDataSet.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <cmath>

namespace ledra::accounts {
namespace {

const auto cell = cellText;
const auto amount = cellNumber;

} // namespace

bool AssetComparison::differs() const
{
    return std::abs(assets - balance) > 0.000001;
}

void BillAccountSetup::load()
{
    client::ClientDataSet items, check;
    m_dm.OpenProcData(QStringLiteral("Pz_KM_set"), {QStringLiteral("@ModelID")}, {-1}, items);
    m_items.clear();
    const DataPacket& p = items.data();
    // The values fill BillAccountItem by position, so their order must follow its fields; two
    // swapped texts would still compile.
    for (qsizetype r = 0; r < p.rowCount(); ++r)
        m_items.append({cell(p, r, "subjectID").toInt(), cell(p, r, "projectID"), cell(p, r, "ProjectName"), cell(p, r, "fullname"),
                        cell(p, r, "atypeID"), cell(p, r, "IsCheck") == u"1", cell(p, r, "ModelID").toInt()});
    m_dm.OpenProcNoParams(QStringLiteral("D_JC"), check);
    m_comparison.clear();
    const DataPacket& q = check.data();
    for (qsizetype r = 0; r < q.rowCount(); ++r) {
        // A credit account's balance shows on its own side.
        const double balance = amount(q, r, "total");
        // A total of -500 with direction l is kept as 500.
        m_comparison.append({cell(q, r, "ProjectID"), cell(q, r, "ProjectName"), cell(q, r, "fullname"), cell(q, r, "atypeID"),
                             amount(q, r, "total1"), cell(q, r, "direction") == u"l" ? -balance : balance});
    }
}

QString BillAccountSetup::mayChange(int row) const
{
    if (row < 0 || row >= m_items.size())
        return QStringLiteral("业务项目不存在。");
    const BillAccountItem& it = m_items.at(row);
    // These cases are allowed without asking the server; only a business item with an account goes
    // on to the usage check.
    if (it.model != 0 || it.accountId.isEmpty() || m_dm.IsNotIniOver())
        return {};
    controls::TParams out;
    m_dm.ExecProc(QStringLiteral("B_ifused;1"),
                  {QStringLiteral("@Prm_dataid"), QStringLiteral("@Prm_TableName"), QStringLiteral("@Prm_Used"),
                   QStringLiteral("@prm_ErrorMsg")},
                  {it.accountId, QStringLiteral("ation_pz"), 0, QString()}, &out);
    const controls::TParam* used = out.FindParam(u"@Prm_Used");
    return used && used->AsInteger() != 0 ? QStringLiteral("进销存业务科目使用后不能修改。") : QString();
}

QString BillAccountSetup::setAccount(int row, const QString& accountId)
{
    if (row < 0 || row >= m_items.size() || accountId.trimmed().isEmpty())
        return QStringLiteral("业务项目不存在。");
    controls::TParams out;
    m_dm.ExecProc(QStringLiteral("Pz_KM_check"),
                  {QStringLiteral("@SubjectID"), QStringLiteral("@acid"), QStringLiteral("@prm_AppCode"), QStringLiteral("@prm_ErrorMsg")},
                  {m_items.at(row).subjectId, accountId.trimmed(), 0, QString(256, u' ')}, &out);
    const controls::TParam* msg = out.FindParam(u"@prm_ErrorMsg");
    // The parameter goes in as 256 blanks, so one left unchanged trims to empty and reads as
    // accepted.
    const QString why = msg ? msg->AsString().trimmed() : QString();
    if (!why.isEmpty())
        return why;
    // The item changes only after the check has passed, so a refusal keeps the old account and its
    // text.
    BillAccountItem& it = m_items[row];
    it.accountId = accountId.trimmed();
    // The account's text as the server shows it (its levels and its name).
    it.accountText = m_dm.SQLFirstValue(QStringLiteral("GetAtionwz"),
                                        {{QStringLiteral("a"), it.accountId}, {QStringLiteral("b"), QStringLiteral("->")}})
                         .toString()
                         .trimmed();
    return {};
}

void BillAccountSetup::toggleCompare(int row)
{
    if (row >= 0 && row < m_items.size())
        m_items[row].compare = !m_items[row].compare;
}

// Items without an account are passed over, so their compare mark is not stored either.
void BillAccountSetup::save() const
{
    for (const BillAccountItem& it : m_items)
        if (!it.accountId.isEmpty())
            m_dm.ExecProc(QStringLiteral("Pz_Update_KMsz"),
                          {QStringLiteral("@SubjectID"), QStringLiteral("@acid"), QStringLiteral("@if_Jc")},
                          {it.subjectId, it.accountId, it.compare ? 1 : 0});
}

} // namespace ledra::accounts
