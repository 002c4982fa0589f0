// Backup, restore and the automatic backup on exit from their windows,
// offscreen, against a real server on both engines.
#include "AdminWindowTest.h"
#include "common/config/IniFile.h"
#include "modules/admin/BackupWindows.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

class BackupWindows : public AdminWindowTest {
protected:
    // What the account set holds, as text: the tables a restore must bring back.
    QString contents()
    {
        QString out;
        for (const char* sql :
             {"SELECT dataid, wh_mc, deled FROM etion ORDER BY dataid", "SELECT conid, Stats, Name FROM Xb_syscon ORDER BY conid",
              "SELECT zcid, ISMANAGER, PassHash FROM B_ZYqx ORDER BY zcid", "SELECT ID, zu_Name, Memo FROM \"group\" ORDER BY ID"}) {
            db::SqlQuery q(*connection, QString::fromLatin1(sql));
            q.exec();
            while (q.next())
                out += q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString() + u'\n';
        }
        return out;
    }
    QStringList catalogue() { return IniFile(client->server->folder() + QStringLiteral("/backup/BackUp.INI")).sections(); }
};

} // namespace

// A backup from the window, the account set changed, the backup restored
// from the window: the account set is the backed-up one again.
TEST_P(BackupWindows, ABackupRestoredFromTheWindowsGivesBackTheAccountSet)
{
    run(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES ('0000000007', '00000', 1, '007', '备份前')"));
    const QString before = contents();

    admin::TfrmBackUp backup(dm());
    const struct {
        const char16_t* name;
        const char16_t* told;
    } refused[] = {
        {u"", u"备份文件名不能为空，长度不能超过20。"}, {u"A12345678901234567890", u"备份文件名不能为空，长度不能超过20。"},
        {u"A 1", u"备份文件名错误，请用字母和数字。"},  {u"账套1", u"备份文件名错误，请用字母和数字。"},
        {u"1abc", u"备份文件名错误，第一位请用字母。"},
    };
    for (const auto& k : refused) {
        backup.nameEdit()->setText(QString::fromUtf16(k.name));
        backup.btnOKClick();
        EXPECT_EQ(messages.last(), QString::fromUtf16(k.told)) << QString::fromUtf16(k.name).toStdString();
    }
    EXPECT_TRUE(catalogue().isEmpty()) << "nothing reached the server";
    backup.nameEdit()->setText(QStringLiteral("Monat0320abcdefghijk")); // 20 letters and digits
    backup.btnOKClick();
    EXPECT_EQ(messages.last(), QStringLiteral("备份成功，请确定退出！"));
    EXPECT_EQ(backup.result(), QDialog::Accepted);
    EXPECT_EQ(backup.progressBar()->value(), backup.progressBar()->maximum());
    EXPECT_EQ(catalogue(), QStringList{QStringLiteral("Monat0320abcdefghijk")});

    admin::TfrmBackUp again(dm());
    again.nameEdit()->setText(QStringLiteral("Monat0320abcdefghijk"));
    again.btnOKClick();
    EXPECT_EQ(messages.last(), QStringLiteral("备份文件名已经存在。"));

    run(QStringLiteral("UPDATE etion SET wh_mc = '备份后' WHERE dataid = '0000000007'"));
    run(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 - Stats WHERE conid = 39"));
    ASSERT_NE(contents(), before);
    closeDb(); // the restore replaces the database under every connection

    admin::TfrmRestore restore(dm());
    EXPECT_EQ(restore.grid()->rowCount(), 8);
    restore.nameEdit()->setText(QStringLiteral("  "));
    restore.btnRestoreServerClick();
    EXPECT_EQ(messages.last(), QStringLiteral("请选择或录入备份数据。"));
    restore.nameEdit()->setText(QStringLiteral("NoSuchBackup"));
    messages.answers = {forms::mrOk};
    restore.btnRestoreServerClick();
    EXPECT_EQ(messages.last(), QStringLiteral("备份文件名(NoSuchBackup)不存在！"));
    restore.nameEdit()->setText(QStringLiteral("Monat0320abcdefghijk"));
    messages.answers = {forms::mrOk};
    restore.btnRestoreServerClick();
    EXPECT_EQ(messages.last(), QStringLiteral("数据恢复成功，请确定退出后重新运行程序！")) << messages.all().toStdString();
    EXPECT_TRUE(restore.restored());
    EXPECT_EQ(restore.progressBar()->value(), restore.progressBar()->maximum());

    openDb();
    EXPECT_EQ(contents(), before);
}

// The switch and the interval of the automatic backup set in the backup
// window; on exit a backup is made when due, and not again within the
// interval.
TEST_P(BackupWindows, TheAutomaticBackupOnExitFollowsItsSwitchAndInterval)
{
    {
        admin::TfrmBackUp backup(dm());
        EXPECT_FALSE(backup.autoBackupBox()->isChecked());
        backup.autoBackupBox()->click();
        EXPECT_EQ(scalar(QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = 39")), QStringLiteral("1")) << "stored at once";
        backup.daysEdit()->setText(QStringLiteral("3 Tage"));
        backup.reject();
    }
    EXPECT_EQ(dm().ReadSysValueCW(QStringLiteral("AutoBackupdays")).trimmed(), QStringLiteral("3"));

    // An empty catalogue: the first exit backs up whatever the interval.
    EXPECT_TRUE(admin::autoBackupDue(dm()));
    EXPECT_TRUE(admin::CheckAutoBackup(dm(), nullptr)) << messages.all().toStdString();
    const QStringList made = catalogue();
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made.first().startsWith(dm().ReadSysValue(QStringLiteral("dbVersion")).trimmed())) << made.first().toStdString();
    EXPECT_FALSE(admin::autoBackupDue(dm())) << "a backup of today is within three days";
    EXPECT_TRUE(admin::CheckAutoBackup(dm(), nullptr));
    EXPECT_EQ(catalogue().size(), 1);

    admin::TfrmBackUp backup(dm());
    EXPECT_TRUE(backup.autoBackupBox()->isChecked());
    backup.daysEdit()->setText(QStringLiteral("Tage"));
    backup.autoBackupBox()->click();
    backup.reject();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = 39")), QStringLiteral("0"));
    EXPECT_EQ(dm().ReadSysValueCW(QStringLiteral("AutoBackupdays")).trimmed(), QStringLiteral("0"));
    EXPECT_TRUE(admin::autoBackupDue(dm())) << "0 days: every exit backs up";
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupWindows, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
