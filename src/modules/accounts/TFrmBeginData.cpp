/*
 * Shows the accounts' opening balances in a grid and opens modal dialogs to edit, total, check and
 * print them. The main window keeps its accounts in m_openings, and grid row n stands for
 * rows().at(n), so fill() must run after a load before a row can be picked. A leaf account without
 * auxiliary items goes to a single amounts dialog; one with them goes to a list whose rows have
 * their own dialog. The dialogs write through objects of their own, so the main window reloads
 * afterwards. Windows that need data are loaded before exec(). System option 88 decides whether
 * foreign amounts show.
 */
#include "modules/accounts/TFrmBeginData.h"

#include "modules/accounts/SetupWindowKit.h"

#include "common/format/NumberFormat.h"
#include "common/misc/AccountTexts.h"
#include "common/routines/NumberParsers.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "common/error/UserError.h"
#include "common/misc/CellGridRoutines.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "common/routines/TextHelpers.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::accounts {

using forms::TMsgButton;
using forms::TMsgKind;

namespace {

// A grid amount: empty for 0, else two decimals with thousands' groups.
QString amountCell(double value)
{
    // The tolerance also blanks what rounding leaves behind in a sum of doubles: 0.1 + 0.2 - 0.3
    // gives about 5.6e-17, which shows as an empty cell. std::abs keeps negative amounts visible.
    return std::abs(value) < 0.000001 ? QString() : FormatAmountText(value);
}

// Puts a fresh read-only item in the cell. The grid owns it and deletes the item it replaces, so
// refilling a grid leaks nothing.
void setCell(QTableWidget* grid, int row, int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    // In the openings grid columns 0 to 3 hold row number, code, name and direction; the amounts
    // start at 4.
    if (column >= 4)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, column, item);
}

// A cell that was never set has no item and reads as empty text. The blank rows below the accounts
// are recognised by this.
QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// The edit starts as a child of the given parent; amountGroup() later moves it into its group box
// by adding it to that box's layout.
QLineEdit* amountEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Keeps the user out of the edit but not the code: setText() still works, so the constructors can
// lock first and fill in the amounts later, and the save methods still read the text.
void lock(QLineEdit* e)
{
    e->setReadOnly(true);
    e->setEnabled(false);
    e->setStyleSheet(QStringLiteral("background: silver"));
}

// A rewrite with the same text raises no change, so the recomputations settle.
void setIfChanged(QLineEdit* e, const QString& text)
{
    // Leaving equal text alone also keeps the cursor in place, since setText() moves it to the
    // end.
    if (e->text() != text)
        e->setText(text);
}

// Calculations start from the text on screen, not from the amounts the dialog was opened with.
double typed(const QLineEdit* e)
{
    return StrToMoney(e->text());
}

// Indexed by auxiliary item number. The numbers 0 to 4 also index the names, ids, item edits and
// picker letters, and 5 is the quantity, so the order must stay the same in each of those places.
const char* const kItemHeads[] = {"部门名称", "往来单位名称（供应商）", "职员姓名", "往来单位名称(客户)", "项目名称", "期初数量"};

// The dialogs' own Esc in their edits: the question, then save or leave.
bool escapeIn(QObject* watched, QEvent* event, const QList<QLineEdit*>& edits)
{
    // A watched object that is no QLineEdit casts to null, which is not in the list, so its keys
    // pass through. The callers swallow the key on true; otherwise the dialog would handle Esc
    // itself and close without the question.
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && edits.contains(qobject_cast<QLineEdit*>(watched));
}

// The entry dialogs' head: the account's name and its currency.
void accountHead(QWidget* owner, QVBoxLayout* layout, QLabel*& main, QLabel*& currency, const QString& name, const QString& symbol,
                 const QString& currencyName, bool shown)
{
    // Hands the two labels back through the reference parameters, so the calling dialog can keep
    // them in its members.
    main = new QLabel(QStringLiteral("科目名称：") + name, owner);
    main->setObjectName(QStringLiteral("Main_Label"));
    currency = new QLabel(QStringLiteral("外币币种：%1|%2").arg(symbol, currencyName), owner);
    currency->setObjectName(QStringLiteral("Waibi_Label"));
    currency->setVisible(shown);
    layout->addWidget(main);
    layout->addWidget(currency);
}

// A group of amount lines: caption, local edit, foreign edit (none for a
// line without one; shown only with foreign currency).
using AmountLine = std::tuple<QString, QLineEdit*, QLineEdit*>;
// The edits must exist before the call. The box's layout takes them over as children of the box,
// and the lines appear in the order of the list.
QGroupBox* amountGroup(QWidget* owner, QVBoxLayout* layout, const QString& title, const QList<AmountLine>& lines, bool foreign,
                       bool columnCaptions)
{
    auto* box = new QGroupBox(title, owner);
    auto* grid = new QGridLayout(box);
    int r = 0;
    // The caption row takes up a row only when it is there: the first amount line is then in row
    // 1, otherwise in row 0.
    if (foreign && columnCaptions) {
        grid->addWidget(new QLabel(QStringLiteral("本币"), box), r, 1);
        grid->addWidget(new QLabel(QStringLiteral("外币"), box), r++, 2);
    }
    for (const auto& [label, localEdit, foreignEdit] : lines) {
        grid->addWidget(new QLabel(label, box), r, 0);
        grid->addWidget(localEdit, r, 1);
        if (foreignEdit) {
            // The foreign edit is placed even when it stays hidden. It still holds the account's
            // foreign amount, which the dialog reads back on saving, so hiding the column does not
            // lose the figure.
            grid->addWidget(foreignEdit, r, 2);
            foreignEdit->setVisible(foreign);
        }
        ++r;
    }
    layout->addWidget(box);
    return box;
}

} // namespace

// ---- the openings window ---------------------------------------------------------------------

