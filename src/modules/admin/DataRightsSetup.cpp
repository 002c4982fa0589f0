/*
 * Holds the state behind a rights editor: one kind, one operator, and the rows of the tree level
 * or flat list on show. Choosing a kind reads its whole record tree into m_records and the
 * operator's grants into m_rights; the rows shown are then filtered from m_records without another
 * server call. Marks are not stored in the rows but looked up in m_rights, so every change of
 * grants on the server is followed by readRights. A UserError from the server is shown as a
 * message and goes no further.
 */
#include "modules/admin/DataRightsSetup.h"

#include "common/error/UserError.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

namespace ledra::admin {
namespace {

const QString kRoot = QStringLiteral("00000");
// Ids are paths: cutting five characters off the end gives the class above, so "0000100002" lies
// under "00001". The root is not a prefix of the other ids and has to be handled by itself.
constexpr int kLevelLength = 5; // characters of a tree id per level

void notice(const QString& text)
{
    forms::ShowMsg(text, {}, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

QString cell(const client::ClientDataSet& rows, int row, const char* field)
{
    const DataPacket& d = rows.data();
    return d.value(row, d.fieldIndex(QString::fromLatin1(field))).toString().trimmed();
}

} // namespace

// The position in this list is what chooseKind takes and m_kind keeps; the letter goes to the
// server as @cRBaseType.
const QList<RightKind>& rightKinds()
{
    static const QList<RightKind> kinds{
        {QStringLiteral("客    户"), u'C', QStringLiteral("客户编码"), QStringLiteral("客户名称")},
        {QStringLiteral("供 应 商"), u'S', QStringLiteral("供应商编码"), QStringLiteral("供应商名称")},
        {QStringLiteral("商    品"), u'P', QStringLiteral("商品编号"), QStringLiteral("商品全名")},
        {QStringLiteral("职    员"), u'E', QStringLiteral("职员编码"), QStringLiteral("职员名称")},
        {QStringLiteral("仓    库"), u'K', QStringLiteral("仓库编码"), QStringLiteral("仓库名称")},
        {QStringLiteral("部    门"), u'D', QStringLiteral("部门编码"), QStringLiteral("部门名称")},
        {QStringLiteral("项    目"), u'M', QStringLiteral("项目编码"), QStringLiteral("项目名称")},
        {QStringLiteral("结算方式"), u'J', QStringLiteral("结算方式编码"), QStringLiteral("结算方式全名")},
        {QStringLiteral("会计科目"), u'A', QStringLiteral("编码"), QStringLiteral("科目名称")},
    };
    return kinds;
}

DataRightsSetup::DataRightsSetup(client::TdmClient& dm)
    : m_dm(dm)
{
    client::ClientDataSet rows;
    try {
        m_dm.OpenProcData(QStringLiteral("X_HQ_CzyQx"), {}, {}, rows);
    } catch (const UserError& e) {
        notice(e.message());
    }
    const DataPacket& d = rows.data();
    for (int r = 0; r < d.rowCount(); ++r)
        if (d.value(r, d.fieldIndex(u"ISMANAGER")).toInt() != 1)
            m_operators.append({cell(rows, r, "zcid"), cell(rows, r, "wh_mc")});
    // Loads the first kind at once, so rows can be shown right after construction. No operator is
    // chosen yet, so nothing is marked.
    chooseKind(0);
}

void DataRightsSetup::chooseKind(int index)
{
    m_kind = index;
    // Back to the top level, since a class id of the old kind has no meaning among the records of
    // the new one. The records must be read before showCurrent, which filters them.
    m_level.clear();
    readRecords();
    readRights();
    showCurrent();
}

// The kind's records: in the list view only the records, not the classes.
void DataRightsSetup::readRecords()
{
    m_records.clear();
    client::ClientDataSet rows;
    try {
        m_dm.OpenProcData(QStringLiteral("Jb_HQ_ETypeRt"),
                          {QStringLiteral("@cRBaseType"), QStringLiteral("@bList"), QStringLiteral("@isRigthID")},
                          {QString(rightKinds().at(m_kind).letter), m_list ? 1 : 0, 0}, rows);
    } catch (const UserError& e) {
        notice(e.message());
    }
    const DataPacket& d = rows.data();
    for (int r = 0; r < d.rowCount(); ++r)
        m_records.append({cell(rows, r, "dataid"), cell(rows, r, "PiD"), cell(rows, r, "aCode"), cell(rows, r, "wh_mc"),
                          d.value(r, d.fieldIndex(u"child")).toInt()});
}

bool DataRightsSetup::chooseListView(bool list)
{
    if (list == m_list)
        return true;
    // Asked before anything changes, so a refusal leaves the view and its rows as they were.
    if (needsOperator(QStringLiteral("请选择职员")))
        return false;
    m_list = list;
    readRecords();
    readRights();
    showCurrent();
    return true;
}

// What the view shows now: every record in the list, else the level kept.
void DataRightsSetup::showCurrent()
{
    if (!m_list) {
        showLevel(m_level);
        return;
    }
    m_rows.clear();
    for (const RightRecord& r : std::as_const(m_records))
        if (r.children == 0 && r.id != kRoot)
            m_rows.append(r);
}

// The rows need no refresh here, because marked() consults m_rights each time it is called.
void DataRightsSetup::chooseOperator(const QString& id)
{
    m_operator = id;
    readRights();
}

// Replaces the grants for the current kind and operator. The old ones go first, so with no
// operator, or after a failed call, nothing counts as granted.
void DataRightsSetup::readRights()
{
    m_rights.clear();
    if (m_operator.isEmpty())
        return;
    client::ClientDataSet rows;
    try {
        m_dm.OpenProcData(QStringLiteral("Jb_HQ_ETypeRt"),
                          {QStringLiteral("@cRBaseType"), QStringLiteral("@szzcId"), QStringLiteral("@isRigthID")},
                          {QString(rightKinds().at(m_kind).letter), m_operator, 1}, rows);
    } catch (const UserError& e) {
        notice(e.message());
        return;
    }
    const DataPacket& d = rows.data();
    for (int r = 0; r < d.rowCount(); ++r)
        m_rights.append({cell(rows, r, "RTID"), d.value(r, d.fieldIndex(u"scount")).toInt()});
}

// Filters m_records down to one level. An empty parentId gives the top: the root row, plus any
// five-character id whose parent is not the root. With "00000" it gives the root's children; the
// test r.id != parentId keeps a record that names itself as parent out of its own level.
void DataRightsSetup::showLevel(const QString& parentId)
{
    m_level = parentId;
    m_rows.clear();
    for (const RightRecord& r : std::as_const(m_records)) {
        const bool top = parentId.isEmpty() && (r.id == kRoot || (r.id.size() == kLevelLength && r.parentId != kRoot));
        if (top || (!parentId.isEmpty() && r.parentId == parentId && r.id != parentId))
            m_rows.append(r);
    }
}

// A record without children is marked as soon as it has an entry in m_rights. A class also needs a
// count that reaches its children: with 5 children and a count of 3 it has an entry but stays
// unmarked.
bool DataRightsSetup::marked(int row) const
{
    const RightRecord& r = m_rows.at(row);
    for (const auto& [id, count] : m_rights)
        if (id == r.id)
            return r.children == 0 || count >= r.children;
    return false;
}

bool DataRightsSetup::needsOperator(const QString& message) const
{
    if (!m_operator.isEmpty())
        return false;
    notice(message);
    return true;
}

// Records the right itself, then each class above it. For "000010000200003" the calls go to that
// id, "0000100002", "00001" and last "00000". A negative result for the record itself ends the
// work before any class above is touched; the results for the classes are not looked at.
bool DataRightsSetup::grant(const RightRecord& r)
{
    const QString letter(rightKinds().at(m_kind).letter);
    const auto add = [&](const QString& id, const QString& name, bool isClass, int mode) {
        return m_dm.ExecProc(QStringLiteral("Jb_AddRt"),
                             {QStringLiteral("@cRBaseType"), QStringLiteral("@szEId"), QStringLiteral("@szRTID"),
                              QStringLiteral("@szRightName"), QStringLiteral("@bdis_fs"), QStringLiteral("@bF_id"),
                              QStringLiteral("@lType"), QStringLiteral("@szOper_id"), QStringLiteral("@cMode")},
                             {letter, m_operator, id, name, 1, isClass ? 1 : 0, 1, m_dm.login().LoginOperatorId, QString::number(mode)});
    };
    try {
        if (add(r.id, r.name, r.children > 0, 0) < 0)
            return false;
        // The classes on the way to it are recorded too, the root last.
        for (QString up = r.id.left(r.id.size() - kLevelLength); up.size() >= kLevelLength; up.chop(kLevelLength))
            if (up != kRoot)
                add(up, QStringLiteral(" "), true, 1);
        if (r.id != kRoot)
            add(kRoot, QStringLiteral("  "), true, 1);
    } catch (const UserError& e) {
        notice(e.message());
        return false;
    }
    return true;
}

// Takes the right away from the bottom up. The record or class itself goes with @isOne 0, the
// classes above it with 1, nearest first and the root last, so that each class is tried after what
// lies under it has gone.
void DataRightsSetup::withdraw(const RightRecord& r)
{
    const QString letter(rightKinds().at(m_kind).letter);
    const auto remove = [&](const QString& id, const QString& name, int one) {
        m_dm.ExecProc(QStringLiteral("Jb_DelRt"),
                      {QStringLiteral("@cRBaseType"), QStringLiteral("@szzcId"), QStringLiteral("@szRightName"), QStringLiteral("@szRtId"),
                       QStringLiteral("@szOper_Id"), QStringLiteral("@isOne")},
                      {letter, m_operator, name, id, m_dm.login().LoginOperatorId, one});
    };
    try {
        remove(r.id, r.name, 0);
        // A class on the way that holds nothing more goes as well (the
        // server keeps it while anything under it is left).
        for (QString up = r.id.left(r.id.size() - kLevelLength); up.size() >= kLevelLength; up.chop(kLevelLength))
            if (up != kRoot)
                remove(up, QStringLiteral("   "), 1);
        if (r.id != kRoot)
            remove(kRoot, QStringLiteral("   "), 1);
    } catch (const UserError& e) {
        notice(e.message());
    }
}

void DataRightsSetup::doubleClick(int row)
{
    if (m_list) // the list is read-only
        return;
    if (needsOperator(QStringLiteral("请选择职员才能进入下层")))
        return;
    // A copy, not a reference: showLevel empties and refills m_rows, which would leave a reference
    // into it dangling.
    const RightRecord r = m_rows.at(row);
    if (r.children > 0) {
        showLevel(r.id);
        return;
    }
    if (marked(row))
        withdraw(r);
    else
        grant(r);
    readRights();
}

void DataRightsSetup::selectClass(int row)
{
    if (m_list)
        return;
    if (needsOperator(QStringLiteral("请选择职员")))
        return;
    const RightRecord r = m_rows.at(row);
    if (r.children == 0) {
        notice(QStringLiteral("不是类，请双击进行选择"));
        return;
    }
    // A class granted only in part is not marked, so it is granted again as a whole; a fully
    // granted one costs no server call.
    if (!marked(row))
        grant(r);
    readRights();
}

void DataRightsSetup::clearClass(int row)
{
    if (m_list)
        return;
    if (needsOperator(QStringLiteral("请选择职员")))
        return;
    const RightRecord r = m_rows.at(row);
    if (r.children == 0) {
        notice(QStringLiteral("不是类，请双击进行清空"));
        return;
    }
    withdraw(r);
    readRights();
}

// Copies for the current kind only. Without an operator it does nothing and says nothing. The
// grants are read again even after a failed call, so the marks follow what the server holds.
void DataRightsSetup::copyFrom(const QString& otherOperator)
{
    if (m_operator.isEmpty())
        return;
    if (otherOperator == m_operator) {
        notice(QStringLiteral("对不起，不能自己向自己复制权限"));
        return;
    }
    try {
        m_dm.ExecProc(QStringLiteral("Jb_CopyRtTo"), {QStringLiteral("@cRBaseType"), QStringLiteral("@szSEId"), QStringLiteral("@szDEId")},
                      {QString(rightKinds().at(m_kind).letter), otherOperator, m_operator});
    } catch (const UserError& e) {
        notice(e.message());
    }
    readRights();
    showCurrent();
}

} // namespace ledra::admin
