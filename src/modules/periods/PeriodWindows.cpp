/*
 * Builds the windows that close and reopen the trade period, the accounting period and the year,
 * and holds the functions that open them. One dialog class serves the four trade windows: a
 * factory gives it the texts, shows the optional widgets and sets an action that calls the
 * dialog's own TradeClose. The accounting close and the year close have classes of their own
 * around their logic objects. In every window the main button runs the logic, and only a true
 * answer closes the window as accepted. Where a gate exists, the opening function asks it before
 * it builds the window.
 */
#include "modules/periods/PeriodWindows.h"

#include "modules/periods/TfrmJxcJZSYView.h"
#include "modules/periods/WindowParts.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtCore/QCoreApplication>

#include <memory>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::periods {
namespace {

constexpr int kAllPanels = 1;

// The month end's and the year end's steps in their order (monthEndSteps).
QLabel* stepsLabel(QWidget* parent)
{
    // All steps share one word-wrapped label, one step to a line. The parent owns the label, but
    // the caller still has to put it into a layout.
    auto* l = new QLabel(monthEndSteps().join(u'\n'), parent);
    l->setObjectName(QStringLiteral("lblSteps"));
    l->setWordWrap(true);
    return l;
}

} // namespace

// The insert position counts on the constructor adding the stretch last. With the six lines of
// newJxcCheckOut the layout holds the period label, six lines, the hidden check box and the
// stretch, nine items, so the steps go in at index 8 and push the stretch to 9. Each call adds
// another label, so a factory calls it once.
void TradePeriodDialog::showSteps()
{
    // Before the stretch that ends the entry panel's lines.
    if (auto* entry = qobject_cast<QVBoxLayout*>(pnlEntry->layout()))
        entry->insertWidget(entry->count() - 1, stepsLabel(pnlEntry));
}

// ---- the trade period's dialogs ---------------------------------------------------------------

TradePeriodDialog::TradePeriodDialog(client::TdmClient& dm, const QString& title, const QStringList& lines, const QString& okCaption,
                                     QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm)
{
    setWindowTitle(title);
    SetTitle(title);
    // Passing the panel to the layout's constructor installs it as the panel's layout. showSteps
    // fetches it from there and needs it to stay a QVBoxLayout.
    auto* entry = new QVBoxLayout(pnlEntry);
    // The period text is read once, while the window is built. An action that moves the period and
    // leaves the window open has to set the label again, as newUnJxcCheckOut does.
    lblPeriod = new QLabel(m_logic.periodLabel(), pnlEntry);
    lblPeriod->setObjectName(QStringLiteral("lblPeriod"));
    entry->addWidget(lblPeriod);
    for (const QString& line : lines)
        entry->addWidget(new QLabel(line, pnlEntry));
    cbxDeleteJZSY = new QCheckBox(QStringLiteral("同时将结转本期成本产生的记账凭证删除"), pnlEntry);
    cbxDeleteJZSY->setObjectName(QStringLiteral("cbxDeleteJZSY"));
    // Hidden widgets take no room in the layout, so the box can stand in every trade window; only
    // the reopen window shows it.
    cbxDeleteJZSY->hide();
    entry->addWidget(cbxDeleteJZSY);
    entry->addStretch();
    auto* bottom = new QHBoxLayout(pnlBottom);
    btnCost = button(pnlBottom, "btnCost", QStringLiteral("成本调整"));
    btnView = button(pnlBottom, "btnView", QStringLiteral("查看附件"));
    // Both buttons start hidden, and each factory shows the ones its window offers.
    btnCost->hide();
    btnView->hide();
    // The trade period is asked for at the click, not when the window is built. The lambda keeps a
    // reference to the data module, which must therefore outlive the dialog.
    connect(btnView, &QPushButton::clicked, this, [this, &dm] { ShowCostCarryForwardAttachments(dm, dm.GetJxcPeriod()); });
    bottom->addWidget(btnCost);
    bottom->addWidget(btnView);
    bottom->addStretch();
    btnOK = button(pnlBottom, "btnOK", okCaption);
    btnCancel = button(pnlBottom, "btnCancel", QStringLiteral("退出"));
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Without an action, or when the action answers false, the window stays open and the user can
    // try again or leave. So exec() gives Accepted only after the action has answered true.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (m_action && m_action())
            accept();
    });
}

