/*
 * Runs the cashier's cheque windows: a register listing cheques by bank, status and purchase day,
 * a dialog that buys a run of numbers, and one that records the use, write-off or voiding of a
 * single cheque. The register's search() fills m_cheques and draws entry r in grid row r, so the
 * current row leads back to the cheque handed on for use or deletion. After a stored change the
 * register searches again instead of patching its rows. Checks and storage sit in helper functions
 * called through DataModuleServices; a dialog stays open when they refuse its input.
 */
#include "modules/cashier/TfrmCheckManage.h"

#include "common/format/NumberFormat.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/cashier/CashierStart.h"
#include "modules/cashier/CashierWindowTools.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/SharedLookups.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::cashier {
namespace {

constexpr int kWidthsRecord = 917; // the register's record of the column widths
// The last of the grid's 16 columns. It is hidden and holds the cheque's id, the final entry of
// the cells built in search().
constexpr int kIdColumn = 15;

void inform(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// A bank account from the picker, checked; empty when none was taken.
std::pair<QString, QString> pickBank(client::TdmClient& dm, QWidget* parent)
{
    accounts::TAtypeBase chosen;
    // Leaving the picker without a choice gives two empty strings, which the callers detect by the
    // empty id.
    if (!accounts::SelectAccount(dm, QStringLiteral("0000000000"), QString(), chosen, 0, false, false, QString(), false, parent))
        return {};
    return {chosen.dataid, chosen.wh_mc.trimmed()};
}

// Tests the account's attribute and tells the user when it does not fit, so callers just return on
// false and add no message of their own.
bool isBank(client::TdmClient& dm, const QString& id)
{
    if (dm.CheckAccountAttr(id, QStringLiteral("2")))
        return true;
    inform(QStringLiteral("您选择的科目不属于银行类科目，请重新选择"));
    return false;
}

// Text for the register's grid: a zero limit or amount becomes a blank cell.
QString amountText(double v)
{
    return v == 0 ? QString() : RoundTo4Str(v);
}

// Text for an input field: up to 15 significant digits without grouping or trailing zeros, so
// 1234.5 appears as "1234.5" and can be edited as it stands. Zero leaves the field empty.
QString typedAmount(double v)
{
    return v == 0 ? QString() : QString::number(v, 'g', 15);
}

// Starts at today, so a date that the caller does not set afterwards stays the current day.
QDateTimeEdit* dateTimeEdit(QWidget* parent)
{
    auto* e = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    return e;
}

} // namespace

// ---- TFrm_buycheck -------------------------------------------------------------------------

TFrm_buycheck::TFrm_buycheck(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_buycheck"));
    setWindowTitle(QStringLiteral("支票购入"));
    SetTitle(QStringLiteral("支票购入"));
    auto* form = new QFormLayout(pnlEntry);
    auto* bank = new QHBoxLayout;
    VtqPickEdit1 = new QLineEdit(pnlEntry);
    // Read-only because the name must match m_bankId; chooseBank sets the two together.
    VtqPickEdit1->setReadOnly(true);
    btnBank = new QPushButton(QStringLiteral("..."), pnlEntry);
    bank->addWidget(VtqPickEdit1);
    bank->addWidget(btnBank);
    form->addRow(QStringLiteral("银行名称："), bank);
    cbxType = new QComboBox(pnlEntry);
    // The position in this list is what btnOkClick passes on as the cheque type, 0 for the first
    // entry and 1 for the second, so reordering the entries would change what is stored.
    cbxType->addItems({QStringLiteral("现金支票"), QStringLiteral("转账支票")});
    form->addRow(QStringLiteral("支票类别："), cbxType);
    // The pattern also matches an empty text, so a missing start or end number is not stopped by
    // the field and reaches buyCheques.
    const auto digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    Edit1 = new QLineEdit(pnlEntry);
    Edit2 = new QLineEdit(pnlEntry);
    for (QLineEdit* e : {Edit1, Edit2}) {
        e->setMaxLength(100);
        e->setValidator(digits);
    }
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(Edit1);
    numbers->addWidget(new QLabel(QStringLiteral("到："), pnlEntry));
    numbers->addWidget(Edit2);
    form->addRow(QStringLiteral("支票号码："), numbers);
    // The buyer is prefilled with the operator who is logged in and can be overtyped.
    Edit3 = new QLineEdit(dm.login().LoginOperatorName, pnlEntry);
    Edit3->setMaxLength(100);
    form->addRow(QStringLiteral("购置人："), Edit3);
    Date1 = dateTimeEdit(pnlEntry);
    form->addRow(QStringLiteral("购置日期："), Date1);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    btnOk = new QPushButton(QStringLiteral("确定"), pnlBottom);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlBottom);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    connect(btnBank, &QPushButton::clicked, this, [this] {
        const auto [id, name] = pickBank(m_dm, this);
        if (!id.isEmpty())
            chooseBank(id, name);
    });
    connect(btnOk, &QPushButton::clicked, this, &TFrm_buycheck::btnOkClick);
    // Cancel after a run that stopped partway still closes as accepted, because m_saved was set by
    // that run.
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(m_saved ? QDialog::Accepted : QDialog::Rejected); });
    // Enter: the bank opens its picker; type -> start -> end -> buyer -> date -> start.
    enterMovesOn(*this, [this](QWidget* control) {
        if (control == VtqPickEdit1) {
            btnBank->click();
            return true;
        }
        // The first pair whose source holds the focus decides. The isAncestorOf test is needed for
        // composite controls: in a date edit the focused widget may be its inner line edit, which
        // then still counts as Date1 and moves on to Edit1. Controls outside the list, such as the
        // buttons, give false.
        const std::pair<QWidget*, QWidget*> order[] = {{cbxType, Edit1}, {Edit1, Edit2}, {Edit2, Edit3}, {Edit3, Date1}, {Date1, Edit1}};
        for (const auto& [from, to] : order)
            if (control == from || from->isAncestorOf(control)) {
                to->setFocus();
                return true;
            }
        return false;
    });
}

