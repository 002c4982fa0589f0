/*
 * Keeps a local copy of one report's bill types and writes each change of a tick through to the
 * server. Load fills the copy, and RowOf and Toggle work on it by row position, so before Load no
 * row is found and Toggle returns false.
 */
#include "modules/inventory/ReportBillTypes.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::inventory {

ReportBillTypes::ReportBillTypes(client::TdmClient& dm, QChar letter, int report)
    : m_dm(dm)
    , m_letter(letter)
    , m_report(report)
{
}

void ReportBillTypes::Load()
{
    // Cleared before the call, so a failed load leaves an empty list and not the previous rows.
    m_rows.clear();
    client::ClientDataSet rows;
    if (m_dm.OpenProcData(QStringLiteral("Suc_BillStyleDay"), {QStringLiteral("@lMode"), QStringLiteral("@cMode")},
                          {m_report, QString(m_letter)}, rows)
        < 0)
        return;
    for (rows.first(); !rows.eof(); rows.next())
        m_rows.append({int(rows.fieldByName(u"billstyle").asInteger()), rows.fieldByName(u"name").asString().trimmed(),
                       rows.fieldByName(u"visible").asInteger() != 0 ? QStringLiteral("1") : QStringLiteral("0")});
}

int ReportBillTypes::RowOf(int billstyle) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).billstyle == billstyle)
            return i;
    return -1;
}

bool ReportBillTypes::Toggle(int row)
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).billstyle <= 0)
        return false;
    const QString now = m_rows.at(row).visible;
    // Anything other than "0" or "F" counts as ticked and turns to "0".
    const QString value = now == u"0" || now == u"F" ? QStringLiteral("1") : QStringLiteral("0");
    if (m_dm.ExecProc(QStringLiteral("Suc_SaveBillStyleDay"),
                      {QStringLiteral("@lMode"), QStringLiteral("@billstyle"), QStringLiteral("@visible")},
                      {m_report, m_rows.at(row).billstyle, value.toInt()})
        < 0)
        return false;
    // Changed only after the server accepted the save, so the list does not run ahead of what is
    // stored.
    m_rows[row].visible = value;
    return true;
}

} // namespace ledra::inventory