// Close window of the trade period, the only one that shows both the cost and the attachment
// buttons. Without a parent the caller owns the result, which is why ShowJxcCheckOut keeps it in a
// unique_ptr.
TradePeriodDialog* newJxcCheckOut(client::TdmClient& dm, QWidget* parent)
{
    auto* w = new TradePeriodDialog(dm, QStringLiteral("期末结账"),
                                    {QStringLiteral("   期末结账后，将进入下一个进销存期间。结账后如果要回到"),
                                     QStringLiteral("上一个进销存期间。请使用进销存反结转功能。"),
                                     QStringLiteral("    系统将根据以下单据类型生成不同的凭证:"),
                                     QStringLiteral("销售单、销售退货单、组装与拆分单、其他出库单、报损单、"),
                                     QStringLiteral("委托发货单、委托退货单、委托结算单、调价单。"),
                                     QStringLiteral("    查看本期间的单据明细情况，请点击查看附件。")},
                                    QStringLiteral("期末结账"), parent);
    w->setObjectName(QStringLiteral("frmJxcCheckOut"));
    w->showSteps();
    w->btnCost->show(); // "成本调整" does nothing
    w->btnView->show();
    // The raw pointer is sound here because the action is stored inside the window it points to
    // and goes away with it. The other factories rely on the same tie.
    w->setAction([w] { return w->logic().closeMonth(); });
    return w;
}

// Carry-forward window: it lists the steps and offers the attachments as the close window does,
// but leaves the cost button hidden and runs carryForward instead of closeMonth.
TradePeriodDialog* newJxcJZSY(client::TdmClient& dm, QWidget* parent)
{
    auto* w = new TradePeriodDialog(dm, QStringLiteral("结转成本"),
                                    {QStringLiteral("    结转成本后不能再输入新的进销存单据，因此在结转"),
                                     QStringLiteral("成本前，应首先检查本期发生的进销存业务单据是否都正"), QStringLiteral("确。"),
                                     QStringLiteral("    系统将根据以下单据类型生成不同的凭证:"),
                                     QStringLiteral("销售单、销售退货单、组装与拆分单、其他出库单、报损单、"),
                                     QStringLiteral("委托发货单、委托结算单、调价单"),
                                     QStringLiteral("    查看本期间的单据明细情况，请点击查看附件。")},
                                    QStringLiteral("结转成本"), parent);
    w->setObjectName(QStringLiteral("frmJxcJZSY"));
    w->showSteps();
    w->btnView->show();
    w->setAction([w] { return w->logic().carryForward(); });
    return w;
}

// Undo window, the plainest of the four: no steps, no attachments and no check box, just the two
// lines and the action.
TradePeriodDialog* newJxcUnJZSY(client::TdmClient& dm, QWidget* parent)
{
    auto* w = new TradePeriodDialog(dm, QStringLiteral("反结转成本"),
                                    {QStringLiteral("反结转成本将会删除结转成本生成的凭证，反结转成本后"),
                                     QStringLiteral("可对本期间的业务单据进行修改、录入、删除操作。")},
                                    QStringLiteral("反结转成本"), parent);
    w->setObjectName(QStringLiteral("frmJxcUnJZSY"));
    w->setAction([w] { return w->logic().undoCarryForward(); });
    return w;
}

TradePeriodDialog* newUnJxcCheckOut(client::TdmClient& dm, QWidget* parent)
{
    auto* w = new TradePeriodDialog(dm, QStringLiteral("进销存期末反结账"),
                                    {QStringLiteral("    反结账：在进销存当月没有单据的情况下，可以利用"),
                                     QStringLiteral("本工具将当前进销存期间返回到上一个期间。"),
                                     QStringLiteral("    同时，反结账后的进销存期间必须大于等于会计期间。"),
                                     QStringLiteral("反结账会把上期的期末库存金额调整单及其凭证删除！")},
                                    QStringLiteral("确定"), parent);
    w->setObjectName(QStringLiteral("frmUnJxcCheckOut"));
    w->cbxDeleteJZSY->show();
    // The check box is read at the click, so the last choice counts. The label is set again
    // whatever reopen answers, because a false answer leaves the window on the screen and its
    // period text must match the current state.
    w->setAction([w] {
        const bool closes = w->logic().reopen(w->cbxDeleteJZSY->isChecked());
        w->lblPeriod->setText(w->logic().periodLabel());
        return closes;
    });
    return w;
}

