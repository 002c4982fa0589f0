/*
 * Keeps the base records of one kind in memory and holds them in step with the server. load()
 * fills the list; add(), modify() and remove() call their server procedure first and change the
 * list only when the returned code is none of the refusals they test, so an edit needs no reload.
 * Records are addressed by their position in the list, so a row number taken before load() or
 * remove() may mean another record afterwards. check() stands apart: neither add() nor modify()
 * calls it.
 */
#include "modules/assets/FixBaseList.h"

#include "forms/base/core/FrameworkServices.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "modules/assets/AssetMessages.h"
#include "session/messages/Messages.h"

namespace ledra::assets {

// The kind is put in upper case once, because the later tests compare it with the capitals 'A' and
// 'N' only. The default filter of -1 matches neither 0 nor 1, so load() then drops nothing.
FixBaseList::FixBaseList(forms::FrameworkServices& services, QChar kind, int filter)
    : m_services(services)
    , m_kind(kind.toUpper())
    , m_filter(filter)
{
}

QString FixBaseList::caption(QChar kind)
{
    switch (kind.toUpper().unicode()) {
    case u'C':
        return QStringLiteral("固定资产类别");
    case u'A':
        return QStringLiteral("固定资产增减方式");
    case u'N':
        return QStringLiteral("请选择固定资产名称");
    default:
        return QStringLiteral("固定资产使用状况");
    }
}

QString FixBaseList::printTemplate(QChar kind)
{
    switch (kind.toUpper().unicode()) {
    case u'C':
        return QStringLiteral("固定资产基础资料(资产类别)");
    case u'A':
        return QStringLiteral("固定资产基础资料(增减方式)");
    default:
        return QStringLiteral("固定资产基础资料(使用状况)");
    }
}

QString FixBaseList::check(const Record& r) const
{
    // Trimmed first, so a name of spaces alone is refused like an empty one.
    if (r.name.trimmed().isEmpty())
        return QStringLiteral("名称不能为空！");
    // Only an addition (flag 0) must name its account; a decrease passes without one, and the
    // other kinds are not asked.
    if (m_kind == u'A' && r.flag == 0 && r.accountId.trimmed().isEmpty())
        return QStringLiteral("增减对应科目不能为空！");
    return {};
}

bool FixBaseList::load()
{
    // Emptied before the read, so a failed server call returns false with no records left over
    // from an earlier load.
    m_records.clear();
    client::ClientDataSet rows(QStringLiteral("cdsBase"));
    if (m_kind == u'N') {
        // The asset cards on the books, for the pickers that name an asset.
        m_services.dataModule().OpenSQLData(QStringLiteral("FixBase.Assets"), rows);
        for (rows.first(); !rows.eof(); rows.next())
            m_records.append({.id = rows.fieldByName(u"dcode").asInteger(),
                              .name = rows.fieldByName(u"wh_mc").asString().trimmed(),
                              .code = rows.fieldByName(u"Acode").asString().trimmed()});
        return true;
    }
    // One procedure serves the categories, modes and states; the kind letter sent as @szDbName
    // tells it which to return.
    if (m_services.ServerOpenProc(QStringLiteral("G_HQ_base"), {QStringLiteral("@szDbName")}, {QString(m_kind)}, rows) == -1)
        return false;
    for (rows.first(); !rows.eof(); rows.next()) {
        Record r;
        r.id = rows.fieldByName(u"trans_BH").asInteger();
        r.name = rows.fieldByName(u"wh_mc").asString().trimmed();
        r.flag = int(rows.fieldByName(u"ntype").asInteger());
        r.accountId = rows.fieldByName(u"acid").asString().trimmed();
        r.accountName = rows.fieldByName(u"ationname").asString().trimmed();
        // With filter 1 a record of flag 0 gives false != true and is skipped, while flag 1 gives
        // true != true and stays. With filter 0 it is the reverse.
        if (m_kind == u'A' && (m_filter == 0 || m_filter == 1) && (r.flag != 0) != (m_filter == 1))
            continue;
        m_records.append(r);
    }
    return true;
}

FixBaseList::Outcome FixBaseList::add(Record r)
{
    // Accounts belong to modes alone, so one left in the record by the caller is dropped before it
    // is sent or listed.
    if (m_kind != u'A')
        r.accountId.clear();
    const int code = m_services.ServerExecuteProc(QStringLiteral("G_new_base1"),
                                                  {QStringLiteral("@szDbName"), QStringLiteral("@szwh_mc"), QStringLiteral("@szNotes"),
                                                   QStringLiteral("@lntype"), QStringLiteral("@sacid")},
                                                  {QString(m_kind), r.name, QString(), r.flag, r.flag == 0 ? r.accountId : QString()},
                                                  nullptr);
    if (code == -1) {
        inform(QStringLiteral("数据库新增失败！"));
        return Outcome::Failed;
    }
    if (code == -2 || code == -4) {
        inform(code == -2 ? QStringLiteral("有相同名称的数据存在,请修改！") : QStringLiteral("对应科目已经被删除或者分类，请修改！"));
        return Outcome::AskAgain;
    }
    // Past the refusals the returned code is the new record's id, which modify() and remove()
    // later send back.
    r.id = code;
    m_records.append(r);
    return Outcome::Stored;
}

FixBaseList::Outcome FixBaseList::modify(int row, Record r)
{
    if (row < 0 || row >= m_records.size())
        return Outcome::Failed;
    // The id comes from the listed record, so whatever id the caller's copy carries is replaced.
    r.id = m_records.at(row).id;
    const int code = m_services.ServerExecuteProc(QStringLiteral("G_XG_base1"),
                                                  {QStringLiteral("@ltrans_BH"), QStringLiteral("@szwh_mc"), QStringLiteral("@szNotes"),
                                                   QStringLiteral("@lntype"), QStringLiteral("@sacID")},
                                                  {r.id, r.name, QString(), r.flag, r.flag == 0 ? r.accountId : QString()}, nullptr);
    if (code == -1 || code == -4) {
        inform(code == -1 ? QStringLiteral("数据库修改失败！") : QStringLiteral("对应科目已经被删除或者分类，请修改！"));
        return Outcome::Failed;
    }
    if (code == -2) {
        inform(QStringLiteral("有相同名称的数据存在,请修改！"));
        return Outcome::Failed;
    }
    // The server was sent an empty account for a flag other than 0; the listed copy is cleared to
    // agree with it.
    if (r.flag != 0) {
        r.accountId.clear();
        r.accountName.clear();
    }
    m_records[row] = r;
    return Outcome::Stored;
}

bool FixBaseList::remove(int row)
{
    if (row < 0 || row >= m_records.size())
        return false;
    if (!confirmed(QStringLiteral("数据删除后不能恢复，请确认删除！")))
        return false;
    const int code = m_services.ServerExecuteProc(QStringLiteral("G_Dele_base1"), {QStringLiteral("@ltrans_BH")}, {m_records.at(row).id},
                                                  nullptr);
    // The two refusals leave the list as it was: -1 is a failed deletion, -10 a record that assets
    // still use. After a success the records below move up by one.
    if (code == -1 || code == -10) {
        inform(code == -1 ? QStringLiteral("数据库删除失败！") : QStringLiteral("固定资产已经使用此信息不能被删除！"));
        return false;
    }
    m_records.removeAt(row);
    return true;
}

} // namespace ledra::assets
