#pragma once

#include "modules/bills/BillAuditEngine.h"
#include "modules/bills/BillRecords.h"

#include <QtCore/QString>

#include <functional>
#include <optional>

namespace ledra::client {
class TdmClient;
}
namespace ledra::controls {
class TParams;
}

namespace ledra::bills {

class BillDocument;

// The operations of the bill window that store a bill or change a stored
// one: save and post, draft, change of a posted bill, red reversal, delete,
// the question before leaving a changed bill, and the hooks around them.
// Windowless: messages go through ShowMsg, what the window must do after an
// operation (show the bill again, start a new one, close) through the
// callbacks it sets.
class BillActions {
public:
    // The operation a hook is called for.
    enum class Action { New, Modify, Delete, Post, Save, Red, LoadFromOther, Audit };
    // Before-hooks clear `allow` to stop the operation; the after-hook of a
    // post answers in `allow` whether the window goes on to the next bill.
    using Hook = std::function<void(Action action, int dcode, bool& allow, int billstyle)>;
    struct Hooks {
        Hook beforeNew, afterNew, beforeModify, afterModify, beforeDelete, afterDelete;
        Hook beforePost, afterPost, beforeSave, afterSave, beforeRed, afterRed;
        Hook beforeLoadFromOther, afterLoadFromOther; // around the rows 选单 takes from another bill
        // Before 审核 / 消审, and after a before-hook that refused it (no
        // default handler: a window that wants a say sets them).
        Hook beforeAudit, auditRefused;
    };

    BillActions(client::TdmClient& dm, BillDocument& doc);

    // ---- what the window gives ------------------------------------------------
    std::function<void()> refresh;      // header, totals and commands shown again
    std::function<bool()> startNewBill; // the window's new bill (its hooks included)
    std::function<void()> closeWindow;
    // A short word that a save went through, where option 67 asks for no box
    // (the window's status bar).
    std::function<void(const QString& text)> confirm;
    std::function<bool(int dcode)> showStoredBill; // the stored bill on screen
    // The lists the window keeps of a bill's rows (the gift lists), emptied
    // when a new bill may start.
    std::function<void()> clearBillLists = [] {};
    // A bill opened for change: the partner's price level read again where
    // the partner is shown.
    std::function<void()> readPartnerPriceLevel = [] {};
    // The input box: the text entered, nothing when cancelled.
    std::function<std::optional<QString>(const QString& caption, const QString& prompt)> askText;
    // The checks of header and rows before a save (`CheckBillBeforeSave`
    // of the window), with the two values the before-save hooks receive.
    std::function<bool(int a, int b)> runChecksBeforeSave = [](int, int) { return true; };
    // The exit handling of the footer amount that has the focus (抹零,
    // 实收金额, 结算税率, 金额), run as a save starts.
    std::function<void()> leaveFocusedAmount = [] {};
    // A settlement entered again (重新结算) that is not stored yet: the
    // reversal is refused, and leaving the bill first stores it
    // (`storePendingSettlement`, false: the bill stays).
    std::function<bool()> settlementPending = [] { return false; };
    std::function<bool()> storePendingSettlement = [] { return true; };
    QString windowTitle;

    Hooks hooks;
    // The default handlers of every hook.
    void InitHooks();

    // ---- the window's state of a save -------------------------------------------
    QChar PostMode;    // 'A', '1', 'D' when opened to post; else empty
    int SaveKind = -1; // 0 draft, 1 in audit, 2 posted bill, 3 posted order
    bool ModifyingPosted = false;
    double BillTotalAtLoad = 0; // BillTotal when the stored bill was opened for change
    int LockValue = 0;          // "Suc_Djgxzt" 'U' at BeginModify
    int AfterSaveAction = -1;   // -1 from the window, -2 leaving by Esc, 1 / 0 leaving after a save / a draft
    bool Closing = false;
    bool LeavingByDraft = false;
    bool ViewVoucherSave = false;
    // Forgets what belonged to the bill that was on screen (a new bill or
    // another stored one is shown).
    void billReplaced();

    // ---- the operations ----------------------------------------------------------
    bool SaveCurrentBill();
    bool SaveAsDraft(bool asDraft);
    // 存为草稿 (acSaveAs).
    bool StoreAsDraft(bool sourcedReturn);
    bool BeginModify();
    bool RedReverse();
    bool DeleteCurrentBill();
    // 终止执行: the shown order ended before all of it is executed (the
    // question, "Suc_BB_wcorder", the message); the bill becomes 执行完毕.
    bool ForceCloseOrder();
    bool StopOrder();
    // 估价冲回转采购: after the question, the posted estimate receipt becomes
    // a purchase numbered as a new purchase ("Suc_HCJh;1"); the purchase's
    // code, 0 when it was not turned (after the message).
    int TurnEstimateToPurchase();
    // 0 leave, 1 stay, 2 cancelled.
    int AskSaveBeforeLeave();
    // The hook protocol of a new bill around the window's start.
    bool runNewHooks(const std::function<bool()>& start);
    // The hook protocol of 选单 around `copy` (the before-hook may refuse;
    // the after-hook follows a copy that went through); the copy's answer.
    bool runLoadFromOtherHooks(const std::function<bool()>& copy);

    // What the user is told when the connection went during an operation.
    static QString connectionLostText();

    // The window's audit engine: whether a save enters the audit flow, the
    // audit rows of a bill stored for audit, the audit-pass flag (the bill
    // is posted from the audit list).
    BillAuditEngine& audit() { return m_audit; }

    // 审核 ('D') and 消审 ('U') of the shown bill waiting in the business
    // flow (`AuditBill`): the audit hooks, then the engine on the operator's
    // level of the bill as the audit list acts on it (the last level's audit
    // posts the bill); the bill is shown again. The engine's answer, -1
    // when refused (told).
    int AuditBill(QChar action);
    // The levels of the shown bill's audit rows that the operator audits,
    // ascending; empty for a bill not in the flow. Read once per bill.
    const QList<int>& OperatorAuditLevels();

    // The key the next posting of this bill carries (the server refuses a
    // second posting with the same key).
    const QString& saveKey() const { return m_saveKey; }

private:
    bool runHook(const Hook& hook, Action action, bool allow = true);
    // `body` between the two hooks: nothing when the before-hook refuses, the after-hook when it went through.
    bool runAround(const Hook& before, const Hook& after, Action action, const std::function<bool()>& body);
    bool saveOnce();
    int postOrStore(int flow, bool& posted);
    bool lockMovedOn();
    void showSaveError(int result, const controls::TParams& out);
    bool retryWithCostPrice(const controls::TParams& out);
    void showReversalRefusal(int result, const controls::TParams& out);
    void rightRefused(int buttonKind, const QString& caption);
    bool settleAfterPost(int oldDcode, bool wasDraft);
    void askLineProjects();
    void tellSaved(const QString& text);
    std::optional<int> checkFlow();
    bool enterAuditFlow();
    bool draftNumberFree();
    void assignNumberAfterSave();
    double saveAmount() const;
    void rememberLoadedRows();
    QString serverText(int number);
    void show(int dcode);
    template <typename F> std::optional<int> serverCall(F&& call);

    client::TdmClient& m_dm;
    BillDocument& m_doc;
    BillAuditEngine m_audit;
    TBillDetailDatas m_loaded; // the rows as loaded, compared at the re-save of a posted bill
    QString m_saveKey;
    bool m_costRetry = false;
    qint64 m_auditLevelsOf = 0; // the bill whose levels m_auditLevels holds
    QList<int> m_auditLevels;
};

} // namespace ledra::bills
