/*
 * Enters or edits one line of a cashier book: kind 0 is the cash journal, 1 the bank journal and 2
 * the bank statement. EditJournalLine builds the dialog, and prepare() must run before exec() to
 * fill the fields with defaults or with the stored line. On OK the fields are gathered by values()
 * and written through m_entry, which also supplies default dates and serials. A line id of 0 means
 * a new line and allows several entries in a row. m_loading keeps the dialog's own date changes
 * from counting as the user's.
 */
#include "modules/cashier/TfrmModifyDaily.h"

#include "modules/cashier/CashierWindowTools.h"

#include "common/error/UserError.h"
#include "common/format/NumberRead.h"
#include "common/numeric/Decimal.h"
#include "modules/accounts/CommonAbstracts.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/cashier/LeaveUnsaved.h"
#include "modules/cashier/MoneyValue.h"
#include "modules/vouchers/VoucherSelect.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/SharedLookups.h"
#include "session/services/SharedQuestions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace ledra::cashier {

using namespace forms;

namespace {

constexpr int kGenericErrorMessage = 2193;
constexpr int kOpeningDateMessage = 2213;
// Used for the display and for exchanging dates with m_entry. Year, month and day stand in falling
// order with fixed widths, so two such texts compare like the dates themselves; checkOpeningDate
// relies on that.
const QString kDay = QStringLiteral("yyyy-MM-dd");

// The one format for amounts the dialog puts into its fields, whether loaded, picked, cleared or
// typed.
QString money(qint64 units)
{
    return journalMoney(units, true);
}
QPushButton* pickerButton(QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setFixedWidth(24);
    return b;
}

} // namespace

