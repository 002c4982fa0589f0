/*
 * Keeps the list of bank bills: searching, adding, changing, completing, deleting and printing
 * them. TfrmTicket holds the loaded bills in m_bills and shows them in GridMain, where row r
 * stands for m_bills[r]; currentBill depends on that match. TfrmTicketEdit edits a copy of one
 * bill and TfrmTicketFind collects search conditions, but neither stores anything itself: the list
 * window calls the bank bill functions after the dialog is accepted. It then reads the list again
 * through load, which uses the current filter.
 */
#include "modules/cashier/TfrmTicket.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"

#include "modules/cashier/CashierWindowTools.h"

#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/cashier/CashierStart.h"
#include "modules/cashier/MoneyValue.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::cashier {

using namespace forms;

namespace {

// Serves both to parse a bill's due date and to write it back in bill(), so the two directions
// stay in step.
const QString kDay = QStringLiteral("yyyy-MM-dd");

void inform(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkInformation, TMsgButtons(TMsgButton::mbtOK));
}

} // namespace

// The mode is 'I' for a new bill, 'U' for a change and 'R' for viewing. The dialog works on its
// own copy of the bill, so the caller's list is not touched while the user types.
TfrmTicketEdit::TfrmTicketEdit(client::TdmClient& dm, QChar mode, const BankBill& bill, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_bill(bill)
    , m_mode(mode)
{
    SetTitle(QStringLiteral("编辑票据"));
    auto* form = new QFormLayout(pnlEntry);
    edtTicketNo = new QLineEdit(bill.number, pnlEntry);
    edtTicketNo->setMaxLength(25);
    edtBType = new QLineEdit(bill.partner, pnlEntry);
    edtToDate = new QDateEdit(pnlEntry);
    edtToDate->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
    edtToDate->setCalendarPopup(true);
    // Accepts slashes or dashes and ignores a time part: "2024/03/05 00:00:00" is cut to ten
    // characters and becomes "2024-03-05". An empty or unreadable date, as on a new bill, falls
    // back to the log-in date.
    const QDate due = QDate::fromString(bill.dueDate.left(10).replace(u'/', u'-'), kDay);
    edtToDate->setDate(due.isValid() ? due : dm.login().LoginDate);
    // A zero total is shown as an empty field, so a new bill starts without an amount to delete
    // first.
    edtTotal = new QLineEdit(bill.total == 0 ? QString() : openingAmountText(bill.total), pnlEntry);
    edtTotal->setMaxLength(8);
    edtMemo = new QLineEdit(bill.memo, pnlEntry);
    edtMemo->setMaxLength(100);
    chkFinish = new QCheckBox(QStringLiteral("完成否"), pnlEntry);
    chkFinish->setChecked(bill.finished);
    // Display only in all modes: a bill is completed from the list with btnFinishClick, not here.
    chkFinish->setEnabled(false);
    form->addRow(QStringLiteral("票    号："), edtTicketNo);
    btnPartner = new QPushButton(QStringLiteral("..."), pnlEntry);
    auto* partnerRow = new QHBoxLayout;
    partnerRow->addWidget(edtBType);
    partnerRow->addWidget(btnPartner);
    form->addRow(QStringLiteral("往来单位："), partnerRow);
    form->addRow(QStringLiteral("到期日期："), edtToDate);
    form->addRow(QStringLiteral("金    额："), edtTotal);
    form->addRow(QStringLiteral("备    注："), edtMemo);
    form->addRow(chkFinish);
    auto* bottom = new QHBoxLayout(pnlBottom);
    btnOk = new QPushButton(QStringLiteral("确   定"), pnlBottom);
    btnClose = new QPushButton(QStringLiteral("退   出"), pnlBottom);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnClose);
    // Viewing changes nothing.
    const bool view = mode == u'R';
    // btnClose is left out so that a viewed bill can still be closed, while the disabled btnOk
    // keeps the dialog from being accepted by a click.
    for (QWidget* w : std::initializer_list<QWidget*>{edtTicketNo, edtBType, btnPartner, edtToDate, edtTotal, edtMemo, btnOk})
        w->setEnabled(!view);
    connect(btnPartner, &QPushButton::clicked, this, &TfrmTicketEdit::pickPartner);
    connect(btnOk, &QPushButton::clicked, this, &TfrmTicketEdit::okClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtTotal, &QLineEdit::editingFinished, this, &TfrmTicketEdit::normaliseAmount);
    // Enter on the partner field opens the picker, then moves on.
    enterMovesOn(*this, [this](QWidget* control) {
        // Returning false leaves the other controls to the normal handling of enterMovesOn. For
        // the partner field the key counts as handled even if the picker was cancelled, but only a
        // successful pick sends the focus to the date.
        if (control != edtBType)
            return false;
        if (pickPartner())
            edtToDate->setFocus();
        return true;
    });
}

