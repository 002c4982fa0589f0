#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class QWidget;

namespace ledra::client {
class TdmClient;
}

namespace ledra::accounts {

// The values of the account edit dialog's controls.
struct AccountEntry {
    QString name, code, mnemonic, notes, shortName, unit, projectName, projectId, currencyName;
    int currencyId = 0;
    bool debit = true, sealed = false;
    bool cashFlow = false, department = false, employee = false, client = false, supplier = false, quantity = false, project = false,
         currency = false, settlement = false;
};

// Which control a failed check puts the focus on.
enum class EntryField { Name, Code, Unit, Project, Currency, Department };

// The account edit dialog without its window: the code proposals, the
// choices of project classes and currencies, loading an account of the
// caller's chart list, the entry checks and the store, for the chart's
// dialog (modes A, N, C, M, V over a record set) and the base list's
// (modes A, M, V on one account id).
class AccountEditor {
public:
    enum class Kind { Chart, BaseList };
    AccountEditor(client::TdmClient& dm, QChar mode, Kind kind = Kind::Chart);

    QChar mode() const { return m_mode; }
    Kind kind() const { return m_kind; }
    // The caller's record set (the chart list) and the record (1-based).
    void setRecordSet(const DataPacket& rows, int recNo);
    // The chart list, positioned on the account (the pickers' add buttons);
    // false when the account is not in it.
    bool openOnAccount(const QString& dataid);
    // Before a sub-account of a leaf: the notices of the business use and
    // the question of an account in use; false when the user declines.
    bool confirmSubAccounts(const QString& dataid, const QString& name);
    int recordCount() const { return int(m_rows.rowCount()); }
    int recNo() const { return m_recNo; }
    QString recordId(int recNo) const;

    // The proposal of modes A and N; false (with the message shown) when refused.
    bool propose();
    // The project classes and currencies; the settlement box of a new account.
    void loadChoices();
    // Mode's set-up: loads the record for M, V and C.
    void prepare();
    bool loadRecord(int recNo);
    // The checks in their order; the first failing one.
    struct Failure {
        QString message;
        EntryField field;
    };
    std::optional<Failure> check() const;
    // Checks, stores, and on success remembers the code (and in mode A
    // prepares the next account).
    bool save();
    // Mode A after a store: the next code, the name emptied.
    void prepareNext();

    static QString shortNameOf(const QString& fullName); // 8 bytes of code page 936
    static QString mnemonicOf(const QString& fullName);  // whole syllables in capitals
    // A text as the store procedures expect it: padded with blanks to twice its byte length.
    static QString padded(const QString& text);

    AccountEntry entry;
    QStringList projectNames, projectIds, currencyNames;
    QList<int> currencyIds;
    bool hasProjectClasses = false, hasCurrencies = false;
    bool currencyShown = false, settlementShown = false, sealedShown = true, directionLocked = false;
    bool editing = true; // edit state (else view state)
    bool saved = false;
    QString savedCode, accountId, parentId;

private:
    int store(const QString& procedure, bool withMode, QString& message);
    QStringList names(bool withMode) const;
    QVariantList values(bool withMode) const;

    client::TdmClient& m_dm;
    QChar m_mode;
    Kind m_kind;
    DataPacket m_rows;
    int m_recNo = 0;
};

// Runs the chart's account edit dialog on the editor; the code of the last
// account stored; true when anything was stored.
bool EditAccount(client::TdmClient& dm, AccountEditor& editor, QString& savedCode, QWidget* parent = nullptr);

} // namespace ledra::accounts