// Builds every control for every kind and then hides what the book does not use, so the other
// methods can read and set all fields without checking that they exist. The signals are connected
// here, before prepare() fills the fields.
TfrmModifyDaily::TfrmModifyDaily(client::TdmClient& dm, int kind, const DailyQueryCond& conditions, bool openingItems, qint64 lineId,
                                 QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_entry(dm, kind, openingItems, conditions)
    , m_kind(kind)
    , m_openingItems(openingItems)
    , m_conditions(conditions)
    , m_lineId(lineId)
{
    SetTitle(kind == 0 ? QStringLiteral("现金日记账") : kind == 1 ? QStringLiteral("银行日记账") : QStringLiteral("银行对账单"));
    auto* grid = new QGridLayout(pnlEntry);
    int row = 0;
    auto label = [&](const QString& text) { grid->addWidget(new QLabel(text, pnlEntry), row, 0); };
    label(kind == 0 ? QStringLiteral("现金科目") : QStringLiteral("银行科目"));
    lblSubject = new QLabel(conditions.subjectCode + QStringLiteral(" - ") + conditions.subjectName, pnlEntry);
    grid->addWidget(lblSubject, row++, 1, 1, 3);
    label(kind == 0 ? QStringLiteral("登记日期") : QStringLiteral("结算日期"));
    dtpDate = new QDateEdit(pnlEntry);
    dtpDate->setDisplayFormat(kDay);
    dtpDate->setCalendarPopup(true);
    grid->addWidget(dtpDate, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("序号"), pnlEntry), row, 2);
    edtSerialNO = new QLineEdit(pnlEntry);
    // Up to five digits, none of them required, so the field can be left empty; values() turns
    // that into -1. Only a new line may have its serial typed.
    edtSerialNO->setInputMask(QStringLiteral("00000"));
    edtSerialNO->setEnabled(lineId == 0);
    grid->addWidget(edtSerialNO, row++, 3);

    pnlVoucher = new QWidget(pnlEntry);
    auto* voucher = new QGridLayout(pnlVoucher);
    voucher->setContentsMargins(0, 0, 0, 0);
    voucher->addWidget(new QLabel(QStringLiteral("凭证期间"), pnlVoucher), 0, 0);
    cbPeriod = new QComboBox(pnlVoucher);
    // The items run from "01" to "12", so the index is the period less one; the other methods
    // convert in both directions on that basis.
    for (int p = 1; p <= 12; ++p)
        cbPeriod->addItem(QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')));
    voucher->addWidget(cbPeriod, 0, 1);
    voucher->addWidget(new QLabel(QStringLiteral("凭证号"), pnlVoucher), 0, 2);
    edtVoucherNO = new QLineEdit(pnlVoucher);
    auto* btnVoucher = pickerButton(pnlVoucher);
    auto* voucherRow = new QHBoxLayout;
    voucherRow->addWidget(edtVoucherNO);
    voucherRow->addWidget(btnVoucher);
    voucher->addLayout(voucherRow, 0, 3);
    voucher->addWidget(new QLabel(QStringLiteral("对方科目"), pnlVoucher), 1, 0);
    edtOtherSubject = new QLineEdit(pnlVoucher);
    edtOtherSubject->setToolTip(QStringLiteral("点击按钮查看明细"));
    voucher->addWidget(edtOtherSubject, 1, 1, 1, 3);
    grid->addWidget(pnlVoucher, row++, 0, 1, 4);

    pnlSettlement = new QWidget(pnlEntry);
    auto* settlement = new QGridLayout(pnlSettlement);
    settlement->setContentsMargins(0, 0, 0, 0);
    chkSettlementDate = new QCheckBox(QStringLiteral("结算日期"), pnlSettlement);
    dtpSettlementDate = new QDateEdit(pnlSettlement);
    dtpSettlementDate->setDisplayFormat(kDay);
    dtpSettlementDate->setCalendarPopup(true);
    settlement->addWidget(chkSettlementDate, 0, 0);
    settlement->addWidget(dtpSettlementDate, 0, 1);
    settlement->addWidget(new QLabel(QStringLiteral("结算方式"), pnlSettlement), 1, 0);
    edtSettlementType = new QLineEdit(pnlSettlement);
    auto* btnSettlementType = pickerButton(pnlSettlement);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(edtSettlementType);
    typeRow->addWidget(btnSettlementType);
    settlement->addLayout(typeRow, 1, 1);
    settlement->addWidget(new QLabel(QStringLiteral("结算号"), pnlSettlement), 1, 2);
    edtSettlementNo = new QLineEdit(pnlSettlement);
    settlement->addWidget(edtSettlementNo, 1, 3);
    grid->addWidget(pnlSettlement, row++, 0, 1, 4);

    label(QStringLiteral("经办人"));
    edtHander = new QLineEdit(pnlEntry);
    auto* btnHandler = pickerButton(pnlEntry);
    auto* handlerRow = new QHBoxLayout;
    handlerRow->addWidget(edtHander);
    handlerRow->addWidget(btnHandler);
    grid->addLayout(handlerRow, row++, 1, 1, 3);
    label(QStringLiteral("借方金额"));
    edtDebitTotal = new QLineEdit(pnlEntry);
    grid->addWidget(edtDebitTotal, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("贷方金额"), pnlEntry), row, 2);
    edtLendTotal = new QLineEdit(pnlEntry);
    grid->addWidget(edtLendTotal, row++, 3);
    for (QLineEdit* e : {edtDebitTotal, edtLendTotal}) {
        e->setMaxLength(12);
        e->setAlignment(Qt::AlignRight);
    }
    label(QStringLiteral("摘要"));
    edtSummary = new QLineEdit(pnlEntry);
    auto* btnSummary = pickerButton(pnlEntry);
    auto* summaryRow = new QHBoxLayout;
    summaryRow->addWidget(edtSummary);
    summaryRow->addWidget(btnSummary);
    grid->addLayout(summaryRow, row++, 1, 1, 3);
    chkContinue = new QCheckBox(QStringLiteral("继续录入"), pnlEntry);
    grid->addWidget(chkContinue, row++, 0, 1, 2);

    auto* bottom = new QHBoxLayout(pnlBottom);
    btnOk = new QPushButton(QStringLiteral("确定"), pnlBottom);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlBottom);
    btnOk->setDefault(true);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);

    // The layout of the book: cash has no settlement, the statement no voucher;
    // the bank books settle on the entry date.
    pnlSettlement->setVisible(kind != 0);
    pnlVoucher->setVisible(kind != 2);
    chkSettlementDate->setVisible(kind == 0);
    dtpSettlementDate->setVisible(kind == 0);

    // textEdited reports typing but not setText, so filling the fields from code does not mark a
    // change. The methods that set a picked text and want it counted call changed() themselves.
    for (QLineEdit* e : {edtSerialNO, edtVoucherNO, edtHander, edtDebitTotal, edtLendTotal, edtSummary, edtSettlementNo})
        connect(e, &QLineEdit::textEdited, this, &TfrmModifyDaily::changed);
    connect(cbPeriod, &QComboBox::activated, this, &TfrmModifyDaily::changed);
    // Unlike textEdited, dateChanged is also emitted for setDate, which is why code that sets the
    // date raises m_loading first.
    connect(dtpDate, &QDateEdit::dateChanged, this, &TfrmModifyDaily::dateChanged);
    connect(dtpSettlementDate, &QDateEdit::dateChanged, this, [this] {
        if (!m_loading)
            changed();
    });
    connect(chkSettlementDate, &QCheckBox::toggled, dtpSettlementDate, &QWidget::setEnabled);
    connect(btnVoucher, &QPushButton::clicked, this, &TfrmModifyDaily::pickVoucher);
    connect(btnHandler, &QPushButton::clicked, this, &TfrmModifyDaily::pickHandler);
    connect(btnSettlementType, &QPushButton::clicked, this, &TfrmModifyDaily::pickSettlementType);
    connect(btnSummary, &QPushButton::clicked, this, &TfrmModifyDaily::pickSummary);
    connect(edtVoucherNO, &QLineEdit::editingFinished, this, [this] {
        if (edtVoucherNO->text().trimmed().isEmpty()) {
            m_voucherId = 0;
            edtOtherSubject->clear();
        }
    });
    // An emptied handler field drops the id as well, since values() would otherwise still pass the
    // former handler on to the save.
    connect(edtHander, &QLineEdit::editingFinished, this, [this] {
        if (edtHander->text().trimmed().isEmpty())
            m_handlerId.clear();
    });
    for (QLineEdit* e : {edtDebitTotal, edtLendTotal})
        connect(e, &QLineEdit::editingFinished, this, [e] {
            // A blank field is left blank rather than being rewritten as a formatted amount.
            if (!e->text().trimmed().isEmpty())
                e->setText(money(moneyUnitsOfText(e->text())));
        });
    connect(btnOk, &QPushButton::clicked, this, &TfrmModifyDaily::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmModifyDaily::btnCancelClick);
    // Enter moves on; an empty handler or voucher field opens its picker, the summary its own.
    enterMovesOn(*this, [this](QWidget* control) {
        // True tells enterMovesOn that the key has been used, false lets the focus move on. The
        // summary opens its picker even when it already holds text.
        if (control == edtHander && edtHander->text().trimmed().isEmpty())
            pickHandler();
        else if (control == edtVoucherNO && edtVoucherNO->text().trimmed().isEmpty())
            pickVoucher();
        else if (control == edtSummary)
            pickSummary();
        else
            return false;
        return true;
    });
}

