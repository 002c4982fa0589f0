/*
 * Carries out the commands of a bill window: saving, posting, drafts, changes, red reversal,
 * deletion, order stop and audit. A command usually asks a "before" hook, calls the server through
 * serverCall, updates the document's id and status and then runs the "after" hook. BeginModify
 * fills SaveKind, ModifyingPosted, LockValue and m_loaded, which the next save reads to choose its
 * server call; billReplaced resets them when another bill is shown. PostMode, AfterSaveAction,
 * Closing and LeavingByDraft steer what happens to the window afterwards. A save can run inside
 * itself once more when the server asks for a cost price.
 */
#include "modules/bills/BillActions.h"
#include "common/bills/BillAuditRules.h"
#include "modules/bills/BillAuditList.h"

#include "modules/bills/BillFeeAllocation.h"

#include "session/TdmClient.h"
#include "session/AreaContext.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/routines/BillKindNames.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "controls/dataset/QueryDataSet.h"
#include "session/messages/Messages.h"
#include "session/services/SharedQuestions.h"
#include "session/services/WindowNotices.h"
#include "modules/bills/BillDocument.h"
#include "modules/bills/BillLoader.h"
#include "modules/bills/BillRows.h"
#include "modules/bills/BillStorage.h"
#include "modules/bills/BillStyle.h"
#include "modules/bills/BillTypeSets.h"
#include "protocol/client/ServerConnection.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QUuid>

#include <algorithm>
#include <cmath>
#include <set>

namespace ledra::bills {
namespace {

Q_LOGGING_CATEGORY(lcBillActions, "ledra.bills.actions")

using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;
namespace notice = forms::notice;

// A message text with its "%s" filled in order.
QString filled(const QString& text, const QStringList& args)
{
    return forms::fillMessage(text, args);
}

void inform(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
}
void error(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkError, TMsgButton::mbtOK);
}

// The error numbers whose message names a goods item, and how they are shown.
const std::set<int> kGoodsInformation = {2251, 6001, 6003, 6012, 6016, 6022, 6023, 6024, 6025, 6027, 6028, 6029, 6100,
                                         6101, 6102, 8071, 8074, 8075, 8076, 8079, 8080, 8081, 8082, 8090, 8094, 8095};
const std::set<int> kGoodsError = {8146, 8150, 8151, 8159, 8160, 8163};
const std::set<int> kReversalGoods = {2251, 6001, 6003, 6012, 6016, 6022, 6023, 6024, 6025, 6027, 6028, 6029, 8090, 8093, 8159};

constexpr int kZeroCost = 6004;
constexpr int kChangedElsewhere = 9777;

// An out parameter by its name, with or without the trailing "o" the save
// and the reversal name them by.
QString outId(const controls::TParams& out, const char* name)
{
    // For "@szscid" this looks for "@szscido" first and then for "@szscid" itself; with neither
    // present the id is empty.
    const QString n = QString::fromLatin1(name);
    if (const controls::TParam* p = out.FindParam(n + u'o'))
        return p->AsString().trimmed();
    if (const controls::TParam* p = out.FindParam(n))
        return p->AsString().trimmed();
    return {};
}

} // namespace

QString BillActions::connectionLostText()
{
    return QStringLiteral("与服务器的连接已经断开，单据的这次操作没有完成或没有得到服务器的答复。\r"
                          "请重新连接后再操作：已经过账的单据服务器不会再次过账。");
}

BillActions::BillActions(client::TdmClient& dm, BillDocument& doc)
    : m_dm(dm)
    , m_doc(doc)
    , m_audit(dm)
{
    InitHooks();
}

void BillActions::billReplaced()
{
    // -1 means that no change has been opened. The save key must go as well, or the next bill
    // would be posted under the key of this one. PostMode and AfterSaveAction belong to the window
    // and stay.
    SaveKind = -1;
    ModifyingPosted = false;
    LockValue = 0;
    m_loaded.Clear();
    m_saveKey.clear();
}

bool BillActions::runHook(const Hook& hook, Action action, bool allow)
{
    // The hook gets allow by reference and may turn it round; with no hook set the caller's value
    // comes back unchanged.
    if (hook)
        hook(action, m_doc.dcode(), allow, m_doc.billstyle());
    return allow;
}

// A call to the server: nothing (after the message) when the connection is
// gone or the server failed; the window then stays as it was.
template <typename F> std::optional<int> BillActions::serverCall(F&& call)
{
    // An empty result means that the user has already been told, so callers leave without a
    // message of their own. Lost connections share the text at the end, while a server error shows
    // its own and returns at once.
    try {
        return call();
    } catch (const ConnectionError& e) {
        qCWarning(lcBillActions) << "bill call lost its connection:" << e.what();
    } catch (const client::NotConnectedError& e) {
        qCWarning(lcBillActions) << "bill call without a connection:" << e.what();
    } catch (const ServerError& e) {
        error(e.message());
        return std::nullopt;
    }
    error(connectionLostText());
    return std::nullopt;
}

// A message of the server; empty when the connection is gone (the caller
// then says it in its own words).
QString BillActions::serverText(int number)
{
    try {
        return m_dm.GetServerMessage(number);
    } catch (const ConnectionError&) {
    } catch (const client::NotConnectedError&) {
    }
    return {};
}

void BillActions::rightRefused(int captionText, const QString& fallback)
{
    // A caption number of 0 skips the lookup and takes the fallback; so does a number without a
    // text. The refusal itself also has a local wording for when message 6113 cannot be read.
    QString caption = captionText > 0 ? m_dm.GetLibString(captionText) : QString();
    if (caption.isEmpty())
        caption = fallback;
    const QString text = serverText(6113);
    inform(text.isEmpty() ? QStringLiteral("您没有[%1]的权限。").arg(caption) : filled(text, {caption, windowTitle}));
}

// ---- the default hooks ------------------------------------------------------------