// Searches with the text typed so far and puts the chosen name into the field. On cancel or an
// empty choice it returns false and leaves both the field and the remembered pick unchanged.
bool TfrmTicketEdit::pickPartner()
{
    basedata::TBaseArray picked;
    if (!basedata::SelectBaseByLetter(m_dm, u'B', u'0', edtBType->text().trimmed(), QString(), QString(), {}, picked, this)
        || picked.isEmpty())
        return false;
    // Remembered apart from the field so that okClick can tell whether the name shown is still the
    // picked one. Both sides are trimmed, or the comparison there would fail on stray blanks.
    m_pickedPartner = picked.first().FullName.trimmed();
    edtBType->setText(m_pickedPartner);
    return true;
}

// Rewrites the amount in its rounded form when editing ends. An empty field is left empty, so
// okClick still passes on that nothing was entered.
void TfrmTicketEdit::normaliseAmount()
{
    if (!edtTotal->text().trimmed().isEmpty())
        edtTotal->setText(RoundTo4Str(StrToMoney(edtTotal->text())));
}

void TfrmTicketEdit::okClick()
{
    // Repeated here so that the check sees the normalised amount even if the field has not
    // reported the end of editing.
    normaliseAmount();
    const QString partner = edtBType->text().trimmed();
    // The last argument is true only while the field still holds the name taken from the picker.
    // Picking a partner and then altering one letter makes it false, and so does an existing bill
    // whose partner was never picked in this dialog.
    const BankBillRefusal refusal = bankBillRefusal(edtTicketNo->text(), partner, edtTotal->text(), m_mode == u'I',
                                                    !m_pickedPartner.isEmpty() && partner == m_pickedPartner);
    using Field = BankBillRefusal::Field;
    if (refusal.field == Field::None) {
        accept();
        return;
    }
    inform(refusal.message);
    // A refusal for anything but the number or the partner puts the focus on the amount.
    QLineEdit* field = refusal.field == Field::Number ? edtTicketNo : refusal.field == Field::Partner ? edtBType : edtTotal;
    // A blank number or partner is emptied of its blanks.
    if (field != edtTotal && field->text().trimmed().isEmpty())
        field->clear();
    field->setFocus();
}

BankBill TfrmTicketEdit::bill() const
{
    // Starts from the original bill so that what the dialog does not edit, such as the id and the
    // completion state, is carried through. Changing a bill relies on this to address the right
    // record.
    BankBill b = m_bill;
    b.number = edtTicketNo->text().trimmed();
    b.partner = edtBType->text().trimmed();
    b.dueDate = edtToDate->date().toString(kDay);
    b.total = moneyUnitsOfText(edtTotal->text());
    b.memo = edtMemo->text();
    return b;
}

namespace {

// Indexed by the button ids of TfrmTicketFind, so the order must follow its captions: all is -1,
// completed 1, not completed 0, due but not completed -2. The third button has id 2 and yields 0.
const int kFinishStates[] = {-1, 1, 0, -2};

} // namespace

