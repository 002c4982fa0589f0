#pragma once

// The data module `TdmClient`: the client's one connection to the
// application server and the routines through which every window runs
// stored procedures and catalogue statements, reads texts, messages and
// system values, loads the caches of an account set and the operator's
// rights, and looks single values up.
//
// Sections (one source file each):
//   TdmClient.cpp        connection, OpenProcData / ExecProc / OpenSQLData /
//                        RunSQL and the thin wrappers of server methods
//   TextsAndValues.cpp   text library and its cache, messages, system
//                        values, options, accounting periods
//   LoginCaches.cpp      base kinds, buttons, bill types, key accounts,
//                        function table and rights
//   Lookups.cpp          small look-ups of single values
//
// The client holds no SQL: where a routine reads or writes rows by
// statement it names a statement of the server's statement catalogue
// (session/ClientStatements.h) and sends the values as parameters.
// Qt Core and Network only.

#include "session/ClientDataSet.h"
#include "session/ClientTables.h"
#include "session/LoginValues.h"
#include "common/error/UserError.h"
#include "controls/dataset/QueryDataSet.h"
#include "protocol/client/ServerConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

namespace ledra::client {

// The server's port when CONFIG.INI [SERVER] PORT names none.
inline constexpr quint16 kDefaultServerPort = 211;

// A server call attempted while the client has no connection: it is never
// sent (the platform's failed automation call).
class NotConnectedError : public UserError {
public:
    using UserError::UserError;
};

// Told while a server call waits for its answer, so that the user sees
// that the program works (a backup, a restore or a long query may take
// minutes; calls have no time-out, a lost connection is found by keep-alive).
class CallProgress {
public:
    virtual ~CallProgress() = default;
    // About every tenth of a second while the call waits.
    virtual void waiting(QStringView method, qint64 waitedMs) = 0;
    // The call that waited has ended (answered or failed).
    virtual void finished() = 0;
};

// Values given to a catalogue statement, by name (":name" or "@name" or
// the bare name).
using StatementValues = QList<QPair<QString, QVariant>>;

class TdmClient {
public:
    // programFolder: where CONFIG.INI, the text-library caches and the
    // known-hosts file of the servers live.
    explicit TdmClient(QString programFolder);
    ~TdmClient();
    TdmClient(const TdmClient&) = delete;
    TdmClient& operator=(const TdmClient&) = delete;

    const QString& programFolder() const { return m_programFolder; }
    ClientTables& tables() { return m_tables; }
    const ClientTables& tables() const { return m_tables; }
    LoginValues& login() { return m_login; }
    const LoginValues& login() const { return m_login; }

    // ---- connection (cnLedraEnt) --------------------------------------------------
    // An IP address text sets the connection's address (the host name is
    // cleared), anything else its host name (the address cleared).
    void setServerAddress(const QString& address);
    void setServerHost(const QString& host);
    const QString& serverAddress() const { return m_address; }
    const QString& serverHost() const { return m_host; }
    // Port 211 and TLS unless CONFIG.INI [SERVER] PORT / TLS say otherwise
    // (read when the connection opens).
    void openConnection(); // throws ConnectionError
    void closeConnection();
    bool connected() const;
    // A connection set aside while the log-in wizard tries another, so
    // that cancelling the wizard returns to the session that was logged in.
    struct SavedConnection {
        std::unique_ptr<ServerConnection> connection;
        QString address;
        QString host;
        explicit operator bool() const { return connection != nullptr; }
    };
    // Takes the connection out (the module is then not connected).
    SavedConnection takeConnection();
    // Closes the current connection and puts the saved one back.
    void restoreConnection(SavedConnection saved);
    // The identification text the client gives DisConnect.
    const QString& clientId() const { return m_clientId; }

    // One server method by name. Throws NotConnectedError without sending
    // when there is no connection, ServerError for the server's refusal and
    // ConnectionError when the connection breaks.
    CallResult call(QStringView method, const QVariantList& args = {});
    // Whether a call is waiting for its answer; a timer's call must not be
    // made then (the connection serves one call at a time).
    bool busy() const { return m_inCall; }
    // Who is told while calls wait (nullptr: nobody). Not owned.
    void setCallProgress(CallProgress* progress) { m_progress = progress; }
    CallProgress* callProgress() const { return m_progress; }
    // For tests and benchmarks: every call goes through this instead of the
    // connection (nullptr restores the connection).
    using CallHook = std::function<CallResult(QStringView method, const QVariantList& args)>;
    void setCallHook(CallHook hook) { m_hook = std::move(hook); }

