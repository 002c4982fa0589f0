/*
 * Makes, restores and deletes account set backups through server calls, and runs the automatic
 * backup on exit. The classes check the input, ask where data would be lost, call the server and
 * translate its result number into a message; the automatic functions stay silent and report only
 * true or false. Long calls run inside a WaitBeatScope, which hooks the caller's beat into the
 * data module's wait progress and puts the former progress back afterwards.
 */
#include "modules/admin/AccountBackup.h"

#include "common/config/IniFile.h"
#include "common/error/UserError.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QDir>

namespace ledra::admin {
namespace {

void notice(const QString& text, const QString& caption = {})
{
    forms::ShowMsg(text, caption, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// Shown for result -2 by both the backup and the restore.
const QString kWindowsSecurity = QStringLiteral(
    "请设置数据库连接参数为<SQL SERVER身份验证>，目前系统不支持<Windows身份验证>下的账套维护。");

// The leading whole number of a text (blanks skipped), 0 without digits.
int leadingNumber(const QString& text)
{
    // Only ASCII digits count, and at most nine are read, so the value fits an int. "15天" gives
    // 15, "-5" and "天" give 0.
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && n < 9 && t.at(n).isDigit() && t.at(n).unicode() < 128)
        ++n;
    return n == 0 ? 0 : t.left(n).toInt();
}

// BackUpDataBase(name, account-set name, result): the result, the
// server's refusal raised as it words it.
int backUpOnServer(client::TdmClient& dm, const QString& name)
{
    // The trailing 0 is the place of the result: the server's value is read back from the same
    // position, index 2.
    const CallResult r = dm.call(u"BackUpDataBase", {name, dm.login().CurrentAccountSetName, 0});
    return r.args.value(2).toInt();
}

} // namespace

// ---- backup ----------------------------------------------------------------

AccountBackup::AccountBackup(client::TdmClient& dm)
    : m_dm(dm)
{
    // If the option cannot be read, the switch keeps its default, off.
    client::ClientDataSet option;
    m_autoBackup = m_dm.OpenSQLData(QStringLiteral("Backup.AutoBackupOption"), option) && option.data().value(0, 0).toInt() != 0;
    m_days = m_dm.ReadSysValue(QStringLiteral("AutoBackupdays"));
}

// Tests run from general to specific: first blank or longer than 20 characters, then anything but
// ASCII letters and digits, then the first character. "abc1" passes, "1abc" and "a b" do not. The
// last test may index position 0 because an empty name has already been refused.
QString AccountBackup::nameRefusal(const QString& name)
{
    if (name.trimmed().isEmpty() || name.size() > kNameMaxLength)
        return QStringLiteral("备份文件名不能为空，长度不能超过20。");
    for (QChar ch : name)
        if (!(ch.unicode() < 128 && ch.isLetterOrNumber()))
            return QStringLiteral("备份文件名错误，请用字母和数字。");
    if (!name.at(0).isLetter())
        return QStringLiteral("备份文件名错误，第一位请用字母。");
    return {};
}

void AccountBackup::setAutoBackup(bool on)
{
    try {
        m_dm.RunSQL(on ? QStringLiteral("Backup.AutoBackupOn") : QStringLiteral("Backup.AutoBackupOff"));
        // Set only after the statement succeeded, so after a failure autoBackup() still tells the
        // former state.
        m_autoBackup = on;
    } catch (const UserError& e) {
        notice(e.message());
    }
}

bool AccountBackup::backUp(const QString& name, const WaitBeat& beat)
{
    if (const QString refusal = nameRefusal(name); !refusal.isEmpty()) {
        notice(refusal);
        return false;
    }
    int result = 0;
    try {
        // Lives inside the try block, so the former progress is back before a message is shown,
        // after an exception too.
        const WaitBeatScope progress(m_dm, beat);
        result = backUpOnServer(m_dm, name);
    } catch (const UserError& e) { // the disk's or the server's message
        notice(e.message());
        return false;
    }
    // -1 and -2 are results of their own. In other negative values the error number sits in the
    // low 16 bits: -62435 & 0xFFFF gives 3101.
    if (result == -1)
        notice(QStringLiteral("备份文件名已经存在。"));
    else if (result == -2)
        notice(kWindowsSecurity);
    else if (result < 0)
        notice(QStringLiteral("备份账套时发生未知错误，错误号：%1, 请检查磁盘空间是否足够，或与开发商联系解决！").arg(result & 0xFFFF));
    if (result < 0)
        return false;
    notice(QStringLiteral("备份成功，请确定退出！"));
    return true;
}

void AccountBackup::close(const QString& daysText)
{
    try {
        m_dm.WriteSysValue(QStringLiteral("AutoBackupdays"), QString::number(leadingNumber(daysText)));
    } catch (const UserError& e) {
        notice(e.message());
    }
}

// ---- restore ---------------------------------------------------------------

AccountRestore::AccountRestore(client::TdmClient& dm)
    : m_dm(dm)
{
}

// Reads the catalogue afresh, one entry for each section. The values are given by position and
// must follow the member order of BackupEntry: account set, database, date, name.
void AccountRestore::load()
{
    m_entries.clear();
    const IniFile catalogue(QDir(m_dm.programFolder()).filePath(QStringLiteral("backup/BackUp.INI")));
    for (const QString& section : catalogue.sections())
        m_entries.append({catalogue.readString(section, u"ZTNAME"), catalogue.readString(section, u"DATABASENAME"),
                          catalogue.readString(section, u"DATE"), catalogue.readString(section, u"BACKUPNAME")});
}

void AccountRestore::remove(const QString& name)
{
    if (name.trimmed().isEmpty())
        return;
    if (forms::ShowMsg(QStringLiteral("删除后不能恢复，请确定是否要删除这个备份？"), {}, forms::TMsgKind::mkConfirmation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return;
    try {
        m_dm.call(u"DeleteBackup", {name.trimmed()});
    } catch (const UserError& e) {
        notice(e.message());
    }
    // Reloaded after a refusal as well, so the entries show what the catalogue really holds.
    load();
}

bool AccountRestore::restore(const QString& name, const WaitBeat& beat)
{
    if (name.trimmed().isEmpty()) {
        notice(QStringLiteral("请选择或录入备份数据。"));
        return false;
    }
    if (forms::ShowMsg(QStringLiteral("请确定是否要恢复数据？"), {}, forms::TMsgKind::mkConfirmation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return false;
    int result = 0;
    try {
        const WaitBeatScope progress(m_dm, beat);
        result = m_dm.call(u"RestoreDataBase", {name, 0}).args.value(1).toInt();
    } catch (const UserError& e) {
        notice(QStringLiteral("恢复数据时发生未知错误！\r错误信息： %1 ").arg(e.message()));
        return false;
    }
    // -1 and -2 must escape the mask, which would turn them into 65535 and 65534 and miss their
    // cases below.
    if (result != -2 && result != -1 && result != 0)
        result &= 0xFFFF;
    QString text;
    switch (result) {
    case -2:
        text = kWindowsSecurity;
        break;
    case -1:
        text = QStringLiteral("备份文件名(%1)不存在！").arg(name);
        break;
    case 0:
        text = QStringLiteral("数据恢复成功，请确定退出后重新运行程序！");
        break;
    case 3101:
        text = QStringLiteral(
            "其他用户正在使用该数据库，造成数据恢复失败，请确认全部用户\r都已退出，并且关闭\"企业管理器\"或\"查询分析器\"后重试！");
        break;
    default:
        text = QStringLiteral("恢复数据时发生未知错误，错误号：%1, 请与开发商联系解决！").arg(result);
    }
    forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    return result == 0;
}

// ---- the automatic backup on exit ----------------------------------------------

QString autoBackupName(const QString& dbVersion, const QDateTime& at)
{
    // The time part alone takes 19 characters and contains "-" and "@", so such a name would not
    // pass nameRefusal(); the automatic backup goes to the server without that check.
    return (dbVersion.trimmed() + at.toString(QStringLiteral("yyyy-MM-dd@hh-mm-ss"))).trimmed();
}

bool autoBackupDue(client::TdmClient& dm)
{
    // A missing or non-numeric setting is sent as 0 days. The server decides whether a backup is
    // due; a failed call counts as not due, so the exit goes on.
    try {
        const int days = leadingNumber(dm.ReadSysValueCW(QStringLiteral("AutoBackupdays")));
        return dm.call(u"CheckBackUp", {days, 0}).args.value(1).toInt() != 0;
    } catch (const UserError&) { // leaving the program: nothing to tell
        return false;
    }
}

bool runAutoBackup(client::TdmClient& dm, const WaitBeat& beat)
{
    try {
        const WaitBeatScope progress(dm, beat);
        // Only 0 counts as made here, while backUp() accepts any result that is not negative.
        return backUpOnServer(dm, autoBackupName(dm.ReadSysValue(QStringLiteral("dbVersion")), QDateTime::currentDateTime())) == 0;
    } catch (const UserError&) { // leaving the program: nothing to tell
        return false;
    }
}

// ---- the wait beat ------------------------------------------------------------

struct WaitBeatScope::Relay : client::CallProgress {
    // The progress that was installed before, possibly null. It is not owned; both calls are
    // passed on to it, so nested scopes all keep getting their beats.
    client::CallProgress* previous = nullptr;
    WaitBeat beat;
    void waiting(QStringView method, qint64 waitedMs) override
    {
        if (beat)
            beat();
        if (previous)
            previous->waiting(method, waitedMs);
    }
    void finished() override
    {
        if (previous)
            previous->finished();
    }
};

// Remembers the current progress and takes its place. Scopes on the same data module must end in
// reverse order of creation, or the wrong progress is put back.
WaitBeatScope::WaitBeatScope(client::TdmClient& dm, WaitBeat beat)
    : m_dm(dm)
    , m_relay(new Relay)
{
    m_relay->previous = dm.callProgress();
    m_relay->beat = std::move(beat);
    dm.setCallProgress(m_relay);
}

WaitBeatScope::~WaitBeatScope()
{
    // Restored before the relay is deleted, so the data module is not left pointing at freed
    // memory.
    m_dm.setCallProgress(m_relay->previous);
    delete m_relay;
}

} // namespace ledra::admin