// Fills the fields in two rounds: first the defaults, then for an existing line its stored values
// over them. False means the line could not be loaded, and the dialog is then not shown.
bool TfrmModifyDaily::prepare(const QString& handlerId, const QString& handlerName)
{
    client::DataModuleServices services(m_dm);
    m_loading = true;
    // The clamp keeps the index within the twelve items: a period of 0 selects "01" and one of 13
    // selects "12".
    cbPeriod->setCurrentIndex(std::clamp(GetPeriodNo(services), 1, 12) - 1);
    const QString date = m_entry.defaultEntryDate();
    dtpDate->setDate(QDate::fromString(date, kDay));
    edtSerialNO->setText(QString::number(m_entry.nextSerial(date)));
    dtpSettlementDate->setDate(dtpDate->date());
    chkSettlementDate->setChecked(false);
    // Unticking a box that is already unticked emits no toggled signal, so the date field has to
    // be disabled explicitly.
    dtpSettlementDate->setEnabled(false);
    m_handlerId = handlerId;
    edtHander->setText(handlerName);
    m_loading = false;
    if (m_lineId == 0) {
        // Clearing gives a new line its zero amounts and resets m_modified, but it also wipes the
        // handler, so the caller's handler is set once more afterwards.
        clearForNext();
        m_handlerId = handlerId;
        edtHander->setText(handlerName);
        return true;
    }
    JournalLineValues v;
    if (!m_entry.loadLine(m_lineId, v))
        return false;
    m_loading = true;
    // The stored date and serial are remembered so that dateChanged can give the line its own
    // number back.
    m_ownDate = v.date;
    m_ownSerial = v.serial;
    dtpDate->setDate(QDate::fromString(v.date, kDay));
    edtSerialNO->setText(QString::number(v.serial));
    if (m_kind != 2) {
        m_voucherId = v.voucherId;
        edtOtherSubject->setText(v.contra);
        edtHander->setText(v.handlerText);
    }
    m_handlerId = v.handlerId;
    edtSummary->setText(v.summary);
    edtDebitTotal->setText(money(v.debit));
    edtLendTotal->setText(money(v.credit));
    if (m_kind != 0) {
        m_settleTypeId = v.settleType;
        QString name;
        // Without a settlement type there is nothing to look up and the shown name stays empty.
        if (!m_settleTypeId.isEmpty())
            GetNameById(services, QStringLiteral("jtion"), m_settleTypeId, name);
        edtSettlementType->setText(name);
        edtSettlementNo->setText(v.settleNo);
    } else if (!v.settleDate.isEmpty()) {
        // Ticking the box also enables the date field through its toggled signal. Only the first
        // 10 characters are parsed, so "2024-03-05 00:00:00" is read as 2024-03-05.
        chkSettlementDate->setChecked(true);
        dtpSettlementDate->setDate(QDate::fromString(v.settleDate.left(10), kDay));
    }
    m_loading = false;
    m_modified = false;
    // Continued entry applies to new lines alone; btnOkClick tests the line id as well.
    chkContinue->setVisible(false);
    return true;
}