    // ---- stored procedures ---------------------------------------------------------
    // names: "@name" each; a first name "@@" (blanks around it allowed)
    // means no parameters. values: at least as many as names. outputs:
    // when given, receives the output and in/out parameters (without the
    // return value), replacing its contents.
    int OpenProcData(const QString& procedure, const QStringList& names, const QVariantList& values, ClientDataSet& dataset,
                     controls::TParams* outputs = nullptr);
    int OpenProcNoParams(const QString& procedure, ClientDataSet& dataset, controls::TParams* outputs = nullptr);
    // As OpenProcData for a result that may be long: the server runs the
    // procedure and keeps its result (AS_GetRecords with count 0 answers the
    // fields and the parameters), and the dataset reads it in pages.
    int OpenProcPages(const QString& procedure, const QStringList& names, const QVariantList& values, ClientDataSet& dataset,
                      controls::TParams* outputs = nullptr);
    // Parameter names from the base-kind table: the ParamName of each kind;
    // a first kind 0 means no parameters.
    int OpenProcByKinds(const QString& procedure, const QList<int>& kinds, const QVariantList& values, ClientDataSet& dataset,
                        controls::TParams* outputs = nullptr);
    // outputs is replaced only when the server sent output parameters.
    int ExecProc(const QString& procedure, const QStringList& names, const QVariantList& values, controls::TParams* outputs = nullptr);
    int ExecProcNoParams(const QString& procedure, controls::TParams* outputs = nullptr);

    // ---- catalogue statements --------------------------------------------------------
    // Reads the statement's rows into the dataset; true when there is a row.
    bool OpenSQLData(const QString& statement, ClientDataSet& dataset, const StatementValues& values = {});
    // Runs a changing statement; the number of rows changed (0 when the
    // server does not count them for a statement with values).
    int RunSQL(const QString& statement, const StatementValues& values = {});

    // ---- thin wrappers -----------------------------------------------------------------
    bool ServerLogin(const QString& operatorId, const QString& password);
    QString AccountIdByNo(int number);
    QString GetParamFullName(int kind, const QString& id);
    bool GetVchNumber1(int number, int billType, const QString& numberText, QString& result);
    bool GetVchNumber2(int billType, const QString& dateText, QString& numberText);
    bool GetVchNumber3(int billType, const QString& dateText);
    int ServerBeginTrans();
    int ServerCommitTrans();
    int ServerRollbackTrans();
    // Runs work in one server transaction: committed when it returns,
    // rolled back when it throws (the exception goes on to the caller).
    void RunInServerTransaction(const std::function<void()>& work);

    // ---- texts, messages, system values, options (TextsAndValues.cpp) -----------------
    QString GetLibString(int number) const { return number == 0 ? QString() : m_tables.libString(number); }
    // The text library of the current account set: from the cache file when
    // its content version matches the server's, else from the server (and
    // the cache rewritten). Throws UserError when the cache cannot be written.
    // Without the cache file (the report program): always from the server,
    // no file written.
    enum class LibraryCache : quint8 { File, None };
    void LoadStringLibrary(LibraryCache cache = LibraryCache::File);
    // The cache file of the current server and account set.
    QString stringLibraryCacheFile() const;
    QString GetLibStringByName(const QString& name);
    QString GetServerMessage(int number);
    QString GetServerMessageByName(const QString& name);
    QString ReadSysValue(const QString& name);
    void WriteSysValue(const QString& name, const QString& value);
    QString ReadSysValueCW(const QString& name);
    void SetSysValueCW(const QString& name, const QString& value);
    int GetAccPeriod();
    int GetJxcPeriod();
    QString GetCurrentYear();
    bool IsNotIniOver();
    bool IsNotFactStocks();
    int GetUseSameCostMode();
    bool IsSameCostMode4();
    bool IsEndStateIn();
    int GetSameCostModeCW();
    bool IsCwEndStateIn();
    void LoadSysOptions();
    bool SysOption(int number) const { return m_tables.sysOption(number); }
    bool GetCurPeriodDates(QString& begin, QString& end);
    bool GetCurPeriodDatesSuc(QString& begin, QString& end);
    int GetPeriodOfDate(const QString& dateText);
    bool GetPeriodDates(int period, QString& begin, QString& end);
    QString GetCurPeriodBegin();
    QString GetCurPeriodEnd();
    QString GetCurPeriodBeginSuc();
    QString GetCurPeriodEndSuc();
    QString GetPeriodBegin(int period);
    QString GetPeriodEnd(int period);
    int GetPeriodYear(int period);