// Sets the bank's id and its shown name together. An account that is not a bank account changes
// neither, so an earlier choice stays in force.
bool TFrm_buycheck::chooseBank(const QString& id, const QString& name)
{
    if (!isBank(m_dm, id))
        return false;
    m_bankId = id;
    VtqPickEdit1->setText(name);
    cbxType->setFocus();
    return true;
}

void TFrm_buycheck::btnOkClick()
{
    client::DataModuleServices services(m_dm);
    // The values are matched to ChequePurchase by position: bank id, bank name, type index, first
    // number, last number, buyer, date. A change to the order of its fields must be repeated here.
    const ChequePurchase p{m_bankId,      VtqPickEdit1->text(), cbxType->currentIndex(), Edit1->text(),
                           Edit2->text(), Edit3->text(),        Date1->dateTime()};
    bool stopped = false;
    // A negative result leaves the dialog open for correction. It does not reset m_saved, so a run
    // saved earlier in the same dialog still counts.
    if (buyCheques(services, p, &stopped) < 0)
        return; // refused before anything was saved
    m_saved = true;
    // A run that met a number registered already stays open.
    if (!stopped)
        accept();
}

// ---- TFrm_checkuse -------------------------------------------------------------------------

TFrm_checkuse::TFrm_checkuse(client::TdmClient& dm, qint64 id, const QString& boughtDay, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_id(id)
    , m_bought(boughtDay)
{
    // Builds the fields first and reads the cheque last, since the loaded values overwrite the
    // defaults and the cheque's status then decides which buttons remain enabled.
    setObjectName(QStringLiteral("Frm_checkuse"));
    setWindowTitle(QStringLiteral("支票使用"));
    SetTitle(QStringLiteral("支票使用"));
    auto* form = new QFormLayout(pnlEntry);
    // Adds one captioned row and returns its edit, so the order of the calls below is the order of
    // the rows on the form.
    auto edit = [&](const QString& caption, int maxLength = 100) {
        auto* e = new QLineEdit(pnlEntry);
        e->setMaxLength(maxLength);
        form->addRow(caption, e);
        return e;
    };
    Edit1 = edit(QStringLiteral("银行名称："));
    Edit2 = edit(QStringLiteral("支票号码："));
    VtqPickEdit1 = edit(QStringLiteral("支票类别："));
    // Bank, number and type identify the cheque and are shown for reference; save() does not pass
    // them on.
    for (QLineEdit* e : {Edit1, Edit2, VtqPickEdit1})
        e->setEnabled(false);
    Edit3 = edit(QStringLiteral("领用人："));
    Date1 = dateTimeEdit(pnlEntry);
    form->addRow(QStringLiteral("领用日期："), Date1);
    Edit4 = edit(QStringLiteral("使用限额："), 15);
    Edit5 = edit(QStringLiteral("使用金额："), 15);
    // Accepts digits with at most one point and no sign: "12", "12.5" and ".5" pass, and so does
    // an empty field. The amounts leave the dialog as text, so turning them into numbers is left
    // to saveChequeUse.
    const auto amounts = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), this);
    Edit4->setValidator(amounts);
    Edit5->setValidator(amounts);
    Edit6 = edit(QStringLiteral("用途："), 200);
    VtqPickEdit2 = edit(QStringLiteral("收款人："));
    Date2 = dateTimeEdit(pnlEntry);
    form->addRow(QStringLiteral("核销或作废日期："), Date2);
    VtqPickEdit3 = edit(QStringLiteral("核销或作废人："));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    btnUse = new QPushButton(QStringLiteral("领用"), pnlBottom);
    btnWriteOff = new QPushButton(QStringLiteral("核销"), pnlBottom);
    btnVoid = new QPushButton(QStringLiteral("作废"), pnlBottom);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlBottom);
    for (QPushButton* b : {btnUse, btnWriteOff, btnVoid, btnCancel})
        bottom->addWidget(b);
    // The three buttons share save() and differ in the status they ask for, the same numbers that
    // the loading code below compares with c->status.
    connect(btnUse, &QPushButton::clicked, this, [this] { save(1); });
    connect(btnWriteOff, &QPushButton::clicked, this, [this] { save(2); });
    connect(btnVoid, &QPushButton::clicked, this, [this] { save(3); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter: user -> use date -> limit -> amount -> purpose -> "领用"; either date -> limit.
    enterMovesOn(*this, [this](QWidget* control) {
        // The pairs are typed as QWidget* so that line edits, date edits and a button can share
        // one table. Payee and closer are not in it, so Enter there gives false.
        const std::pair<QWidget*, QWidget*> order[] = {{Edit3, Date1}, {Date1, Edit4}, {Date2, Edit4},
                                                       {Edit4, Edit5}, {Edit5, Edit6}, {Edit6, btnUse}};
        for (const auto& [from, to] : order)
            if (control == from || from->isAncestorOf(control)) {
                to->setFocus();
                return true;
            }
        return false;
    });

    client::DataModuleServices services(dm);
    // Read by id from storage instead of being taken from the register's row, so the dialog starts
    // from the record as stored at this moment.
    const std::optional<Cheque> c = readCheque(services, id);
    if (!c)
        return;
    Edit1->setText(c->bankName);
    Edit2->setText(c->number);
    VtqPickEdit1->setText(chequeTypeText(c->type));
    Edit3->setText(c->user);
    // Without a stored day of use the field keeps today as its proposal.
    if (!c->useDay.isEmpty())
        Date1->setDate(QDate::fromString(c->useDay, Qt::ISODate));
    // A closing day means the cheque was written off or voided, so its date of use, user, limit,
    // amount and payee are locked. The purpose, the closing date and the closer stay open to
    // change.
    if (!c->closeDay.isEmpty()) {
        Date2->setDate(QDate::fromString(c->closeDay, Qt::ISODate));
        // The list type is spelled out because the entries are pointers to different widget
        // classes, from which a plain braced list could not deduce a common type.
        for (QWidget* w : std::initializer_list<QWidget*>{Date1, Edit3, Edit4, Edit5, VtqPickEdit2})
            w->setEnabled(false);
    }
    Edit4->setText(typedAmount(c->limit));
    Edit5->setText(typedAmount(c->amount));
    VtqPickEdit2->setText(c->payee);
    VtqPickEdit3->setText(c->closer);
    Edit6->setText(c->purpose);
    // Status 2 leaves the write-off button and status 3 the void button, so a closed cheque can be
    // saved again in its own state but not moved to another. Other states keep the three choices.
    if (c->status == 2) {
        btnUse->setEnabled(false);
        btnVoid->setEnabled(false);
    } else if (c->status == 3) {
        // Replaces the day of use set above with the day of purchase, so this must run after that
        // assignment.
        Date1->setDate(QDate::fromString(c->bought, Qt::ISODate));
        btnUse->setEnabled(false);
        btnWriteOff->setEnabled(false);
    }
}

// Gathers the fields and stores them under the given status. When saveChequeUse refuses, the
// dialog stays open with the entries intact; otherwise it closes as accepted, which ShowCheckUse
// reports to the register.
bool TFrm_checkuse::save(int status)
{
    client::DataModuleServices services(m_dm);
    // Filled by position, like the purchase: user, day of use, limit, amount, purpose, payee,
    // closing day, closer.
    const ChequeUse use{Edit3->text(), Date1->dateTime(),    Edit4->text(),     Edit5->text(),
                        Edit6->text(), VtqPickEdit2->text(), Date2->dateTime(), VtqPickEdit3->text()};
    // The purchase day given by the caller goes along with the entries, beside the id and the
    // requested status.
    if (!saveChequeUse(services, m_id, use, status, m_bought))
        return false;
    accept();
    return true;
}

// ---- TFrm_checkmanage ----------------------------------------------------------------------

TFrm_checkmanage::TFrm_checkmanage(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_checkmanage"));
    // The window destroys itself when closed, so a pointer returned by ShowCheckManage must not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    SetTitle(QStringLiteral("支票管理"));
    ModuleLogName = QStringLiteral("支票管理");
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* top = new QHBoxLayout;
    VtqPickEdit1 = new QLineEdit(pnlEntry);
    VtqPickEdit1->setReadOnly(true);
    btnBank = new QPushButton(QStringLiteral("..."), pnlEntry);
    cbxStatus = new QComboBox(pnlEntry);
    // The order matters: search() takes the index minus one as the status, so the first entry
    // becomes -1 and the last, index 4, becomes 3.
    cbxStatus->addItems(
        {QStringLiteral("全部"), QStringLiteral("未使用"), QStringLiteral("领用"), QStringLiteral("核销"), QStringLiteral("作废")});
    // Both ends start at today, so the first search covers today's purchases until the range is
    // widened.
    dateFrom = new QDateEdit(QDate::currentDate(), pnlEntry);
    dateTo = new QDateEdit(QDate::currentDate(), pnlEntry);
    for (QDateEdit* d : {dateFrom, dateTo}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    btnQuery = new QPushButton(QStringLiteral("查询"), pnlEntry);
    top->addWidget(new QLabel(QStringLiteral("银行名称："), pnlEntry));
    top->addWidget(VtqPickEdit1);
    top->addWidget(btnBank);
    top->addWidget(new QLabel(QStringLiteral("查询条件："), pnlEntry));
    top->addWidget(cbxStatus);
    top->addWidget(new QLabel(QStringLiteral("购买日期："), pnlEntry));
    top->addWidget(dateFrom);
    top->addWidget(new QLabel(QStringLiteral("到："), pnlEntry));
    top->addWidget(dateTo);
    top->addWidget(btnQuery);
    layout->addLayout(top);
    SupGrids1 = new QTableWidget(26, 16, pnlEntry);
    SupGrids1->setObjectName(QStringLiteral("SupGrids1"));
    // The captions follow the order of the cells in search(); the last one is empty because it
    // belongs to the hidden id column.
    SupGrids1->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("银行名称"), QStringLiteral("支票号"),
                                          QStringLiteral("购置日期"), QStringLiteral("购置人"), QStringLiteral("状态"),
                                          QStringLiteral("支票类别"), QStringLiteral("领用人"), QStringLiteral("使用限额"),
                                          QStringLiteral("使用金额"), QStringLiteral("领用日期"), QStringLiteral("核销人"),
                                          QStringLiteral("用途"), QStringLiteral("收款人"), QStringLiteral("核销或作废日期"), QString()});
    SupGrids1->verticalHeader()->hide();
    SupGrids1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SupGrids1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SupGrids1->setColumnHidden(kIdColumn, true);
    layout->addWidget(SupGrids1, 1);
    auto* bottom = new QHBoxLayout;
    btnHelp = new QPushButton(QStringLiteral("帮助"), pnlEntry);
    btnBuy = new QPushButton(QStringLiteral("支票购入"), pnlEntry);
    btnUse = new QPushButton(QStringLiteral("支票使用"), pnlEntry);
    btnDelete = new QPushButton(QStringLiteral("删除"), pnlEntry);
    btnPrint = new QPushButton(QStringLiteral("打印"), pnlEntry);
    btnExit = new QPushButton(QStringLiteral("退出"), pnlEntry);
    bottom->addStretch();
    for (QPushButton* b : {btnHelp, btnBuy, btnUse, btnDelete, btnPrint, btnExit})
        bottom->addWidget(b);
    layout->addLayout(bottom);
    // Use and delete wait for a row that holds a cheque, see updateButtons(). Printing waits for
    // the query button: a search started by a changed filter does not enable it.
    btnUse->setEnabled(false);
    btnDelete->setEnabled(false);
    btnPrint->setEnabled(false);

    connect(btnBank, &QPushButton::clicked, this, [this] {
        const auto [id, name] = pickBank(m_dm, this);
        if (!id.isEmpty())
            chooseBank(id, name);
    });
    // Connected only now that the combo is filled and the grid exists. Filling the combo changes
    // its index from -1 to 0, which would otherwise call search() before SupGrids1 was created.
    connect(cbxStatus, &QComboBox::currentIndexChanged, this, &TFrm_checkmanage::search);
    connect(dateFrom, &QDateEdit::dateChanged, this, &TFrm_checkmanage::search);
    connect(dateTo, &QDateEdit::dateChanged, this, &TFrm_checkmanage::search);
    connect(btnQuery, &QPushButton::clicked, this, [this] {
        search();
        btnBuy->setEnabled(true);
        btnPrint->setEnabled(true);
    });
    connect(SupGrids1, &QTableWidget::currentCellChanged, this, &TFrm_checkmanage::updateButtons);
    // A double click on a blank filler row does nothing, because useClick checks the row again.
    connect(SupGrids1, &QTableWidget::cellDoubleClicked, this, &TFrm_checkmanage::useClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { forms::ShowHelp(m_dm.GetFunctionHelp(QStringLiteral("支票管理"))); });
    connect(btnBuy, &QPushButton::clicked, this, &TFrm_checkmanage::buyClick);
    connect(btnUse, &QPushButton::clicked, this, &TFrm_checkmanage::useClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFrm_checkmanage::deleteClick);
    // Called through a lambda so that print's default arguments apply.
    connect(btnPrint, &QPushButton::clicked, this, [this] { print(); });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // Must come after the grid has its columns, since the width callbacks work on it.
    storeWidths(u"R");
}