void BillActions::InitHooks()
{
    hooks.beforeNew = [this](Action, int, bool& allow, int billstyle) {
        // Types below 1000 are checked by right 3, those from 1000 up by HasBillRestriction, where
        // false refuses. Type 999 takes the first way, type 1000 the second.
        if (billstyle < 1000 ? !m_doc.hasBillRight(3) : !m_dm.HasBillRestriction(billstyle)) {
            if (billstyle < 1000)
                rightRefused(1025, QStringLiteral("新增"));
            else
                inform(serverText(8044));
            m_doc.setBillStatus(bsRefused);
            allow = false;
            return;
        }
        // AskSaveBeforeLeave gives 0 when the old bill may be left; a failed save (1) or a cancel
        // (2) stops the new one. The lists are cleared after that, since the save still needs
        // them.
        allow = AskSaveBeforeLeave() == 0;
        if (allow)
            clearBillLists();
    };
    hooks.beforeModify = [this](Action, int dcode, bool& allow, int billstyle) {
        const BillStatus s = m_doc.state().billStatus();
        if (dcode == 0 || s == bsReversed || s == bsRedWord)
            allow = false;
        // A stored order is judged here to the end and leaves by the return below; the rule for
        // consignment bills does not reach it.
        if (inSet(billstyle, BillTypeSet::Order) && m_doc.holdsStoredOrder()) {
            if (!allow)
                return;
            const int over = m_dm.GetOrderOverState(dcode);
            if (over == 0) {
                const auto& grid = m_doc.mainGrid();
                // Row 0 is the header. One row with a quantity already taken is enough to refuse.
                // The small limit keeps rounding remains from counting: 0.000001 passes, 0.5
                // refuses.
                for (int r = 1; r < grid.RowCount(); ++r) {
                    const QString taken = grid.GetDataCell(338, r).trimmed();
                    if (!taken.isEmpty() && taken != u"0" && std::abs(StrToFloat4(taken)) > 0.00001) {
                        inform(billstyle == 151 ? QStringLiteral("该订单已经被选用，发生了发货数量，不能再修改！")
                                                : QStringLiteral("该订单已经被选用，发生了收货数量，不能再修改！"));
                        allow = false;
                        return;
                    }
                }
            } else {
                inform(QStringLiteral("该订单已经完成，不能再修改。"));
                allow = false;
            }
            return;
        }
        if (inSet(billstyle, BillTypeSet::Consignment)
            && (s == bsPosted || s == bsReversed || s == bsRedWord || s == bsOrderDone || s == bsRefused))
            allow = false;
    };
    hooks.beforePost = [this](Action, int a, bool& allow, int b) {
        // Orders skip both tests below, the one on the period of the bill date and the one on the
        // period-end state.
        if (!m_doc.isOrder()) {
            if (m_dm.GetUseSameCostMode() == 0 && m_dm.GetPeriodOfDate(m_doc.headValue(hfBillDate)) < m_dm.GetJxcPeriod()) {
                inform(QStringLiteral("移动平均法下，不能跨期间录入单据，请检查单据日期。"));
                allow = false;
                return;
            }
            if (m_dm.IsEndStateIn()) {
                inform(QStringLiteral("已经进入期末状态，不能保存任何单据。"));
                allow = false;
                return;
            }
        }
        const EditMode mode = m_doc.state().editMode();
        // PostMode A posts a bill that nobody has edited, so the edit mode does not matter there.
        // In other modes an unedited bill is turned away silently.
        if (PostMode != u'A' && mode != emModifying && mode != emChanged) {
            allow = false; // nothing to save: no message
            return;
        }
        allow = runChecksBeforeSave(a, b);
    };
    hooks.afterPost = [this](Action, int, bool& allow, int) {
        forms::WindowNotices::notify(notice::kOrderQuery, notice::kOrderSaved);
        forms::WindowNotices::notify(notice::kDraftQuery, notice::kDraftSaved);
        forms::WindowNotices::notify(notice::kBillFinder, notice::kFinderSaved);
        forms::WindowNotices::notify(notice::kAuditList, notice::kAuditReload);
        // Here allow answers a different question: saveOnce reads it as whether to go on with a
        // new bill. Modes 1 and D close the window, so they never ask for one.
        allow = PostMode != u'1' && PostMode != u'D' && m_dm.SysOption(21);
    };
    hooks.beforeSave = [this](Action, int a, bool& allow, int billstyle) {
        // SaveAsDraft sets emChanged just before it runs this hook; without that the draft would
        // be refused here.
        if (m_doc.state().editMode() != emChanged) {
            allow = false;
            return;
        }
        // The full checks run when the status is draft, except for types 4 and 66; in other cases
        // allow keeps the value it came with.
        if (m_doc.state().billStatus() == bsDraft && billstyle != 4 && billstyle != 66)
            allow = runChecksBeforeSave(a, billstyle);
    };
    hooks.afterSave = [this](Action, int, bool&, int) {
        forms::WindowNotices::notify(notice::kOrderQuery, notice::kOrderSaved);
        forms::WindowNotices::notify(notice::kDraftQuery, notice::kDraftSaved);
        forms::WindowNotices::notify(notice::kBillFinder, notice::kFinderSaved);
        // A closing window must not start another bill.
        if (m_dm.SysOption(21) && !Closing && startNewBill)
            startNewBill();
    };
    hooks.afterDelete = [this](Action, int, bool&, int) {
        forms::WindowNotices::notify(notice::kDraftQuery, notice::kDraftDeleted);
        forms::WindowNotices::notify(notice::kBillFinder, notice::kFinderDeleted);
        if (m_dm.SysOption(21) && startNewBill)
            startNewBill();
    };
    hooks.beforeRed = [this](Action, int dcode, bool& allow, int) {
        if (!m_doc.hasBillRight(92)) {
            rightRefused(1217, QStringLiteral("红冲"));
            m_doc.setBillStatus(bsRefused);
            allow = false;
            return;
        }
        // A bill that has no id yet cannot be reversed; it is refused without a message.
        allow = dcode != 0;
    };
    hooks.afterRed = [this](Action, int, bool&, int) {
        forms::WindowNotices::notify(notice::kBillFinder, notice::kFinderReversed);
        forms::WindowNotices::notify(notice::kDraftQuery, notice::kDraftReversed);
        // RedReverse does not set the status itself. A hook put in place of this one has to do it,
        // or the window goes on showing the bill as posted.
        m_doc.setBillStatus(bsReversed);
    };
    // A save that a copy's questions lead to neither reloads nor starts a new bill.
    hooks.beforeLoadFromOther = [this](Action, int, bool&, int) { AfterSaveAction = -1; };
    // The copied rows' totals, marks and commands shown.
    hooks.afterLoadFromOther = [this](Action, int, bool&, int) {
        if (refresh)
            refresh();
    };
}

bool BillActions::runAround(const Hook& before, const Hook& after, Action action, const std::function<bool()>& body)
{
    // The order is fixed: a refusal skips the body, and a failed body skips the after hook. What
    // the after hook does to allow is ignored.
    if (!runHook(before, action))
        return false;
    if (!body())
        return false;
    runHook(after, action);
    return true;
}

bool BillActions::runLoadFromOtherHooks(const std::function<bool()>& copy)
{
    return runAround(hooks.beforeLoadFromOther, hooks.afterLoadFromOther, Action::LoadFromOther, copy);
}

bool BillActions::runNewHooks(const std::function<bool()>& start)
{
    return runAround(hooks.beforeNew, hooks.afterNew, Action::New, start);
}

// ---- saving and posting ----------------------------------------------------------

double BillActions::saveAmount() const
{
    // Types 4 and 66 take the total from the head, 35 and 36 from grid column 385, the rest from
    // the bill total. The title, the flow check and the audit step use this one amount, so they
    // judge the sum that is stored.
    const int b = m_doc.billstyle();
    if (b == 4 || b == 66)
        return StrToFloat4(m_doc.headValue(hfAccountTotal));
    if (b == 35 || b == 36)
        return m_doc.mainGrid().GetColumnTotal(385);
    return m_doc.billTotal();
}