    // ---- log-in caches and rights (LoginCaches.cpp) ------------------------------------
    void InitBasicTypeAttrs() { m_tables.InitBasicTypeAttrs(); }
    void LoadBasicTypeAttrs();
    void LoadButtonTypes() { m_tables.FillButtonTypes(); }
    void LoadUITexts() { m_tables.FillUITexts(); }
    void LoadBillStyleNames();
    // The installed modules of the account set from the system values
    // "SYS_HH21_IN" (1), "SYS_CW_IN" (2), "SYS_SC_IN" (4), else 3.
    void LoadModuleKind();
    int ModuleKind() const { return m_moduleKind; }
    // The loads of an account-set selection, in their order.
    void LoadAccountSetCaches();
    bool LoadKeySubjects();
    void LoadFunctionTable();
    bool HasRight(int functionNumber) const;
    bool IsFunctionOn(const QString& caption);
    bool IsFunctionAllowed(const QString& caption) { return IsFunctionOn(caption); }
    void GetFunctionDetailRights(const QString& caption, QString& text);
    void GetDetailRightFlags(const QString& caption, QList<int>& flags);
    bool HasLimitPower(int functionNumber, int position);
    QString GetFunctionHelp(const QString& caption);
    QString GetBillStyleHelp(int billType);
    void RecordFunctionUse(const QString& caption);
    // Forgets the operator's rights (a change of operator loads the next
    // operator's after this).
    void ClearOperatorRights();

    // ---- look-ups (Lookups.cpp) ---------------------------------------------------------
    int GetUnitYsPrice(const QString& partnerId);
    int GetUnitIsClient(const QString& partnerId);
    int GetGoodsHzPz(const QString& goodsId);
    int GetGoodsXlhPz(const QString& goodsId);
    // column: one of the price columns the statement catalogue allows.
    double GetGoodsPriceField(const QString& goodsId, const QString& column);
    bool GetFirstHzPzGoods(QString& id, QString& name);
    bool PacidExists(const QString& id);
    QString GetFirstLeafSubject(const QString& prefix);
    bool GetForeignCurrencySubject(QString& id);
    QString GetAtionwz(const QString& a, const QString& b, const QString& defaultValue);
    void GetWageSubject(const QString& id, int n, QString& accountId, QString& fullName);
    bool GetUnitIsBase(int unitId);
    int GetOrderOverState(int orderCode);
    bool CheckBillPartnerKind(int billCode, int billType, int kind);
    QString GetManagerName();
    QString GetManagerId();
    bool HasBillRestriction(int billType);
    bool BaseRecordExists(const QString& id, const QString& letter);
    // A statement of the catalogue that reads one value; empty text for
    // null or no row.
    QVariant SQLFirstValue(const QString& statement, const StatementValues& values = {});
    bool SetBillStyleDeleted(int billType, int value);
    void GetCurTotal(const QString& select, const QString& accountId, const QString& goodsId, const QString& partnerId,
                     const QString& employeeId, const QString& storeId, const QString& endDate, double& quantity, double& total);
    QString GetProjectSubjectId(const QString& name);
    bool CheckAccountAttr(const QString& accountId, const QString& attribute);
    int CheckAccountSetation(const QString& accountId);
    bool CheckAccountAttrKind(const QString& accountId, int kind);
    bool GetYxcb(int billCode, const QString& dateText, QString& goodsId);
    bool CheckVoucherSubjectRights(int voucherCode);
    // The voucher code made from a bill, or 0 after the message the
    // procedure's answer calls for (the caller opens the voucher).
    int VoucherOfBill(int mode, int billCode);

private:
    static QVariant packParameters(const QStringList& names, const QVariantList& values);
    static QVariant packStatementValues(const StatementValues& values);
    static void takeOutputs(const controls::TParams& all, controls::TParams& outputs);
    QString outputText(const controls::TParams& outputs, QStringView name) const;
    QString readValue(const QString& procedure, const QString& nameParam, const QString& returnParam, const QString& name);
    bool periodDates(const QString& procedure, int mode, int period, const QString& date, QString& begin, QString& end,
                     controls::TParams* all = nullptr);
    bool firstRow(const QString& statement, const StatementValues& values, ClientDataSet& rows);

    QString m_programFolder;
    QString m_address;
    QString m_host = QStringLiteral("127.0.0.1");
    QString m_clientId;
    std::unique_ptr<ServerConnection> m_connection;
    CallHook m_hook;
    CallProgress* m_progress = nullptr;
    bool m_inCall = false;
    ClientTables m_tables;
    LoginValues m_login;
    int m_moduleKind = 3;
};

} // namespace ledra::client