// Takes the account only if it is a bank account and searches at once. A refused one leaves the
// filter and the list as they were.
bool TFrm_checkmanage::chooseBank(const QString& id, const QString& name)
{
    if (!isBank(m_dm, id))
        return false;
    m_bankId = id;
    VtqPickEdit1->setText(name);
    search();
    return true;
}

void TFrm_checkmanage::search()
{
    client::DataModuleServices services(m_dm);
    // The combo index is shifted by one: 0 becomes -1 for no particular status, 1 becomes 0 for
    // unused, 4 becomes 3 for void. m_bankId is empty until a bank was picked and is passed on as
    // it is.
    m_cheques = listCheques(services, m_bankId, cbxStatus->currentIndex() - 1, dateFrom->date(), dateTo->date());
    SupGrids1->clearContents();
    // Keeps at least 26 rows and at least one blank row below the list: 25 cheques give 26 rows,
    // 26 give 27.
    SupGrids1->setRowCount(m_cheques.size() < 26 ? 26 : int(m_cheques.size()) + 1);
    // Row r shows entry r of m_cheques, and currentCheque() relies on this. Sorting the grid by
    // itself would make the buttons act on the wrong cheque.
    for (int r = 0; r < m_cheques.size(); ++r) {
        const Cheque& c = m_cheques.at(r);
        const QStringList cells{QString::number(r + 1),
                                c.bankName,
                                c.number,
                                c.bought,
                                c.buyer,
                                chequeStatusText(c.status),
                                chequeTypeText(c.type),
                                c.user,
                                amountText(c.limit),
                                amountText(c.amount),
                                c.useDay,
                                c.closer,
                                c.purpose,
                                c.payee,
                                c.closeDay,
                                QString::number(c.id)};
        for (int col = 0; col < cells.size(); ++col)
            SupGrids1->setItem(r, col, new QTableWidgetItem(cells.at(col)));
    }
    // Needed although the grid's signal is connected too: the current cell can stay where it is
    // while the list under it changes. With row 5 current and two cheques found, the buttons must
    // go off without a cell change.
    updateButtons();
}