bool BillActions::lockMovedOn()
{
    controls::TParams out;
    const int r = m_dm.ExecProc(QStringLiteral("Suc_Djgxzt;1"),
                                {QStringLiteral("@cMode"), QStringLiteral("@ndcode"), QStringLiteral("@nbillstyle"),
                                 QStringLiteral("@nLockValue")},
                                {QStringLiteral("S"), m_doc.dcode(), m_doc.billstyle(), 0}, &out);
    const controls::TParam* p = out.FindParam(u"@nLockValue");
    // Compares the server's present lock value with the one BeginModify read: opened at 5, a 6 now
    // means that somebody else has opened the bill since. A failed read counts as 0 and so does
    // not report a move.
    const int now = r < 0 || !p ? 0 : p->AsInteger();
    return now > LockValue;
}

// The save call the state asks for; `posted` tells whether it posts.
int BillActions::postOrStore(int flow, bool& posted)
{
    TBillTitleData title;
    m_doc.fillTitle(title);
    title.dTotal = saveAmount();
    const QVariant extra = QVariantList{m_doc.dcode(), m_doc.billstyle(), QString(), QString()};
    TBillDetailDatas rows;
    BuildDetailRows(m_doc, m_dm, rows);
    TBillSerialDatas serials;
    BuildSerialRows(m_doc, serials);
    controls::TParams out;
    // Answers 0, 2, -1 and -2 post; 1 and any other number store the bill for audit. So flow 2
    // sets posted to true and flow 3 sets it to false.
    const bool audit = flow == 1 || (flow != 0 && flow != 2 && flow != -1 && flow != -2);
    posted = !audit;
    int result = 0;
    const BillStatus status = m_doc.state().billStatus();
    // A posted bill opened for change sends its changed rows alone. The lock is tested before
    // anything is written, and both returns of 0 count as not saved in saveOnce.
    if (status == bsPosted && ModifyingPosted && !m_doc.isOrder()) {
        if (lockMovedOn()) {
            inform(QStringLiteral("您打开了其他窗口或者其他用户正在修改这张单据，不能保存。") + u'\r'
                   + QStringLiteral("请点击[取消]或重新打开本张单据进行修改。"));
            return 0;
        }
        if (SaveKind != 2)
            return 0;
        TBillDetailDatas changes;
        // m_loaded holds the rows as they were when the change began; the difference to the
        // present rows is what goes out.
        GetChangedDetails(m_doc.billstyle(), m_doc.sourceBillstyle(), m_dm.SysOption(33), m_loaded, rows, changes);
        // A fee bill's changed fees go with the change, as its shares must make them up.
        result = ModifyBillUpdate(modifyBillOf(m_dm), false, title, changes, m_dm.login().LoginOperatorId, &out,
                                  isFeeAllocationBill(m_doc.billstyle()) ? &serials : nullptr);
    } else if (status == bsPosted) {
        // A posted order, or a posted bill that was not opened for change, is sent whole with its
        // present rows.
        result = UpdateBill(processBillOf(m_dm), m_doc.isOrder(), title, rows, &serials, extra, &out);
    } else if (posted) {
        // The key is made once and kept until a save succeeds or another bill is shown. Trying
        // again after a lost answer therefore sends the same key as the first attempt.
        if (m_saveKey.isEmpty())
            m_saveKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
        title.szTemp2 = m_saveKey;
        // The draft of an order (the audit list's post opens it as a draft)
        // is stored as an order.
        const bool storesOrder = m_doc.isOrder() || inSet(m_doc.billstyle(), BillTypeSet::Order);
        result = SaveBill(processBillOf(m_dm), storesOrder, title, rows, &serials, extra, &out);
    } else {
        result = SaveBillDraft(processBillOf(m_dm), false, title, rows, &serials, extra);
    }
    if (result < 0) {
        // Error 6004 is no final refusal. retryWithCostPrice runs a complete save of its own, so
        // the 1 returned here means success and is not a bill id; m_costRetry tells saveOnce so.
        if (-result == kZeroCost && !m_doc.isOrder())
            return retryWithCostPrice(out) ? 1 : result;
        showSaveError(result, out);
    }
    return result;
}

bool BillActions::SaveCurrentBill()
{
    if (!m_doc.hasBillRight(11)) {
        rightRefused(0, QStringLiteral("保存单据"));
        return false;
    }
    // An amount still being typed has to reach the document before it is checked and sent.
    leaveFocusedAmount();
    // Reset here and not in saveOnce, because saveOnce also runs inside a retry.
    m_costRetry = false;
    return saveOnce();
}

bool BillActions::saveOnce()
{
    // Both are taken before the save changes them: settleAfterPost needs the draft's id and status
    // to remove it.
    const int oldDcode = m_doc.dcode();
    const bool wasDraft = m_doc.state().billStatus() == bsDraft;
    if (!runHook(hooks.beforePost, Action::Post)) {
        // In mode D the window closes even when the save is refused.
        if (PostMode == u'D' && closeWindow)
            closeWindow();
        return false;
    }
    const std::optional<int> flow = checkFlow();
    // Two answers of the flow check block the save unless an audit pass is running. If the check
    // itself failed the window stays open, in mode D too.
    if (!flow || ((*flow == BillAuditEngine::kInFlowNotWrong || *flow == BillAuditEngine::kInFlowMakerOnly) && !m_audit.AuditPass)) {
        if (flow && PostMode == u'D' && closeWindow)
            closeWindow();
        return false;
    }
    bool posted = false;
    // A retry with a cost price happens inside this call, so a complete inner save may already
    // have run when it returns.
    const std::optional<int> result = serverCall([&] { return postOrStore(*flow, posted); });
    // The reason was told further down where there was one to tell. The id, the status and the
    // save key stay, so the user can try again.
    if (!result || *result <= 0)
        return false;
    if (m_costRetry) {
        // The save ran again with the cost price the user gave; that save
        // did all that follows.
        return true;
    }
    // The result is the id the server stored the bill under. This must stay below the retry test,
    // where the result is just 1.
    m_doc.setDcode(*result);
    m_saveKey.clear();
    m_doc.setHoldsOrderDraft(!posted);
    if (posted) {
        settleAfterPost(oldDcode, wasDraft);
        m_doc.setBillStatus(bsPosted);
    } else {
        // The bill is already stored at this point. If its audit rows cannot be made it is shown
        // as a draft, and the save counts as failed although the new id remains.
        m_doc.setBillStatus(bsInAudit);
        if (!enterAuditFlow()) {
            // The bill is stored as a plain draft; the window says so.
            m_doc.setBillStatus(bsDraft);
            if (PostMode == u'D' && closeWindow)
                closeWindow();
            if (refresh)
                refresh();
            return false;
        }
    }
    m_audit.SetNewDCode(m_doc.dcode());
    // Without an afterPost hook it stays true, so a new bill follows where the tests below allow
    // it.
    bool goOn = true;
    if (hooks.afterPost)
        hooks.afterPost(Action::Post, m_doc.dcode(), goOn, m_doc.billstyle());
    if (PostMode == u'D' || PostMode == u'1') {
        if (closeWindow)
            closeWindow();
        return true;
    }
    // A posted bill that was changed stays on screen instead of making room for a new one. Worked
    // out before show, which clears both values.
    const bool resavedPosted = ModifyingPosted && SaveKind == 2;
    // With AfterSaveAction at -1 the window either starts a new bill or loads the saved one again.
    // Any other value leaves the window as it is.
    if (goOn && AfterSaveAction == -1 && !resavedPosted && !ViewVoucherSave && startNewBill) {
        startNewBill();
    } else if (AfterSaveAction == -1) {
        // The saved bill stays on screen as it is stored now.
        show(m_doc.dcode());
    }
    if (refresh)
        refresh();
    return true;
}