// ---- the accounting close ---------------------------------------------------------------------

TCheckOutForm::TCheckOutForm(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm, mode)
{
    setObjectName(QStringLiteral("CheckOutForm"));
    // The logic already knows the mode from its own constructor, so the caption, the labels and
    // the visibility of the reminders all follow from it here.
    const AccountingClose::Texts t = m_logic.texts();
    setWindowTitle(t.caption);
    SetTitle(t.caption);
    auto* entry = new QVBoxLayout(pnlEntry);
    auto* group = new QGroupBox(QStringLiteral("重要信息"), pnlEntry);
    auto* lines = new QVBoxLayout(group);
    for (int i = 0; i < t.labels.size(); ++i) {
        auto* l = new QLabel(t.labels.at(i), group);
        l->setObjectName(QStringLiteral("RecordLabel%1").arg(i + 1));
        // The first three labels are always shown. From index 3 on, that is from RecordLabel4,
        // they are reminders in red, shown only when the logic asks for them.
        if (i >= 3) {
            l->setVisible(t.remindersVisible);
            l->setStyleSheet(QStringLiteral("color: red"));
        }
        lines->addWidget(l);
        // The list keeps the order of the texts, so entry i is the label named with i + 1:
        // RecordLabels.at(0) is RecordLabel1.
        RecordLabels.append(l);
    }
    lines->addWidget(new QLabel(QStringLiteral("请在期末结账时不要做其他的操作。"), group));
    entry->addWidget(group);
    entry->addWidget(stepsLabel(pnlEntry));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    Ok_Button = button(pnlBottom, "Ok_Button", QStringLiteral("确定(&O)"));
    Cancel_Button = button(pnlBottom, "Cancel_Button", QStringLiteral("取消(&X)"));
    bottom->addWidget(Ok_Button);
    bottom->addWidget(Cancel_Button);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
    connect(Ok_Button, &QPushButton::clicked, this, [this] {
        // Both buttons rest while the period moves, and come back however
        // the call ends (a lost connection goes on to the program's handler).
        struct Resting {
            QPushButton* a;
            QPushButton* b;
            Resting(QPushButton* x, QPushButton* y)
                : a(x)
                , b(y)
            {
                a->setEnabled(false);
                b->setEnabled(false);
            }
            ~Resting()
            {
                a->setEnabled(true);
                b->setEnabled(true);
            }
        };
        // Declared outside the inner block because the answer is needed after the guard has gone.
        bool closes = false;
        {
            // The guard lives just as long as the call to ok(). Its destructor enables both
            // buttons again before accept() runs, and also when ok() leaves by an exception.
            Resting resting(Ok_Button, Cancel_Button);
            closes = m_logic.ok();
        }
        if (closes)
            accept();
    });
    // The logic opens no window itself but calls this hook. ShowYearClose asks its own gate first,
    // so the call can return without a window having been shown.
    m_logic.openYearClose = [&dm] { ShowYearClose(dm); };
}

// ---- the year close ---------------------------------------------------------------------------

