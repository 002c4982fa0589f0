/*
 * Drives a list of base records that is walked as a tree of classes or shown flat, with the
 * adding, changing and deleting of its records. The tree position is the host's btTypeID
 * condition, which also feeds the list procedure, so a move sets the parent before it calls
 * refresh(). Path names are kept by level beside it and have to change together with the parent.
 * List mode has its own root, lent to that slot only while the procedure runs.
 */
#include "modules/basedata/BaseList.h"

#include "common/routines/TreeCodes.h"
#include "controls/grid/model/GeneralGridModel.h"
#include "forms/base/core/Conditions.h"
#include "forms/base/core/FrameworkServices.h"
#include "session/messages/Messages.h"
#include "protocol/interface/ServerInterface.h"

namespace ledra::basedata {

using namespace ledra::iface;
using forms::kAllRecordsId;
using forms::TMsgButton;
using forms::TMsgKind;

namespace {

// Column kinds by which cells are read: 78 gives the record id, 77 the number of records below it,
// where 0 makes a leaf.
constexpr int kIdKind = 78;
constexpr int kSonKind = 77;

QString outputText(const controls::TParams& params, QStringView name)
{
    const controls::TParam* p = params.FindParam(name);
    return p ? p->AsString() : QString();
}

} // namespace

BaseList::BaseList(forms::FrameworkServices& services, BaseListHost& host, const BaseListKind& kind)
    : m_services(services)
    , m_host(host)
    , m_kind(kind)
{
}

QString BaseList::pathName(int level) const
{
    return level >= 1 && level < kMaxLevels ? m_pathNames[std::size_t(level)] : QString();
}

// A parent id of 15 characters is level 3, so the names of levels 2 and 3 are listed; at the root
// the loop does not run and the path is empty.
QStringList BaseList::pathNames() const
{
    QStringList names;
    // Level = id length / 5: the root is level 1, a first-level class 2.
    const int shown = levelOf(parentId());
    for (int level = 2; level <= shown && level < kMaxLevels; ++level)
        names.append(m_pathNames[std::size_t(level)]);
    return names;
}

QString BaseList::parentId() const
{
    return m_host.conditions().text(btTypeID);
}

void BaseList::setParent(const QString& id)
{
    m_host.conditions().set(btTypeID, id);
}

void BaseList::setPathName(int level, const QString& name)
{
    if (level >= 1 && level < kMaxLevels)
        m_pathNames[std::size_t(level)] = name;
}

bool BaseList::tenLevelKind() const
{
    return m_kind.kind == sbtPType || m_kind.kind == sbtGPType || m_kind.kind == sbtATypeCW;
}

void BaseList::info(const QString& text, const QString& caption)
{
    forms::ShowMsg(text, caption, caption.isEmpty() ? TMsgKind::mkInformation : TMsgKind::mkCustom, TMsgButton::mbtOK);
}

bool BaseList::confirm(const QString& text)
{
    return forms::SystemQuestionBox(text, QStringLiteral("提示"), TMsgButton::mbtYes | TMsgButton::mbtNo) == forms::mrYes;
}

// The handler may be unset, which counts as a dialog not completed. Mode 'A' adds under id, 'M'
// changes the record id.
bool BaseList::open(QChar mode, const QString& id, const QString& templateId)
{
    return openRecord && openRecord(m_kind.kind, mode, id, templateId);
}

void BaseList::setConditions()
{
    m_host.conditions().set(btCMode, QString::fromUtf16(m_kind.letter));
    m_host.setProcName(m_listMode ? kListProcedure : kTreeProcedure);
}

void BaseList::start()
{
    m_listMode = false;
    m_pathNames.fill(QString());
    setParent(kAllRecordsId);
    setConditions();
    m_host.applyListMode(false);
    refresh();
}

// In list mode the slot holds m_listRoot for the length of the call only; it must be put back, or
// leaving list mode would return to the wrong level. The procedure's result is handed on
// unchanged.
int BaseList::refresh()
{
    int code = 0;
    if (m_listMode) {
        // The list shows the class chosen when list mode was entered; the
        // tree position stays in the slot meanwhile.
        const QString treePosition = parentId();
        setParent(m_listRoot);
        m_host.setProcName(kListProcedure);
        code = m_host.runListProcedure();
        setParent(treePosition);
        m_host.setUpEnabled(false);
        return code;
    }
    m_host.setProcName(kTreeProcedure);
    code = m_host.runListProcedure();
    const QString parent = parentId();
    m_host.setUpEnabled(parent.size() > 4 && parent != kAllRecordsId);
    return code;
}

QString BaseList::currentId() const
{
    return m_host.grid().GetCell(kIdKind, m_host.grid().GetCurrentRow()).trimmed();
}

int BaseList::currentSonNum() const
{
    return m_host.grid().GetCell(kSonKind, m_host.grid().GetCurrentRow()).trimmed().toInt();
}

QString BaseList::currentName() const
{
    controls::GeneralGridModel& g = m_host.grid();
    return g.GetCell(g.KindOfCaption(QString::fromUtf16(m_kind.nameCaption)), g.GetCurrentRow()).trimmed();
}

int BaseList::rowOfId(const QString& id) const
{
    controls::GeneralGridModel& g = m_host.grid();
    for (int row = 1; row <= g.RowCount(); ++row)
        if (g.GetCell(kIdKind, row).trimmed() == id)
            return row;
    return 0;
}

// A kind without a stoppedTable never counts as stopped and costs no server call; a missing output
// also means not stopped.
bool BaseList::isStopped(const QString& id)
{
    if (!*m_kind.stoppedTable)
        return false;
    controls::TParams outputs;
    m_services.ServerExecuteProc(QStringLiteral("B_Base_ifdel"), {QStringLiteral("@prm_dataid"), QStringLiteral("@prm_DBname")},
                                 {id, QString::fromUtf16(m_kind.stoppedTable)}, &outputs);
    const controls::TParam* p = outputs.FindParam(u"@prm_IsDeled");
    return p && p->AsInteger() != 0;
}

// @Prm_Used is sent as 0 and read back from the outputs; if it is missing there, used keeps the
// default of UsedCheck.
BaseList::UsedCheck BaseList::usedCheck(const QString& id)
{
    controls::TParams outputs;
    m_services.ServerExecuteProc(QStringLiteral("B_ifused;1"),
                                 {QStringLiteral("@Prm_dataid"), QStringLiteral("@Prm_TableName"), QStringLiteral("@Prm_Used")},
                                 {id, QString::fromUtf16(m_kind.usedTable), 0}, &outputs);
    UsedCheck r;
    if (const controls::TParam* p = outputs.FindParam(u"@Prm_Used"))
        r.used = p->AsInteger();
    r.message = outputText(outputs, u"@prm_ErrorMsg");
    return r;
}

void BaseList::activateCurrent()
{
    // List mode has no levels to enter, and its 修改 is off.
    if (m_listMode)
        return;
    enterClass(m_host.grid().GetCurrentRow());
}

// A row without an id is ignored, a leaf opens for change and a class is entered. The leaf is made
// current first because modify() works on the current row.
void BaseList::enterClass(int row)
{
    controls::GeneralGridModel& g = m_host.grid();
    const QString id = g.GetCell(kIdKind, row).trimmed();
    if (id.isEmpty())
        return;
    if (g.GetCell(kSonKind, row).trimmed().toInt() == 0) {
        g.SetCurrentRow(row);
        modify();
        return;
    }
    // The name has to be read before refresh() replaces the rows it comes from.
    setPathName(levelOf(id), g.GetCell(g.KindOfCaption(QString::fromUtf16(m_kind.nameCaption)), row).trimmed());
    setParent(id);
    refresh();
    m_host.showPath();
}

// Clears the name of the level being left, loads the level above and makes the class just left the
// current row if the list holds it.
void BaseList::up()
{
    const QString parent = parentId();
    if (parent.isEmpty() || parent == kAllRecordsId)
        return;
    setPathName(levelOf(parent), QString());
    setParent(ParentCode5(parent));
    refresh();
    if (const int row = rowOfId(parent))
        m_host.grid().SetCurrentRow(row);
    m_host.showPath();
}

// The root is widened to all records for one refresh and then put back, so the next refresh() in
// list mode narrows to the chosen class again.
void BaseList::reloadAfterAdd()
{
    if (m_listMode) {
        // Whatever was added, the whole list shows it.
        const QString root = m_listRoot;
        m_listRoot = kAllRecordsId;
        refresh();
        m_listRoot = root;
        return;
    }
    refresh();
    m_host.showPath();
}

// The new record goes under the shown parent, so that class is tested for being stopped, not the
// current row. The list is reloaded whatever the dialog answered.
void BaseList::addSameLevel()
{
    const QString parent = parentId();
    const QString templateId = m_kind.withTemplate ? currentId() : QString();
    if (parent.size() > 4 && parent != kAllRecordsId && isStopped(parent)) {
        info(m_kind.kind == sbtEType ? QStringLiteral("该职员已经离职，不能再做增加同一级操作！")
                                     : QStringLiteral("基本信息已经被停用，不能再做增加同一级操作！"));
        return;
    }
    open(u'A', parent, templateId);
    reloadAfterAdd();
}

// Moves the tree position onto the current record, runs the remaining checks there and opens the
// dialog. Refusals before the move just return; those after it must call stay(), or the slot would
// point at a level other than the one shown.
void BaseList::addBelow()
{
    if (m_listMode) {
        info(QStringLiteral("请在分级的状态下操作分类!"));
        return;
    }
    if (m_kind.kind == sbtGPType) {
        info(QStringLiteral("商品核算方法不能分类"));
        return;
    }
    const QString id = currentId();
    if (id.isEmpty())
        return;
    if (isStopped(id)) {
        info(m_kind.kind == sbtEType ? QStringLiteral("该职员已经离职或删除，不能再做增加下级操作！")
                                     : QStringLiteral("基本信息已经被停用或删除，不能再做增加下级操作！"));
        return;
    }
    const QString parent = parentId();
    const int level = levelOf(id);
    // Every refusal below leaves the list where it was: the shown level,
    // its slot and its path.
    auto stay = [&] {
        setPathName(level, QString());
        setParent(parent);
    };
    setPathName(level, currentName());
    setParent(id);

    // Id length stands for depth, five characters a level: an id of 25 is refused for ordinary
    // kinds while 20 passes, and the ten-level kinds are refused from 50.
    const int limit = tenLevelKind() ? 50 : 25;
    if (id.size() >= limit) {
        info(tenLevelKind() ? QStringLiteral("会计科目或库存商品分类不能超过10级")
                            : QStringLiteral("除会计科目或库存商品外分类不能超过5级"));
        stay();
        return;
    }
    // Finance accounts skip the used check. For the receivable and payable accounts the user is
    // asked, and a No undoes the move; other accounts pass without a question.
    if (m_kind.kind == sbtATypeCW) {
        client::TdmClient& dm = m_services.dataModule();
        QString question;
        if (id == dm.tables().keySubject(u"AR_ID"))
            question = QStringLiteral(
                "    应收账款科目可以通过辅助核算客户来实现针对客户的账务管理，请确认是否还需要分类来实现对客户的账务管理？");
        else if (id == dm.tables().keySubject(u"AP_ID"))
            question = QStringLiteral(
                "    应付账款科目可以通过辅助核算供应商来实现针对供应商的账务管理，请确认是否还需要分类来实现对供应商的账务管理？");
        if (!question.isEmpty() && !confirm(question)) {
            stay();
            return;
        }
    } else {
        // Only -5 blocks here; other values let the adding go on.
        const UsedCheck used = usedCheck(id);
        if (used.used == -5) {
            info(used.message + QStringLiteral("不能分类！"), QStringLiteral("提示"));
            stay();
            return;
        }
    }
    if (m_kind.kind == sbtArea) {
        info(QStringLiteral("对不起，地区不能被分类!"));
        stay();
        return;
    }
    if (m_kind.kind == sbtEType) {
        QString manager = m_services.dataModule().SQLFirstValue(QStringLiteral("GetManagerId")).toString().trimmed();
        if (manager.isEmpty())
            manager = kAllRecordsId;
        if (id == manager) {
            info(QStringLiteral("对不起，会计主管不能被分类！"));
            stay();
            return;
        }
    }
    const bool withTemplate = m_kind.withTemplate && m_kind.kind != sbtBrand;
    // A successful add keeps the new position; otherwise stay() returns to the former level, whose
    // rows are still shown.
    if (open(u'A', id, withTemplate ? id : QString())) {
        // The new level is shown, whether or not the dialog refreshed the lists.
        refresh();
    } else {
        stay();
    }
    m_host.showPath();
}

// The row number is noted before the dialog because refresh() reloads the grid. The list may come
// back shorter, so the number is checked against the new row count.
void BaseList::modify()
{
    const QString id = currentId();
    if (id.isEmpty() || m_listMode)
        return;
    const int row = m_host.grid().GetCurrentRow();
    open(u'M', id, QString());
    refresh();
    if (!m_listMode)
        m_host.showPath();
    if (row >= 1 && row <= m_host.grid().RowCount())
        m_host.grid().SetCurrentRow(row);
}

bool BaseList::deleteCurrent()
{
    const QString id = currentId();
    if (id.isEmpty())
        return false;
    if (!confirm(QStringLiteral("数据删除后不能恢复，请确认删除！")))
        return false;
    if (m_kind.kind == sbtGPType && id == u"00001") {
        info(QStringLiteral("对不起，系统默认记录不能被删除！"));
        return false;
    }
    controls::GeneralGridModel& g = m_host.grid();
    const int row = g.GetCurrentRow();
    // Must be worked out before the deletion, while the grid still holds the record: the current
    // row is 1, row 2 has no id and the grid counts two data rows.
    const bool onlyRecord = row == 1 && g.GetCell(kIdKind, 2).trimmed().isEmpty() && g.DataRowCount() == 2;
    controls::TParams outputs;
    const int code = m_services.ServerExecuteProc(QStringLiteral("B_Base_del;1"), {QStringLiteral("@dataid"), QStringLiteral("@DbName")},
                                                  {id, QString::fromUtf16(m_kind.deleteTable)}, &outputs);
    const QString message = outputText(outputs, u"@prm_ErrorMsg");
    switch (code) {
    case -8021:
        info(QStringLiteral("该存货核算方法已被使用,不能删除"));
        return false;
    case -5:
        info(message + QStringLiteral(",不能被删除！"));
        return false;
    case -3:
        info(message);
        return false;
    case -1:
        info(QStringLiteral("删除失败,该记录已被删除或数据库忙,!"));
        return false;
    default:
        break;
    }
    if (code < 0) {
        // A refusal the list has no text of its own for is still a refusal.
        const QString text = m_services.GetServerMessage(code);
        info(text.isEmpty() ? QStringLiteral("删除失败（%1）。").arg(code) : text);
        return false;
    }
    const QString parent = parentId();
    // A class that has lost its last record is left for the level above instead of being shown
    // empty. In list mode the slot holds the kept tree position, not the root of the rows shown,
    // so it is left alone.
    if (onlyRecord && parent != kAllRecordsId && !m_listMode) {
        setPathName(levelOf(parent), QString());
        setParent(ParentCode5(parent));
    }
    refresh();
    m_host.showPath();
    return true;
}

// Switching back needs no question, since the slot still holds the tree position. Switching on
// asks first: 1 lists everything, 2 the current class; another answer, or no askChoice handler,
// changes nothing.
void BaseList::toggleList()
{
    const QString treePosition = parentId();
    if (m_listMode) {
        m_listMode = false;
        m_host.applyListMode(false);
        refresh();
        m_host.showPath();
        return;
    }
    const int choice = askChoice ? askChoice(m_services.GetLibString(1632), {1627, 1628}, 1) : -1;
    if (choice != 1 && choice != 2)
        return;
    QString root = kAllRecordsId;
    if (choice == 2) {
        if (currentId().isEmpty() || currentSonNum() == 0) {
            info(QStringLiteral("请选择一类进行列表！"));
            return;
        }
        root = currentId();
    }
    m_listMode = true;
    m_listRoot = root;
    m_host.applyListMode(true);
    refresh();
    setParent(treePosition);
}

} // namespace ledra::basedata

namespace ledra::basedata {

// Names are added while they fit: "A" and "B" give "\A\B\", and if that is too long the result is
// "\A\...". Without a fits function nothing is cut.
QString pathLabelText(const QStringList& names, const std::function<bool(const QString& text)>& fits)
{
    QString text = QStringLiteral("\\");
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        const QString next = text + name + u'\\';
        if (fits && !fits(next)) {
            text += QStringLiteral("...");
            break;
        }
        text = next;
    }
    // Empty names are skipped; if none is left the label is empty instead of a lone backslash.
    return text == u"\\" ? QString() : text;
}

} // namespace ledra::basedata