// Option 67 tells a save in a box; without it the window still says it
// in passing.
void BillActions::tellSaved(const QString& text)
{
    if (m_dm.SysOption(67))
        inform(text);
    else if (confirm)
        confirm(text);
}

// The flow check of a save: whether the bill enters the audit flow of its
// type (1; 0 and 2 post; -1 and -2 post only during an audit pass);
// nothing when the call failed (after its message).
std::optional<int> BillActions::checkFlow()
{
    // The audit engine works on the id, type and total set in it, so they are handed over afresh
    // before the check.
    m_audit.SetDCode(m_doc.dcode());
    m_audit.SetBillStyle(m_doc.billstyle());
    m_audit.SetTotal(saveAmount());
    return serverCall([&] { return m_audit.CheckFlow(); });
}

// A bill just stored for audit: its audit rows, then what option 67 and
// the numbering ask for. False when the rows could not be made.
bool BillActions::enterAuditFlow()
{
    // checkFlow handed over the id from before the save. A new bill has its id just now, and the
    // audit rows must be made for that one.
    m_audit.SetDCode(m_doc.dcode());
    m_audit.SetBillStyle(m_doc.billstyle());
    m_audit.SetTotal(saveAmount());
    const std::optional<int> made = serverCall([&] { return m_audit.MakeAuditDetail() ? 1 : 0; });
    if (!made || *made == 0)
        return false;
    tellSaved(QStringLiteral("［%1］-【%2】已存为审核明细，请到审核业务查询中进行查询或者审核。").arg(windowTitle, m_doc.billNumber()));
    // SaveKind 1 and 3 are bills opened in audit or as posted orders; they already have a number,
    // so the numbering does not move on for them.
    if (m_dm.SysOption(13) && SaveKind != 1 && SaveKind != 3 && m_dm.ReadSysValue(QStringLiteral("SNLex2")) == u"0" && !ViewVoucherSave)
        m_dm.GetVchNumber3(m_doc.billstyle(), m_doc.headValue(hfBillDate));
    return true;
}

// Option 72: the number of a draft is checked by the server before the
// draft is stored; false after the message when another bill of the type
// holds it (or the server could not tell).
bool BillActions::draftNumberFree()
{
    const QString number = m_doc.billNumber();
    QString taken;
    const std::optional<int> free = serverCall([&] {
        return m_dm.GetVchNumber1(m_doc.dcode(), m_doc.billstyle(), number, taken) && taken.compare(u"YES", Qt::CaseInsensitive) != 0 ? 1
                                                                                                                                      : 0;
    });
    if (!free)
        return false;
    // A number reported as YES and a call that returned false both end up as 0 here. An empty
    // result was told by serverCall and is handled above.
    if (*free == 0) {
        const QString text = serverText(6057);
        ShowMsg(text.isEmpty() ? QStringLiteral("单据编号【%1】已经被使用，不能保存。").arg(number) : filled(text, {number}), QString(),
                TMsgKind::mkWarning, TMsgButton::mbtOK);
        return false;
    }
    return true;
}

// The voucher lines of the bill just posted that are on accounts with
// project accounting get their projects chosen at once, in the accounts
// area's window; a voucher without such lines asks nothing.
void BillActions::askLineProjects()
{
    static const QStringList kParams{QStringLiteral("@cMode"), QStringLiteral("@dcode"), QStringLiteral("@acid"), QStringLiteral("@mcid"),
                                     QStringLiteral("@nTYPE")};
    client::ClientDataSet lines;
    const std::optional<int> listed = serverCall([&] {
        return m_dm.OpenProcData(QStringLiteral("Suc_GZ_fzhs"), kParams, {QStringLiteral("L"), m_doc.dcode(), QString(), QString(), 0},
                                 lines);
    });
    // A failed listing is passed over: the bill is already posted, and the choice of projects must
    // not turn that into a failed save.
    if (listed && *listed >= 0 && lines.data().rowCount() > 0)
        client::runAreaRoutine(QStringLiteral("EditLineProjectItem"), {m_doc.dcode()}, QStringLiteral("设置科目辅助核算-项目"));
}

// What follows a posting in the window: the draft it came from goes, the
// numbering moves on, the user is told when option 67 asks for it. The
// part paid on the bill is booked by the posting itself (its money rows).
bool BillActions::settleAfterPost(int oldDcode, bool wasDraft)
{
    askLineProjects();
    // A draft stored under option 72 moved the numbering on when it was first saved, in
    // SaveAsDraft. Doing it again here would skip a number.
    if (m_dm.SysOption(13) && SaveKind != 1 && SaveKind != 2 && SaveKind != 3 && m_dm.ReadSysValue(QStringLiteral("SNLex2")) == u"0"
        && !(wasDraft && m_dm.SysOption(72)))
        m_dm.GetVchNumber3(m_doc.billstyle(), m_doc.headValue(hfBillDate));
    if (!ViewVoucherSave)
        tellSaved(filled(serverText(6051), {windowTitle, m_doc.billNumber()}));
    // The posting made a bill of its own, so the draft is still there. It is deleted without
    // asking unless option 45 is on, and during an audit pass there is no question either.
    if (wasDraft && oldDcode > 0) {
        bool remove = true;
        if (m_dm.SysOption(45) && !m_audit.AuditPass)
            remove = ShowMsg(serverText(8019), QString(), TMsgKind::mkInformation, TMsgButton::mbtYes | TMsgButton::mbtNo) == forms::mrYes;
        if (remove)
            DeleteBill(m_dm, oldDcode, true, false);
    }
    return true;
}