// m_modified stands for input not yet saved and is reset by a save or by clearing. m_anyChange is
// not reset by either, so it still tells of a change after the fields have been emptied for the
// next line.
void TfrmModifyDaily::changed()
{
    if (m_loading)
        return;
    m_modified = true;
    m_anyChange = true;
}

void TfrmModifyDaily::dateChanged()
{
    if (m_loading)
        return;
    const QString date = dtpDate->date().toString(kDay);
    edtSerialNO->setText(QString::number(m_lineId != 0 && date == m_ownDate ? m_ownSerial : m_entry.nextSerial(date)));
    changed();
}

// The date and the serial are left alone on purpose of the entry sequence: prepare() or save() has
// already set them for the line to come.
void TfrmModifyDaily::clearForNext()
{
    edtVoucherNO->clear();
    m_voucherId = 0;
    edtOtherSubject->clear();
    chkSettlementDate->setChecked(false);
    dtpSettlementDate->setEnabled(false);
    edtSettlementNo->clear();
    edtHander->clear();
    m_handlerId.clear();
    edtDebitTotal->setText(money(0));
    edtLendTotal->setText(money(0));
    edtSummary->clear();
    m_modified = false;
}

// Collects the fields without checking them; the decision whether they make a valid line is left
// to m_entry.saveLine. An empty serial is passed as -1, which no typed serial can be, as the mask
// accepts digits only.
JournalLineValues TfrmModifyDaily::values() const
{
    JournalLineValues v;
    v.date = dtpDate->date().toString(kDay);
    v.serial = edtSerialNO->text().trimmed().isEmpty() ? -1 : edtSerialNO->text().trimmed().toInt();
    v.voucherId = m_voucherId;
    v.contra = edtOtherSubject->text().trimmed();
    v.handlerId = m_handlerId;
    v.handlerText = edtHander->text();
    v.summary = edtSummary->text();
    v.debit = moneyUnitsOfText(edtDebitTotal->text());
    v.credit = moneyUnitsOfText(edtLendTotal->text());
    v.settleType = m_settleTypeId;
    v.settleNo = edtSettlementNo->text();
    if (m_kind == 0 && chkSettlementDate->isChecked())
        v.settleDate = dtpSettlementDate->date().toString(kDay);
    return v;
}

