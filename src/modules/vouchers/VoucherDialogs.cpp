/*
 * Runs the modal dialogs of the voucher window and turns their answers into plain values. A free
 * function builds the dialog on the stack, calls exec() and reads the answer afterwards, so the
 * dialog ends with the call. The auxiliary dialog has the most state: pickers and edits change a
 * working copy, OK tests it and composes a separate result, and the caller's record is replaced
 * after acceptance alone. The account hints, the rate, the balance list and the voucher lookup
 * follow the same pattern with little or no state of their own.
 */
#include "modules/vouchers/VoucherDialogs.h"

#include "common/format/NumberFormat.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/vouchers/VoucherMessages.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::vouchers {

// Takes off one character at most, so it suits a filter that runs after each edit. With
// "1.1234567" the tail from the point is ".1234567", 8 characters, and "1.123456" comes back.
// "12345678" has no point, so the whole text counts and "1234567" remains.
QString acceptedRateText(const QString& text)
{
    const qsizetype point = text.indexOf(u'.');
    const QString tail = point < 0 ? text : text.mid(point);
    return tail.size() > 7 ? text.left(text.size() - 1) : text;
}

// ---- the line auxiliary dialog -----------------------------------------------------------

TfrmAsstAcnt::TfrmAsstAcnt(client::TdmClient& dm, const AccountFlags& flags, const AuxiliaryRows& rows, bool editable,
                           const LineAuxiliary& rec, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_flags(flags)
    , m_rows(rows)
    , m_working(rec)
{
    // Edits are created just for the rows asked for and the other pointers stay null, which
    // btnOkClick() relies on when it tests edtQty, edtTotal and rdbDebit. m_working starts as a
    // copy of the caller's record, and m_result keeps its default until OK passes.
    setObjectName(QStringLiteral("frmAsstAcnt"));
    setWindowTitle(QStringLiteral("输入辅助核算项目 科目：%1 - %2").arg(flags.name, flags.code));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("科目核算了下列的项目，请依次输入符合条件的数据"), this));
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Captures by reference because it is called in this constructor alone. The slots it connects
    // live longer, so they copy `this`, the edit and the letter instead.
    const auto pickRow = [&](const QString& caption, const char* name, QChar letter, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(!editable);
        form->addRow(caption, e);
        // Enter picks with the typed text; leaving a blank row clears its id.
        connect(e, &QLineEdit::returnPressed, this, [this, e, letter] { pick(letter, e, true); });
        connect(e, &QLineEdit::editingFinished, this, [this, e, letter] {
            // A row that still has text keeps the id it had: typing alone sets no id, as new ones
            // come in through takePicked().
            if (!e->text().trimmed().isEmpty())
                return;
            // Customer and supplier clear the same PartnerId, because a line has one partner
            // whichever row shows it. The default branch serves 'J', the one letter left among the
            // calls below.
            switch (letter.unicode()) {
            case u'D':
                m_working.DeptId.clear();
                break;
            case u'E':
                m_working.EmployeeId.clear();
                break;
            case u'C':
            case u'S':
                m_working.PartnerId.clear();
                break;
            case u'M':
                m_working.ProjectId.clear();
                break;
            default:
                m_working.SettleTypeId.clear();
                break;
            }
        });
        return e;
    };
    if (rows.qty) {
        edtQty = new QLineEdit(RoundTo4Str(rec.Qty), this);
        edtQty->setObjectName(QStringLiteral("edtQty"));
        // The record has no price of its own here, so it is derived: Total 100 with Qty 4 shows
        // 25. A zero quantity shows "0" and avoids the division.
        edtPrice = new QLineEdit(isZero(rec.Qty) ? QStringLiteral("0") : FormatFloatRound(u"0.0000", rec.Total / rec.Qty), this);
        edtPrice->setObjectName(QStringLiteral("edtPrice"));
        edtTotal = new QLineEdit(RoundTo4Str(rec.Total), this);
        edtTotal->setObjectName(QStringLiteral("edtTotal"));
        rdbDebit = new QRadioButton(QStringLiteral("借方"), this);
        auto* lend = new QRadioButton(QStringLiteral("贷方"), this);
        (rec.Direction == u'd' ? rdbDebit : lend)->setChecked(true);
        // Radio buttons have no read-only mode, so this block is disabled as a whole, while the
        // picker rows are set read-only.
        for (QWidget* w : {static_cast<QWidget*>(edtQty), static_cast<QWidget*>(edtPrice), static_cast<QWidget*>(edtTotal),
                           static_cast<QWidget*>(rdbDebit), static_cast<QWidget*>(lend)})
            w->setEnabled(editable);
        form->addRow(QStringLiteral("数    量"), edtQty);
        form->addRow(QStringLiteral("单    价"), edtPrice);
        form->addRow(QStringLiteral("金    额"), edtTotal);
        form->addRow(new QLabel(rec.QtyUnit.isEmpty() ? QStringLiteral("个") : rec.QtyUnit, this));
        auto* side = new QHBoxLayout;
        side->addWidget(rdbDebit);
        side->addWidget(lend);
        form->addRow(QStringLiteral("借贷方向"), side);
        const auto amount = [this] {
            const double q = edtQty->text().toDouble();
            if (q != 0)
                edtTotal->setText(RoundTo4Str(edtPrice->text().toDouble() * q));
        };
        connect(edtQty, &QLineEdit::editingFinished, this, amount);
        connect(edtPrice, &QLineEdit::editingFinished, this, amount);
        // The reverse way: a total changed to 9 with quantity 3 makes the price 3. The two
        // handlers cannot set each other off, because setText() does not emit editingFinished.
        connect(edtTotal, &QLineEdit::editingFinished, this, [this] {
            const double q = edtQty->text().toDouble();
            edtPrice->setText(q != 0 ? RoundTo4Str(edtTotal->text().toDouble() / q) : QStringLiteral("0"));
        });
    }
    if (rows.dept)
        edtDepartment = pickRow(QStringLiteral("部    门"), "edtDepartment", u'D', rec.DeptName);
    if (rows.employee)
        edtEmployee = pickRow(QStringLiteral("职    员"), "edtEmployee", u'E', rec.EmployeeName);
    if (rows.customer)
        edtCustomer = pickRow(QStringLiteral("客    户"), "edtCustomer", u'C', rec.PartnerName);
    if (rows.supplier)
        edtSupplier = pickRow(QStringLiteral("供 应 商"), "edtSupplier", u'S', rec.PartnerName);
    if (rows.project)
        edtMType = pickRow(QStringLiteral("项    目"), "edtMType", u'M', rec.ProjectName);
    if (rows.settlement) {
        edtJType = pickRow(QStringLiteral("结算方式"), "edtJType", u'J', rec.SettleTypeName);
        edtBillNo = new QLineEdit(rec.SettleBillNo, this);
        edtBillNo->setObjectName(QStringLiteral("edtBillNo"));
        form->addRow(QStringLiteral("票    号"), edtBillNo);
        // A line without a settlement date is offered the login date. It reaches the result even
        // if the user leaves it untouched, since OK reads the edit.
        edtJDate = new QLineEdit(rec.SettleDate.isEmpty() ? dm.login().LoginDateText : rec.SettleDate, this);
        edtJDate->setObjectName(QStringLiteral("dtpJDate"));
        form->addRow(QStringLiteral("结算日期"), edtJDate);
    }
    if (!rows.customItems.isEmpty()) {
        auto* box = new QGroupBox(QStringLiteral("自定义项目"), this);
        auto* items = new QFormLayout(box);
        for (const CustomItemDef& d : rows.customItems) {
            // Item numbers count from 1 and the array from 0, so item 3 reads slot 2; a number
            // below 1 must not come in here. A maxLength of 0 leaves Qt's own limit in place.
            auto* e = new QLineEdit(rec.CustomItems[std::size_t(d.number - 1)], box);
            if (d.maxLength > 0)
                e->setMaxLength(d.maxLength);
            e->setReadOnly(!editable);
            items->addRow(d.name, e);
            customEdits.append(e);
            m_customKinds.append(customItemKind(d));
            // customEdits and m_customKinds grow together, so one index finds both the edit and
            // its kind. Appending to one without the other would make convertCustomItem() read the
            // wrong kind.
            const qsizetype index = customEdits.size() - 1;
            connect(e, &QLineEdit::editingFinished, this, [this, index] {
                if (!convertCustomItem(index))
                    forms::ShowMsg(QStringLiteral("日期录入错误！请重新录入"), QStringLiteral("错误"), forms::TMsgKind::mkError,
                                   forms::TMsgButton::mbtOK);
            });
        }
        layout->addWidget(box);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    // OK goes to the tests first and not straight to accept(), which btnOkClick() calls itself
    // once they pass.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmAsstAcnt::btnOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Opens the base record picker for the row's letter and hands the first record picked to
// takePicked(). A cancelled or empty pick returns early and leaves both the row and m_working as
// they were.
void TfrmAsstAcnt::pick(QChar letter, QLineEdit* edit, bool search)
{
    basedata::TBaseArray picked;
    // Projects can be limited to the class that the account names. The other letters, and accounts
    // without a class, pass "00000".
    const QString parentFilter = letter == u'M' && !m_flags.projectClass.isEmpty() ? m_flags.projectClass : QStringLiteral("00000");
    if (!basedata::SelectBaseByLetter(m_dm, letter, u'0', search ? edit->text().trimmed() : QString(), parentFilter, QString(),
                                      TBaseSelectOptions(), picked, this)
        || picked.isEmpty())
        return;
    takePicked(letter, picked.first().TypeID, picked.first().FullName);
}

// Writes id, name and edit together so that the row shows the record whose id is kept. The row of
// the letter must have been built, because apart from the partner edits the pointer is used
// without a test.
void TfrmAsstAcnt::takePicked(QChar letter, const QString& id, const QString& name)
{
    switch (letter.unicode()) {
    case u'D':
        m_working.DeptId = id;
        m_working.DeptName = name;
        edtDepartment->setText(name);
        break;
    case u'E':
        m_working.EmployeeId = id;
        m_working.EmployeeName = name;
        edtEmployee->setText(name);
        break;
    case u'C':
    case u'S':
        m_working.PartnerId = id;
        m_working.PartnerName = name;
        // Either partner row may be missing, so each pointer is tested; when both exist they show
        // the same partner.
        for (QLineEdit* e : {edtCustomer, edtSupplier})
            if (e)
                e->setText(name);
        break;
    case u'M':
        m_working.ProjectId = id;
        m_working.ProjectName = name;
        edtMType->setText(name);
        break;
    default:
        m_working.SettleTypeId = id;
        m_working.SettleTypeName = name;
        edtJType->setText(name);
        break;
    }
}

// Passes the text through customItemLeft() for the item's kind and puts the converted form back
// into the edit. A read-only edit counts as valid and is not rewritten, so an old value cannot
// block a dialog that is only being viewed.
bool TfrmAsstAcnt::convertCustomItem(qsizetype index)
{
    QLineEdit* e = customEdits.at(index);
    if (e->isReadOnly())
        return true;
    const Converted<QString> left = customItemLeft(m_customKinds.at(index), e->text());
    if (!left) {
        e->setFocus();
        return false;
    }
    // Rewriting equal text would still move the cursor and drop the undo history, so setText()
    // runs on a real change only.
    if (left.value != e->text())
        e->setText(left.value);
    return true;
}

// Overridden because QDialog's accept() and reject() both end here, which makes it the place that
// can hold the dialog open. The focused edit is tested since its editingFinished may not have come
// yet, for example when Escape is pressed while typing.
void TfrmAsstAcnt::done(int result)
{
    // OK, cancel and the close box alike: a date item being typed in is read
    // first and keeps the dialog open when it is no date.
    const qsizetype focused = customEdits.indexOf(qobject_cast<QLineEdit*>(focusWidget()));
    // The focus may be on a button or nowhere; the cast then gives null, indexOf() answers -1, and
    // the kinds must not be indexed. An empty date passes, so this test does not force one to be
    // entered.
    if (focused >= 0 && m_customKinds.at(focused) == CustomItemKind::Date && !customEdits.at(focused)->text().isEmpty()
        && !convertCustomItem(focused)) {
        forms::ShowMsg(QStringLiteral("日期录入错误，请重新录入！"), m_dm.GetLibString(1603), forms::TMsgKind::mkError,
                       forms::TMsgButton::mbtOK);
        return;
    }
    QDialog::done(result);
}

// Tests, confirms, then composes. A refusal or a declined question returns before m_working or
// m_result changes, and the user goes on with the same values. m_result has to be filled before
// accept(), since EditLineAuxiliary() reads it once exec() returns.
void TfrmAsstAcnt::btnOkClick()
{
    QList<QString> customs;
    for (QLineEdit* e : customEdits)
        customs.append(e->text());
    // The typed total goes into a copy for the test, and m_working keeps the old one. The final
    // total travels to auxiliaryResult() as text.
    LineAuxiliary checked = m_working;
    if (m_rows.qty)
        checked.Total = edtTotal->text().toDouble();
    const QString refusal = auxiliaryRefusal(m_rows, checked, customs);
    if (!refusal.isEmpty()) {
        forms::ShowMsg(refusal, QString(), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
        return;
    }
    // A negative total is allowed but has to be confirmed: "-50" brings the question, while 0 and
    // positive amounts go straight on.
    if (m_rows.qty && checked.Total < 0
        && forms::ShowMsg(QStringLiteral("金额输入为负数，是否要保存？"), QString(), forms::TMsgKind::mkConfirmation,
                          forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
            != forms::mrOk)
        return;
    // These edits exist with the settlement rows alone, so the flag guards the pointers. The
    // settlement type's id is not read here: takePicked() or a blank row has already set it.
    if (m_rows.settlement) {
        m_working.SettleBillNo = edtBillNo->text();
        m_working.SettleDate = edtJDate->text().trimmed();
        m_working.SettleTypeName = edtJType->text();
    }
    // Without quantity rows the pointers are null, so empty texts go in and the direction stays
    // that of the record. The price is not handed over, as it follows from the total and the
    // quantity.
    m_result = auxiliaryResult(m_rows, m_working, edtQty ? edtQty->text() : QString(), edtTotal ? edtTotal->text() : QString(),
                               rdbDebit ? rdbDebit->isChecked() : m_working.Direction == u'd', customs);
    accept();
}

namespace {

QList<CustomItemDef> customItemCatalogue(client::TdmClient& dm)
{
    QList<CustomItemDef> items;
    client::ClientDataSet rows;
    try {
        dm.OpenSQLData(QStringLiteral("VT_CustomItems"), rows);
    } catch (const std::exception&) {
        return items; // the catalogue out of reach: no custom item shows
    }
    // The values are listed in the field order of CustomItemDef, so a change to that struct's
    // order has to be repeated here.
    for (rows.first(); !rows.eof(); rows.next())
        items.append({int(rows.fieldByName(u"ItemId").asInteger()), rows.fieldByName(u"ItemName").asString().trimmed(),
                      rows.fieldByName(u"DataType").asString(), rows.fieldByName(u"NotNeed").asInteger() != 0,
                      int(rows.fieldByName(u"MaxLength").asInteger())});
    return items;
}

} // namespace

// Leaves `rec` untouched and answers false in three cases: the account is not found, it has no row
// to show, or the user cancels. A caller can therefore not tell "nothing to enter" from
// "cancelled" by the result.
bool EditLineAuxiliary(client::TdmClient& dm, const QString& accountId, bool editable, bool withSettlement, LineAuxiliary& rec,
                       int onlyItem, int, QWidget* parent)
{
    const AccountFlags f = readAccountFlags(dm, accountId);
    if (!f.found)
        return false;
    // The mask counts as unset when it is empty or made of 30 zeros. The catalogue is queried only
    // when custom items can appear, which saves a server call for the other accounts.
    const bool custom = onlyItem == 0 && withSettlement && !f.customItems.isEmpty() && f.customItems != QString(30, u'0');
    const AuxiliaryRows rows = auxiliaryRows(f, onlyItem, withSettlement, custom ? customItemCatalogue(dm) : QList<CustomItemDef>{});
    if (!rows.any())
        return false;
    TfrmAsstAcnt dialog(dm, f, rows, editable, rec, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    rec = dialog.result();
    return true;
}

// ---- the account hints ------------------------------------------------------------------------

TfrmAccountHint::TfrmAccountHint(client::TdmClient& dm, const QString& text, QWidget* parent)
    : QDialog(parent)
{
    // Building the dialog does not look at the "PZSubjectRPHint" value, so a caller that wants to
    // respect it has to read it before asking.
    setWindowTitle(QStringLiteral("提示"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    cbNextShow = new QCheckBox(QStringLiteral("以后不再提示"), this);
    cbNextShow->setObjectName(QStringLiteral("cbNextShow"));
    layout->addWidget(cbNextShow);
    // Ticking silences the hints at once; clearing the tick writes nothing.
    connect(cbNextShow, &QCheckBox::toggled, this, [&dm](bool on) {
        // Written while the dialog is still open, so answering "否(&N)" or closing the box
        // afterwards does not take the choice back. The slot holds `dm` by reference, which must
        // live as long as the dialog.
        if (on)
            dm.SetSysValueCW(QStringLiteral("PZSubjectRPHint"), QStringLiteral("0"));
    });
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("是(&Y)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("否(&N)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Closing the box counts as "否(&N)", because QDialog turns it into reject(); only the yes button
// lets the entry go on.
bool ConfirmStockAccountEntry(client::TdmClient& dm, QWidget* parent)
{
    TfrmAccountHint hint(
        dm,
        QStringLiteral("  本系统设有专门的进销存模块，建议到该模块处理相关业务，否则可能会导致进销存系统和账务系统数据不等。是否继续？"),
        parent);
    return hint.exec() == QDialog::Accepted;
}

bool ConfirmRPAccountEntry(client::TdmClient& dm, QWidget* parent)
{
    TfrmAccountHint hint(
        dm,
        QStringLiteral(
            "    本系统专门设有“收（付）款单”来处理有关的收（付）款业务，建议您使用该项功能，否则可能导致业务报表与账务报表的有关数据出现差异。是否继续？"),
        parent);
    return hint.exec() == QDialog::Accepted;
}

// ---- the rate ------------------------------------------------------------------------------

TfrmModifyRate::TfrmModifyRate(double rate, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmModifyRate"));
    setWindowTitle(QStringLiteral("汇率修改"));
    auto* layout = new QFormLayout(this);
    // 15 significant digits show a decimal rate as it was entered, so 6.8 appears as "6.8" and not
    // with the digits of its binary form.
    edtRate = new QLineEdit(QString::number(rate, 'g', 15), this);
    edtRate->setObjectName(QStringLiteral("edtRate"));
    edtRate->setMaxLength(12);
    edtRate->setValidator(nullptr);
    layout->addRow(QStringLiteral("当前汇率"), edtRate);
    // textEdited comes from the user's typing and not from setText(), so the correction inside the
    // slot does not call it again.
    connect(edtRate, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Digits and one point only; at most 6 decimals.
        QString kept;
        bool point = false;
        // Drops whatever is neither a digit nor the first point, so "1a2..5" becomes "12.5". The
        // decimals are cut afterwards, on text that holds one point at most.
        for (QChar c : text) {
            if (c.isDigit() || (c == u'.' && !point)) {
                point = point || c == u'.';
                kept += c;
            }
        }
        kept = acceptedRateText(kept);
        // setText() moves the cursor to the end, so text that needed no correction is left alone
        // and editing in the middle stays possible.
        if (kept != text)
            edtRate->setText(kept);
    });
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

// The position is in screen coordinates, as a dialog is a window of its own, and is set before
// exec() shows it. Cancelling gives back the very value passed in, not one read again from the
// text.
double AskLineExchangeRate(int left, int top, double rate, QWidget* parent)
{
    TfrmModifyRate dialog(rate, parent);
    dialog.move(left, top);
    if (dialog.exec() != QDialog::Accepted)
        return rate;
    // An emptied edit means a rate of 0, which differs from cancelling; the caller has to be ready
    // for a zero.
    return dialog.edtRate->text().isEmpty() ? 0 : dialog.edtRate->text().toDouble();
}

// ---- the current balance ---------------------------------------------------------------------

TfrmSubjectCurBalance::TfrmSubjectCurBalance(const CurrentBalance& b, bool foreignColumn, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSubjectCurBalance"));
    setWindowTitle(QStringLiteral("最新余额一览表"));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    lblAccount = new QLabel(b.account, this);
    head->addRow(QStringLiteral("科  目"), lblAccount);
    head->addRow(QStringLiteral("辅助项"), new QLabel(b.auxItems, this));
    head->addRow(QStringLiteral("日  期"), new QLabel(b.date, this));
    head->addRow(QStringLiteral("数量单位"), new QLabel(b.qtyUnit, this));
    if (foreignColumn)
        head->addRow(QStringLiteral("币  种"), new QLabel(b.currency, this));
    layout->addLayout(head);
    // Headings and cells are built in the same order, and the foreign amount sits between amount
    // and quantity. Quantity is thus column 4 without the foreign column and column 5 with it; a
    // column added here needs its cell below.
    QStringList columns{QStringLiteral("行号"), QStringLiteral("栏目名称"), QStringLiteral("方向"), QStringLiteral("金额")};
    if (foreignColumn)
        columns.append(QStringLiteral("外币"));
    columns.append(QStringLiteral("数量"));
    MainGrid = new QTableWidget(int(b.rows.size()), int(columns.size()), this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setHorizontalHeaderLabels(columns);
    MainGrid->verticalHeader()->hide();
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < b.rows.size(); ++r) {
        const BalanceRow& row = b.rows.at(r);
        QStringList cells{QString::number(r + 1), row.caption, row.side, RoundTo4Str(row.amount)};
        if (foreignColumn)
            cells.append(RoundTo4Str(row.foreign));
        cells.append(RoundTo4Str(row.qty));
        // The table takes ownership of the items, so nothing has to delete them.
        for (int c = 0; c < cells.size(); ++c)
            MainGrid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    layout->addWidget(MainGrid);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close);
    resize(520, 320);
}

bool ShowAccountCurrentBalance(client::TdmClient& dm, const QString& accountId, const VoucherDocument::Pending& pending, QWidget* parent)
{
    const CurrentBalance b = readCurrentBalance(dm, accountId, pending);
    if (!b.found)
        return false;
    // Option 88 decides whether the currency line and the foreign column appear. The answer of
    // exec() is dropped because closing is the one thing the user can do.
    TfrmSubjectCurBalance dialog(b, dm.SysOption(88), parent);
    dialog.exec();
    return false;
}

// ---- the voucher by type and number ---------------------------------------------------------

TfrmGetVoucher::TfrmGetVoucher(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmGetVoucher"));
    SetTitle(QStringLiteral("凭证定位"));
    auto* form = new QFormLayout(pnlEntry);
    cbType = new QComboBox(pnlEntry);
    cbType->setObjectName(QStringLiteral("cbType"));
    // The types of the group in the order they come; no item for all types.
    for (const VoucherType& t : loadVoucherTypes(dm))
        cbType->addItem(t.fullName, t.id);
    // An account set without voucher types gets index -1, which the find button tests before it
    // accepts.
    cbType->setCurrentIndex(cbType->count() > 0 ? 0 : -1);
    seNumber = new QSpinBox(pnlEntry);
    seNumber->setObjectName(QStringLiteral("seNumber"));
    // The range is set before the value because a spin box starts with 99 as its maximum; the
    // upper end is the largest 32-bit int.
    seNumber->setRange(1, 2147483647);
    seNumber->setValue(1);
    form->addRow(QStringLiteral("选择凭证类型："), cbType);
    form->addRow(QStringLiteral("录入凭证编号："), seNumber);
    auto* bottom = new QHBoxLayout(pnlBottom);
    btnFind = new QPushButton(QStringLiteral("查 找(&F)"), pnlBottom);
    btnCancel = new QPushButton(QStringLiteral("放 弃(&C)"), pnlBottom);
    // Push buttons in a dialog are auto-default, so Enter in a field would click one of them.
    // Switching that off leaves Enter free for keyPressEvent().
    for (QPushButton* b : {btnFind, btnCancel}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    connect(btnFind, &QPushButton::clicked, this, [this] {
        // With no type selected the click does nothing and the dialog stays open, so an accepted
        // dialog does have a type.
        if (cbType->currentIndex() >= 0)
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmGetVoucher::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    QWidget* at = focusWidget();
    // The focus may sit on a widget inside the combo box or the spin box, such as its line edit,
    // hence the ancestor tests. Other keys, and Enter elsewhere, go to the base class.
    if (enter && at && (at == cbType || cbType->isAncestorOf(at) || at == seNumber || seNumber->isAncestorOf(at))) {
        focusNextChild();
        return;
    }
    TfrmDialogParent::keyPressEvent(e);
}

// Writes `typeId` and `number` after acceptance alone, so a caller may pass in values it wants to
// keep on cancel.
bool AskVoucherNumber(client::TdmClient& dm, int& typeId, int& number, QWidget* parent)
{
    TfrmGetVoucher dialog(dm, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The mask keeps the low byte, so 259 would come out as 3.
    typeId = dialog.cbType->currentData().toInt() & 0xFF; // a type id is one byte
    number = dialog.seNumber->value();
    return true;
}

} // namespace ledra::vouchers
