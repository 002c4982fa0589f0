#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <array>
#include <utility>

namespace ledra::client {
class TdmClient;
}

namespace ledra::admin {

// The operator window "操作员授权" (TfrmSetUser) without its window: the
// operators but the system administrator, made from employees, deleted,
// made the accounting manager, their passwords cleared. The server checks
// every change (docs/administration.md); refusals are shown as it words them.
struct OperatorRow {
    QString id, code, name;
    bool manager = false;
    QString groups; // the first group's name, "..." after it when there are more
};

class OperatorSetup {
public:
    explicit OperatorSetup(client::TdmClient& dm);

    void load();
    const QList<OperatorRow>& rows() const { return m_rows; }

    // "新增" with the employees (id, name) the picker chose: none when one
    // of them is an operator already; stops at the first refusal.
    void addEmployees(const QList<std::pair<QString, QString>>& employees);
    // "删除", "会计主管", "清空密码" on a row (0-based).
    void deleteOperator(int row);
    void makeManager(int row);
    void clearPassword(int row);
    // "授权": false (with the message) for the manager.
    bool mayAssignGroups(int row) const;
    // "查看": the operator's group ids joined with commas.
    QString groupIdsOf(int row) const;

private:
    // X_Czywritedata; a refusal's message shown, its negative code or the result.
    int write(int mode, const QString& id);

    client::TdmClient& m_dm;
    QList<OperatorRow> m_rows;
};

// The group choice of one operator (TfrmSelectGroup).
struct GroupChoiceRow {
    qint64 id = 0;
    QString name;
    bool ticked = false;
};

class GroupChoice {
public:
    GroupChoice(client::TdmClient& dm, QString operatorId, QString operatorName);

    QString title() const { return QStringLiteral("用户【%1】权限设置").arg(m_name); }
    void load();
    QList<GroupChoiceRow>& rows() { return m_rows; }
    // "确定": the ticked groups become the operator's; true when stored.
    bool save();

private:
    client::TdmClient& m_dm;
    QString m_operator, m_name;
    QList<GroupChoiceRow> m_rows;
};

// The right groups list "权限组设置" (TfrmUserRightGroup) and the name
// dialog's check (TfrmInputGroup).
struct RightGroupRow {
    qint64 id = 0;
    QString name, memo;
    bool accountingGroup = false;
    bool builtIn() const { return accountingGroup || name == u"系统组"; }
};

class RightGroups {
public:
    explicit RightGroups(client::TdmClient& dm);

    // The name dialog's refusal of a name, empty when it may go.
    static QString nameRefusal(const QString& name);

    void load();
    const QList<RightGroupRow>& rows() const { return m_rows; }
    // "新增" and "修改" after the name dialog; false when refused.
    bool add(const QString& name, const QString& memo);
    bool rename(int row, const QString& name, const QString& memo);
    // "修改" is refused for the built-in groups (with its message).
    bool mayRename(int row) const;
    // "删除" with its question; true when the group went.
    bool remove(int row);

private:
    client::TdmClient& m_dm;
    QList<RightGroupRow> m_rows;
};

// The rights editor of a group (TfrmUserRight): mode 'M' edits one group,
// mode 'R' shows the combined rights of groups read-only.
struct FunctionRight {
    int number = 0;
    QString caption;
    bool granted = false;
    QString details; // 200 characters "1" / "0"
};

struct DetailRight {
    int number = 0;
    QString name;
};

class GroupRightsEditor {
public:
    static constexpr int kPages = 10;
    static constexpr int kDetails = 200;

    GroupRightsEditor(client::TdmClient& dm, QChar mode, QString groupIds);

    bool readOnly() const { return m_mode != u'M'; }
    void load();
    QList<FunctionRight>& page(int index) { return m_pages[index]; }
    // The detail rights a function defines.
    QList<DetailRight> detailsOf(int functionNumber);

    // Ticking a function grants it with every detail, unticking withdraws it.
    void setGranted(int page, int index, bool granted);
    void setDetail(int page, int index, int detailNo, bool granted);
    void selectAll(int page, bool granted);
    // "保存单据": the rights of the group stored, the outcome shown.
    bool save();

private:
    client::TdmClient& m_dm;
    QChar m_mode;
    QString m_groupIds;
    std::array<QList<FunctionRight>, kPages> m_pages;
};

// The change of the own password (TfrmChangePass).
class ChangePassword {
public:
    explicit ChangePassword(client::TdmClient& dm);
    enum class Focus { None, NewPassword };
    // "确定": true when the password was changed (the dialog closes).
    bool ok(const QString& oldPassword, const QString& newPassword, const QString& confirmation);
    Focus focus() const { return m_focus; }

private:
    client::TdmClient& m_dm;
    Focus m_focus = Focus::None;
};

// The change of operator (TfrmChangeOp): three wrong passwords allowed,
// the fourth press closes the dialog.
struct OperatorEntry {
    QString id, name;
    bool manager = false;
};

class ChangeOperator {
public:
    explicit ChangeOperator(client::TdmClient& dm);
    // NewPasswordDue: the password was right, but someone else gave it to
    // him; once he has set his own (ChangePassword), finish() completes the change.
    enum class Outcome { Stay, Changed, Closed, NewPasswordDue };

    void load();
    const QList<OperatorEntry>& entries() const { return m_entries; }
    int attempts() const { return m_attempts; }
    Outcome ok(int index, const QString& password);
    void finish();

private:
    client::TdmClient& m_dm;
    QList<OperatorEntry> m_entries;
    int m_attempts = 0;
};

} // namespace ledra::admin
