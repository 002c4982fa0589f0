#pragma once

#include "session/TdmClient.h"
#include "controls/plain/PlainGridCore.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <optional>

namespace ledra::client {

// One operator of the operator step.
struct TUserLogin {
    QString zcID;
    QString eaCode;
    QString ewh_mc;
    bool IsManager = false;
};

// True when the text is digits and "." only with exactly three ".".
bool IsIPAddressText(const QString& text);

// The log-in wizard `TfmLogin` without its window: four steps (server,
// account set, date, operator and password) on one dialog. The window
// shows the state held here and hands every button and key to it;
// messages go through the program's message box.
class LoginWizard {
public:
    // Runs an entry routine of another area (the upgrade window, the
    // create and delete dialogs, the help); nullopt when this build has none.
    using RoutineRunner = std::function<std::optional<QVariant>(const QString& routine, const QVariantList& args, const QString& caption)>;

    enum Step { stepOperator = 0, stepDate = 1, stepAccountSet = 2, stepServer = 3 };
    enum class Outcome { Open, Accepted, Cancelled };

    // Opened while the client is logged in, the wizard works on a new
    // connection and keeps the old one aside until it ends: cancelled, the
    // client is back on the session it had.
    LoginWizard(TdmClient& dm, RoutineRunner runner, int terminateOnCancel = 0);
    ~LoginWizard();
    LoginWizard(const LoginWizard&) = delete;
    LoginWizard& operator=(const LoginWizard&) = delete;

    // ---- what the window shows ------------------------------------------------------
    int tag() const { return m_tag; }
    Outcome outcome() const { return m_outcome; }
    bool terminateRequested() const { return m_outcome == Outcome::Cancelled && m_terminateOnCancel == 1; }
    const QString& caption() const { return m_caption; }
    const QString& nextCaption() const { return m_nextCaption; }
    bool errorVisible() const { return m_errorVisible; }
    const QString& errorCaption() const { return m_errorCaption; }
    // The folder whose CONFIG.INI names the port the connection takes.
    QString programFolder() const { return m_dm.programFolder(); }
    QString serverText() const { return m_serverText; }
    void setServerText(const QString& text) { m_serverText = text; }
    // MainGrid: heading row, "编号" and "账套名称", then the database name
    // (column 2) and the order number (column 3) beyond the visible columns.
    controls::PlainGridCore& mainGrid() { return m_grid; }
    const controls::PlainGridCore& mainGrid() const { return m_grid; }
    int selectedRow() const { return m_grid.row(); }
    void selectRow(int row) { m_grid.setRow(row); }
    QDate date() const { return m_date; }
    void setDate(const QDate& d) { m_date = d; }
    const QStringList& operatorItems() const { return m_operatorItems; }
    const QList<TUserLogin>& operators() const { return m_operators; }
    QString operatorText() const { return m_operatorText; }
    void setOperatorText(const QString& text) { m_operatorText = text; }
    void setPassword(const QString& text) { m_password = text.left(30); }
    int attemptsTag() const { return m_attempts; }
    // Set while a step waits for the server (the hourglass).
    bool busy() const { return m_busy; }
    std::function<void(bool)> onBusy;

    // ---- what the window does ---------------------------------------------------------
    void FormShow();
    void FormClose();
    // The "下一步" button (and Enter where it stands for it).
    void btnNextClick();
    void btnCreateClick();
    void btnDeleteClick();
    // Cancel: back to the database the client was on, DisConnect, closed.
    // Throws UserError "数据库连接失败,请退出系统重新登陆。" when the way back
    // fails; the wizard has ended cancelled all the same.
    void btnCancelClick();
    void btnHelpClick();
    // A digit key 1..9 in the grid: selects that data row when the grid has
    // it; true when the key is taken.
    bool gridDigit(int digit);

    // ---- the steps ------------------------------------------------------------------------
    bool ConnectServer(const QString& text);
    void ListAccountSets();
    bool SelectAccountSetRow();
    void SelectAccountSet(const QString& dbName, const QString& name);
    bool LoadOperators();
    bool CheckPassword();
    bool SetOwnPasswordWhenDue();

private:
    void setBusy(bool on);
    void end(Outcome outcome);
    void disconnectCurrent();
    void dropSaved();
    void reconnectIfClosed();
    QString rowNumber(int row) const { return m_grid.cell(0, row).trimmed(); }
    QString currentServer() const;
    QString backupName();

    TdmClient& m_dm;
    RoutineRunner m_runner;
    int m_terminateOnCancel;
    int m_tag = stepServer;
    Outcome m_outcome = Outcome::Open;
    QString m_caption = QStringLiteral("登录向导");
    QString m_nextCaption = QStringLiteral("下一步&N >");
    bool m_errorVisible = false;
    QString m_errorCaption = QStringLiteral("登录服务器出错，请检查网络");
    QString m_serverText;
    controls::PlainGridCore m_grid;
    QDate m_date;
    QStringList m_operatorItems;
    QList<TUserLogin> m_operators;
    QString m_operatorText;
    QString m_password;
    int m_attempts = 103;
    bool m_busy = false;
    // Where the client stood when the wizard opened.
    QString m_previousDbName;
    QString m_previousAccountSetName;
    QString m_previousServer;
    bool m_cachesChanged = false;
    TdmClient::SavedConnection m_saved;
};

} // namespace ledra::client
