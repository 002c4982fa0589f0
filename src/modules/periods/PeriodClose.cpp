/*
 * Closes, undoes and reopens periods on the trade and accounting sides and closes the year, each
 * by calling a server procedure between checks and messages. EndState, "in" once the month's cost
 * is carried forward and "out" before, decides which steps TradeClose runs. The accounting close
 * can wait for the trade side to move on first, and closing month 12 can lead through
 * openYearClose to YearClose. There start() asks, backs up, runs X_NJC, moves the log-in date and
 * calls endProgram.
 */
#include "modules/periods/PeriodClose.h"

#include "forms/base/TLedraForm.h"
#include "protocol/client/ServerConnection.h"
#include "session/AreaContext.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/ResultCodes.h"
#include "session/services/SharedLookups.h"

namespace ledra::periods {
namespace {

constexpr int kAllPanels = 1;
constexpr int kAccountingPanel = 8;

void say(const QString& text, const QString& caption = {})
{
    forms::ShowMsg(text, caption, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

bool confirmed(const QString& text, const QString& caption)
{
    return forms::ShowMsg(text, caption, forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

// Lower-cased so that the comparisons with "in" and "out" hold whatever case is stored. With any
// other value both gates of TradeClose let the user pass.
QString endState(client::TdmClient& dm)
{
    return dm.ReadSysValueCW(QStringLiteral("EndState")).toLower();
}

// Reads the digits at the start of a system value and ignores what follows: "12月" gives 12. Text
// that is empty or starts with something else gives 0, since toInt() fails on an empty string.
int leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    return t.left(n).toInt();
}

} // namespace

const QStringList& monthEndSteps()
{
    static const QStringList steps{
        QStringLiteral("月末的步骤（按顺序）："),
        QStringLiteral("1. 凭证引入：本月的单据生成凭证，审核、记账；"),
        QStringLiteral("2. 进销存期末结账：结转本月成本，进入下一个进销存期间（成本凭证审核、记账）；"),
        QStringLiteral("3. 结转损益：损益结转凭证审核、记账；"),
        QStringLiteral("4. 期末结账：会计期间进入下一个月。"),
        QStringLiteral("12 月是年末：第 2 步只结转成本，进销存期间不再前进；第 4 步之后做年结存，进入新的一年。"),
    };
    return steps;
}

// ---- the trade side ------------------------------------------------------------------------

bool TradeClose::mayCarryForward()
{
    if (endState(m_dm) != u"in")
        return true;
    say(QStringLiteral("本月成本已经结转，不能再次结转。"));
    return false;
}

bool TradeClose::mayUndoCarryForward()
{
    if (endState(m_dm) != u"out")
        return true;
    say(QStringLiteral("本月成本还未结转，不能反结转。"));
    return false;
}

QString TradeClose::periodLabel()
{
    return QStringLiteral("当前进销存期间:") + QString::number(m_dm.GetJxcPeriod());
}

// Runs the carry-forward without looking at EndState, so the callers decide whether it is due. A
// negative result doubles as a message number: -5 shows the server's message 5. Success is
// reported here, so closeMonth() shows this message before its own.
bool TradeClose::carry()
{
    int r = 0;
    {
        // The inner block ends the busy cursor before a message box waits for the user.
        forms::BusyCursor busy;
        r = m_dm.ExecProc(QStringLiteral("Pz_pzcbjz;1"),
                          {QStringLiteral("@szEndDate"), QStringLiteral("@MS_zt"), QStringLiteral("@szOperator")},
                          {m_dm.login().LoginDate.toString(Qt::ISODate), 1, m_dm.login().LoginOperatorId});
    }
    if (r < 0) {
        say(m_dm.GetServerMessage(-r));
        return false;
    }
    say(QStringLiteral("本月成本结转成功。"));
    return true;
}

bool TradeClose::carryForward()
{
    return carry();
}

bool TradeClose::atYearEnd()
{
    return m_dm.GetJxcPeriod() >= 12;
}

bool TradeClose::closeMonth()
{
    // In period 12 Jb_Jxcjz is not called at all. carry() runs only when EndState is not "in", so
    // a December whose cost is already carried forward goes straight to the message naming the
    // next steps.
    if (atYearEnd()) {
        if (endState(m_dm) != u"in" && !carry())
            return false;
        say(QStringLiteral("12 月是年末，进销存期间不再前进：本月成本已经结转，接着请做 结转损益 → 期末结账 → 年结存。"));
        return true;
    }
    if (!carry())
        return false;
    int r = 0;
    {
        forms::BusyCursor busy;
        r = m_dm.ExecProcNoParams(QStringLiteral("Jb_Jxcjz;1"));
    }
    switch (r) {
    case -3:
        say(QStringLiteral("进销存期间已经进入年末，不能再做期末结账。"));
        return false;
    case -2:
        say(QStringLiteral("本期间已经做了期末结账。"));
        return false;
    case -1:
        say(QStringLiteral("请先结转本期间的成本。"));
        return false;
    default:
        if (r < 0) {
            say(QStringLiteral("数据更新失败,请稍后重试。"));
            return false;
        }
        say(QStringLiteral("本月期末结账成功。"));
        return true;
    }
}

// Does not look at EndState itself: reopen() does so before calling, and the undo window has
// mayUndoCarryForward() for it.
bool TradeClose::undoCarryForward()
{
    int r = 0;
    {
        forms::BusyCursor busy;
        r = m_dm.ExecProcNoParams(QStringLiteral("Suc_FJZSY_one;1"));
    }
    if (r < 0) {
        say(m_dm.GetServerMessage(-r));
        return false;
    }
    say(QStringLiteral("反成本结转成功。"));
    return true;
}

// Success and the refusals listed below both go on to the EndState check, while an unlisted
// negative result returns false at once. Unless EndState is "out", the result of
// undoCarryForward() decides whether the window closes.
bool TradeClose::reopen(bool deleteVouchers)
{
    int r = 0;
    {
        forms::BusyCursor busy;
        r = m_dm.ExecProc(QStringLiteral("Jb_FJZ;1"),
                          {QStringLiteral("@cMode"), QStringLiteral("@szEndDate"), QStringLiteral("@szOperator")},
                          {deleteVouchers ? 1 : 0, m_dm.login().LoginDate.toString(Qt::ISODate), m_dm.login().LoginOperatorId});
    }
    static const QHash<int, QString> refusals{
        {-9201, QStringLiteral("本期已有单据过账，不能反结账。")},
        {-9202, QStringLiteral("上期结转生成的凭证已经审核，不能反结账。")},
        {-9203, QStringLiteral("财务已经结转，进销存不能反结账。")},
        {-9204, QStringLiteral("进销存上期还未结账，不能反结账。")},
        {-9205, QStringLiteral("系统还没有已结账的期间,不能反结账。")},
        {-9206, QStringLiteral("上期结转生成的凭证已经作废，不能反结账。")},
        {-9207, QStringLiteral("上期结转生成的凭证已经出纳签字，不能反结账。")},
    };
    if (r >= 0) {
        say(QStringLiteral("本次期末反结账成功，进销存将返回上一期间。"));
    } else if (refusals.contains(r)) {
        say(refusals.value(r));
    } else {
        say(QStringLiteral("进销存反结账时发生错误，请稍候重试。"));
        return false;
    }
    // The month it is in now may have its cost carried forward: that goes
    // too (also after a refusal, in the month that stayed).
    if (endState(m_dm) == u"out")
        return true;
    return undoCarryForward();
}

// ---- the accounting close -------------------------------------------------------------------

bool AccountingClose::mayOpen(client::TdmClient& dm)
{
    client::DataModuleServices services(dm);
    if (!forms::IniOverUnset(services))
        return true;
    say(QStringLiteral("必须开账后才能使用此功能。"), QStringLiteral("提示"));
    return false;
}

AccountingClose::Texts AccountingClose::texts()
{
    Texts t;
    const QString period = m_dm.ReadSysValueCW(QStringLiteral("Period"));
    if (m_mode == u'C') {
        t.caption = QStringLiteral("会计结账");
        t.labels = {QStringLiteral("提示 ：结账后不能再输入本期间新的凭证，所以在"),
                    QStringLiteral("结账之前应先将所有凭证审核，记账，并结转损益！"),
                    QStringLiteral("（当前的会计期间：") + period + QStringLiteral("月）"),
                    QStringLiteral("（月末结账之前请进行结转损益、固定资产折旧、"), QStringLiteral("工资的相关处理。）")};
        t.remindersVisible = true;
        return t;
    }
    // The reopen names the month before the current one: Period "5" gives 4. When CheckOut12 is
    // "1" the period itself is named, with nothing subtracted. The two empty strings keep the list
    // at five labels.
    const bool twelveClosed = m_dm.ReadSysValueCW(QStringLiteral("CheckOut12")) == u"1";
    const QString month = twelveClosed ? period : QString::number(leadingNumber(period) - 1);
    t.caption = QStringLiteral("会计反结账");
    t.labels = {QStringLiteral("提示 ：反结账工具将所有本会计期间的凭证恢复"), QStringLiteral("为结账以前的状态！"),
                QStringLiteral("（上月的会计期间：") + month + QStringLiteral("月）"), QString(), QString()};
    return t;
}

bool AccountingClose::ok()
{
    // These checks apply to the close only; a reopen goes straight to closeRoutine(). With
    // JXCAndCW other than "1", trade vouchers of the current accounting period that were not
    // brought in stop the close.
    if (m_mode == u'C') {
        if (m_dm.ReadSysValue(QStringLiteral("JXCAndCW")) != u"1") {
            client::ClientDataSet missing(QStringLiteral("queryData"));
            bool any = false;
            {
                forms::BusyCursor busy;
                any = m_dm.OpenSQLData(QStringLiteral("CO_MissingTradeVouchers"), missing,
                                       {{QStringLiteral("period"), m_dm.GetAccPeriod()}});
            }
            if (any) {
                say(QStringLiteral("还有进销存业务凭证没有被引入，不能做期末结账。"), QStringLiteral("提示"));
                return false;
            }
        }
        // Setting option 73 skips this check. The refusal text comes back in the output parameter;
        // if that is not found, the message is shown empty.
        if (!m_dm.SysOption(73)) {
            controls::TParams out;
            const int r = m_dm.ExecProc(QStringLiteral("Pz_NeedJZSY"), {QStringLiteral("@ErrorMessage")}, {QString()}, &out);
            if (r < 0) {
                const controls::TParam* message = out.FindParam(u"@ErrorMessage");
                say(message ? message->AsString() : QString(), QStringLiteral("提示信息"));
                return false;
            }
        }
    }
    {
        forms::BusyCursor busy;
        closeRoutine();
    }
    return true;
}

void AccountingClose::closeRoutine()
{
    // Read before Pz_JC_out runs, because the server's procedures move Period: the year-close
    // question further down must test the month that was closed, not the one after it.
    const int p = leadingNumber(m_dm.ReadSysValueCW(QStringLiteral("period")));
    if (m_mode == u'C' && m_dm.ReadSysValueCW(QStringLiteral("usesamecostmode")) == u"0") {
        // The trade side's period 12 never moves on: December waits for its
        // cost to be carried forward instead.
        const int trade = leadingNumber(m_dm.ReadSysValueCW(QStringLiteral("JxcPeriod")));
        const bool tradeYearDone = p == 12 && trade == 12 && endState(m_dm) == u"in";
        // The trade period must be ahead: closing month 5 needs trade period 6, and 5 against 5 is
        // refused. For 12 against 12 the close passes once EndState is "in" and is refused before
        // that.
        if (p >= trade && !tradeYearDone) {
            say(QStringLiteral("必须进销存先结账，才能会计结账。"));
            return;
        }
    }
    const int r = m_dm.ExecProc(QStringLiteral("Pz_JC_out;1"), {QStringLiteral("@cMode")}, {QString(m_mode)});
    if (r == -500) {
        say(QStringLiteral("已经有被记账的凭证存在，不能进行反结账！如果需要，请先进行反记账的操作。"), QStringLiteral("提示"));
        return;
    }
    // Only 0 is success here, so positive codes end the routine too.
    if (r != 0) {
        client::DataModuleServices services(m_dm);
        forms::CheckResultCode(r, services);
        return;
    }
    say(m_mode == u'C' ? QStringLiteral("会计结账已经完成！") : QStringLiteral("会计反结账已经完成！"), QStringLiteral("提示"));
    client::refreshAreaStatusBar(kAccountingPanel);
    // Evaluated left to right: the question appears only after closing month 12 and only to an
    // operator with the year-close right. openYearClose is tested before the call because calling
    // an empty std::function throws.
    if (m_mode == u'C' && p == 12 && m_dm.IsFunctionAllowed(QStringLiteral("年结存"))
        && confirmed(QStringLiteral(
                         "本年度会计期间已结束，选择【确定】将立即进行年结存操作，选择【取消】后请点击“文件—年结存”菜单，作年结存操作"),
                     QStringLiteral("提示"))
        && openYearClose)
        openYearClose();
}

// ---- the year close -------------------------------------------------------------------------

const QStringList& retiredBaseTables()
{
    // YearClose::start() appends each name to "YC_DeleteRetired_" to form a statement name, such
    // as YC_DeleteRetired_department, so a name changed here needs a statement to match.
    static const QStringList tables{QStringLiteral("department"), QStringLiteral("etion"), QStringLiteral("DQ_LX"), QStringLiteral("ction"),
                                    QStringLiteral("stion"),      QStringLiteral("Q_PP"),  QStringLiteral("gtion")};
    return tables;
}

bool YearClose::mayOpen(client::TdmClient& dm)
{
    if (!dm.IsNotIniOver())
        return true;
    say(QStringLiteral("系统没有开账，不能使用年结存功能。"));
    return false;
}

QString YearClose::backupName(const QDateTime& now)
{
    client::DataModuleServices services(m_dm);
    return forms::datedBackupName(services, now);
}

bool YearClose::backUp()
{
    int result = 0;
    try {
        forms::BusyCursor busy;
        // The outcome is read from the third returned argument, the slot sent as 0. A ServerError
        // is shown and counts as a failed backup, which keeps start() from closing the year.
        result = m_dm.call(u"BackUpDataBase", {backupName(clock()), m_dm.login().CurrentAccountSetName, 0}).args.value(2).toInt();
    } catch (const ServerError& e) {
        say(e.message());
        return false;
    }
    // Negative codes without a text of their own show their low 16 bits, so -3 reads as 65533.
    if (result == -1)
        say(QStringLiteral("备份文件名已经存在。"));
    else if (result == -2)
        say(QStringLiteral("请设置数据库连接参数为<SQL SERVER身份验证>，目前系统不支持<Windows身份验证>下的自动备份。"));
    else if (result < 0)
        say(QStringLiteral("备份账套时发生未知错误，错误号：%1, 请与开发商联系解决！").arg(result & 0xFFFF));
    return result >= 0;
}

bool YearClose::start(bool deleteRetired)
{
    if (forms::ShowMsg(m_dm.GetServerMessage(8001), QString(), forms::TMsgKind::mkConfirmation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return false;
    // X_NJC must not run before the backup has reported success, so a failed backup ends the start
    // here.
    if (!backUp())
        return false;
    int r = 0;
    try {
        forms::BusyCursor busy;
        r = m_dm.ExecProc(QStringLiteral("X_NJC"), {QStringLiteral("@lMode")}, {0});
    } catch (const ServerError& e) {
        say(e.message());
        return false;
    }
    if (r < 0) {
        say(m_dm.GetServerMessage(-r));
        return false;
    }
    static const QHash<int, QString> refusals{
        {101, QStringLiteral("数据库操作失败，或查询不到相应的数据！")},
        {11, QStringLiteral("本期还没有开账！")},
        {162, QStringLiteral("年结存时有未记账凭证！")},
        {163, QStringLiteral("年结存时有损益类科目余额不为0！")},
        {164, QStringLiteral("年结存时生产数据结存失败！")},
        {165, QStringLiteral("未到会计年末，无法进行结存！")},
        {175, QStringLiteral("年结存时出纳结存失败！")},
        {176, QStringLiteral("年结存时固定资产结存失败！")},
    };
    // 0 and 1 both mean the year is closed; 1 adds that repricing drafts were copied and need
    // posting later. Codes above 1 are refusals and return before the session's date is touched or
    // endProgram is called.
    if (r > 1) {
        if (refusals.contains(r))
            say(refusals.value(r));
        return false;
    }
    const QString movedTo = moveLogInDateToNewYear();
    client::refreshAreaStatusBar(kAllPanels);
    if (deleteRetired)
        for (const QString& table : retiredBaseTables())
            m_dm.RunSQL(QStringLiteral("YC_DeleteRetired_") + table);
    const QString moved = movedTo.isEmpty() ? QString() : QStringLiteral("\r登录日期已改为新年度的 %1。").arg(movedTo);
    if (r == 0)
        say(QStringLiteral("年结存已正确完成，《青橙》泓商版需要重新启动。") + moved);
    else
        say(QStringLiteral(
                "年结存已正确完成。\r有未结算的发货调价单复制到了草稿，请在开账后将这些草稿过账，保证结算金额的正确性。\r需要重新启动。")
            + moved);
    if (endProgram)
        endProgram();
    return true;
}

QString YearClose::moveLogInDateToNewYear()
{
    QString begin, end;
    if (!m_dm.GetCurPeriodDates(begin, end))
        return {};
    // The first ten characters hold the ISO date, so a time behind it is cut off: "2025-01-01
    // 00:00:00" gives 2025-01-01.
    const QDate first = QDate::fromString(begin.left(10), Qt::ISODate);
    client::LoginValues& login = m_dm.login();
    // A valid log-in date only moves forward: 2024-12-31 becomes 2025-01-01, while 2025-01-05
    // stays. An invalid one is replaced.
    if (!first.isValid() || (login.LoginDate.isValid() && first <= login.LoginDate))
        return {};
    login.LoginDate = first;
    login.LoginDateText = first.toString(Qt::ISODate);
    return login.LoginDateText;
}

void YearClose::backup()
{
    if (!m_dm.IsFunctionAllowed(QStringLiteral("备份"))) {
        say(QStringLiteral("你没有使用备份功能的权限。"));
        return;
    }
    if (openBackup)
        openBackup();
}

} // namespace ledra::periods