int TFrm_checkmanage::currentCheque() const
{
    // The row is -1 when no cell is current, and filler rows lie beyond the end of the list; both
    // count as no cheque.
    const int row = SupGrids1->currentRow();
    return row >= 0 && row < m_cheques.size() ? row : -1;
}

void TFrm_checkmanage::updateButtons()
{
    const bool chosen = currentCheque() >= 0;
    btnUse->setEnabled(chosen);
    btnDelete->setEnabled(chosen);
}

void TFrm_checkmanage::buyClick()
{
    // A run that stopped partway also returns true, so the cheques it did save are looked up as
    // well.
    if (ShowBuyCheck(m_dm, this))
        search();
}

void TFrm_checkmanage::useClick()
{
    // The row is valid just until the next search, which replaces m_cheques. The id and purchase
    // day are therefore read before the dialog runs, and the row is not used afterwards.
    const int row = currentCheque();
    if (row >= 0 && ShowCheckUse(m_dm, m_cheques.at(row).id, m_cheques.at(row).bought, this))
        search();
}

void TFrm_checkmanage::deleteClick()
{
    const int row = currentCheque();
    client::DataModuleServices services(m_dm);
    // The row test comes first and guards the list access. The search starts after deleteCheque
    // has returned, so the cheque it refers to stays in the list while it is needed.
    if (row >= 0 && deleteCheque(services, m_cheques.at(row)))
        search();
}