// On failure the input and m_modified stay, so the user can correct it, and the focus goes to the
// debit field if both amounts are zero. On success the serial field already shows the next number
// for the same date, ready for a continued entry.
bool TfrmModifyDaily::save()
{
    const JournalLineValues v = values();
    if (!m_entry.saveLine(m_lineId, v)) {
        if (v.debit == 0 && v.credit == 0)
            edtDebitTotal->setFocus();
        return false;
    }
    m_loading = true;
    edtSerialNO->setText(QString::number(m_entry.nextSerial(v.date)));
    m_loading = false;
    m_modified = false;
    m_anyChange = true;
    return true;
}

// Opening items must be dated no later than the first day of the starting period. Other lines pass
// at once, and so do opening items when no starting month is set or its dates cannot be read, as
// there is no limit to compare with.
bool TfrmModifyDaily::checkOpeningDate()
{
    if (!m_openingItems)
        return true;
    client::DataModuleServices services(m_dm);
    QString first, last;
    const int startMonth = StrToIntSafe(services.ReadSysValueCW(QStringLiteral("RPOpenMonth")));
    if (startMonth <= 0 || !services.GetPeriodDates(startMonth, first, last))
        return true;
    // Brings the day into the form of kDay: "2024/01/01 00:00:00" becomes "2024-01-01". An entry
    // of 2024-01-01 then passes, and one of 2024-01-02 is refused.
    first = first.replace(u'/', u'-').left(10);
    if (dtpDate->date().toString(kDay) <= first)
        return true;
    ShowMsg(services.GetServerMessage(kOpeningDateMessage).replace(QStringLiteral("%s"), first), QString(), TMsgKind::mkError,
            TMsgButtons(TMsgButton::mbtOK));
    // The refused date is replaced by the default one. With m_loading set, dateChanged stays out
    // of it, so the correction is not taken for user input and the serial is fetched just once,
    // below.
    m_loading = true;
    const QString date = m_entry.defaultEntryDate();
    dtpDate->setDate(QDate::fromString(date, kDay));
    edtSerialNO->setText(QString::number(m_entry.nextSerial(date)));
    m_loading = false;
    dtpDate->setFocus();
    return false;
}

// The order matters: a refused opening date stops everything, even with nothing typed. Untouched
// input then closes the dialog as rejected without writing a line, which is also how a run of
// continued entries ends when the next line is left empty.
void TfrmModifyDaily::btnOkClick()
{
    if (!checkOpeningDate())
        return;
    if (!m_modified) {
        reject();
        return;
    }
    if (!save())
        return;
    // The dialog stays open for the next new line; the focus returns to the date, which keeps its
    // value.
    if (m_lineId == 0 && chkContinue->isChecked()) {
        clearForNext();
        dtpDate->setFocus();
        return;
    }
    accept();
}

void TfrmModifyDaily::btnCancelClick()
{
    leaveAskingToSave(*this, m_dm, m_modified, [this] { return save(); });
}