TFrmBeginData::TFrmBeginData(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_openings(dm)
{
    // Builds the widgets and connections only. The rows, the caption of Input_Button and the
    // visibility of Label1 come from prepare(), which has to run before the window is shown.
    setObjectName(QStringLiteral("FrmBeginData"));
    FunctionCaption = QStringLiteral("期初账务数据");
    setWindowTitle(QStringLiteral("期初账务数据"));
    SetTitle(QStringLiteral("期初账务数据"));
    auto* layout = new QVBoxLayout(pnlEntry);
    Main_Label = new QLabel(QStringLiteral("账务初始数据录入"), pnlEntry);
    Main_Label->setObjectName(QStringLiteral("Main_Label"));
    layout->addWidget(Main_Label);
    Label1 = new QLabel(QStringLiteral("系统已经开账，只能查看期初数据，不能修改数据！"), pnlEntry);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();
    layout->addWidget(Label1);
    Main_Grid = rowsTable(pnlEntry, "Main_Grid");
    layout->addWidget(Main_Grid, 1);
    // Four descriptive columns, then five amounts with a local and a foreign column each: 4 + 5 *
    // 2 = 14.
    Main_Grid->setColumnCount(14);
    auto* buttons = new QHBoxLayout;
    Input_Button = addButton(pnlEntry, buttons, QStringLiteral("修改数据(&M)"), "Input_Button");
    Account_Button = addButton(pnlEntry, buttons, QStringLiteral("试算平衡(&B)"), "Account_Button");
    Check_Button = addButton(pnlEntry, buttons, QStringLiteral("开账检查(&C)"), "Check_Button");
    Print_Button = addButton(pnlEntry, buttons, QStringLiteral("打印(&P)"), "Print_Button");
    Help_Button = addButton(pnlEntry, buttons, QStringLiteral("帮助(&H)"), "Help_Button");
    Close_Button = addButton(pnlEntry, buttons, QStringLiteral("退出(&X)"), "Close_Button");
    buttons->addStretch();
    layout->addLayout(buttons);

    // Headings by the foreign-currency option: with it, each amount has its
    // local and foreign column; without, the foreign columns are hidden.
    const bool foreign = dm.SysOption(88);
    const QStringList local{QStringLiteral("年初余额"), QStringLiteral("本年借方累计发生额"), QStringLiteral("本年贷方累计发生额"),
                            QStringLiteral("期初余额"), QStringLiteral("本年损益累计发生额")};
    QStringList heads{QStringLiteral("行号"), QStringLiteral("编号"), QStringLiteral("科目名称"), QStringLiteral("方向")};
    // Both columns exist with or without the option, so fill() and printOpenings() can use fixed
    // column numbers. Local amounts are in the even columns from 4 to 12, foreign ones in the odd
    // columns from 5 to 13.
    for (const QString& h : local)
        heads << (foreign ? h + QStringLiteral("本币") : h) << (foreign ? h + QStringLiteral("外币") : QString());
    Main_Grid->setHorizontalHeaderLabels(heads);
    for (int c = 5; c <= 13; c += 2)
        Main_Grid->setColumnHidden(c, !foreign);

    connect(Input_Button, &QPushButton::clicked, this, &TFrmBeginData::editCurrentAccount);
    connect(Main_Grid, &QTableWidget::cellDoubleClicked, this, &TFrmBeginData::editCurrentAccount);
    // The grid normally has the focus while rows are browsed, so its keys have to be caught before
    // it or the dialog acts on them.
    Main_Grid->installEventFilter(this);
    connect(Account_Button, &QPushButton::clicked, this, &TFrmBeginData::showTrialBalance);
    connect(Check_Button, &QPushButton::clicked, this, &TFrmBeginData::showCheck);
    connect(Print_Button, &QPushButton::clicked, this, &TFrmBeginData::printOpenings);
    connect(Help_Button, &QPushButton::clicked, this,
            [this] { forms::ShowHelp(services().GetFunctionHelp(QStringLiteral("期初账务数据"))); });
    connect(Close_Button, &QPushButton::clicked, this, &QWidget::close);
    resize(980, 600);
}

// Enter in the grid edits the row as 修改数据 does; Esc closes the window.
bool TFrmBeginData::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the key here. Passed on, Enter could reach the dialog's default button
    // as well.
    if (watched == Main_Grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            editCurrentAccount();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return TfrmDialogParent::eventFilter(watched, event);
}

// The business openings are brought in first because they can change the amounts that reload()
// then reads. A refused or declined transfer does not stop the window from opening; a failed load
// does.
bool TFrmBeginData::prepare()
{
    syncBusinessOpenings();
    if (!reload())
        return false;
    const bool opened = m_openings.booksOpened();
    Input_Button->setText(opened ? QStringLiteral("查看数据(&M)") : QStringLiteral("修改数据(&M)"));
    Label1->setVisible(opened);
    return true;
}

// Offers to take over the business openings when they differ from the ledger's. Once the books are
// opened the openings are left alone, so nothing is read or asked.
void TFrmBeginData::syncBusinessOpenings()
{
    if (m_openings.booksOpened())
        return;
    QString message;
    const auto lines = m_openings.readCheck(message);
    // No result means the check could not be read, and message then holds the reason.
    if (!lines) {
        notice(message);
        return;
    }
    // The question comes up only if something changed, because the second operand is not evaluated
    // otherwise.
    if (!FinanceOpenings::businessChanged(*lines) || !confirm(m_openings.syncQuestion()))
        return;
    forms::BusyCursor busy;
    // The numbers are the groups of the check window's fetch buttons: 2 the partner accounts, 3
    // the goods. Goods are taken only if the partners were not refused, so at most one refusal is
    // shown.
    if (const QString refused = m_openings.takeBusinessOpenings(2); !refused.isEmpty()) {
        notice(refused);
    } else if (const QString goods = m_openings.takeBusinessOpenings(3); !goods.isEmpty()) {
        notice(goods);
    }
}

// The grid is refilled only after a successful load; on failure it keeps the cells it had.
bool TFrmBeginData::reload()
{
    forms::BusyCursor busy;
    if (!m_openings.load())
        return false;
    fill();
    return true;
}

void TFrmBeginData::fill()
{
    const QList<OpeningRow>& rows = m_openings.rows();
    Main_Grid->clearContents();
    // At least 19 rows, and always one blank row after the last account: 10 accounts give 19 rows,
    // 30 accounts give 31. Code that takes the current row must therefore allow for rows without
    // an account.
    Main_Grid->setRowCount(std::max<int>(19, int(rows.size()) + 1));
    for (int n = 0; n < rows.size(); ++n) {
        const OpeningRow& r = rows.at(n);
        // The account's balance side goes into opening() and yearOpening(), so a balance is shown
        // as seen from that side.
        const bool d = r.debitSide();
        // Two dots after the number mark an account that has sub-accounts, for example "3..". Such
        // a row cannot be edited.
        setCell(Main_Grid, n, 0, QString::number(n + 1) + (r.child >= 1 ? QStringLiteral("..") : QString()));
        setCell(Main_Grid, n, 1, r.code);
        setCell(Main_Grid, n, 2, QString(2 * std::max(0, r.level - 1), u' ') + r.name);
        // Two blanks of indent for each level below the first: level 3 gets four, level 1 none.
        // The max() keeps a level of 0 from asking for a negative length.
        setCell(Main_Grid, n, 3, DirText(r.direction));
        // The order must match the headings set in the constructor, since value c goes to column 4
        // + c. The local opening is value 6 and so lands in column 10.
        const double values[] = {r.local.yearOpening(d), r.foreign.yearOpening(d), r.local.debit,      r.foreign.debit,
                                 r.local.credit,         r.foreign.credit,         r.local.opening(d), r.foreign.opening(d),
                                 r.local.profitLoss,     r.foreign.profitLoss};
        for (int c = 0; c < 10; ++c)
            setCell(Main_Grid, n, 4 + c, amountCell(values[c]));
    }
}

// The index found serves as grid row too, as both lists run in parallel. The first match wins, and
// -1 means no account has the code.
int TFrmBeginData::rowOfCode(const QString& code) const
{
    for (int r = 0; r < m_openings.rows().size(); ++r)
        if (m_openings.rows().at(r).code == code)
            return r;
    return -1;
}

// Opens the editor that suits the current account. The button, a double-click and Enter all end up
// here, so the checks on the row are made here and not by the callers.
void TFrmBeginData::editCurrentAccount()
{
    const int r = Main_Grid->currentRow();
    // currentRow() is -1 without a current cell, and the blank rows at the end lie past the last
    // account.
    if (r < 0 || r >= m_openings.rows().size() || cellText(Main_Grid, r, 0).trimmed().isEmpty())
        return;
    // Taken as a copy, so the dialogs work on a row that does not depend on the list in
    // m_openings.
    const OpeningRow row = m_openings.rows().at(r);
    if (row.child != 0)
        return; // a parent carries its sub-accounts' sums
    bool saved = false;
    // Six zeros mean no auxiliary item is kept for the account, and its amounts are edited
    // directly. With a mask such as "100001" the amounts belong to the auxiliary rows, which are
    // edited in a list instead.
    if (row.auxiliaryMask() == u"000000") {
        saved = EditAccountOpening(services().dataModule(), row, this);
    } else {
        AuxAccount a{row.dataid,       row.name,         row.direction,      row.auxiliaryMask(),
                     row.projectClass, row.currencyName, row.currencySymbol, row.foreignCurrency};
        // This returns true however the list was left, because its rows are stored one by one
        // while it is open.
        saved = EditAuxOpenings(services().dataModule(), a, this);
    }
    // The whole list is read again, not just this row, because the parents' sums depend on it.
    // Refilling replaces the cells, so the cursor is put back on the edited account afterwards.
    if (saved) {
        reload();
        Main_Grid->setCurrentCell(r, 1);
    }
}

// The totals are worked out once, before the window opens, and the window merely displays them.
void TFrmBeginData::showTrialBalance()
{
    ShowOpeningTrialBalance(services().dataModule(), m_openings.trialBalance(), this);
}

// The fetch buttons of the check window can change the openings, and it does not report whether
// they did, so the grid is reloaded in either case.
void TFrmBeginData::showCheck()
{
    ShowOpeningCheck(services().dataModule(), this);
    reload();
}

void TFrmBeginData::printOpenings()
{
    // With foreign currency every column, else the local ones only.
    const bool foreign = services().dataModule().SysOption(88);
    // These are grid column numbers. The short list leaves out the hidden foreign columns and must
    // have as many entries as the short heading row below, which is nine.
    const QList<int> columns = foreign ? QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13} : QList<int>{0, 1, 2, 3, 4, 6, 8, 10, 12};
    QList<QStringList> rows;
    rows.append(foreign ? QStringList{QStringLiteral("行号"), QStringLiteral("编号"), QStringLiteral("科目名称"), QStringLiteral("方向"),
                                      QStringLiteral("年初本币"), QStringLiteral("年初外币"), QStringLiteral("借方本币"),
                                      QStringLiteral("借方外币"), QStringLiteral("贷方本币"), QStringLiteral("贷方外币"),
                                      QStringLiteral("期初本币"), QStringLiteral("期初外币"), QStringLiteral("损益本币"),
                                      QStringLiteral("损益外币")}
                        : QStringList{QStringLiteral("行号"), QStringLiteral("编号"), QStringLiteral("科目名称"), QStringLiteral("方向"),
                                      QStringLiteral("年初本币"), QStringLiteral("借方本币"), QStringLiteral("贷方本币"),
                                      QStringLiteral("期初本币"), QStringLiteral("损益本币")});
    // Runs over the accounts and not over the grid's rows, so the blank rows at the end are not
    // printed. The text comes from the cells, so zero amounts stay empty on paper too.
    for (int r = 0; r < m_openings.rows().size(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells.append(cellText(Main_Grid, r, c));
        rows.append(cells);
    }
    // Body and head are handed over before PrintReport(), which is given just the report's name. A
    // UserError from any of the three calls ends the printing with its message, and the window
    // stays open.
    try {
        forms::PrintBodyFromSupGrid(RowsCellGrid(rows), false);
        forms::SetPrintHead(1, {{QStringLiteral("表名"), 20, Main_Label->text()}});
        forms::PrintReport(QStringLiteral("初始帐务数据录入"));
    } catch (const UserError& e) {
        notice(e.message());
    }
}

// If prepare() fails the window is never shown. Otherwise the call returns when the user closes
// it.
void ShowFinanceOpening(client::TdmClient& dm, QWidget* parent)
{
    TFrmBeginData window(dm, parent);
    if (window.prepare())
        window.exec();
}

// ---- a leaf's openings -----------------------------------------------------------------------

TFrmBeginData2::TFrmBeginData2(client::TdmClient& dm, const OpeningRow& row, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_row(row)
    , m_openings(dm)
{
    // The order in this constructor matters: the edits are created, placed in their groups, locked
    // according to the kind of account, filled, and connected last.
    setObjectName(QStringLiteral("FrmBeginData2"));
    setWindowTitle(QStringLiteral("请输入信息"));
    SetTitle(QStringLiteral("请输入信息"));
    // Foreign edits need both a foreign currency on the account and the system option; with either
    // missing they are hidden.
    const bool foreign = row.foreignCurrency && dm.SysOption(88);
    auto* layout = new QVBoxLayout(pnlEntry);
    accountHead(pnlEntry, layout, Main_Label, Waibi_Label, row.name, row.currencySymbol, row.currencyName, row.foreignCurrency);
    const auto group = [&](const QString& title, const QList<AmountLine>& lines) {
        return amountGroup(pnlEntry, layout, title, lines, foreign, true);
    };
    QCDebit_Edit = amountEdit(this, "QCDebit_Edit");
    QCwDebit_Edit = amountEdit(this, "QCwDebit_Edit");
    Debit_Edit = amountEdit(this, "Debit_Edit");
    wDebit_Edit = amountEdit(this, "wDebit_Edit");
    Lend_Edit = amountEdit(this, "Lend_Edit");
    wLend_Edit = amountEdit(this, "wLend_Edit");
    Begin_Edit = amountEdit(this, "Begin_Edit");
    wBegin_Edit = amountEdit(this, "wBegin_Edit");
    DlAll_Edit = amountEdit(this, "DlAll_Edit");
    wDlAll_Edit = amountEdit(this, "wDlAll_Edit");
    group(QStringLiteral("年初余额"), {{QStringLiteral("年初余额"), QCDebit_Edit, QCwDebit_Edit}});
    group(QStringLiteral("本年累计发生金额"),
          {{QStringLiteral("借方金额"), Debit_Edit, wDebit_Edit}, {QStringLiteral("贷方金额"), Lend_Edit, wLend_Edit}});
    GroupBox2 = group(QStringLiteral("期初余额（余额方向：%1）").arg(DirText(row.direction)),
                      {{QStringLiteral("期初余额"), Begin_Edit, wBegin_Edit}});
    group(QStringLiteral("本年损益累计发生"), {{QStringLiteral("累计金额"), DlAll_Edit, wDlAll_Edit}});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Ok_Button = addButton(pnlEntry, buttons, QStringLiteral("确定"), "Ok_Button");
    Cancel_Button = addButton(pnlEntry, buttons, QStringLiteral("取消"), "Cancel_Button");
    layout->addLayout(buttons);

    // Income and expense accounts carry only the P&L; the others none.
    if (isProfitLossAccount(dm, row.dataid)) {
        for (QLineEdit* e : {Debit_Edit, Lend_Edit, Begin_Edit, QCDebit_Edit, wDebit_Edit, wLend_Edit, wBegin_Edit, QCwDebit_Edit})
            lock(e);
    } else {
        // Locking covers the foreign edit as well, so the rule holds in both currencies.
        lock(DlAll_Edit);
        lock(wDlAll_Edit);
    }
    const bool d = row.debitSide();
    Debit_Edit->setText(RoundTo4Str(row.local.debit));
    Lend_Edit->setText(RoundTo4Str(row.local.credit));
    Begin_Edit->setText(RoundTo4Str(row.local.opening(d)));
    DlAll_Edit->setText(RoundTo4Str(row.local.profitLoss));
    wDebit_Edit->setText(RoundTo4Str(row.foreign.debit));
    wLend_Edit->setText(RoundTo4Str(row.foreign.credit));
    wBegin_Edit->setText(RoundTo4Str(row.foreign.opening(d)));
    wDlAll_Edit->setText(RoundTo4Str(row.foreign.profitLoss));
    QCDebit_Edit->setText(RoundTo4Str(row.local.yearOpening(d)));
    QCwDebit_Edit->setText(RoundTo4Str(row.foreign.yearOpening(d)));

    // textEdited is raised by typing and not by setText(), so the two recalculations cannot set
    // each other off. Typing a year opening or a movement works out the opening; typing the
    // opening works out the year opening.
    for (QLineEdit* e : {QCDebit_Edit, QCwDebit_Edit, Debit_Edit, wDebit_Edit, Lend_Edit, wLend_Edit})
        connect(e, &QLineEdit::textEdited, this, &TFrmBeginData2::recalcOpening);
    for (QLineEdit* e : {Begin_Edit, wBegin_Edit})
        connect(e, &QLineEdit::textEdited, this, &TFrmBeginData2::recalcYearOpening);
    // The opening is worked out once more so that the saved figure agrees with the other edits. If
    // the user typed an opening of 1000 with debit 300 and credit 100 on the debit side, the year
    // opening became 800, and 800 + 300 - 100 gives 1000 again. A failed save keeps the dialog
    // open.
    connect(Ok_Button, &QPushButton::clicked, this, [this] {
        recalcOpening();
        if (save())
            accept();
    });
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
    // Needed for Esc: without the filter the dialog would close from these edits without asking.
    for (QLineEdit* e :
         {QCDebit_Edit, Debit_Edit, Lend_Edit, Begin_Edit, DlAll_Edit, QCwDebit_Edit, wDebit_Edit, wLend_Edit, wBegin_Edit, wDlAll_Edit})
        e->installEventFilter(this);
    Debit_Edit->setFocus();
}

bool TFrmBeginData2::eventFilter(QObject* watched, QEvent* event)
{
    if (escapeIn(watched, event,
                 {QCDebit_Edit, Debit_Edit, Lend_Edit, Begin_Edit, DlAll_Edit, QCwDebit_Edit, wDebit_Edit, wLend_Edit, wBegin_Edit,
                  wDlAll_Edit})) {
        escape();
        return true;
    }
    return TfrmDialogParent::eventFilter(watched, event);
}

// No closes the dialog and drops the input. Yes saves and closes, but if the save fails the dialog
// stays open with what was typed.
void TFrmBeginData2::escape()
{
    if (!confirm(QStringLiteral("是：保存基本信息，继续录入。\r否：不保存基本信息，并退出。"),
                 QStringLiteral("是否保存才编辑的基本信息？"))) {
        reject();
        return;
    }
    if (save())
        accept();
}

// Opening = year opening plus the movements on the account's own side minus those on the other.
// With year opening 1000, debit 500 and credit 200, a debit account gets 1300 and a credit account
// 700. Local and foreign amounts are worked out separately, with no exchange rate between them.
void TFrmBeginData2::recalcOpening()
{
    const bool d = m_row.debitSide();
    const auto opening = [d](double year, double debit, double credit) { return d ? year + debit - credit : year + credit - debit; };
    setIfChanged(Begin_Edit, RoundTo4Str(opening(typed(QCDebit_Edit), typed(Debit_Edit), typed(Lend_Edit))));
    setIfChanged(wBegin_Edit, RoundTo4Str(opening(typed(QCwDebit_Edit), typed(wDebit_Edit), typed(wLend_Edit))));
}

// The inverse of recalcOpening(), with the movements held fixed: a debit account with opening
// 1300, debit 500 and credit 200 gets back to 1000. A change to one formula must be mirrored in
// the other.
void TFrmBeginData2::recalcYearOpening()
{
    const bool d = m_row.debitSide();
    const auto year = [d](double opening, double debit, double credit) { return d ? opening - debit + credit : opening - credit + debit; };
    setIfChanged(QCDebit_Edit, RoundTo4Str(year(typed(Begin_Edit), typed(Debit_Edit), typed(Lend_Edit))));
    setIfChanged(QCwDebit_Edit, RoundTo4Str(year(typed(wBegin_Edit), typed(wDebit_Edit), typed(wLend_Edit))));
}

// Stores the amounts as they stand in the edits. The year opening is not handed over; it follows
// from the opening and the two movements.
bool TFrmBeginData2::save()
{
    // The two zeros sit between credit and profit and loss in the initialiser. The opening is
    // passed on its own, as seen from the account's balance side, and not inside this structure.
    OpeningAmounts local{typed(Debit_Edit), typed(Lend_Edit), 0, 0, typed(DlAll_Edit)};
    OpeningAmounts foreign{typed(wDebit_Edit), typed(wLend_Edit), 0, 0, typed(wDlAll_Edit)};
    if (!m_openings.saveAccountOpening(m_row.dataid, local, typed(Begin_Edit), foreign, typed(wBegin_Edit)))
        return false;
    // Set only after a successful save, since EditAccountOpening() reports it and the main window
    // reloads on it.
    m_saved = true;
    return true;
}

// The answer is whether something was stored, not how the dialog was closed.
bool EditAccountOpening(client::TdmClient& dm, const OpeningRow& row, QWidget* parent)
{
    TFrmBeginData2 dialog(dm, row, parent);
    dialog.exec();
    return dialog.saved();
}

// ---- the auxiliary rows ----------------------------------------------------------------------

TFrmBeginData_InputD::TFrmBeginData_InputD(client::TdmClient& dm, const AuxAccount& account, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_rows(dm, account)
{
    // Builds a grid whose columns depend on the account's auxiliary items. The rows are missing
    // until loadRows() is called, which EditAuxOpenings() does before exec().
    setObjectName(QStringLiteral("FrmBeginData_InputD"));
    setWindowTitle(QStringLiteral("请输入信息"));
    SetTitle(QStringLiteral("请输入信息"));
    auto* layout = new QVBoxLayout(pnlEntry);
    QString title = QStringLiteral("账务初始数据录入（科目全名：%1）").arg(account.name);
    if (account.foreignCurrency)
        title += QStringLiteral("    使用的外币币种：%1|%2").arg(account.currencySymbol, account.currencyName);
    Main_Label = new QLabel(title, pnlEntry);
    Main_Label->setObjectName(QStringLiteral("Main_Label"));
    layout->addWidget(Main_Label);
    Main_Grid = rowsTable(pnlEntry, "Main_Grid");
    layout->addWidget(Main_Grid, 1);
    auto* buttons = new QHBoxLayout;
    Btn_Add = addButton(pnlEntry, buttons, QStringLiteral("添加"), "Btn_Add");
    Input_Button = addButton(pnlEntry, buttons, QStringLiteral("修改"), "Input_Button");
    Btn_Del = addButton(pnlEntry, buttons, QStringLiteral("删除"), "Btn_Del");
    Btn_Cancel = addButton(pnlEntry, buttons, QStringLiteral("退出"), "Btn_Cancel");
    buttons->addStretch();
    layout->addLayout(buttons);

    const bool foreign = account.foreignCurrency && dm.SysOption(88);
    QStringList heads{QStringLiteral("行号")};
    // Unused items get no column at all, unlike the foreign amounts, which are merely hidden. The
    // grid has 1 + used items + 10 columns, so the mask "110001" gives 14.
    for (int i = 0; i < 6; ++i)
        if (account.uses(i))
            heads << QString::fromUtf8(kItemHeads[i]);
    // Year opening, opening, debit, credit, profit and loss. This differs from the order in the
    // main window, and loadRows() must fill the cells in the same order.
    for (const char* h : {"年初余额", "期初余额", "本年借方累计发生额", "本年贷方累计发生额", "本年损益累计发生额"})
        heads << (foreign ? QString::fromUtf8(h) + QStringLiteral("本币") : QString::fromUtf8(h))
              << (foreign ? QString::fromUtf8(h) + QStringLiteral("外币") : QString());
    Main_Grid->setColumnCount(int(heads.size()));
    Main_Grid->setHorizontalHeaderLabels(heads);
    const int c = columnCount();
    for (int k = 0; k < 5; ++k)
        Main_Grid->setColumnHidden(c + 2 + 2 * k, !foreign);

    // The value "1" means the books are opened. The rows can then be looked at but not added,
    // changed or deleted.
    const bool opened = dm.ReadSysValueCW(QStringLiteral("iniover")).trimmed() == u"1";
    for (QPushButton* b : {Btn_Add, Input_Button, Btn_Del})
        b->setEnabled(!opened);
    connect(Btn_Add, &QPushButton::clicked, this, [this] { editRow(u'I'); });
    connect(Input_Button, &QPushButton::clicked, this, [this] {
        if (!isDataRow(Main_Grid->currentRow()))
            notice(QStringLiteral("该行数据不能被修改！"));
        else
            editRow(u'U');
    });
    connect(Btn_Del, &QPushButton::clicked, this, [this] {
        if (!isDataRow(Main_Grid->currentRow()))
            notice(QStringLiteral("该行数据不能被删除！"));
        else if (confirm(QStringLiteral("数据删除后不能恢复，请确认删除！")))
            editRow(u'D');
    });
    // Leaving has nothing to save, because each row was stored or deleted at the moment it was
    // edited.
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(960, 420);
}

// The number of item columns, not of grid columns. It counts the ones in the mask, while headings
// and cells ask uses(), so the two must agree for the amounts to land under their headings.
int TFrmBeginData_InputD::columnCount() const
{
    return int(m_rows.account().mask.count(u'1'));
}

// False for no current row, for an empty row and for the total line. The limit on the row number
// guards the index into rows(), which the callers use directly afterwards.
bool TFrmBeginData_InputD::isDataRow(int row) const
{
    const QString first = row < 0 ? QString() : cellText(Main_Grid, row, 0).trimmed();
    return !first.isEmpty() && first != u"合计：" && row < m_rows.rows().size();
}

// Reads the rows and fills the grid, ending with the total line. The grid is rebuilt even when the
// load fails, and the result only reports it.
bool TFrmBeginData_InputD::loadRows()
{
    Main_Grid->clearContents();
    const bool loaded = m_rows.load();
    const AuxAccount& a = m_rows.account();
    const bool d = a.debitSide();
    const int c = columnCount();
    // Writes a data row or the total line. The total passes names as false: its item names stay
    // blank, but the quantity is filled in because it can be summed.
    const auto put = [&](int r, const AuxOpeningRow& row, const QString& first, bool names) {
        setCell(Main_Grid, r, 0, first);
        int col = 1;
        for (int i = 0; i < 6; ++i) {
            if (!a.uses(i))
                continue;
            // col moves on only for items in use, which keeps the cells under the headings built
            // in the constructor.
            setCell(Main_Grid, r, col++, i == 5 ? RoundTo4Str(row.qty) : (names ? row.names[size_t(i)] : QString()));
        }
        const double values[] = {row.local.yearOpening(d), row.foreign.yearOpening(d), row.local.opening(d), row.foreign.opening(d),
                                 row.local.debit,          row.foreign.debit,          row.local.credit,     row.foreign.credit,
                                 row.local.profitLoss,     row.foreign.profitLoss};
        for (int k = 0; k < 10; ++k)
            setCell(Main_Grid, r, c + 1 + k, RoundTo4Str(values[k]));
    };
    const QList<AuxOpeningRow>& rows = m_rows.rows();
    // One row more than the data, for the total at index rows.size(). Data row n therefore stays
    // at grid row n.
    Main_Grid->setRowCount(int(rows.size()) + 1);
    for (int n = 0; n < rows.size(); ++n)
        put(n, rows.at(n), QString::number(n + 1), true);
    put(int(rows.size()), m_rows.total(), QStringLiteral("合计："), false);
    return loaded;
}

// Carries out the add, change or delete asked for by the buttons and reloads the grid, so that row
// numbers and totals are right again.
void TFrmBeginData_InputD::editRow(QChar mode)
{
    const int r = Main_Grid->currentRow();
    AuxOpeningRow row;
    // If the current row holds no data, row keeps its defaults, and an added row starts out blank.
    if (isDataRow(r))
        row = m_rows.rows().at(r);
    // The row number is used without a check here, because the delete button has already asked
    // isDataRow(). A non-empty answer is the reason for a refusal, and the grid is then left as it
    // is.
    if (mode == u'D') {
        const QString refused = m_rows.remove(r);
        if (!refused.isEmpty()) {
            notice(InsertLineBreaks(refused).text);
            return;
        }
        loadRows();
        return;
    }
    if (mode == u'I')
        row.id = 0; // a new row, perhaps started from a copy of the current one
    // The result is not looked at: the grid is read again even if the dialog was cancelled.
    EditAuxOpeningRow(services().dataModule(), m_rows.account(), row, this);
    loadRows();
}

// Returns true in every case, since rows may have been stored while the window was open. The
// caller takes it as a sign to reload.
bool EditAuxOpenings(client::TdmClient& dm, const AuxAccount& account, QWidget* parent)
{
    TFrmBeginData_InputD window(dm, account, parent);
    window.loadRows();
    window.exec();
    return true;
}

// ---- one auxiliary row -----------------------------------------------------------------------

TFrmBeginData5::TFrmBeginData5(client::TdmClient& dm, const AuxAccount& account, const AuxOpeningRow& row, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_account(account)
    , m_row(row)
{
    // There is no year opening here, so unlike in the leaf's dialog no amount is worked out from
    // the others: opening, debit and credit are entered independently.
    setObjectName(QStringLiteral("FrmBeginData5"));
    setWindowTitle(QStringLiteral("请输入信息"));
    SetTitle(QStringLiteral("请输入信息"));
    const bool foreign = account.foreignCurrency && dm.SysOption(88);
    auto* layout = new QVBoxLayout(pnlEntry);
    accountHead(pnlEntry, layout, Main_Label, Waibi_Label, account.name, account.currencySymbol, account.currencyName, foreign);

    auto* items = new QGroupBox(QStringLiteral("辅助核算信息"), pnlEntry);
    auto* itemGrid = new QGridLayout(items);
    // Both arrays follow the auxiliary item numbers 0 to 4. Item 5, the quantity, has no picker
    // and gets its own edit among the amounts.
    const char* itemNames[] = {"Dtype_Edit", "Btype_Edit", "Etype_Edit", "Client_Edit", "Mtype_Edit"};
    const char* itemLabels[] = {"公司部门", "供 应 商", "公司职员", "客    户", "项    目"};
    for (int i = 0; i < 5; ++i) {
        auto* e = new QLineEdit(row.names[size_t(i)], items);
        e->setObjectName(QString::fromLatin1(itemNames[i]));
        auto* pick = new QPushButton(QStringLiteral("…"), items);
        // Push buttons in a dialog are auto-default, so Enter in an edit could press one. Here
        // Enter in an item edit is meant to open its picker through returnPressed.
        pick->setAutoDefault(false);
        pick->setFixedWidth(28);
        itemGrid->addWidget(new QLabel(QString::fromUtf8(itemLabels[i]), items), i, 0);
        itemGrid->addWidget(e, i, 1);
        itemGrid->addWidget(pick, i, 2);
        itemEdits[size_t(i)] = e;
        // The item number is captured by value because the slot runs long after the loop has
        // ended.
        connect(pick, &QPushButton::clicked, this, [this, i] { pickItem(i); });
        connect(e, &QLineEdit::returnPressed, this, [this, i] { pickItem(i); });
        // Items the account does not use stay visible but locked, so the form keeps the same
        // layout for different accounts.
        if (!account.uses(i)) {
            lock(e);
            pick->setEnabled(false);
        }
    }
    layout->addWidget(items);

    const auto group = [&](const QString& title, const QList<AmountLine>& lines) {
        return amountGroup(pnlEntry, layout, title, lines, foreign, false);
    };
    Begin_Edit = amountEdit(this, "Begin_Edit");
    wBegin_Edit = amountEdit(this, "wBegin_Edit");
    BeginQty_Edit = amountEdit(this, "BeginQty_Edit");
    Debit_Edit = amountEdit(this, "Debit_Edit");
    wDebit_Edit = amountEdit(this, "wDebit_Edit");
    Lend_Edit = amountEdit(this, "Lend_Edit");
    wLend_Edit = amountEdit(this, "wLend_Edit");
    DlAll_Edit = amountEdit(this, "DlAll_Edit");
    wDlAll_Edit = amountEdit(this, "wDlAll_Edit");
    // The quantity has no foreign counterpart, hence the null edit, which amountGroup() leaves
    // out.
    GroupBox2 = group(QStringLiteral("期初余额（余额方向：%1方）").arg(DirText(account.direction)),
                      {{QStringLiteral("期初余额"), Begin_Edit, wBegin_Edit}, {QStringLiteral("期初数量"), BeginQty_Edit, nullptr}});
    group(QStringLiteral("本年累计发生金额"),
          {{QStringLiteral("借方金额"), Debit_Edit, wDebit_Edit}, {QStringLiteral("贷方金额"), Lend_Edit, wLend_Edit}});
    group(QStringLiteral("本年损益累计发生"), {{QStringLiteral("累计金额"), DlAll_Edit, wDlAll_Edit}});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Ok_Button = addButton(pnlEntry, buttons, QStringLiteral("确定"), "Ok_Button");
    Cancel_Button = addButton(pnlEntry, buttons, QStringLiteral("取消"), "Cancel_Button");
    layout->addLayout(buttons);

    // The same split as in the leaf's dialog: a profit and loss account takes just the accumulated
    // profit and loss, the others take opening and movements.
    if (isProfitLossAccount(dm, account.dataid)) {
        for (QLineEdit* e : {Debit_Edit, Lend_Edit, Begin_Edit, wDebit_Edit, wLend_Edit, wBegin_Edit})
            lock(e);
    } else {
        lock(DlAll_Edit);
        lock(wDlAll_Edit);
    }
    // The quantity depends on the account's item 5 alone, whichever kind of account it is.
    if (!account.uses(5))
        lock(BeginQty_Edit);
    const bool d = account.debitSide();
    BeginQty_Edit->setText(RoundTo4Str(row.qty));
    Debit_Edit->setText(RoundTo4Str(row.local.debit));
    Lend_Edit->setText(RoundTo4Str(row.local.credit));
    Begin_Edit->setText(RoundTo4Str(row.local.opening(d)));
    DlAll_Edit->setText(RoundTo4Str(row.local.profitLoss));
    wDebit_Edit->setText(RoundTo4Str(row.foreign.debit));
    wLend_Edit->setText(RoundTo4Str(row.foreign.credit));
    wBegin_Edit->setText(RoundTo4Str(row.foreign.opening(d)));
    wDlAll_Edit->setText(RoundTo4Str(row.foreign.profitLoss));
    connect(Ok_Button, &QPushButton::clicked, this, [this] {
        if (saveRow())
            accept();
    });
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* e : {BeginQty_Edit, Begin_Edit, Debit_Edit, Lend_Edit, DlAll_Edit, wBegin_Edit, wDebit_Edit, wLend_Edit, wDlAll_Edit})
        e->installEventFilter(this);
    for (QLineEdit* e : itemEdits)
        e->installEventFilter(this);
}

bool TFrmBeginData5::eventFilter(QObject* watched, QEvent* event)
{
    // The amounts and the item edits together, so Esc brings up the same question from wherever
    // the user is typing.
    QList<QLineEdit*> edits{BeginQty_Edit, Begin_Edit,  Debit_Edit, Lend_Edit,  DlAll_Edit,
                            wBegin_Edit,   wDebit_Edit, wLend_Edit, wDlAll_Edit};
    for (QLineEdit* e : itemEdits)
        edits.append(e);
    if (escapeIn(watched, event, edits)) {
        escape();
        return true;
    }
    return TfrmDialogParent::eventFilter(watched, event);
}

// No drops the input and closes. Yes closes only if saveRow() succeeds; after a refusal the dialog
// stays open with the focus on the edit in question.
void TFrmBeginData5::escape()
{
    if (!confirm(QStringLiteral("是：保存期初信息，继续录入。\r否：不保存基本信息，并退出。"),
                 QStringLiteral("是否保存才编辑的期初信息？"))) {
        reject();
        return;
    }
    if (saveRow())
        accept();
}

// Lets the user choose the record for an item, with the typed text as the search. Cancelling, or
// choosing nothing, leaves both the name and the id as they were.
void TFrmBeginData5::pickItem(int item)
{
    // Also keeps the quantity out: it is item 5 and has neither a letter nor an item edit.
    if (item < 0 || item > 4 || !m_account.uses(item))
        return;
    const QChar letters[] = {u'D', u'S', u'E', u'C', u'M'};
    const QString typedText = itemEdits[size_t(item)]->text().trimmed();
    // The employee and supplier pickers take the text as their second text.
    const bool second = item == 1 || item == 2;
    basedata::TBaseArray picked;
    // The first text is the typed one, except for supplier and employee, where it is empty and the
    // typed text goes second. For a project the second text is the account's project class, and
    // for department and client it is empty.
    if (!basedata::SelectBaseByLetter(services().dataModule(), letters[item], u'0', second ? QString() : typedText,
                                      item == 4 ? m_account.projectClass : (second ? typedText : QString()), QString(),
                                      TBaseSelectOptions::fromInt(item == 4 ? 0 : 1), picked, this)
        || picked.isEmpty())
        return;
    const basedata::TBaseRecord& r = picked.first();
    // The class is compared by the first five characters of the id. With class "00001" a project
    // "0000100002" is accepted and "0000200001" refused. An account without a class takes any
    // project.
    if (item == 4 && !m_account.projectClass.isEmpty() && r.TypeID.left(5) != m_account.projectClass.left(5)) {
        notice(QStringLiteral("您选择的项目不是该科目能核算的项目，请重新选择！"));
        return;
    }
    // Name and id must change together. saveRow() hands over the ids and not the names, so text
    // typed without a pick does not change what is stored.
    itemEdits[size_t(item)]->setText(r.FullName);
    m_row.ids[size_t(item)] = r.TypeID;
}

// Finds the edit for the field that saveAuxRow() objected to. The switch has no default, so a
// compiler can warn when a new field is not handled. None belongs to no edit and gives null.
QLineEdit* TFrmBeginData5::editOf(AuxRowField field) const
{
    switch (field) {
    case AuxRowField::Department:
        return itemEdits[0];
    case AuxRowField::Supplier:
        return itemEdits[1];
    case AuxRowField::Employee:
        return itemEdits[2];
    case AuxRowField::Client:
        return itemEdits[3];
    case AuxRowField::Project:
        return itemEdits[4];
    case AuxRowField::Qty:
        return BeginQty_Edit;
    case AuxRowField::Opening:
        return Begin_Edit;
    case AuxRowField::Debit:
        return Debit_Edit;
    case AuxRowField::Credit:
        return Lend_Edit;
    case AuxRowField::ProfitLoss:
        return DlAll_Edit;
    case AuxRowField::WOpening:
        return wBegin_Edit;
    case AuxRowField::WDebit:
        return wDebit_Edit;
    case AuxRowField::WCredit:
        return wLend_Edit;
    case AuxRowField::WProfitLoss:
        return wDlAll_Edit;
    case AuxRowField::None:
        break;
    }
    return nullptr;
}

bool TFrmBeginData5::saveRow()
{
    // Filled by position, so the order must follow the structure: quantity, the four local
    // amounts, the four foreign ones, the ids. The texts go over unparsed.
    AuxRowEntry e{BeginQty_Edit->text(), Begin_Edit->text(),  Debit_Edit->text(), Lend_Edit->text(),   DlAll_Edit->text(),
                  wBegin_Edit->text(),   wDebit_Edit->text(), wLend_Edit->text(), wDlAll_Edit->text(), m_row.ids};
    // An id of 0 stands for a new row, which is what editRow() sets for an addition. A result
    // means the row was refused, and it names the field and the reason.
    const auto refused = saveAuxRow(services().dataModule(), m_account, m_row.id, e);
    if (refused) {
        // A refusal not tied to a field has its message broken into lines. One that names a field
        // is shown as it is, and the focus then moves to that edit.
        notice(refused->field == AuxRowField::None ? InsertLineBreaks(refused->message).text : refused->message);
        if (QLineEdit* at = editOf(refused->field))
            at->setFocus();
        return false;
    }
    m_saved = true;
    return true;
}

// True is returned even after a cancel, so it does not tell whether the row was stored.
bool EditAuxOpeningRow(client::TdmClient& dm, const AuxAccount& account, const AuxOpeningRow& row, QWidget* parent)
{
    TFrmBeginData5 dialog(dm, account, row, parent);
    dialog.exec();
    return true;
}

// ---- the trial balance -----------------------------------------------------------------------

TFrmBeginData3::TFrmBeginData3(client::TdmClient& dm, const OpeningTrialBalance& t, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    // Turns the finished totals into labels; nothing can be edited here and nothing is read again.
    setObjectName(QStringLiteral("FrmBeginData3"));
    setWindowTitle(QStringLiteral("显示信息"));
    SetTitle(QStringLiteral("显示信息"));
    auto* layout = new QVBoxLayout(pnlEntry);
    // The label numbers are given explicitly and do not follow the order on screen: the cost line
    // is 14 but stands between 3 and 4. Each number serves as object name and as key in labels.
    const auto put = [&](QVBoxLayout* box, int number, const QString& caption, double value) {
        auto* l = new QLabel(caption + RoundTo4Str(value), pnlEntry);
        l->setObjectName(QStringLiteral("Label%1").arg(number));
        labels.insert(number, l);
        box->addWidget(l);
    };
    const auto group = [&](const QString& title) {
        auto* g = new QGroupBox(title, pnlEntry);
        auto* box = new QVBoxLayout(g);
        layout->addWidget(g);
        return box;
    };
    QVBoxLayout* opening = group(QStringLiteral("期初数据"));
    put(opening, 1, QStringLiteral("资产类合计："), t.assets);
    // Liabilities and equity come in with the opposite sign to assets and are turned round for
    // display: -600 and -400 show as 600 and 400, and their sum line as 1000.
    put(opening, 2, QStringLiteral("负债类合计："), -t.liabilities);
    put(opening, 3, QStringLiteral("权益类合计："), -t.equity);
    put(opening, 14, QStringLiteral("成本类合计："), t.cost);
    put(opening, 4, QStringLiteral("负债+权益："), -(t.liabilities + t.equity));
    put(opening, 5, QStringLiteral("差额合计："), t.difference());
    QVBoxLayout* year = group(QStringLiteral("年初数据"));
    put(year, 6, QStringLiteral("资产类合计："), t.yearAssets);
    put(year, 7, QStringLiteral("负债类合计："), -t.yearLiabilities);
    put(year, 8, QStringLiteral("权益类合计："), -t.yearEquity);
    put(year, 15, QStringLiteral("成本类合计："), t.yearCost);
    put(year, 9, QStringLiteral("负债+权益："), -(t.yearLiabilities + t.yearEquity));
    put(year, 10, QStringLiteral("差额合计："), t.yearDifference());
    QVBoxLayout* moves = group(QStringLiteral("本年累计发生数据"));
    put(moves, 11, QStringLiteral("本年借方累计发生："), t.debit);
    put(moves, 12, QStringLiteral("本年贷方累计发生："), t.credit);
    put(moves, 13, QStringLiteral("差额合计："), t.debit - t.credit);
    // Both verdicts are created and exactly one is shown: label 16 when the totals balance, label
    // 17 when they do not.
    for (int n : {16, 17}) {
        auto* l = new QLabel(n == 16 ? QStringLiteral("试算平衡！") : QStringLiteral("试算不平衡！"), pnlEntry);
        l->setObjectName(QStringLiteral("Label%1").arg(n));
        l->setVisible(t.balanced() == (n == 16));
        labels.insert(n, l);
        layout->addWidget(l);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = addButton(pnlEntry, buttons, QStringLiteral("取消"), "Close_Button");
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs modally on the totals passed in, so the reference has to stay valid only while the window
// is being built.
void ShowOpeningTrialBalance(client::TdmClient& dm, const OpeningTrialBalance& totals, QWidget* parent)
{
    TFrmBeginData3 window(dm, totals, parent);
    window.exec();
}

// ---- the check against the business openings ---------------------------------------------------

TFrmBeginData6::TFrmBeginData6(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_openings(dm)
{
    // Builds three groups of read-only figures, business beside ledger. The edits are filled by
    // loadCheck(), which has to run before the window is shown.
    setObjectName(QStringLiteral("FrmBeginData6"));
    setWindowTitle(QStringLiteral("期初开账检查"));
    SetTitle(QStringLiteral("期初开账检查"));
    // Mode 4 is planned cost, where goods also show the difference between actual and planned
    // price. A value that is no number converts to 0 and counts as another mode.
    const bool plannedCost = dm.ReadSysValue(QStringLiteral("usesamecostmode")).trimmed().toInt() == 4;
    auto* layout = new QVBoxLayout(pnlEntry);
    // Kinds marked false get their edits all the same, so loadCheck() can fill any kind in the
    // table without asking whether it is on screen.
    const struct {
        int kind;
        const char* label;
        bool shown;
    } kinds[] = {{1, "固定资产：", true},  {2, "累计折旧：", true},  {3, "应收账款：", true}, {4, "应付账款：", true},
                 {5, "库存商品：", true},  {6, "发出商品：", false}, {7, "委托商品：", true}, {8, "受托商品：", false},
                 {9, "在 产 品：", false}, {10, "委外加工：", false}};
    // Builds the box for the kinds from first to last and returns its fetch button, which the
    // caller names and connects. Only the goods group can have difference columns.
    const auto group = [&](const QString& title, int first, int last, bool goods) {
        auto* g = new QGroupBox(title, pnlEntry);
        auto* grid = new QGridLayout(g);
        const bool differences = goods && plannedCost;
        grid->addWidget(new QLabel(differences ? QStringLiteral("期初业务（计划价）") : QStringLiteral("期初业务数据"), g), 0, 1);
        grid->addWidget(new QLabel(differences ? QStringLiteral("期初账务（计划价）") : QStringLiteral("期初账务数据"), g), 0, 3);
        if (differences) {
            grid->addWidget(new QLabel(QStringLiteral("实际价与计划价差异"), g), 0, 2);
            grid->addWidget(new QLabel(QStringLiteral("实际价与计划价差异"), g), 0, 4);
        }
        int r = 1;
        for (const auto& k : kinds) {
            if (k.kind < first || k.kind > last)
                continue;
            auto* caption = new QLabel(QString::fromUtf8(k.label), g);
            QList<QLineEdit*> edits;
            // The order in the list is business, finance, business difference, finance difference.
            // loadCheck() relies on it, although the columns on screen run differently: edit 1
            // stands in column 3 and edit 2 in column 2.
            for (int i = 0; i < (goods ? 4 : 2); ++i) {
                auto* e = new QLineEdit(g);
                e->setReadOnly(true);
                e->setAlignment(Qt::AlignRight);
                e->setObjectName(QStringLiteral("kind%1_%2").arg(k.kind).arg(i + 1));
                edits.append(e);
            }
            m_edits.insert(k.kind, edits);
            m_lines.insert(k.kind, caption);
            caption->setVisible(k.shown);
            if (k.shown) {
                grid->addWidget(caption, r, 0);
                // business, business difference, finance, finance difference
                grid->addWidget(edits[0], r, 1);
                grid->addWidget(edits[1], r, 3);
                if (goods) {
                    grid->addWidget(edits[2], r, 2);
                    grid->addWidget(edits[3], r, 4);
                    edits[2]->setVisible(differences);
                    edits[3]->setVisible(differences);
                }
                // The row counter moves on only for kinds that are shown, so hidden ones leave no
                // gap.
                ++r;
            } else {
                // These edits are in no layout but are still children of the box. Left unhidden
                // they would appear in its top left corner.
                for (QLineEdit* e : edits)
                    e->hide();
            }
        }
        auto* fetch = new QPushButton(QStringLiteral("取数"), g);
        // Keeps Enter from starting a transfer by way of the dialog's default button.
        fetch->setAutoDefault(false);
        grid->addWidget(fetch, 1, 5);
        layout->addWidget(g);
        return fetch;
    };
    Butt_Gdqs = group(QStringLiteral("固定资产期初检查"), 1, 2, false);
    Butt_Wlqs = group(QStringLiteral("往来账期初检查"), 3, 4, false);
    Butt_Jxcqs = group(QStringLiteral("商品期初检查"), 5, 10, true);
    Butt_Gdqs->setObjectName(QStringLiteral("Butt_Gdqs"));
    Butt_Wlqs->setObjectName(QStringLiteral("Butt_Wlqs"));
    Butt_Jxcqs->setObjectName(QStringLiteral("Butt_Jxcqs"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Butt_Close = addButton(pnlEntry, buttons, QStringLiteral("退出"), "Butt_Close");
    layout->addLayout(buttons);
    // Once the books are opened the figures can still be compared, but the fetch buttons are
    // switched off.
    const bool opened = m_openings.booksOpened();
    for (QPushButton* b : {Butt_Gdqs, Butt_Wlqs, Butt_Jxcqs})
        b->setEnabled(!opened);
    // The numbers are the groups takeBusinessOpenings() knows. The partner accounts, group 2, take
    // a detour through fetchPartners(), which may have to ask first.
    connect(Butt_Gdqs, &QPushButton::clicked, this, [this] { fetchKind(1); });
    connect(Butt_Wlqs, &QPushButton::clicked, this, &TFrmBeginData6::fetchPartners);
    connect(Butt_Jxcqs, &QPushButton::clicked, this, [this] { fetchKind(3); });
    connect(Butt_Close, &QPushButton::clicked, this, &QDialog::reject);
}

// isVisibleTo() tells whether the line would show once the window does, so the answer is also
// right before exec(), when isVisible() would still be false. The contains() test keeps an unknown
// kind from yielding a null label.
bool TFrmBeginData6::kindShown(int kind) const
{
    return m_lines.contains(kind) && m_lines.value(kind)->isVisibleTo(this);
}

// Reads the comparison and writes it to the edits. If it cannot be read, the reason is shown and
// the old figures stay.
bool TFrmBeginData6::loadCheck()
{
    QString message;
    const auto lines = m_openings.readCheck(message);
    if (!lines) {
        notice(message);
        return false;
    }
    for (const OpeningCheckLine& l : *lines) {
        // A kind without edits gives an empty list, and the loop below does nothing for it.
        const QList<QLineEdit*> edits = m_edits.value(l.kind);
        const double values[] = {l.business, l.finance, l.businessDifference, l.financeDifference};
        // Bounded by the number of edits: kinds 1 to 4 have two and take business and finance,
        // while the goods have four and take the differences as well.
        for (int i = 0; i < edits.size(); ++i)
            edits[i]->setText(RoundTo4Str(values[i]));
    }
    return true;
}

// Takes over one group and then reads the comparison again, so the window shows the new figures
// before success is reported. False can also mean that the transfer went through and just the
// reading afterwards failed.
bool TFrmBeginData6::fetchKind(int group)
{
    forms::BusyCursor busy;
    if (const QString refused = m_openings.takeBusinessOpenings(group); !refused.isEmpty()) {
        notice(refused);
        return false;
    }
    if (!loadCheck())
        return false;
    notice(QStringLiteral("取数成功！"));
    return true;
}

// The warning comes up only when the estimated payables carry amounts, since the transfer sets
// those to zero. Declining leaves the openings untouched.
void TFrmBeginData6::fetchPartners()
{
    if (m_openings.estimatedPayablesHaveAmounts()
        && !confirm(QStringLiteral("取数时应付账款所涉及的“暂估应付账款”科目的金额将做清零处理。如果要继续，请按［确定］按钮！")))
        return;
    fetchKind(2);
}

// Loaded first, so the window opens with its figures in place. If they cannot be read, the user
// sees the reason and no window.
void ShowOpeningCheck(client::TdmClient& dm, QWidget* parent)
{
    TFrmBeginData6 window(dm, parent);
    if (window.loadCheck())
        window.exec();
}

} // namespace ledra::accounts
