/*
 * Turns a request to open something into a call of a named entry routine. The numbered codes build
 * their argument lists straight from the parameter record. dcFunction goes by caption instead:
 * right check, use log, the captions with steps of their own, then the caption table, stopping at
 * the first refusal. Both ways reach the areas' routines through runRoutine, which looks in the
 * registry and can tell the user that a function is absent. Status bar and face refreshes follow
 * the routine, so they do not run after a refusal.
 */
#include "session/dispatch/FunctionDispatcher.h"

#include "session/TdmClient.h"
#include "session/dispatch/CaptionTable.h"
#include "common/format/FileRoutines.h"
#include "common/routines/ConfigFile.h"
#include "session/messages/Messages.h"
#include "protocol/interface/ServerInterface.h"

#include <QtCore/QDateTime>
#include <QtCore/QLoggingCategory>

namespace ledra::client {
namespace {

Q_LOGGING_CATEGORY(lcDispatch, "ledra.client.dispatch")

constexpr int kAllPanels = 1;

// Functions that need the books opened first.
const QStringList& openedBooksCaptions()
{
    // Compared exactly, so a caption padded with blanks would not match. specialStep uses the
    // table entry of a listed caption without a null test, so each caption added here needs an
    // entry in the caption table too.
    static const QStringList captions{
        QStringLiteral("明细分类账"),       QStringLiteral("固定资产增加"), QStringLiteral("固定资产减少"), QStringLiteral("固定资产变更"),
        QStringLiteral("固定资产减值准备"), QStringLiteral("工作量录入"),   QStringLiteral("计提折旧"),     QStringLiteral("反计提折旧"),
    };
    return captions;
}

// Wraps a letter as QChar, so that the argument list carries a character and not a number.
QVariant letter(char16_t c)
{
    return QVariant(QChar(c));
}

} // namespace

// The three references are kept, not copied: client, registry and host must outlive the
// dispatcher.
FunctionDispatcher::FunctionDispatcher(TdmClient& dm, const EntryRegistry& entries, DispatchHost& host)
    : m_dm(dm)
    , m_entries(entries)
    , m_host(host)
{
}

QString FunctionDispatcher::notBuiltMessage(const QString& caption)
{
    // Menu captions are padded with blanks (full-width ones too) to line up
    // in the menu: the message names the function without them.
    QString name = caption;
    // Blanks inside the caption go as well: "计 提 折 旧" becomes "计提折旧". Only the copy changes, as
    // captions are compared with their blanks elsewhere.
    name.removeIf([](QChar c) { return c.isSpace(); });
    return QStringLiteral("“%1”功能不包含在本版本的程序中，暂时不能使用。").arg(name);
}

QString FunctionDispatcher::noRightMessage(TdmClient& dm)
{
    const QString text = dm.GetServerMessage(8044);
    return text.isEmpty() ? QStringLiteral("您没有使用该功能的权限，请与系统管理员联系。") : text;
}

void FunctionDispatcher::information(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// The optional keeps two outcomes apart: nullopt means the routine was not found, while a routine
// that ran and answered nothing gives an optional holding a null QVariant.
std::optional<QVariant> FunctionDispatcher::runRoutine(const QString& routine, const QVariantList& args, const QString& caption)
{
    const EntryRoutine* fn = m_entries.find(routine);
    if (!fn) {
        qCInfo(lcDispatch) << "no area of this build provides" << routine;
        if (!caption.isEmpty())
            information(notBuiltMessage(caption));
        return std::nullopt;
    }
    return (*fn)(args);
}

void FunctionDispatcher::leave()
{
    if (m_dm.connected())
        m_dm.call(u"DisConnect", {m_dm.clientId(), GetComputerNameStr(), GetLocalIP()});
    if (m_dm.SysOption(39))
        runRoutine(QStringLiteral("CheckAutoBackup"), {});
}

int FunctionDispatcher::DispatchFunction(int code, const TFunParams& params, const QString& caption)
{
    const TFunParams p = params;
    switch (code) {
    case dcDetailLedger: {
        // The list has a fixed length of 16: kind, integer and third argument, then the 13 texts,
        // empty ones included, so each text keeps its position. An unset kind is sent as a blank
        // instead of a null character.
        QVariantList args{QString(p.Kind.isNull() ? QChar(u' ') : p.Kind), p.BillType, p.Extra};
        for (const QString& t : p.Texts)
            args.append(t);
        runRoutine(QStringLiteral("ShowDetailLedger"), args, QStringLiteral("明细账"));
        return 1;
    }
    case dcVoucherOfBill:
        // Only a positive number opens the voucher window. With zero or less nothing opens and no
        // message appears, yet the answer is still 1.
        if (const int voucher = m_dm.VoucherOfBill(p.Mode, p.BillId); voucher > 0)
            runRoutine(QStringLiteral("OpenVoucherEntry"), {125, voucher, letter(u'D'), letter(u'E'), letter(u'N')},
                       QStringLiteral("凭证录入"));
        return 1;
    case dcOpenBill:
        // The second argument is 0 here and 1 for dcOpenOrderBill. The third is 0 for kind 'F' and
        // 1 for any other kind, an unset one included.
        runRoutine(QStringLiteral("OpenBill"), {p.BillId, 0, p.Kind == u'F' ? 0 : 1}, QStringLiteral("单据"));
        return 1;
    case dcOpenOrderBill:
        runRoutine(QStringLiteral("OpenBill"), {p.BillId, 1, 0}, QStringLiteral("单据"));
        return 1;
    case dcNewBill:
    case dcNewBill2:
        // The two codes differ only in the last argument: 2004 passes 1 and 2005 passes 0.
        runRoutine(QStringLiteral("NewBill"), {p.BillType, code == dcNewBill ? 1 : 0}, QStringLiteral("单据"));
        return 1;
    case dcFunction:
        return dispatchCaption(caption);
    default:
        return 1;
    }
}

int FunctionDispatcher::dispatchCaption(const QString& caption)
{
    // Handled ahead of the right check, so leaving does not depend on the operator's rights.
    // leave() has to come first because quitApplication ends the application at once.
    if (caption == u"退出") {
        leave();
        m_host.quitApplication();
        return 0;
    }
    // These three captions are let through whatever the operator's rights are; any other caption
    // must be allowed by IsFunctionAllowed.
    if (caption != u"打开账套" && caption != u"更换操作员" && caption != u"修改口令" && !m_dm.IsFunctionAllowed(caption)) {
        information(noRightMessage(m_dm));
        return 0;
    }
    // Recorded before the function's own preconditions are tested: a log-in cancelled later still
    // counts as a use, while a refusal for lack of rights does not.
    LogFunctionUse(m_dm, caption);
    m_dm.RecordFunctionUse(caption);

    // Three outcomes: 0 ends the request without a refresh, 1 means the steps are done and goes on
    // to the refresh below, and nullopt leaves the caption to the table.
    if (const std::optional<int> special = specialStep(caption)) {
        if (*special == 0)
            return 0;
    } else if (const CaptionEntry* entry = findCaption(caption)) {
        runRoutine(entry->routine, entry->args, caption);
    } else {
        // A function of the table that no window of this build serves (and
        // that has no steps of its own): say so rather than do nothing.
        information(notBuiltMessage(caption));
    }

    static const QStringList kRefreshAll{QStringLiteral("启用账套"), QStringLiteral("更换账套"), QStringLiteral("系统重建"),
                                         QStringLiteral("数据恢复"), QStringLiteral("年结存")};
    // Reached with 1 from specialStep or after a table routine. The routine's own result is not
    // looked at, so the refresh also follows a window that was closed without a change.
    if (kRefreshAll.contains(caption)) {
        m_host.updateStatusBar(kAllPanels);
        m_host.applyFaceType();
    } else if (caption == u"期末结账" || caption == u"反结账") {
        m_host.updateStatusBar(kAllPanels);
    }
    return 1;
}

bool FunctionDispatcher::faceTypeUnchanged()
{
    // Compares the configured face type with the one in use. Text that is not a number converts to
    // 0, which then counts as a change unless the current type is 0.
    const int face = ReadConfig(m_dm.programFolder(), u"FaceType", QStringLiteral("1")).trimmed().toInt();
    if (face != m_host.currentFaceType()) {
        information(QStringLiteral("您修改了界面风格,请退出软件重新进入。"));
        return false;
    }
    return true;
}

// With the account set opened the graphic face may stay open; before
// that no window may.
bool FunctionDispatcher::childWindowsClosed(const QString& message)
{
    const int open = m_host.childWindowCount();
    // Only the number of windows counts. With one window open the step is blocked while
    // IsNotIniOver holds and passes otherwise; two windows block it in both states.
    const bool blocked = m_dm.IsNotIniOver() ? open > 0 : open > 1;
    if (blocked)
        information(message);
    return !blocked;
}

void FunctionDispatcher::afterAccountSetChange()
{
    // Both routines run without a caption, so an area that is absent is passed over silently here.
    // The warning list needs option 80 and its function switched on as well.
    runRoutine(QStringLiteral("ShowIniConfig"), {0});
    if (m_dm.SysOption(80) && m_dm.IsFunctionOn(QStringLiteral("报警簿")))
        runRoutine(QStringLiteral("ShowWarnList"), {1});
}

// The captions with steps of their own; nullopt for every other caption.
std::optional<int> FunctionDispatcher::specialStep(const QString& caption)
{
    if (caption == u"打开账套" || caption == u"更换账套") {
        // The short circuit shows one message at most: the window count is not tested once the
        // face type has failed.
        if (!faceTypeUnchanged() || !childWindowsClosed(QStringLiteral("请关闭功能模块窗口,再更换账套。")))
            return 0;
        if (!m_host.showLogin())
            return 0;
        m_host.updateStatusBar(kAllPanels);
        if (m_host.currentFaceType() != 3)
            m_host.applyFaceType();
        afterAccountSetChange();
        return 1;
    }
    if (caption == u"更换操作员") {
        if (!faceTypeUnchanged() || !childWindowsClosed(QStringLiteral("请关闭功能模块窗口,再更换操作员。")))
            return 0;
        const std::optional<QVariant> result = runRoutine(QStringLiteral("ShowChangeOperator"), {}, caption);
        // A missing routine has already shown its message through the caption, so it ends like a
        // cancel. A routine that answers nothing converts to 0, which is not mrCancel (2), and
        // counts as done.
        if (!result || result->toInt() == forms::mrCancel)
            return 0;
        if (m_host.currentFaceType() != 3) {
            m_host.applyFaceType();
            m_host.updateStatusBar(kAllPanels);
        }
        return 1;
    }
    if (caption == u"启用账套") {
        // Stricter than childWindowsClosed: a single open window is refused, whatever the state of
        // the books.
        if (m_host.childWindowCount() > 0) {
            information(QStringLiteral("请关闭功能模块窗口,再启用账套。"));
            return 0;
        }
        runRoutine(QStringLiteral("ShowOpenAccounts"), {1}, caption);
        return 1;
    }
    if (caption == u"系统重建") {
        if (!childWindowsClosed(QStringLiteral("请关闭其他功能模块窗口,再系统重建。")))
            return 0;
        runRoutine(QStringLiteral("ShowSystemRebuild"), {}, caption);
        return 1;
    }
    if (openedBooksCaptions().contains(caption)) {
        const QString iniOver = m_dm.ReadSysValue(QStringLiteral("INIOVER")).trimmed();
        // A missing value reads like "0": both count as books not yet opened, and the routine is
        // not run.
        if (iniOver.isEmpty() || iniOver == u"0") {
            information(QStringLiteral("必须开账后才能使用此功能。"));
            return 0;
        }
        const CaptionEntry* entry = findCaption(caption);
        runRoutine(entry->routine, entry->args, caption);
        return 1;
    }
    if (caption == u"库存商品") {
        // Only the exact value "0" selects the average window; an empty or any other value selects
        // ShowOpeningStock.
        const bool average = m_dm.ReadSysValueCW(QStringLiteral("usesamecostmode")) == u"0";
        runRoutine(average ? QStringLiteral("ShowOpeningStockAvg") : QStringLiteral("ShowOpeningStock"), {}, caption);
        return 1;
    }
    if (caption == u"业务录入") {
        // SelectBase answers null when nothing was chosen, else the chosen
        // records (maps), the bill type number under "billstyle".
        const std::optional<QVariant> chosen = runRoutine(QStringLiteral("SelectBase"),
                                                          {int(iface::sbtVchtype), letter(u'~'), QString(), 0}, caption);
        // Covers an absent routine, a null answer and an empty list alike. Only the first record
        // is used, and one without a "billstyle" yields 0, so no bill is opened.
        if (chosen && chosen->metaType().id() == QMetaType::QVariantList && !chosen->toList().isEmpty()) {
            const int billType = chosen->toList().first().toMap().value(QStringLiteral("billstyle")).toInt();
            if (billType != 0)
                runRoutine(QStringLiteral("NewBill"), {billType, 0}, caption);
        }
        return 1;
    }
    if (caption == u"会计期间") {
        runRoutine(QStringLiteral("ShowPeriodSetup"), {!m_dm.IsNotIniOver()}, caption);
        return 1;
    }
    if (caption == u"销售明细表") {
        // Opens up to five windows, one for each letter in this order.
        for (char16_t by : {u'P', u'B', u'E', u'K', u'D'})
            if (!runRoutine(QStringLiteral("ShowGoodsDetail"), {letter(u'S'), letter(by)}, caption))
                break; // one message is enough when the area is missing
        return 1;
    }
    return std::nullopt;
}

bool SysEventLogWrite(TdmClient& dm, const QString& text)
{
    const LoginValues& login = dm.login();
    // Names and values are matched by position, six of each, so a parameter added to one list must
    // go into the other at the same place. The time is the client's local clock.
    const int code = dm.ExecProc(QStringLiteral("Jb_HQ_RZ"),
                                 {QStringLiteral("@cMode"), QStringLiteral("@Date"), QStringLiteral("@zdy1"), QStringLiteral("@zdy2"),
                                  QStringLiteral("@zdy3"), QStringLiteral("@szStrings")},
                                 {QStringLiteral("I"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")),
                                  GetComputerNameStr(), login.LoginOperatorId, login.LoginOperatorName, text});
    if (code < 0) {
        forms::ShowMsg(dm.GetServerMessage(8016), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    return true;
}

bool LogFunctionUse(TdmClient& dm, const QString& caption)
{
    QString pattern = dm.GetLibString(3378);
    if (pattern.isEmpty())
        pattern = QStringLiteral("打开%s");
    QString text = pattern;
    // With the built-in pattern, "库存商品" is logged as "打开库存商品". The result of the write is dropped,
    // so a refused log entry does not hold the function back.
    text.replace(QStringLiteral("%s"), caption);
    SysEventLogWrite(dm, text);
    return true;
}

} // namespace ledra::client
