/*
 * Reads and stores the custom items, and for each detail account the string of marks that says
 * which items it uses. uses() and selectionOf() translate between that string and item numbers,
 * counting from the right end, so both must keep the same order. The write methods treat a return
 * code of 0 or more as success.
 */
#include "modules/accounts/CustomItems.h"

#include "modules/accounts/PacketCells.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::accounts {

QList<CustomItem> CustomItems::items() const
{
    client::ClientDataSet rows;
    m_dm.OpenProcNoParams(QStringLiteral("PZ_zdyxm_lb"), rows);
    QList<CustomItem> out;
    const DataPacket& p = rows.data();
    // TRUE in NotNeed, in any letter case, sets mustFill; storeItem() writes it back the same way.
    for (qsizetype r = 0; r < p.rowCount(); ++r)
        out.append({cellText(p, r, "ItemId").toInt(), cellText(p, r, "DataType"), cellText(p, r, "MaxLength"), cellText(p, r, "ItemName"),
                    cellText(p, r, "NotNeed").toUpper() == u"TRUE"});
    return out;
}

bool CustomItems::storeItem(const CustomItem& item) const
{
    // Only the name and the mustFill mark are sent; dataType and maxLength are not stored.
    return m_dm.ExecProc(QStringLiteral("PZ_zdyxm_XG"),
                         {QStringLiteral("@ItemNo"), QStringLiteral("@ItemName"), QStringLiteral("@NotNeed")},
                         {item.id, item.name, item.mustFill ? QStringLiteral("TRUE") : QStringLiteral("FALSE")})
        >= 0;
}

QList<CustomItemAccount> CustomItems::accounts() const
{
    client::ClientDataSet rows;
    m_dm.OpenSQLData(QStringLiteral("CustomItems.DetailAccounts"), rows);
    QList<CustomItemAccount> out;
    const DataPacket& p = rows.data();
    for (qsizetype r = 0; r < p.rowCount(); ++r)
        out.append({cellText(p, r, "dataid"), cellText(p, r, "wh_mc"), cellText(p, r, "aCode"), cellText(p, r, "CUSSECT")});
    return out;
}

bool CustomItems::storeSelection(const QString& dataid, const QString& selection) const
{
    return m_dm.ExecProc(QStringLiteral("Pz_Set_ationxm"), {QStringLiteral("@AcID"), QStringLiteral("@CUSSECT")}, {dataid, selection}) >= 0;
}

bool CustomItems::uses(const QString& selection, int item)
{
    // In a string of 30 marks item 3 is at index 27. Item 31 gives -1 and is answered false, as is
    // item 0, before the string is read.
    const qsizetype at = selection.size() - item;
    return item >= 1 && at >= 0 && selection.at(at) == u'1';
}

QString CustomItems::selectionOf(const QList<bool>& used)
{
    QString marks;
    // Runs from the last item down so that item 1 ends up rightmost: true, false, true gives
    // "101", then 27 zeros in front. The list may hold at most 30 items, because a longer string
    // is cut at its right end, where item 1 stands.
    for (qsizetype k = used.size(); k >= 1; --k)
        marks.append(used.at(k - 1) ? u'1' : u'0');
    return marks.rightJustified(30, u'0', true);
}

} // namespace ledra::accounts