void BillActions::showSaveError(int result, const controls::TParams& out)
{
    const int n = std::abs(result);
    const QString text = serverText(n);
    auto name = [&](int kind, const char* param) { return m_dm.GetParamFullName(kind, outId(out, param)); };
    // 1001 and 9777 have wordings of their own and are told even when the server text cannot be
    // read. The numbers below need that text and otherwise end in the last branch.
    if (n == 1001) {
        error(QStringLiteral("单据保存时发生错误。"));
    } else if (n == kChangedElsewhere) {
        inform(QStringLiteral("当前单据正在被其它用户修改，不能过账。"));
    } else if (!text.isEmpty() && kGoodsInformation.count(n)) {
        inform(filled(text, {name(2, "@szscid")}));
    } else if (!text.isEmpty() && kGoodsError.count(n)) {
        error(filled(text, {name(2, "@szscid")}));
    } else if (!text.isEmpty() && n == 6013) {
        error(filled(text, {name(3, "@szdcid")}));
    } else if (!text.isEmpty() && n == 6014) {
        error(filled(text, {name(1, "@szacid")}));
    } else if (!text.isEmpty() && n == 6015) {
        error(filled(text, {name(8, "@szccid")}));
    } else if (!text.isEmpty() && n == 8062) {
        const QString goods = outId(out, "@szscid");
        error(filled(text, {m_dm.GetParamFullName(2, goods), RoundTo4Str(m_dm.GetGoodsPriceField(goods, QStringLiteral("minsaleprice")))}));
    } else if (!text.isEmpty() && n == 8114) {
        error(filled(text, {BillKindName(m_doc.billstyle()), m_doc.billNumber()}));
    } else {
        // The signed code follows the text, for instance "(-1234)", so an unknown refusal can
        // still be identified. With no text the code stands alone.
        error(text + u'(' + QString::number(result) + u')');
    }
}

// 6004: the goods have no cost price; the user gives one, it goes into the
// rows of those goods and the save runs again.
bool BillActions::retryWithCostPrice(const controls::TParams& out)
{
    const QString goods = outId(out, "@szscid");
    const QString store = outId(out, "@szktypeid");
    const QString prompt = filled(serverText(kZeroCost), {m_dm.GetParamFullName(2, goods)});
    QString caption = serverText(6103);
    // Without a handler for the question, or after a cancel, nothing is written into the rows and
    // the save ends as failed.
    if (!askText)
        return false;
    const std::optional<QString> answer = askText(caption, prompt);
    if (!answer)
        return false;
    const double price = StrToFloat4(*answer);
    if (price <= 0) {
        inform(QStringLiteral("请录入正确的成本价。"));
        return false;
    }
    const int style = m_doc.billstyle();
    // Stores are compared by row just for type 11 with column 1 visible; otherwise the goods alone
    // decide which rows get the price.
    const bool rowStores = style == 11 && m_doc.layout().Columns[1].Visible;
    auto fill = [&](billgrid::GeneralWGridModel& grid, bool main) {
        for (int r = 1; r < grid.RowCount(); ++r) {
            if (grid.GetDataCell(13, r).trimmed() != goods)
                continue;
            const double qty = StrToFloat4(grid.GetDataCell(311, r));
            // Rounded to two decimals, halves away from zero: price 1.25 times quantity 2.5 is
            // 3.125, which becomes 3.13.
            const QString amount = RoundTo4Str(std::round(price * qty * 100) / 100);
            // Types in CostPromptExempt keep their cells 361, 385, 387 and 396; they receive the
            // price and amount in 364 and 391 alone.
            if (!inSet(style, BillTypeSet::CostPromptExempt)) {
                grid.SetCell(361, r, RoundTo4Str(price));
                for (int kind : {385, 387, 396})
                    grid.SetCell(kind, r, amount);
            }
            // In a bill with stores by row, a row of another store keeps cells 364 and 391 as they
            // are, since the missing cost concerns the store the server named.
            if (main && style == 11 && rowStores && grid.GetDataCell(48, r).trimmed() != store)
                continue;
            grid.SetCell(364, r, RoundTo4Str(price));
            grid.SetCell(391, r, amount);
            grid.RefreshRow(r);
        }
        // The totals follow the new amounts; saveOnce reads the total again for the flow check and
        // the title.
        if (grid.CalcHejiEvent)
            grid.CalcHejiEvent();
    };
    fill(m_doc.mainGrid(), true);
    fill(m_doc.otherGrid(), false);
    // Runs the whole save again, checks and flow included. If other goods lack a cost price too,
    // the question comes up again from inside this call.
    const bool saved = saveOnce();
    if (PostMode == u'A') {
        forms::WindowNotices::notify(notice::kAuditList, notice::kAuditPostOutcome, saved ? notice::kSucceeded : notice::kFailed);
    }
    // Set after the inner save has returned, so that one goes through all its steps and the outer
    // one stops early. Setting it before would make the inner save skip them.
    m_costRetry = saved;
    return saved;
}

// ---- drafts ------------------------------------------------------------------------

bool BillActions::StoreAsDraft(bool sourcedReturn)
{
    const int style = m_doc.billstyle();
    const BillStatus status = m_doc.state().billStatus();
    if ((style == 6 || style == 45) && sourcedReturn) {
        inform(QStringLiteral("该退货单通过选择原单生成，不能存为草稿，请直接过账。"));
        return false;
    }
    // Types that know no draft are saved in the normal way by SaveAsDraft(false), which ends in
    // SaveCurrentBill.
    if (inSet(style, BillTypeSet::NoDraft)) {
        if (status == bsPosted) {
            inform(QStringLiteral("当前单据为过账单据，且不能保存为草稿，因此不能执行[存为草稿]操作。"));
            return false;
        }
        return SaveAsDraft(false);
    }
    if (status == bsPosted) {
        // These values make SaveAsDraft treat the draft of a posted bill as a new bill, with a new
        // number and id 0.
        SaveKind = m_doc.isOrder() ? 3 : 2;
        ModifyingPosted = true;
    } else if (status == bsReversed) {
        inform(QStringLiteral("当前单据为红冲单据，不能执行[存为草稿]操作。"));
        return false;
    } else if (status == bsRedWord) {
        inform(QStringLiteral("当前单据为红字单据，不能执行[存为草稿]操作。"));
        return false;
    }
    m_doc.state().setEditMode(emChanged);
    return SaveAsDraft(true);
}