TfrmTicketFind::TfrmTicketFind(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    SetTitle(QStringLiteral("票据查询"));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* partnerRow = new QHBoxLayout;
    partnerRow->addWidget(new QLabel(QStringLiteral("往来单位："), pnlEntry));
    // Holds the partner's name to search for, in spite of the member's name; partner() returns it
    // trimmed.
    edtTicketNo = new QLineEdit(pnlEntry);
    auto* btnPartner = new QPushButton(QStringLiteral("..."), pnlEntry);
    partnerRow->addWidget(edtTicketNo);
    partnerRow->addWidget(btnPartner);
    layout->addLayout(partnerRow);
    auto* states = new QGroupBox(QStringLiteral("是否完成"), pnlEntry);
    auto* statesRow = new QHBoxLayout(states);
    rgFinish = new QButtonGroup(states);
    int id = 0;
    for (const char16_t* caption : {u"全部", u"完成的", u"未完成的", u"到期未完成"}) {
        auto* b = new QRadioButton(QString::fromUtf16(caption), states);
        rgFinish->addButton(b, id++);
        statesRow->addWidget(b);
    }
    rgFinish->button(0)->setChecked(true);
    layout->addWidget(states);
    auto* bottom = new QHBoxLayout(pnlBottom);
    btnOk = new QPushButton(QStringLiteral("确   定"), pnlBottom);
    btnClose = new QPushButton(QStringLiteral("退   出"), pnlBottom);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnClose);
    connect(btnPartner, &QPushButton::clicked, this, [this, &dm] {
        basedata::TBaseArray picked;
        if (basedata::SelectBaseByLetter(dm, u'B', u'0', QString(), QString(), QString(), {}, picked, this) && !picked.isEmpty())
            edtTicketNo->setText(picked.first().FullName.trimmed());
    });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in an empty partner field opens the picker, then moves on.
    enterMovesOn(*this, [this, btnPartner](QWidget* control) {
        // Only an empty field brings up the picker; a typed name is kept and Enter behaves as
        // elsewhere. After the picker the focus moves on whether or not something was chosen.
        if (control != edtTicketNo || !edtTicketNo->text().trimmed().isEmpty())
            return false;
        btnPartner->click();
        focusNextChild();
        return true;
    });
}

QString TfrmTicketFind::partner() const
{
    return edtTicketNo->text().trimmed();
}

int TfrmTicketFind::finished() const
{
    // checkedId gives -1 when no button is checked; the clamp turns that into index 0, which means
    // all bills.
    return kFinishStates[std::clamp(rgFinish->checkedId(), 0, 3)];
}

TfrmTicket::TfrmTicket(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
{
    SetTitle(QStringLiteral("银行票据管理"));
    auto* layout = new QVBoxLayout(pnlEntry);
    GridMain = new QTableWidget(19, 7, pnlEntry);
    GridMain->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("票号"), QStringLiteral("往来单位"),
                                         QStringLiteral("到期日期"), QStringLiteral("金额"), QStringLiteral("完成否"),
                                         QStringLiteral("备注")});
    GridMain->verticalHeader()->setVisible(false);
    GridMain->verticalHeader()->setDefaultSectionSize(17);
    GridMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(GridMain);
    auto* buttons = new QHBoxLayout(pnlButton);
    btnPrint = addFirstButton(pnlButton, QStringLiteral("打印"), QStringLiteral("btnPrint"));
    connect(btnPrint, &QPushButton::clicked, this, [this] { print(); });
    btnHelp = addFirstButton(pnlButton, QStringLiteral("帮助"), QStringLiteral("btnHelp"));
    connect(btnHelp, &QPushButton::clicked, this, [this] { showFunctionHelp(m_dm, QStringLiteral("银行票据管理")); });
    btnAdd = new QPushButton(QStringLiteral("增加"), pnlButton);
    btnFinish = new QPushButton(QStringLiteral("完成"), pnlButton);
    btnFind = new QPushButton(QStringLiteral("查询"), pnlButton);
    btnModify = new QPushButton(QStringLiteral("修改"), pnlButton);
    btnDelete = new QPushButton(QStringLiteral("删除"), pnlButton);
    btnClose = new QPushButton(QStringLiteral("退出"), pnlButton);
    buttons->addStretch();
    for (QPushButton* b : {btnAdd, btnFinish, btnFind, btnModify, btnDelete, btnClose})
        buttons->addWidget(b);
    pnlButton->setVisible(true);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmTicket::btnAddClick);
    connect(btnFinish, &QPushButton::clicked, this, &TfrmTicket::btnFinishClick);
    connect(btnFind, &QPushButton::clicked, this, &TfrmTicket::btnFindClick);
    connect(btnModify, &QPushButton::clicked, this, &TfrmTicket::btnModifyClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmTicket::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Double-clicking opens the bill for viewing whatever its state. Rows below the last bill have
    // no bill behind them, so nothing happens there.
    connect(GridMain, &QTableWidget::cellDoubleClicked, this, [this] {
        if (const BankBill* b = currentBill()) {
            TfrmTicketEdit view(m_dm, u'R', *b, this);
            view.exec();
        }
    });
}

