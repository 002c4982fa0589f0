#pragma once

#include "db/catalogue/ProcedureCatalogue.h"
#include "protocol/wire/Frame.h"
#include "server/settings/ServerSettings.h"

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QSslConfiguration>

#include <memory>
#include <optional>

class QSslSocket;
class QTimer;

namespace ledra::db {
class Connection;
class Engine;
} // namespace ledra::db

namespace ledra::wire {
struct Answer;
struct Request;
} // namespace ledra::wire

namespace ledra::iface {
struct Method;
} // namespace ledra::iface

namespace ledra::server {

class ConnectionList;
class QuietSpellTimer;
struct MethodAccess;
struct ProviderDatasets;

// What every session shares with the listener: the console's connection
// list, the TLS settings (none when TLS is off) and the bounds and
// time-outs of a connection.
struct SessionContext {
    ConnectionList* connections = nullptr;
    std::optional<QSslConfiguration> tls;
    SessionLimits limits;
    // The listener accepts only loopback connections; beyond loopback an
    // empty password is refused at log-in.
    bool loopbackOnly = false;
};

// The server object of one client connection. It lives on a thread of its
// own, owns the socket and its own database connection, and serves the
// client's calls one after another in arrival order.
class TVornServer : public QObject {
    Q_OBJECT
public:
    TVornServer(SessionContext context, qintptr socketDescriptor);
    ~TVornServer() override;

    // ---- state the method handlers work with -------------------------
    // The open database connection; throws MethodError(message) when none.
    db::Connection& connection(const QString& messageWhenClosed);
    // The same, refusing with "服务器没有连接到数据库。".
    db::Connection& connection();
    db::Connection* connectionOrNull() { return m_connection.get(); }
    // The database server as ConnectDB found it; throws MethodError(message) before ConnectDB.
    const db::Engine& engine(const QString& messageWhenClosed) const;
    const db::Engine& engine() const;
    // Account-set maintenance (create, delete, back up, restore, upgrade) is
    // the administrator's: throws MethodError for anyone else.
    void requireAdministrator() const;
    bool isConnected() const { return m_connection != nullptr; }
    // The session is on an account set whose upgrade level is below the
    // server's (the log-in wizard backs it up and upgrades it before log-in).
    bool awaitsUpgrade();

    // Opens "master" with the current settings (ConnectDB).
    void connectMaster();
    // Moves to another database (ChangeDB); the old connection stays when
    // the new one cannot be opened.
    void changeDatabase(const QString& name);
    void setCommandTimeout(int seconds);
    int commandTimeout() const { return m_commandTimeout; }

    // The per-call temporary-table names, fresh GUID texts with braces.
    const QString& tempRowsTable() const { return m_tempRowsTable; }
    const QString& tempSerialTable() const { return m_tempSerialTable; }
    void renewTempTableNames();

    const db::CallerInfo& caller() const { return m_caller; }
    QString peerAddress() const;
    bool listensOnLoopbackOnly() const { return m_context.loopbackOnly; }

    // ---- log-in ------------------------------------------------------
    // The password check succeeded: the operator becomes the session's for
    // the database the session is on. Moving to another database suspends
    // the log-in (operators belong to one account set); coming back to that
    // database restores it.
    void loggedInAs(const QString& operatorId, bool isManager);
    // The password check succeeded for an operator who must set his own
    // password first (someone else gave him the one he used): the session
    // is logged out, but for that change.
    void awaitsNewPassword(const QString& operatorId);
    // That operator while the session is on his database; empty when none.
    QString awaitingNewPassword() const;
    void refreshOperatorMarks();

    // ---- providers ---------------------------------------------------
    // The datasets the named providers serve (prepared by OpenProc,
    // OpenSQL, BaseSelect and the whole-table methods).
    ProviderDatasets& datasets() { return *m_datasets; }
    // Held while a provider request is served.
    QMutex& instanceLock() { return m_instanceLock; }

    // The client has told us who it is (ConnectDB) / that it leaves (DisConnect).
    void clientConnected(const QString& computerName, const QString& ipAddress);
    void clientLeft(const QString& computerName, const QString& ipAddress);

public slots:
    // Called once on the session's thread: takes over the socket.
    void start();

signals:
    void finished();

private:
    void onReadyRead();
    void onDisconnected();
    void handlePayload(const QByteArray& payload);
    void refuseCutFrame(const QByteArray& head);
    void writeAnswer(const wire::Answer& answer);
    void dispatch(const wire::Request& request, wire::Answer& answer);
    void requireMethodRight(const iface::Method& method, const MethodAccess& access);
    void closeWithReason(const QString& reason);
    void endSession();
    void refreshLogin();
    // A single-shot timer of the session that closes the connection with reason.
    QTimer* closingTimer(int ms, const QString& reason);
    // After each call: the idle and transaction time-outs count from now.
    void rearmTimers();
    void rollBackClientTransaction(const QString& why, const QString& told);

    SessionContext m_context;
    qintptr m_descriptor;
    QSslSocket* m_socket = nullptr;
    wire::FrameReader m_reader{wire::kMaxFrameBytesBeforeLogin};
    std::unique_ptr<db::Engine> m_engine;
    std::unique_ptr<db::Connection> m_connection;
    int m_commandTimeout = 0;
    QString m_tempRowsTable;
    QString m_tempSerialTable;
    db::CallerInfo m_caller;
    QString m_loginDatabase; // where m_loginOperator logged in
    QString m_loginOperator;
    bool m_loginIsManager = false;
    QString m_newPasswordOperator; // awaitsNewPassword, on m_loginDatabase
    std::unique_ptr<ProviderDatasets> m_datasets;
    QMutex m_instanceLock;
    QString m_listedName; // as handed to the console's list by ConnectDB
    QString m_listedAddress;
    bool m_listed = false;
    bool m_ended = false;
    QTimer* m_handshakeTimer = nullptr;
    QTimer* m_loginTimer = nullptr;
    QTimer* m_frameTimer = nullptr;
    // Touched after every call (QuietSpellTimer: no timer re-registration per call).
    std::unique_ptr<QuietSpellTimer> m_idleTimer;
    std::unique_ptr<QuietSpellTimer> m_transactionTimer;
    std::unique_ptr<QuietSpellTimer> m_cursorTimer; // drops result rows kept for later pages after a quiet spell
    QTimer* m_strangerIdleTimer = nullptr;          // a connection not logged in, without a call
    // The client's transaction: its whole length, and the statement count
    // at the last call that ran one in it.
    QTimer* m_transactionCeilingTimer = nullptr;
    qint64 m_transactionStatements = -1; // -1: outside a transaction
    QString m_transactionRolledBack;     // told to the next call
};

} // namespace ledra::server