bool BillActions::SaveAsDraft(bool asDraft)
{
    leaveFocusedAmount();
    const int oldDcode = m_doc.dcode();
    const BillStatus status = m_doc.state().billStatus();
    // When the user leaves the bill by "save to draft" this block is skipped: the id stays and the
    // beforeSave hook does not run.
    if (!LeavingByDraft && (status == bsDraft || status == bsPosted)) {
        // A posted bill comes here with ModifyingPosted true and SaveKind 2 or 3, so it gets a new
        // number and, below, id 0. A draft opened by BeginModify has SaveKind 0 and keeps both.
        if (ModifyingPosted && SaveKind != 0 && SaveKind != -1 && asDraft)
            m_doc.assignBillNumber();
        m_doc.state().setEditMode(emChanged);
        if ((!ModifyingPosted || SaveKind != 0) && SaveKind != -1 && asDraft)
            m_doc.setDcode(0); // the draft of a posted bill is a new bill
        if (!runHook(hooks.beforeSave, Action::Save)) {
            // The id may have been set to 0 just above. Each way out without a stored draft puts
            // the old one back, or the window would take the bill for a new one.
            m_doc.setDcode(oldDcode);
            if (status == bsPosted)
                m_doc.state().setEditMode(emViewing);
            return false;
        }
    }
    if (!asDraft)
        return SaveCurrentBill();
    // Asked before anything is written. The id passed along lets the server tell this bill from
    // others; it is 0 for a bill stored anew.
    if (m_dm.SysOption(72) && !draftNumberFree()) {
        m_doc.setDcode(oldDcode);
        return false;
    }
    TBillTitleData title;
    m_doc.fillTitle(title);
    title.dTotal = saveAmount();
    TBillDetailDatas rows;
    BuildDetailRows(m_doc, m_dm, rows);
    TBillSerialDatas serials;
    BuildSerialRows(m_doc, serials);
    const QVariant extra = QVariantList{m_doc.dcode(), m_doc.billstyle(), QString(), QString()};
    const std::optional<int> result = serverCall([&] { return SaveBillDraft(processBillOf(m_dm), false, title, rows, &serials, extra); });
    if (!result || *result < 0) {
        if (result) {
            const QString text = serverText(-*result);
            inform(text.isEmpty() ? QStringLiteral("草稿没有保存（%1）。").arg(*result) : text);
        }
        m_doc.setDcode(oldDcode);
        return false;
    }
    // Must be read before the new id is set; it decides below whether the numbering moves on.
    const bool wasNew = m_doc.dcode() == 0;
    m_doc.setDcode(*result);
    m_doc.setHoldsOrderDraft(true);
    // From here on the window holds a plain draft. SaveKind 0 makes a later save treat it as one.
    ModifyingPosted = false;
    SaveKind = 0;
    m_doc.setBillStatus(bsDraft);
    tellSaved(filled(serverText(6056), {windowTitle, m_doc.billNumber()}));
    // Under option 72 a draft holds its number, so a new draft uses one up at once. Storing it
    // again does not, and settleAfterPost leaves the step out when it is posted.
    if (m_dm.SysOption(13) && m_dm.SysOption(72) && m_dm.ReadSysValue(QStringLiteral("SNLex2")) == u"0" && wasNew)
        m_dm.GetVchNumber3(m_doc.billstyle(), m_doc.headValue(hfBillDate));
    if (!Closing && AfterSaveAction == -1)
        runHook(hooks.afterSave, Action::Save);
    if (refresh)
        refresh();
    return true;
}

// ---- change of a stored bill ------------------------------------------------------------

void BillActions::show(int dcode)
{
    // First of all, so that the lock value, the remembered rows and the save key of the old bill
    // cannot be used with the one shown next.
    billReplaced();
    if (showStoredBill) {
        showStoredBill(dcode);
    } else {
        m_doc.setDcode(dcode);
        m_doc.showBill(dcode);
    }
}

void BillActions::rememberLoadedRows()
{
    // These rows are the base GetChangedDetails compares with, so they have to be taken before the
    // user edits anything.
    TBillTitleData ignored;
    m_doc.buildRecords(ignored, m_loaded);
    // Goes backwards, because taking out a row moves the later ones up and a forward loop would
    // step over some.
    for (int i = m_loaded.Count() - 1; i >= 0; --i)
        if (m_loaded.Items(i)->UsedType == 0) { // not a row of the bill (never sent back)
            delete m_loaded.Items(i);
            m_loaded.Detach(i);
        }
}

bool BillActions::BeginModify()
{
    if (!m_doc.hasBillRight(4)) {
        rightRefused(0, QStringLiteral("修改"));
        return false;
    }
    const int style = m_doc.billstyle();
    const int dcode = m_doc.dcode();
    // False is a refusal by the server and an empty value a failed call. Both have been told
    // already, so the caller just leaves.
    const std::optional<bool> ok = [&]() -> std::optional<bool> {
        try {
            // Only a posted bill has what may forbid a change (a voucher,
            // settlements, later bills); a draft or a bill in audit has not.
            if (!m_doc.isOrder() && !inSet(style, BillTypeSet::Consignment) && m_doc.state().billStatus() == bsPosted) {
                const int r = m_dm.ExecProc(QStringLiteral("Suc_JC_djif_mod;1"), {QStringLiteral("@ndcode")}, {dcode});
                if (r != 0) {
                    const QString text = serverText(std::abs(r));
                    inform(text.isEmpty() ? QStringLiteral("单据不能修改（%1）。").arg(r) : text);
                    return false;
                }
            }
            // Has to come before the lock is read: show resets LockValue through billReplaced, and
            // the rows must be reloaded before they are remembered.
            if (m_dm.ExecProc(QStringLiteral("Suc_ifback;1"), {QStringLiteral("@ndcode"), QStringLiteral("@nbillstyle")}, {dcode, style})
                != 0)
                show(dcode); // a re-cost wrote new costs into the bill
            controls::TParams out;
            const int r = m_dm.ExecProc(QStringLiteral("Suc_Djgxzt;1"),
                                        {QStringLiteral("@cMode"), QStringLiteral("@ndcode"), QStringLiteral("@nbillstyle"),
                                         QStringLiteral("@nLockValue")},
                                        {QStringLiteral("U"), dcode, style, 0}, &out);
            const controls::TParam* p = out.FindParam(u"@nLockValue");
            // lockMovedOn compares this with the server's value at saving time. A failed call
            // leaves 0.
            LockValue = r < 0 || !p ? 0 : p->AsInteger();
            return true;
        } catch (const ConnectionError&) {
        } catch (const client::NotConnectedError&) {
        } catch (const ServerError& e) {
            error(e.message());
            return std::nullopt;
        }
        error(QStringLiteral("与服务器的连接已经断开，单据不能打开修改。"));
        return std::nullopt;
    }();
    if (!ok || !*ok)
        return false;
    if (!runHook(hooks.beforeModify, Action::Modify))
        return false;
    const BillStatus status = m_doc.state().billStatus();
    // For a draft the second assignment decides, so it ends as emChanged. Bills in other states
    // end as emModifying.
    if (status != bsDraft || PostMode == u'A')
        m_doc.state().setEditMode(emModifying);
    if (status == bsDraft)
        m_doc.state().setEditMode(emChanged);
    // Set for drafts and bills in audit as well, whatever the name says. SaveKind tells them
    // apart.
    ModifyingPosted = true;
    if (m_doc.formLayout().head[hfPartner].visible)
        readPartnerPriceLevel();
    // 0 is a draft, 1 a bill in audit, 2 a posted bill and 3 a posted order. In other states the
    // old value stays. postOrStore sends changed rows just for 2.
    SaveKind = status == bsDraft ? 0 : status == bsPosted ? (m_doc.isOrder() ? 3 : 2) : status == bsInAudit ? 1 : SaveKind;
    BillTotalAtLoad = m_doc.billTotal(); // the credit check counts the stored amount once
    // Without option 72 a draft does not hold its number, so it gets a current one when opened.
    // With the option it keeps the one it was stored under.
    if (status == bsDraft && !m_dm.SysOption(72))
        m_doc.assignBillNumber();
    rememberLoadedRows();
    runHook(hooks.afterModify, Action::Modify);
    if (refresh)
        refresh();
    return true;
}

// ---- red reversal ------------------------------------------------------------------------

