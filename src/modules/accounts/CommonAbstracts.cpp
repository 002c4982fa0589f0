/*
 * Keeps the classes of common voucher abstracts and the abstracts last asked for, both read
 * through read() with a mode letter that picks the query. loadKinds() fills the class list that
 * kindRows() and kindName() use, while loadAbstracts() fills either the abstract list or the
 * single found text. The write and delete methods hand back the server's code and leave the lists
 * alone, so the caller must load again to see a change.
 */
#include "modules/accounts/CommonAbstracts.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

namespace ledra::accounts {
namespace {

QString cell(const DataPacket& rows, qsizetype r, QStringView name)
{
    const int i = rows.fieldIndex(name);
    return i < 0 ? QString() : rows.value(r, i).toString().trimmed();
}

} // namespace

QList<AbstractRow> CommonAbstracts::read(int id, int parentId, const QString& mode, const QString& text, int& code)
{
    client::ClientDataSet rows;
    code = m_dm.OpenProcData(QStringLiteral("Pz_HQ_ZY;1"),
                             {QStringLiteral("@lID"), QStringLiteral("@lPID"), QStringLiteral("@szAbstract"), QStringLiteral("@cModal")},
                             {id, parentId, text, mode}, rows);
    QList<AbstractRow> out;
    const DataPacket& d = rows.data();
    // The values are placed by position, so their order must match the fields of AbstractRow: id,
    // pid, text, code, queryCode.
    for (qsizetype r = 0; r < d.rowCount(); ++r)
        out.append(
            {cell(d, r, u"Id").toInt(), cell(d, r, u"PID").toInt(), cell(d, r, u"zyxx"), cell(d, r, u"aCode"), cell(d, r, u"mc_PY")});
    return out;
}

bool CommonAbstracts::loadKinds()
{
    int code = 0;
    QList<AbstractRow> rows = read(0, 0, QStringLiteral("A"), QString(), code);
    // Returning here leaves the classes of the last load in place.
    if (code < 0 && code != kFailed) {
        forms::ShowMsg(QStringLiteral("从数据库读数据错误！"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return false;
    }
    m_kinds = rows;
    return true;
}

QStringList CommonAbstracts::kindRows() const
{
    // The two fixed rows come first, so class n of m_kinds, counted from 0, stands at row n + 2.
    // Three classes make five rows, and ten empty ones fill the grid up to 15.
    QStringList rows{QStringLiteral("     摘要类别"), QStringLiteral("   <<所有摘要>>")};
    for (const AbstractRow& k : m_kinds)
        rows.append(k.text);
    while (rows.size() < 15)
        rows.append(QString());
    return rows;
}

int CommonAbstracts::loadAbstracts(int id, int parentId, const QString& mode, const QString& text)
{
    // Both results are cleared first, so a negative parent id, which returns 0 without a call,
    // leaves nothing old behind.
    m_abstracts.clear();
    m_found.clear();
    if (parentId < 0)
        return 0;
    int code = 0;
    QList<AbstractRow> rows = read(id, parentId, mode, text, code);
    // One row in a mode other than S or B is a match, not a list: its text goes to m_found and
    // m_abstracts stays empty. The result is 1 either way, so the caller tells the cases apart by
    // found() or abstracts().
    if (rows.size() == 1 && mode != u"S" && mode != u"B") {
        m_found = rows.first().text;
        return 1;
    }
    m_abstracts = rows;
    return int(rows.size());
}

QString CommonAbstracts::kindName(int id) const
{
    for (const AbstractRow& k : m_kinds)
        if (k.id == id)
            return k.text;
    return {};
}

int CommonAbstracts::writeKind(int id, const QString& name, const QString& queryCode, const QString& code)
{
    // Parent id 0 marks the row as a class. Id 0 adds (mode A), any other id updates that row
    // (mode U).
    return m_dm.ExecProc(QStringLiteral("Pz_Add_ZYLB"),
                         {QStringLiteral("@lID"), QStringLiteral("@lPID"), QStringLiteral("@szAbstract"), QStringLiteral("@szmc_Py"),
                          QStringLiteral("@szacode"), QStringLiteral("@cModal")},
                         {id, 0, name, queryCode, code, id == 0 ? QStringLiteral("A") : QStringLiteral("U")});
}

int CommonAbstracts::writeAbstract(int id, int kindId, const QString& text, const QString& queryCode, const QString& code)
{
    // The same procedure as for classes; the class id sent as parent makes the row an abstract.
    return m_dm.ExecProc(QStringLiteral("Pz_Add_ZYLB"),
                         {QStringLiteral("@lID"), QStringLiteral("@lPID"), QStringLiteral("@szAbstract"), QStringLiteral("@szmC_Py"),
                          QStringLiteral("@szacode"), QStringLiteral("@cModal")},
                         {id, kindId, text, queryCode, code, id == 0 ? QStringLiteral("A") : QStringLiteral("U")});
}

int CommonAbstracts::deleteRow(int id)
{
    // Mode O names one row by its own id, while mode G below sends id 0 and names the rows by
    // their class.
    return m_dm.ExecProc(QStringLiteral("Pz_Del_ZY"), {QStringLiteral("@lID"), QStringLiteral("@lPID"), QStringLiteral("@cModal")},
                         {id, 0, QStringLiteral("O")});
}

int CommonAbstracts::deleteAbstractsOf(int kindId)
{
    return m_dm.ExecProc(QStringLiteral("Pz_Del_ZY"), {QStringLiteral("@lID"), QStringLiteral("@lPID"), QStringLiteral("@cModal")},
                         {0, kindId, QStringLiteral("G")});
}

} // namespace ledra::accounts