TfrmYearClose::TfrmYearClose(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmYearClose"));
    const QString title = libText(dm, 3290, QStringLiteral("年结存"));
    setWindowTitle(title);
    SetTitle(title);
    auto* entry = new QVBoxLayout(pnlEntry);
    // These are plain char literals turned into QString by fromUtf8, so the compiler has to store
    // them as UTF-8; any other execution character set would garble the text.
    for (const char* line : {"年结存将结存所有的账本数据，将现在", "的结存值作为新一年的期初值，并清除本年",
                             "的经营明细。年结存还能将已停用的基础资", "料等从物理上清除，提高了系统的运行速度", "和效率。",
                             "注: 在作年结存前, 一定要先作数据备份!", "年结存需要较长时间，请耐心等待，不要按动键盘及点击鼠标。"})
        entry->addWidget(new QLabel(QString::fromUtf8(line), pnlEntry));
    entry->addWidget(stepsLabel(pnlEntry));
    CheckDelBase = new QCheckBox(QStringLiteral("清除停用的基础资料"), pnlEntry);
    CheckDelBase->setObjectName(QStringLiteral("CheckDelBase"));
    entry->addWidget(CheckDelBase);
    auto* bottom = new QHBoxLayout(pnlBottom);
    btnBackup = button(pnlBottom, "btnBackup", QStringLiteral("备份(&B)"));
    bottom->addWidget(btnBackup);
    bottom->addStretch();
    btnStart = button(pnlBottom, "btnStart", libText(dm, 3288, QStringLiteral("开始结存(&O)")));
    btnCancel = button(pnlBottom, "btnCancel", libText(dm, 3289, QStringLiteral("放弃退出(&X)")));
    bottom->addWidget(btnStart);
    bottom->addWidget(btnCancel);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnBackup, &QPushButton::clicked, this, [this] { m_logic.backup(); });
    // The box is read at the moment of the start. When start answers false the window stays open
    // with the choice kept.
    connect(btnStart, &QPushButton::clicked, this, [this] {
        if (m_logic.start(CheckDelBase->isChecked()))
            accept();
    });
    // The backup window is reached by its routine name, with no arguments, so nothing of it is
    // included here.
    m_logic.openBackup = [] { client::runAreaRoutine(QStringLiteral("ShowBackup"), {}, QStringLiteral("备份")); };
    // exit(0) returns at once and only tells the event loops to end. Whatever called the hook
    // still runs to its end, including the accept() of the start button if start answers true.
    m_logic.endProgram = [] { QCoreApplication::exit(0); };
}

// ---- the entries ------------------------------------------------------------------------------

void ShowJxcCheckOut(client::TdmClient& dm)
{
    // At the year end the window names the next steps also after a carry-forward of its own.
    TradeClose trade(dm);
    // At the year end the first test already settles it and mayCarryForward is not asked, so the
    // window opens. In any other period a refusal there ends the routine without a window.
    if (!trade.atYearEnd() && !trade.mayCarryForward())
        return;
    std::unique_ptr<TradePeriodDialog> w(newJxcCheckOut(dm));
    // The status bar is refreshed only after an accepted close; the three other trade entries
    // refresh it however their window ended.
    if (w->exec() == QDialog::Accepted)
        client::refreshAreaStatusBar(kAllPanels);
}

// False stands for two cases the caller cannot tell apart: the gate refused and no window came up,
// or the user left the window without a completed carry-forward.
bool ShowCostCarryForward(client::TdmClient& dm)
{
    if (!TradeClose(dm).mayCarryForward())
        return false;
    std::unique_ptr<TradePeriodDialog> w(newJxcJZSY(dm));
    const bool carried = w->exec() == QDialog::Accepted;
    // Refreshed after a cancel too, but not when the gate refused, since that path has already
    // returned.
    client::refreshAreaStatusBar(kAllPanels);
    return carried;
}

// Same course as ShowCostCarryForward with the opposite gate and window, and the same double
// meaning of false.
bool ShowUndoCostCarryForward(client::TdmClient& dm)
{
    if (!TradeClose(dm).mayUndoCarryForward())
        return false;
    std::unique_ptr<TradePeriodDialog> w(newJxcUnJZSY(dm));
    const bool undone = w->exec() == QDialog::Accepted;
    client::refreshAreaStatusBar(kAllPanels);
    return undone;
}

// No gate comes first here: the window always opens, and whether the period may go back is left to
// the reopen call behind its OK button. The result of exec() is dropped, so callers learn nothing
// of the outcome.
void ShowJxcUnCheckOut(client::TdmClient& dm)
{
    std::unique_ptr<TradePeriodDialog> w(newUnJxcCheckOut(dm));
    w->exec();
    client::refreshAreaStatusBar(kAllPanels);
}

// The gate is static and does not receive the mode, so close and reopen pass the same check. The
// window lives on the stack and is gone when exec() returns.
void ShowCheckOut(client::TdmClient& dm, QChar mode)
{
    if (!AccountingClose::mayOpen(dm))
        return;
    TCheckOutForm w(dm, mode);
    w.exec();
}

// Used both as an entry of its own and by the hook of TCheckOutForm, so the gate sits here to hold
// for both ways in.
void ShowYearClose(client::TdmClient& dm)
{
    if (!YearClose::mayOpen(dm))
        return;
    TfrmYearClose w(dm);
    w.exec();
}

} // namespace ledra::periods