// Replaces m_bills, so a pointer obtained from currentBill must not be used after this call.
void TfrmTicket::load()
{
    BusyCursor busy;
    client::DataModuleServices services(m_dm);
    m_bills = loadBankBills(services, filter);
    GridMain->clearContents();
    // Leaves 20 blank rows under the bills: 3 bills give 23 rows. currentBill returns null for the
    // blank ones.
    GridMain->setRowCount(int(m_bills.size()) + 20);
    for (int r = 0; r < m_bills.size(); ++r) {
        const BankBill& b = m_bills[r];
        const QStringList cells{QString::number(r + 1),
                                b.number,
                                b.partner,
                                b.dueDate,
                                openingAmountText(b.total),
                                b.finished ? QStringLiteral("完成") : QStringLiteral("未完成"),
                                b.memo};
        for (int c = 0; c < cells.size(); ++c)
            GridMain->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

// The pointer refers into m_bills and is valid only until the next load. With 3 bills, rows 0 to 2
// give a bill, while row 5 or no current row (-1) gives null.
const BankBill* TfrmTicket::currentBill() const
{
    const int row = GridMain->currentRow();
    return row >= 0 && row < m_bills.size() ? &m_bills[row] : nullptr;
}

void TfrmTicket::btnAddClick()
{
    TfrmTicketEdit edit(m_dm, u'I', {}, this);
    if (edit.exec() != QDialog::Accepted)
        return;
    client::DataModuleServices services(m_dm);
    if (addBankBill(services, edit.bill())) {
        // Drops the partner of an earlier search, which could otherwise keep the new bill out of
        // the list. The completion state in the filter stays as it was.
        filter.partner.clear();
        load();
    }
}

void TfrmTicket::btnModifyClick()
{
    const BankBill* b = currentBill();
    if (!b)
        return;
    // A completed bill opens for viewing only. The second test of finished below backs this up, so
    // it is not written even if the dialog were accepted.
    TfrmTicketEdit edit(m_dm, b->finished ? u'R' : u'U', *b, this);
    if (edit.exec() != QDialog::Accepted || b->finished)
        return;
    client::DataModuleServices services(m_dm);
    changeBankBill(services, edit.bill());
    load();
}

void TfrmTicket::btnFinishClick()
{
    const BankBill* b = currentBill();
    // Without a bill on the current row this returns silently, whereas btnDeleteClick shows a
    // message.
    if (!b)
        return;
    client::DataModuleServices services(m_dm);
    completeBankBill(services, b->id);
    load();
}

void TfrmTicket::btnFindClick()
{
    // Written before the dialog opens, so the date is set even if the search is cancelled; partner
    // and state change only on acceptance. This date uses slashes, unlike the dashes in bill().
    filter.date = m_dm.login().LoginDate.toString(QStringLiteral("yyyy/MM/dd"));
    TfrmTicketFind find(m_dm, this);
    if (find.exec() != QDialog::Accepted)
        return;
    filter.partner = find.partner();
    filter.finished = find.finished();
    load();
}

void TfrmTicket::btnDeleteClick()
{
    const BankBill* b = currentBill();
    if (!b) {
        inform(QStringLiteral("请选择相应银行票据号！"));
        return;
    }
    // Judged by the state read at the last load. The check comes before the confirmation, so the
    // user is not asked about a deletion that would be refused anyway.
    if (b->finished) {
        inform(QStringLiteral("已经完成的票据不能删除！"));
        return;
    }
    if (ShowMsg(QStringLiteral("数据删除后不能恢复，请确认删除！"), QString(), TMsgKind::mkConfirmation,
                TMsgButton::mbtOK | TMsgButton::mbtCancel)
        != mrOk)
        return;
    client::DataModuleServices services(m_dm);
    deleteBankBill(services, b->id);
    load();
}

TfrmTicket* ShowTicket(client::TdmClient& dm)
{
    client::DataModuleServices services(dm);
    if (refuseCashierNotStarted(services))
        return nullptr;
    auto* window = new TfrmTicket(dm);
    ShowMdiChild(window);
    // The first list is read with the filter's initial values, since no search has been made yet.
    window->load();
    return window;
}

bool TfrmTicket::print(QChar choice, const QString& outputFile)
{
    const QString caption = GetTitle().left(30);
    // The title serves as both the name and the text of the single heading item, cut to 30
    // characters.
    return printCashierGrid(QStringLiteral("银行票据管理"), {{caption, 150, caption}}, *GridMain, choice, outputFile);
}

} // namespace ledra::cashier
