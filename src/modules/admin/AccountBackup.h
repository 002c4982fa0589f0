#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace ledra::client {
class TdmClient;
}

namespace ledra::admin {

// While a long server call waits (a backup, a restore): told every tenth
// of a second or so; set by the window to move its progress bar.
using WaitBeat = std::function<void()>;

// The backup window "数据备份" (TfrmBackUp) without its window: the name's
// checks, the backup on the server, and the two settings of the automatic
// backup on exit (option 39 and "AutoBackupdays").
class AccountBackup {
public:
    static constexpr int kNameMaxLength = 20;
    explicit AccountBackup(client::TdmClient& dm);

    // The refusal of a backup name, empty when it may go to the server.
    static QString nameRefusal(const QString& name);

    bool autoBackup() const { return m_autoBackup; }
    const QString& daysText() const { return m_days; }
    // A click on the switch: stored at once.
    void setAutoBackup(bool on);
    // "确定": true when the backup was made (the window closes).
    bool backUp(const QString& name, const WaitBeat& beat = {});
    // The window closes: the days stored as the leading number of the text.
    void close(const QString& daysText);

private:
    client::TdmClient& m_dm;
    bool m_autoBackup = false;
    QString m_days;
};

// The restore window "数据恢复" (TfrmRestore) without its window: the
// backups of the catalogue "backup/BackUp.INI" of the program folder, their
// deletion from it, the restore over the current account set.
struct BackupEntry {
    QString accountSet, database, date, name;
};

class AccountRestore {
public:
    explicit AccountRestore(client::TdmClient& dm);

    void load();
    const QList<BackupEntry>& entries() const { return m_entries; }
    // The grid's row count: the larger of 8 and the entries + 2.
    int gridRows() const { return std::max(8, int(m_entries.size()) + 2); }
    // "删除" for a row's backup name.
    void remove(const QString& name);
    // The restore with its question; true when the account set was
    // restored (the program then ends, to be started again).
    bool restore(const QString& name, const WaitBeat& beat = {});

private:
    client::TdmClient& m_dm;
    QList<BackupEntry> m_entries;
};

// The name of an automatic backup: "dbVersion" and the time, marked with
// "-" (a file name holds no "/").
QString autoBackupName(const QString& dbVersion, const QDateTime& at);
// The automatic backup on exit: whether one is due ("AutoBackupdays" since
// the newest backup of the catalogue), and the backup itself (true when
// made). Neither shows a message: the program is ending.
bool autoBackupDue(client::TdmClient& dm);
bool runAutoBackup(client::TdmClient& dm, const WaitBeat& beat = {});

// Installs beat as the data module's wait progress for its lifetime.
class WaitBeatScope {
public:
    WaitBeatScope(client::TdmClient& dm, WaitBeat beat);
    ~WaitBeatScope();
    WaitBeatScope(const WaitBeatScope&) = delete;
    WaitBeatScope& operator=(const WaitBeatScope&) = delete;

private:
    struct Relay;
    client::TdmClient& m_dm;
    Relay* m_relay;
};

} // namespace ledra::admin
