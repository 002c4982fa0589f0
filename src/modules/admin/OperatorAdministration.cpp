/*
 * Holds the logic behind the operator, right group and password dialogs, with the server
 * procedures doing the actual changes. The list classes share a pattern: load() clears and refills
 * a row list, the window passes 0-based indexes into it, and a change calls a procedure and mostly
 * reloads. Those indexes are not checked in most methods, so they must come from the current list.
 * Server refusals arrive as UserError and are shown to the user; result codes are judged by each
 * method. GroupRightsEditor differs by collecting edits in memory until save(), and ChangeOperator
 * by changing the login data of the shared TdmClient.
 */
#include "modules/admin/OperatorAdministration.h"

#include "common/error/UserError.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <algorithm>
#include <optional>

namespace ledra::admin {
namespace {

const QString kTip = QStringLiteral("提示");

void notice(const QString& text, const QString& caption = {})
{
    forms::ShowMsg(text, caption, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

bool confirmed(const QString& text)
{
    return forms::ShowMsg(text, kTip, forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

// A procedure call whose refusal is shown as the server words it; nullopt then.
template <typename Call> auto shown(Call&& call) -> std::optional<decltype(call())>
{
    // A filled result says that the call came back, not that its code was good: a returned 0 or -5
    // still tests as true in the callers' "!shown(...)". Exceptions other than UserError pass
    // through.
    try {
        return call();
    } catch (const UserError& e) {
        notice(e.message());
        return std::nullopt;
    }
}

QString text(const client::ClientDataSet& rows, int row, const char* field)
{
    const DataPacket& d = rows.data();
    return d.value(row, d.fieldIndex(QString::fromLatin1(field))).toString().trimmed();
}

// An empty or non-numeric cell reads as 0, so flag tests such as "== 1" treat it as not set.
qint64 number(const client::ClientDataSet& rows, int row, const char* field)
{
    const DataPacket& d = rows.data();
    return d.value(row, d.fieldIndex(QString::fromLatin1(field))).toLongLong();
}

int rowCount(const client::ClientDataSet& rows)
{
    return int(rows.data().rowCount());
}

} // namespace

// ---- operators ----------------------------------------------------------

OperatorSetup::OperatorSetup(client::TdmClient& dm)
    : m_dm(dm)
{
}

void OperatorSetup::load()
{
    // Cleared first, so a refused call leaves an empty list and not outdated rows.
    m_rows.clear();
    client::ClientDataSet rows;
    if (!shown([&] { return m_dm.OpenProcData(QStringLiteral("X_HQ_CzyQx"), {}, {}, rows); }))
        return;
    for (int r = 0; r < rowCount(rows); ++r)
        m_rows.append({text(rows, r, "zcid"), text(rows, r, "acode"), text(rows, r, "wh_mc"), number(rows, r, "ISMANAGER") == 1,
                       text(rows, r, "zu_Name")});
}

int OperatorSetup::write(int mode, const QString& id)
{
    // Failure comes in two forms. A thrown refusal was already shown by shown() and becomes -1. A
    // negative result is a message number with its sign turned: -8032 shows server message 8032
    // and is returned as it is. Callers therefore need no message of their own for values below 0.
    const std::optional<int> result = shown([&] {
        return m_dm.ExecProc(QStringLiteral("X_Czywritedata"),
                             {QStringLiteral("@lMode"), QStringLiteral("@szzcID"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2")},
                             {mode, id, QString(), QString()});
    });
    if (!result)
        return -1;
    if (*result < 0)
        notice(m_dm.GetServerMessage(-*result));
    return *result;
}

void OperatorSetup::addEmployees(const QList<std::pair<QString, QString>>& employees)
{
    // The whole choice is compared with the loaded rows before anything is written, so one known
    // employee among five means that none of the five is added. The check is as fresh as the last
    // load().
    for (const auto& [id, name] : employees)
        for (const OperatorRow& r : std::as_const(m_rows))
            if (r.id == id) {
                notice(QStringLiteral("用户[%1]已经存在。").arg(name));
                return;
            }
    for (const auto& employee : employees)
        if (write(1, employee.first) < 0)
            break;
    // Runs after a refusal too, since the employees before the refused one have already been
    // stored.
    load();
}

void OperatorSetup::deleteOperator(int row)
{
    // The reference points into m_rows, which load() clears, so r must not be used after the
    // reload at the end.
    const OperatorRow& r = m_rows.at(row);
    // The logged-in operator and the fixed id 00000 are turned away before the question, so no one
    // is asked to confirm a deletion that will not be tried.
    if (r.id == m_dm.login().LoginOperatorId) {
        notice(m_dm.GetServerMessage(8032));
        return;
    }
    if (r.id == u"00000") {
        notice(m_dm.GetServerMessage(8030));
        return;
    }
    if (!confirmed(forms::fillMessage(m_dm.GetServerMessage(8031), {r.name})))
        return;
    if (write(4, r.id) >= 0) {
        notice(QStringLiteral("删除成功"));
        load();
    }
}

void OperatorSetup::makeManager(int row)
{
    const OperatorRow& r = m_rows.at(row);
    if (r.id == u"00000") {
        notice(QStringLiteral("系统管理员不能被设为会计主管。"));
        return;
    }
    // No question is asked here. The whole list is reloaded because the manager flag shown in the
    // rows comes from the server.
    if (write(5, r.id) >= 0)
        load();
}

void OperatorSetup::clearPassword(int row)
{
    const OperatorRow& r = m_rows.at(row);
    if (!confirmed(QStringLiteral("请确认是否真的要清空操作员[%1]的密码?").arg(r.name)))
        return;
    // A result of 0 brings no message, unlike the deletion, which accepts 0 as success. No reload
    // is needed, as the rows hold nothing about passwords.
    if (write(2, r.id) > 0)
        notice(QStringLiteral("已经清空该操作员的密码。"));
}

bool OperatorSetup::mayAssignGroups(int row) const
{
    if (!m_rows.at(row).manager)
        return true;
    notice(QStringLiteral("不能对会计主管的权限进行设置！"));
    return false;
}

// Groups 3 and 7 give "3,7". A refusal gives an empty text, the same as an operator without
// groups.
QString OperatorSetup::groupIdsOf(int row) const
{
    client::ClientDataSet rows;
    if (!shown([&] { return m_dm.OpenProcData(QStringLiteral("X_HQ_CzyGroups"), {QStringLiteral("@szzcID")}, {m_rows.at(row).id}, rows); }))
        return {};
    QStringList ids;
    for (int r = 0; r < rowCount(rows); ++r)
        ids << QString::number(number(rows, r, "ZU_id"));
    return ids.join(u',');
}

// ---- the group choice -----------------------------------------------------

GroupChoice::GroupChoice(client::TdmClient& dm, QString operatorId, QString operatorName)
    : m_dm(dm)
    , m_operator(std::move(operatorId))
    , m_name(std::move(operatorName))
{
}

void GroupChoice::load()
{
    m_rows.clear();
    client::ClientDataSet groups, held;
    // Both calls share one shown(), so a refusal of either shows one message and leaves the list
    // empty, without groups whose ticks are unknown.
    if (!shown([&] {
            m_dm.OpenProcData(QStringLiteral("X_HQ_Group"), {}, {}, groups);
            return m_dm.OpenProcData(QStringLiteral("X_HQ_CzyGroups"), {QStringLiteral("@szzcID")}, {m_operator}, held);
        }))
        return;
    QList<qint64> heldIds;
    for (int r = 0; r < rowCount(held); ++r)
        heldIds << number(held, r, "ZU_id");
    for (int r = 0; r < rowCount(groups); ++r) {
        const qint64 id = number(groups, r, "ID");
        m_rows.append({id, text(groups, r, "zu_Name"), heldIds.contains(id)});
    }
    // Names compare by their character codes, not by the rules of a language. Groups with equal
    // names keep the order in which the server sent them.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const GroupChoiceRow& a, const GroupChoiceRow& b) { return a.name < b.name; });
}

bool GroupChoice::save()
{
    // The complete set is sent, not the changes: ticks on 2 and 5 send "2,5", and no ticks send an
    // empty text.
    QStringList ids;
    for (const GroupChoiceRow& r : std::as_const(m_rows))
        if (r.ticked)
            ids << QString::number(r.id);
    return shown([&] {
               return m_dm.ExecProc(QStringLiteral("X_Czy_SetGroups"), {QStringLiteral("@szzcID"), QStringLiteral("@szGroups")},
                                    {m_operator, ids.join(u',')});
           })
        .has_value();
}

// ---- right groups ---------------------------------------------------------

RightGroups::RightGroups(client::TdmClient& dm)
    : m_dm(dm)
{
}

// The name is trimmed before the comparison, so blanks around a reserved name do not get it
// through. The text is returned, not shown. add() and rename() do not call this check, so the
// caller must do so first.
QString RightGroups::nameRefusal(const QString& name)
{
    const QString n = name.trimmed();
    if (n == u"系统组" || n == u"会计组")
        return QStringLiteral("用户自定义组名不能是\"系统组\"或\"会计组\"！");
    if (n.isEmpty())
        return QStringLiteral("组名不能为空！");
    return {};
}

void RightGroups::load()
{
    m_rows.clear();
    client::ClientDataSet rows;
    if (!shown([&] { return m_dm.OpenProcData(QStringLiteral("X_HQ_Group"), {}, {}, rows); }))
        return;
    for (int r = 0; r < rowCount(rows); ++r)
        m_rows.append({number(rows, r, "ID"), text(rows, r, "zu_Name"), text(rows, r, "Memo"), number(rows, r, "xtid") == 1});
}

bool RightGroups::add(const QString& name, const QString& memo)
{
    // Id 0 marks a new group; rename() calls the same procedure with the id of an existing one.
    // The list is reloaded even after a refusal, so it shows what the server holds.
    const bool done = shown([&] {
                          return m_dm.ExecProc(QStringLiteral("X_Group_write"),
                                               {QStringLiteral("@ID"), QStringLiteral("@szName"), QStringLiteral("@szMemo")},
                                               {0, name.trimmed(), memo});
                      }).has_value();
    load();
    return done;
}

bool RightGroups::mayRename(int row) const
{
    if (!m_rows.at(row).builtIn())
        return true;
    notice(QStringLiteral("对不起，系统组或会计组名字不能被修改！"));
    return false;
}

bool RightGroups::rename(int row, const QString& name, const QString& memo)
{
    // Asked again although the window can call mayRename() before opening its dialog, so a
    // built-in group is refused on this path too.
    if (!mayRename(row))
        return false;
    const qint64 id = m_rows.at(row).id;
    const bool done = shown([&] {
                          return m_dm.ExecProc(QStringLiteral("X_Group_write"),
                                               {QStringLiteral("@ID"), QStringLiteral("@szName"), QStringLiteral("@szMemo")},
                                               {id, name.trimmed(), memo});
                      }).has_value();
    load();
    return done;
}

bool RightGroups::remove(int row)
{
    const RightGroupRow& g = m_rows.at(row);
    if (g.builtIn()) {
        notice(QStringLiteral("对不起，系统组或会计组不能删除！"));
        return false;
    }
    if (!confirmed(QStringLiteral("确定要删除%1权限组吗？删除后将不能恢复").arg(g.name)))
        return false;
    // A refusal leaves the optional empty, which equals neither 3 nor 0: no second message
    // appears, and the method returns false. The id is read through g before load() clears the
    // rows that g points into.
    const std::optional<int> result = shown([&] { return m_dm.ExecProc(QStringLiteral("X_delRT_ZU"), {QStringLiteral("@ID")}, {g.id}); });
    if (result == 3)
        notice(QStringLiteral("该组权限已分配到用户，不能删除!"));
    else if (result == 0)
        notice(QStringLiteral("删除成功！"));
    load();
    return result == 0;
}

// ---- the rights editor ------------------------------------------------------

GroupRightsEditor::GroupRightsEditor(client::TdmClient& dm, QChar mode, QString groupIds)
    : m_dm(dm)
    , m_mode(mode)
    , m_groupIds(std::move(groupIds))
{
}

void GroupRightsEditor::load()
{
    // All pages are emptied first, so loading again does not double the functions and drops edits
    // that were not saved.
    for (auto& p : m_pages)
        p.clear();
    client::ClientDataSet functions, rights;
    if (!shown([&] {
            return m_dm.OpenProcData(QStringLiteral("DD_HQ_Fuclb;1"), {QStringLiteral("@VERSION")}, {QStringLiteral("e")}, functions);
        }))
        return;
    const QString none(kDetails, u'0');
    for (int r = 0; r < rowCount(functions); ++r) {
        const qint64 page = number(functions, r, "zu_no");
        // The range test must stand before the size test, because std::array does not check its
        // index. Functions with a page outside 0 to 9, or beyond the 200th entry of a page, are
        // left out.
        if (page < 0 || page >= kPages || m_pages[page].size() >= kDetails)
            continue;
        m_pages[page].append({int(number(functions, r, "Fuc_no")), text(functions, r, "Caption"), false, none});
    }
    // Without group ids the functions stay listed with nothing granted.
    if (m_groupIds.trimmed().isEmpty())
        return;
    if (!shown([&] { return m_dm.OpenProcData(QStringLiteral("X_HQ_GroupRights"), {QStringLiteral("@szIDs")}, {m_groupIds}, rights); }))
        return;
    for (int r = 0; r < rowCount(rights); ++r) {
        const int function = int(number(rights, r, "limitno"));
        QString details = text(rights, r, "limitpower");
        if (details.size() < kDetails) // a shorter text counts as all "0"
            details = none;
        // A row for a function is itself the grant; its text just sets the details. Nothing is
        // merged here: a second row for the same function replaces the details of the first.
        // Numbers missing from the pages are ignored.
        for (auto& p : m_pages)
            for (FunctionRight& f : p)
                if (f.number == function) {
                    f.granted = true;
                    f.details = details;
                }
    }
}

QList<DetailRight> GroupRightsEditor::detailsOf(int functionNumber)
{
    QList<DetailRight> out;
    client::ClientDataSet rows;
    if (!shown([&] { return m_dm.OpenProcData(QStringLiteral("DD_HQ_YHGX;1"), {QStringLiteral("@nLimitNo")}, {functionNumber}, rows); }))
        return out;
    for (int r = 0; r < rowCount(rows); ++r)
        out.append({int(number(rows, r, "DetailNo")), text(rows, r, "dis_fsName")});
    return out;
}

void GroupRightsEditor::setGranted(int page, int index, bool granted)
{
    FunctionRight& f = m_pages[page][index];
    f.granted = granted;
    // The whole detail text is rewritten, so single details set before are lost. To grant a
    // function with some details, call this first and setDetail() afterwards.
    f.details = QString(kDetails, granted ? u'1' : u'0');
}

void GroupRightsEditor::setDetail(int page, int index, int detailNo, bool granted)
{
    // Detail numbers start at 1 and text positions at 0: detail 1 is character 0 and detail 200 is
    // character 199. Numbers outside that range are ignored. The granted flag stays as it is, and
    // save() skips the details of a function that is not granted.
    if (detailNo >= 1 && detailNo <= kDetails)
        m_pages[page][index].details[detailNo - 1] = granted ? u'1' : u'0';
}

void GroupRightsEditor::selectAll(int page, bool granted)
{
    for (int i = 0; i < m_pages[page].size(); ++i)
        setGranted(page, i, granted);
}

bool GroupRightsEditor::save()
{
    // Besides keeping the combined view from being stored, this protects the id below: a list such
    // as "3,7" does not convert to a number and would be sent as 0.
    if (readOnly())
        return false;
    // Granted function 12 becomes "12:" followed by its detail characters, and the items are
    // joined with semicolons. Functions not granted are left out, so the text describes the whole
    // set of grants.
    QStringList items;
    for (const auto& p : m_pages)
        for (const FunctionRight& f : p)
            if (f.granted)
                items << QStringLiteral("%1:%2").arg(f.number).arg(f.details);
    const std::optional<int> result = shown([&] {
        return m_dm.ExecProc(QStringLiteral("X_Save_GroupRights"), {QStringLiteral("@ID"), QStringLiteral("@szRights")},
                             {m_groupIds.toLongLong(), items.join(u';')});
    });
    const bool saved = result == 0;
    // An empty optional means that the refusal was already shown, so the failure message is kept
    // for result codes other than 0.
    if (result)
        notice(saved ? QStringLiteral("保存成功") : QStringLiteral("保存失败"));
    return saved;
}

// ---- the own password and the change of operator ----------------------------

ChangePassword::ChangePassword(client::TdmClient& dm)
    : m_dm(dm)
{
}

bool ChangePassword::ok(const QString& oldPassword, const QString& newPassword, const QString& confirmation)
{
    // Reset on each press, so the focus request of an earlier mismatch does not linger. The
    // mismatch is found before the server is called; the old password goes to the server
    // unchecked.
    m_focus = Focus::None;
    const auto tell = [](const QString& text) { forms::ShowMsg(text, kTip, forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtOK); };
    if (newPassword != confirmation) {
        tell(QStringLiteral("新密码与确认密码不符!"));
        m_focus = Focus::NewPassword;
        return false;
    }
    try {
        const int result = m_dm.ExecProc(QStringLiteral("X_mod_pass"),
                                         {QStringLiteral("@szOper_id"), QStringLiteral("@szOldPassword"), QStringLiteral("@szNewPassword")},
                                         {m_dm.login().LoginOperatorId, oldPassword, newPassword});
        tell(result == 0 ? QStringLiteral("密码修改成功!") : QStringLiteral("密码修改失败!"));
        return result == 0;
    } catch (const UserError& e) {
        tell(e.message());
        return false;
    }
}

ChangeOperator::ChangeOperator(client::TdmClient& dm)
    : m_dm(dm)
{
}

void ChangeOperator::load()
{
    m_entries.clear();
    // A new load gives a fresh set of attempts.
    m_attempts = 0;
    client::ClientDataSet rows;
    if (!shown([&] { return m_dm.OpenProcData(QStringLiteral("X_HQ_oneCzy"), {}, {}, rows); }))
        return;
    for (int r = 0; r < rowCount(rows); ++r)
        m_entries.append({text(rows, r, "zcID"), text(rows, r, "ewh_mc"), number(rows, r, "IsManager") == 1});
}

ChangeOperator::Outcome ChangeOperator::ok(int index, const QString& password)
{
    // Tested before counting: presses one to three find 0, 1 and 2 and go on, the fourth finds 3
    // and closes. Every press that gets past this test counts, including one without a valid entry
    // or one that ends in a server error.
    if (m_attempts >= 3) {
        forms::ShowMsg(QStringLiteral("您已经超过三次密码出错，不能在使用更换操作员!"), kTip, forms::TMsgKind::mkConfirmation,
                       forms::TMsgButton::mbtOK);
        return Outcome::Closed;
    }
    ++m_attempts;
    if (index < 0 || index >= m_entries.size())
        return Outcome::Stay;
    const OperatorEntry& e = m_entries.at(index);
    int result = 0;
    try {
        result = m_dm.ExecProc(QStringLiteral("Xt_JC_Password"), {QStringLiteral("@szOper_id"), QStringLiteral("@szPassword")},
                               {e.id, password});
    } catch (const UserError& error) { // the log-in throttle's wait, a lost connection
        forms::ShowMsg(error.message(), kTip, forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
        return Outcome::Stay;
    }
    // Here 1 means the right password, whereas X_mod_pass reports success with 0.
    if (result != 1) {
        forms::ShowMsg(QStringLiteral("密码错误，登陆失败!"), kTip, forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
        return Outcome::Stay;
    }
    // The login data must change before the password question is settled, because
    // ChangePassword::ok() sends LoginOperatorId as the operator whose password is set.
    m_dm.login().LoginOperatorId = e.id;
    m_dm.login().LoginOperatorName = e.name;
    m_dm.login().LoginOperatorIsManager = e.manager;
    // Someone else gave him the password: the server lets him do nothing
    // before he sets his own (the window asks for it, then finish()).
    try {
        if (m_dm.ExecProc(QStringLiteral("X_HQ_PassDue"), {}, {}) == 1)
            return Outcome::NewPasswordDue;
    } catch (const UserError& error) {
        forms::ShowMsg(error.message(), kTip, forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
        return Outcome::Closed;
    }
    // Skipped when a new password is due; the window then calls finish() itself once the password
    // is set.
    finish();
    return Outcome::Changed;
}

void ChangeOperator::finish()
{
    // Loads the function table after the login data has been switched to the new operator.
    m_dm.LoadFunctionTable();
}

} // namespace ledra::admin