void BillActions::showReversalRefusal(int result, const controls::TParams& out)
{
    const int n = std::abs(result);
    const QString text = serverText(n);
    auto name = [&](int kind, const char* param) { return m_dm.GetParamFullName(kind, outId(out, param)); };
    // Goods refusals are shown as errors throughout, unlike in showSaveError, and the list of
    // numbers is a different one. A missing text again leaves the signed code alone.
    if (!text.isEmpty() && kReversalGoods.count(n))
        error(filled(text, {name(2, "@szscid")}));
    else if (!text.isEmpty() && n == 6013)
        error(filled(text, {name(3, "@szdcid")}));
    else if (!text.isEmpty() && n == 6014)
        error(filled(text, {name(1, "@szacid")}));
    else if (!text.isEmpty() && n == 6015)
        error(filled(text, {name(8, "@szccid")}));
    else
        error(text + u'(' + QString::number(result) + u')');
}

bool BillActions::RedReverse()
{
    if (!runHook(hooks.beforeRed, Action::Red)) {
        // The beforeRed hook may have changed the bill's status, so the window is drawn again even
        // though nothing was reversed.
        if (refresh)
            refresh();
        return false;
    }
    if (ShowMsg(QStringLiteral("请您确认是否红冲所选中的单据。"), QString(), TMsgKind::mkConfirmation,
                TMsgButton::mbtOK | TMsgButton::mbtCancel)
        != forms::mrOk)
        return false;
    // Tested after the question but before the server call: an unsaved settlement stops the
    // reversal.
    if (settlementPending()) {
        inform(QStringLiteral("对不起，请先保存结算，然后再做红冲操作。"));
        return false;
    }
    controls::TParams out;
    const std::optional<int> result = serverCall(
        [&] { return RedReverseBill(processBillOf(m_dm), m_doc.dcode(), m_dm.login().LoginOperatorId, m_dm.login().LoginDateText, &out); });
    if (!result)
        return false;
    if (*result < 0) {
        showReversalRefusal(*result, out);
        return false;
    }
    const QString reversed = QStringLiteral("［%1］【%2】红冲成功。").arg(windowTitle, m_doc.billNumber());
    inform(reversed);
    // The status line said the save before: it tells the reversal now.
    if (confirm)
        confirm(reversed);
    // The default hook sets the status to reversed, so the refresh has to come after it.
    runHook(hooks.afterRed, Action::Red);
    if (refresh)
        refresh();
    return true;
}

// ---- delete and leaving ------------------------------------------------------------------

bool BillActions::DeleteCurrentBill()
{
    if (!runHook(hooks.beforeDelete, Action::Delete))
        return false;
    QString question = serverText(forms::kConfirmDeleteMessage);
    if (question.isEmpty())
        question = forms::defaultDeleteQuestion();
    if (ShowMsg(question, QString(), TMsgKind::mkConfirmation, TMsgButton::mbtYes | TMsgButton::mbtNo) != forms::mrYes)
        return false;
    // Kept aside because show puts another bill's id into the document, while GetLastBill still
    // needs the deleted one.
    const int dcode = m_doc.dcode();
    // The opening issues (170, 171) are kept, never posted: they go as drafts do.
    const bool kept = m_doc.state().billStatus() == bsDraft || m_doc.billstyle() == 170 || m_doc.billstyle() == 171;
    const std::optional<int> result = serverCall([&] { return DeleteBill(m_dm, dcode, kept, m_doc.isOrder()); });
    if (!result)
        return false;
    // -6 and -7 have fixed wordings; the other refusals take the server's text or, without one,
    // show the code.
    if (*result == -6) {
        inform(QStringLiteral("发货单已结算,不能删除!"));
        return false;
    }
    if (*result == -7) {
        inform(QStringLiteral("库存数量不够，不能删除该单据。"));
        return false;
    }
    if (*result < 0) {
        // Every refusal is told (the bill stays).
        const QString text = serverText(-*result);
        inform(text.isEmpty() ? QStringLiteral("单据不能删除（%1）。").arg(*result) : text);
        return false;
    }
    billReplaced();
    // Looks for another bill of the type in the current period to show in place of the deleted
    // one. With an answer of 0 or the same id a new bill is started instead.
    const int last = GetLastBill(m_dm, dcode, m_doc.billstyle(), m_dm.GetJxcPeriod());
    if (last > 0 && last != dcode)
        show(last);
    else if (startNewBill)
        startNewBill();
    runHook(hooks.afterDelete, Action::Delete);
    if (refresh)
        refresh();
    return true;
}

bool BillActions::ForceCloseOrder()
{
    if (!inSet(m_doc.billstyle(), BillTypeSet::Order))
        return false;
    if (m_doc.state().billStatus() == bsOrderDone) {
        inform(QStringLiteral("订单已完成。"));
        return false;
    }
    // StopOrder asks the user and calls the server; the status changes after its success alone, so
    // a cancelled or failed stop leaves the order as it was.
    if (!StopOrder())
        return false;
    m_doc.setBillStatus(bsOrderDone);
    if (refresh)
        refresh();
    return true;
}

bool BillActions::StopOrder()
{
    if (ShowMsg(QStringLiteral("请您确认是否终止当前订单？"), QString(), TMsgKind::mkConfirmation,
                TMsgButton::mbtOK | TMsgButton::mbtCancel)
        != forms::mrOk)
        return false;
    const std::optional<int> result = serverCall([&] {
        return m_dm.ExecProc(QStringLiteral("Suc_BB_wcorder"),
                             {QStringLiteral("@dCode"), QStringLiteral("@zdy1"), QStringLiteral("@Oper_Id")},
                             {m_doc.dcode(), 1, m_dm.login().LoginOperatorId});
    });
    if (!result)
        return false;
    // -101 has its own wording; other refusals show the server's text followed by the signed code.
    if (*result < 0) {
        inform(*result == -101 ? QStringLiteral("终止订单出现错误，该订单可能已被删除。")
                               : serverText(-*result) + QString::number(*result));
        return false;
    }
    inform(QStringLiteral("终止订单【%1】成功。").arg(m_doc.billNumber()));
    return true;
}