bool TFrm_checkmanage::print(QChar choice, const QString& outputFile)
{
    // The heading is read from the filter controls at the time of printing. It agrees with the
    // rows because a change of bank, status or date searches again at once.
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("银行名称"), VtqPickEdit1->text(), 10),
                                            forms::PrintHeadEntry(QStringLiteral("查询条件"), cbxStatus->currentText(), 10),
                                            forms::PrintHeadEntry(QStringLiteral("起始日期"), dateFrom->date().toString(Qt::ISODate), 10),
                                            forms::PrintHeadEntry(QStringLiteral("结束日期"), dateTo->date().toString(Qt::ISODate), 10)};
    // The blank rows below the cheques and the hidden id are not printed.
    return printCashierGrid(QStringLiteral("支票管理"), head, *SupGrids1, choice, outputFile);
}

// Hands the grid over as three callbacks: a figure derived from the column count, 14 for 16
// columns, a reader and a setter of widths. The mode is R when the window is built and W when it
// closes.
void TFrm_checkmanage::storeWidths(QStringView mode)
{
    forms::StoreGridColWidthsWhereKept({[this] { return SupGrids1->columnCount() - 2; },
                                        [this](int c) { return SupGrids1->columnWidth(c); },
                                        [this](int c, int w) { SupGrids1->setColumnWidth(c, w); }},
                                       kWidthsRecord, mode);
}