// Takes over a picked voucher, replacing the amounts, the contra account and the summary already
// entered.
void TfrmModifyDaily::applyVoucher(int period, qint64 voucherId, const QString& number, double amount, const QString& contra,
                                   const QString& summary)
{
    cbPeriod->setCurrentIndex(std::clamp(period, 1, 12) - 1);
    m_voucherId = voucherId;
    edtVoucherNO->setText(number);
    edtOtherSubject->setText(contra);
    const qint64 value = Decimal::fromDouble(amount, Decimal::kMoneyScale).units();
    // The sign chooses the side: 250.5 becomes a debit of 250.5 with a zero credit, and -80 a
    // credit of 80 with a zero debit. An amount of 0 leaves both sides at zero.
    edtDebitTotal->setText(money(value > 0 ? value : 0));
    edtLendTotal->setText(money(value > 0 ? 0 : -value));
    edtSummary->setText(summary);
    changed();
}

// The variables go in with the current period and voucher and come back with the choice. They are
// copies, so a cancelled picker changes nothing in the dialog.
void TfrmModifyDaily::pickVoucher()
{
    int period = cbPeriod->currentIndex() + 1, voucherId = int(m_voucherId);
    QString number = edtVoucherNO->text(), contra, summary;
    double amount = 0;
    if (vouchers::SelectFinanceVoucher(m_dm, m_conditions.subjectId, period, voucherId, number, amount, contra, summary, this))
        applyVoucher(period, voucherId, number, amount, contra, summary);
}

// Id and name are set together, so that the saved handler is the one shown. The typed text goes to
// the picker, and just the first picked entry is used.
void TfrmModifyDaily::pickHandler()
{
    basedata::TBaseArray picked;
    if (basedata::SelectBaseByLetter(m_dm, u'E', u'0', edtHander->text(), QString(), QString(), {}, picked, this) && !picked.isEmpty()) {
        m_handlerId = picked.first().TypeID.trimmed();
        edtHander->setText(picked.first().FullName.trimmed());
        changed();
    }
}

void TfrmModifyDaily::pickSettlementType()
{
    basedata::TBaseArray picked;
    if (basedata::SelectBaseByLetter(m_dm, u'J', u'1', edtSettlementType->text(), QString(), QString(), {}, picked, this)
        && !picked.isEmpty()) {
        m_settleTypeId = picked.first().TypeID.trimmed();
        edtSettlementType->setText(picked.first().FullName.trimmed());
    }
}

// The picked text replaces the whole summary; an empty one is ignored so that it cannot wipe what
// was typed.
void TfrmModifyDaily::pickSummary()
{
    QString text;
    if (accounts::SelectCommonAbstract(m_dm, text) && !text.isEmpty()) {
        edtSummary->setText(text);
        changed();
    }
}

// True tells the caller that the book may need a fresh look. Acceptance alone would not do: after
// lines saved with "继续录入" the dialog can still end as rejected, and anyChange() covers that case.
bool EditJournalLine(client::TdmClient& dm, int kind, const DailyQueryCond& conditions, bool openingItems, qint64 lineId,
                     const QString& handlerId, const QString& handlerName, QWidget* parent)
{
    try {
        TfrmModifyDaily dialog(dm, kind, conditions, openingItems, lineId, parent);
        if (!dialog.prepare(handlerId, handlerName))
            return false;
        return dialog.exec() == QDialog::Accepted || dialog.anyChange();
    } catch (const UserError& e) {
        // A UserError raised while the dialog is built or prepared ends here as a warning: the
        // general server message with the error's own text after it. The caller gets false and
        // needs no handling of its own for it.
        client::DataModuleServices services(dm);
        ShowMsg(services.GetServerMessage(kGenericErrorMessage) + u'\r' + e.message(), QString(), TMsgKind::mkWarning,
                TMsgButtons(TMsgButton::mbtOK));
        return false;
    }
}

} // namespace ledra::cashier