int BillActions::TurnEstimateToPurchase()
{
    const QString kind = BillKindName(m_doc.billstyle());
    // The function returns the id of the purchase made, and 0 after a cancel, a failure or when
    // the server gave no id.
    if (ShowMsg(QStringLiteral("您确定要把这张［%1］转为进货单？").arg(kind), QString(), TMsgKind::mkConfirmation,
                TMsgButton::mbtOK | TMsgButton::mbtCancel)
        != forms::mrOk)
        return 0;
    // The purchase's number as a new purchase of the log-in date would get it.
    TBills purchase;
    purchase.billstyle = 34;
    // Takes the log-in date with the present time of day. If the purchase type cannot be loaded
    // the number is passed empty.
    const QString number = LoadBillStyle(m_dm, purchase) == 1
        ? MakeBillNumber(m_dm, purchase, QDateTime(m_dm.login().LoginDate, QTime::currentTime()))
        : QString();
    controls::TParams out;
    const std::optional<int> result = serverCall([&] {
        // Values belong to names by position. The four empty texts and the last 0 are places for
        // the answers; showSaveError finds the ids there through outId.
        return m_dm.ExecProc(QStringLiteral("Suc_HCJh;1"),
                             {QStringLiteral("@date"), QStringLiteral("@number"), QStringLiteral("@ndcode"), QStringLiteral("@Oper_ID"),
                              QStringLiteral("@szscido"), QStringLiteral("@szdcido"), QStringLiteral("@szacido"),
                              QStringLiteral("@szccido"), QStringLiteral("@nNewdcode")},
                             {m_dm.login().LoginDateText, number, m_doc.dcode(), m_dm.login().LoginOperatorId, QString(), QString(),
                              QString(), QString(), 0},
                             &out);
    });
    if (!result)
        return 0;
    if (*result < 0) {
        showSaveError(*result, out);
        return 0;
    }
    const controls::TParam* made = out.FindParam(u"@nNewdcode");
    ShowMsg(QStringLiteral("［%1］【%2】成功转为进货单。").arg(kind, m_doc.billNumber()), QStringLiteral("提示"), TMsgKind::mkInformation,
            TMsgButton::mbtOK);
    return made ? made->AsInteger() : 0;
}

int BillActions::AskSaveBeforeLeave()
{
    const int style = m_doc.billstyle();
    const BillStatus status = m_doc.state().billStatus();
    // A settlement not yet stored has to be stored before the bill may be left; if that fails the
    // user stays on it. Drafts are not held up by this.
    if (status != bsDraft && settlementPending() && !storePendingSettlement())
        return 1;
    // Mode D leaves without a question, and so does a bill that was not modified.
    if (PostMode == u'D' || !m_doc.state().isModified())
        return 0;
    forms::TMsgButtons buttons = TMsgButton::mbtSave | TMsgButton::mbtNo | TMsgButton::mbtCancel;
    // Storing as a draft is not offered for types 21, 57 and 160 to 171, for a bill in audit, or
    // for a return (6, 45) made from a source bill, which StoreAsDraft can refuse too.
    const bool noDraft = style == 21 || style == 57 || (style >= 160 && style <= 171) || status == bsInAudit
        || ((style == 6 || style == 45) && m_doc.sourceDcode() != 0);
    if (!noDraft)
        buttons |= TMsgButton::mbtSaveToDraft;
    QString text = serverText(1006);
    text = text.isEmpty() ? QStringLiteral("%1已经修改，是否保存？").arg(BillKindName(style)) : filled(text, {BillKindName(style)});
    switch (ShowMsg(text, QString(), TMsgKind::mkConfirmation, buttons)) {
    case forms::mrSave:
        // -2 stands for "not yet decided" and becomes 1 for a save or 0 for a draft. Neither is
        // -1, so the save does not load the bill again or start a new one.
        if (AfterSaveAction == -2)
            AfterSaveAction = 1;
        return SaveCurrentBill() ? 0 : 1;
    case forms::mrSaveToDraft:
        if (AfterSaveAction == -2)
            AfterSaveAction = 0;
        // Set just around this call; SaveAsDraft then keeps the bill's id and skips the beforeSave
        // hook.
        LeavingByDraft = true;
        {
            const bool saved = SaveAsDraft(true);
            LeavingByDraft = false;
            return saved ? 0 : 1;
        }
    case forms::mrNo:
        return 0;
    default:
        // A cancel or a closed box: the user stays on the bill. Callers test for 0, so 1 and 2
        // both stop them.
        return 2;
    }
}

// ---- 审核 and 消审 ----------------------------------------------------------

const QList<int>& BillActions::OperatorAuditLevels()
{
    const qint64 dcode = m_doc.state().billStatus() == bsInAudit ? m_doc.dcode() : 0;
    // The levels are kept for one bill in audit, as reading them costs server calls. AuditBill
    // sets m_auditLevelsOf to 0, so a bill still in audit is read again after a step.
    if (dcode == m_auditLevelsOf)
        return m_auditLevels;
    m_auditLevelsOf = dcode;
    m_auditLevels.clear();
    if (dcode <= 0)
        return m_auditLevels;
    serverCall([&] {
        m_audit.SetDCode(int(dcode));
        m_audit.SetBillStyle(m_doc.billstyle());
        QList<int> levels = m_audit.OperatorLevels;
        // unique removes neighbours only, so the list must be sorted first: 3, 1, 3 becomes 1, 3.
        // AuditBill relies on the rising order.
        std::sort(levels.begin(), levels.end());
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
        for (const int level : levels) {
            m_audit.SetAuditLevel(level);
            if (m_audit.LoadLevelStates())
                m_auditLevels.append(level);
        }
        return 0;
    });
    return m_auditLevels;
}

int BillActions::AuditBill(QChar action)
{
    // A refusal runs its own hook and gives -1, the same answer as for no usable level or a failed
    // call.
    if (!runHook(hooks.beforeAudit, Action::Audit)) {
        runHook(hooks.auditRefused, Action::Audit);
        return -1;
    }
    const QList<int> levels = OperatorAuditLevels();
    const int dcode = m_doc.dcode();
    if (levels.isEmpty() || dcode <= 0)
        return -1;
    // 审核 acts on the operator's lowest level still waiting, 消审 on his
    // highest audited one; without such a level on his nearest one, whose
    // refusal the engine tells.
    const bool audit = action == QChar(auditmode::kAudit);
    const int wanted = audit ? auditstatus::kWaiting : auditstatus::kAudited;
    qint64 posted = 0; // the bill the audit's post made
    const std::optional<int> answer = serverCall([&] {
        // With levels 1, 2 and 3 an audit tries 1, 2, 3 and the withdrawal tries 3, 2, 1; the
        // first level in the wanted state is taken. If none fits, the starting value stays.
        int level = audit ? levels.first() : levels.last();
        m_audit.SetDCode(dcode);
        for (qsizetype i = 0; i < levels.size(); ++i) {
            const int candidate = levels.at(audit ? i : levels.size() - 1 - i);
            m_audit.SetAuditLevel(candidate);
            if (m_audit.LoadLevelStates() && m_audit.LevelStatus == wanted) {
                level = candidate;
                break;
            }
        }
        const int result = RunAuditStep(m_dm, m_audit, action, {level, dcode, m_doc.billstyle(), saveAmount()});
        // The last step of an audit posts the bill, possibly under another id. That id is fetched
        // while the connection is still guarded by serverCall.
        if (result == auditanswer::kAuditedPostNow) {
            m_audit.SetDCode(dcode);
            posted = m_audit.PostedBill();
        }
        return result;
    });
    // Put back whatever the action and its outcome, so a withdrawal does not leave its mode behind
    // in the engine.
    m_audit.SetMode(QChar(auditmode::kAudit));
    if (!answer || *answer == -1)
        return -1;
    // The step may have changed the level states, so the remembered levels no longer count.
    m_auditLevelsOf = 0;
    // A bill its audit posted is shown as posted, else as the flow left it.
    if (showStoredBill)
        showStoredBill(posted > 0 ? int(posted) : dcode);
    return *answer;
}

} // namespace ledra::bills