void TFrm_checkmanage::closeEvent(QCloseEvent* e)
{
    // The widths are taken before the base class handles the event, while the grid surely still
    // exists; the window is deleted after closing.
    storeWidths(u"W");
    TfrmMDIParent::closeEvent(e);
}

TFrm_checkmanage* ShowCheckManage(client::TdmClient& dm)
{
    client::DataModuleServices services(dm);
    // Callers must expect a null result: on refusal no window is created.
    if (refuseCashierNotStarted(services))
        return nullptr;
    auto* window = new TFrm_checkmanage(dm);
    // Fills the list before the window appears, so it opens with today's purchases and not with an
    // empty grid.
    window->search();
    forms::ShowMdiChild(window);
    window->move(0, 0);
    return window;
}

bool ShowBuyCheck(client::TdmClient& dm, QWidget* parent)
{
    TFrm_buycheck dialog(dm, parent);
    dialog.exec();
    // Asks saved() and not the result of exec(), so a run stored before the dialog was dismissed
    // in some other way still refreshes the register.
    return dialog.saved();
}

bool ShowCheckUse(client::TdmClient& dm, qint64 id, const QString& boughtDay, QWidget* parent)
{
    TFrm_checkuse dialog(dm, id, boughtDay, parent);
    // Here the result of exec() is enough, because save() accepts the dialog right after storing.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ledra::cashier
