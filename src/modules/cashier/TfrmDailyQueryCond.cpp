/*
 * Builds and runs the dialog that edits the query conditions of a journal. The constructor lays
 * out every control and hides the groups that the mode does not use; loadFromRecord then fills
 * them from the dialog's own copy of the conditions, and saveToRecord writes them back when OK
 * passes its checks. The handlers share the current range bounds, m_rangeStart and m_rangeEnd,
 * which the period boxes move and checkDates compares against. AskJournalConditions wraps all this
 * in one modal call and hands the result back only on acceptance.
 */
#include "modules/cashier/TfrmDailyQueryCond.h"

#include "controls/edits/PickOnTyping.h"
#include "modules/cashier/CashierWindowTools.h"

#include "common/format/NumberRead.h"
#include "common/numeric/Decimal.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/cashier/JournalConditions.h"
#include "modules/cashier/MoneyValue.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/SharedLookups.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::cashier {

using namespace forms;

namespace {

// Number of the server message shown when OK runs without an account.
constexpr int kNoAccountMessage = 2218;
// One format for both the date editors and the dates kept as text in the record, so that what
// saveToRecord writes can be read again by day().
const QString kDay = QStringLiteral("yyyy-MM-dd");

// Takes the first ten characters, which drops a time part, and accepts either separator:
// "2024/03/05 00:00:00" becomes 2024-03-05. Text that does not fit gives an invalid QDate, which
// QDateEdit::setDate ignores, so the editor then keeps its earlier date.
QDate day(const QString& text)
{
    return QDate::fromString(text.left(10).replace(u'/', u'-'), kDay);
}
QDateEdit* dateEdit(QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setDisplayFormat(kDay);
    edit->setCalendarPopup(true);
    return edit;
}
// Each button's id is its position in the captions, from 0. These ids go into the record as
// inState, rangeType and direction, so reordering the captions changes the meaning of stored
// conditions.
QButtonGroup* radios(QWidget* box, QBoxLayout* layout, std::initializer_list<const char16_t*> captions)
{
    auto* group = new QButtonGroup(box);
    int id = 0;
    for (const char16_t* caption : captions) {
        auto* b = new QRadioButton(QString::fromUtf16(caption), box);
        group->addButton(b, id++);
        layout->addWidget(b);
    }
    return group;
}
void warn(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkWarning, TMsgButtons(TMsgButton::mbtOK));
}
// An amount condition as the dialog shows it: empty for none.
QString amountText(qint64 units)
{
    // Zero units stand for "no bound", so an amount bound of exactly 0 is shown as blank too.
    return units == 0 ? QString() : Decimal(units, Decimal::kMoneyScale).toString();
}

} // namespace

// Works on a copy of the conditions, so the caller's record stays as it was until
// AskJournalConditions copies the result back. Groups that a mode does not use are still built and
// only hidden, which lets loadFromRecord and saveToRecord address every control without testing
// the mode.
TfrmDailyQueryCond::TfrmDailyQueryCond(client::TdmClient& dm, int mode, const DailyQueryCond& conditions, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_mode(mode)
    , m_record(conditions)
{
    SetTitle(journalConditionCaption(mode));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("科    目"), pnlEntry), 0, 0);
    edtSubject = new QLineEdit(pnlEntry);
    edtSubject->setReadOnly(true);
    auto* btnSubject = new QPushButton(QStringLiteral("..."), pnlEntry);
    head->addWidget(edtSubject, 0, 1, 1, 3);
    head->addWidget(btnSubject, 0, 4);
    head->addWidget(new QLabel(mode == 3 ? QStringLiteral("日    期") : QStringLiteral("登记日期"), pnlEntry), 1, 0);
    dtpStartDate = dateEdit(pnlEntry);
    dtpEndDate = dateEdit(pnlEntry);
    head->addWidget(dtpStartDate, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("至"), pnlEntry), 1, 2);
    head->addWidget(dtpEndDate, 1, 3);
    layout->addLayout(head);

    pnlAdvanced = new QWidget(pnlEntry);
    auto* advanced = new QVBoxLayout(pnlAdvanced);
    grpState = new QGroupBox(mode == 3 ? QStringLiteral("是否包含记账凭证") : QStringLiteral("是否已达"), pnlAdvanced);
    auto* stateRow = new QHBoxLayout(grpState);
    // Both caption sets fill the same inState field: in mode 3 it selects by voucher, in the other
    // modes by reconciled state. Id 2 means all in either case.
    rgState = mode == 3 ? radios(grpState, stateRow, {u"记账凭证", u"未记账凭证", u"全部"})
                        : radios(grpState, stateRow, {u"已达账", u"未达账", u"全部"});
    advanced->addWidget(grpState);

    auto* grpRange = new QGroupBox(QStringLiteral("日期条件"), pnlAdvanced);
    auto* rangeLayout = new QVBoxLayout(grpRange);
    auto* rangeRow = new QHBoxLayout;
    rgRange = radios(grpRange, rangeRow, {u"会计期间", u"结算日期", u"未达天数"});
    rangeLayout->addLayout(rangeRow);
    pgRange = new QStackedWidget(grpRange);
    auto* periods = new QWidget(pgRange);
    auto* periodRow = new QHBoxLayout(periods);
    cbStartPeriod = new QComboBox(periods);
    cbEndPeriod = new QComboBox(periods);
    // Period p sits at index p - 1 in both boxes, so period 3 is shown as "03" at index 2. The
    // handlers and loadFromRecord rely on this offset.
    for (int p = 1; p <= 12; ++p) {
        cbStartPeriod->addItem(QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')));
        cbEndPeriod->addItem(QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')));
    }
    periodRow->addWidget(cbStartPeriod);
    periodRow->addWidget(new QLabel(QStringLiteral("至"), periods));
    periodRow->addWidget(cbEndPeriod);
    auto* settleDates = new QWidget(pgRange);
    auto* settleRow = new QHBoxLayout(settleDates);
    dtpStartDate2 = dateEdit(settleDates);
    dtpEndDate2 = dateEdit(settleDates);
    settleRow->addWidget(dtpStartDate2);
    settleRow->addWidget(new QLabel(QStringLiteral("至"), settleDates));
    settleRow->addWidget(dtpEndDate2);
    auto* outstanding = new QWidget(pgRange);
    auto* outstandingRow = new QHBoxLayout(outstanding);
    outstandingRow->addWidget(new QLabel(QStringLiteral("截止到"), outstanding));
    dtpEndDate3 = dateEdit(outstanding);
    outstandingRow->addWidget(dtpEndDate3);
    outstandingRow->addWidget(new QLabel(QStringLiteral("未达天数"), outstanding));
    edtDayCount = new QLineEdit(outstanding);
    // The mask admits up to four digits, none of them required, so the field may be left blank.
    edtDayCount->setInputMask(QStringLiteral("0000"));
    outstandingRow->addWidget(edtDayCount);
    outstandingRow->addWidget(new QLabel(QStringLiteral("以上"), outstanding));
    // The pages must be added in the order of the rgRange captions, because the id of the chosen
    // button is used directly as the page index.
    pgRange->addWidget(periods);
    pgRange->addWidget(settleDates);
    pgRange->addWidget(outstanding);
    rangeLayout->addWidget(pgRange);
    advanced->addWidget(grpRange);
    grpRange->setVisible(mode != 3);
    // Mode 0 (cash) has no reconciled state, settlement dates nor days outstanding.
    if (mode == 0) {
        grpState->setVisible(false);
        rgRange->button(1)->setVisible(false);
        rgRange->button(2)->setVisible(false);
    }

    grpSettlement = new QGroupBox(QStringLiteral("结算条件"), pnlAdvanced);
    auto* settleGrid = new QGridLayout(grpSettlement);
    settleGrid->addWidget(new QLabel(QStringLiteral("结算方式"), grpSettlement), 0, 0);
    edtSettlementType = new QLineEdit(grpSettlement);
    auto* btnSettlementType = new QPushButton(QStringLiteral("..."), grpSettlement);
    settleGrid->addWidget(edtSettlementType, 0, 1, 1, 3);
    settleGrid->addWidget(btnSettlementType, 0, 4);
    settleGrid->addWidget(new QLabel(QStringLiteral("结 算 号"), grpSettlement), 1, 0);
    edtStartNo = new QLineEdit(grpSettlement);
    edtEndNo = new QLineEdit(grpSettlement);
    settleGrid->addWidget(edtStartNo, 1, 1);
    settleGrid->addWidget(new QLabel(QStringLiteral("至"), grpSettlement), 1, 2);
    settleGrid->addWidget(edtEndNo, 1, 3);
    advanced->addWidget(grpSettlement);
    grpSettlement->setVisible(mode == 1 || mode == 2);

    grpOther = new QGroupBox(QStringLiteral("其他条件"), pnlAdvanced);
    auto* otherGrid = new QGridLayout(grpOther);
    otherGrid->addWidget(new QLabel(QStringLiteral("金    额"), grpOther), 0, 0);
    edtStartTotal = new QLineEdit(grpOther);
    edtEndTotal = new QLineEdit(grpOther);
    for (QLineEdit* e : {edtStartTotal, edtEndTotal})
        e->setMaxLength(16);
    otherGrid->addWidget(edtStartTotal, 0, 1);
    otherGrid->addWidget(new QLabel(QStringLiteral("至"), grpOther), 0, 2);
    otherGrid->addWidget(edtEndTotal, 0, 3);
    otherGrid->addWidget(new QLabel(QStringLiteral("借贷方向"), grpOther), 1, 0);
    auto* directionRow = new QHBoxLayout;
    rgDirection = radios(grpOther, directionRow, {u"借方", u"贷方", u"全部"});
    otherGrid->addLayout(directionRow, 1, 1, 1, 3);
    advanced->addWidget(grpOther);
    grpOther->setVisible(mode != 3);
    layout->addWidget(pnlAdvanced);

    auto* bottom = new QHBoxLayout(pnlBottom);
    btnAdvanced = new QPushButton(pnlBottom);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlBottom);
    btnOk = new QPushButton(QStringLiteral("确定"), pnlBottom);
    btnOk->setDefault(true);
    bottom->addWidget(btnAdvanced);
    bottom->addStretch();
    bottom->addWidget(btnCancel);
    bottom->addWidget(btnOk);

    connect(btnSubject, &QPushButton::clicked, this, [this] { pickAccount(); });
    // The account field is read-only, so typing in it does not edit the text but opens the picker
    // with the typed characters as its search.
    controls::openPickerOnTyping(edtSubject, [this](const QString& typed) { pickAccount(typed); });
    connect(btnSettlementType, &QPushButton::clicked, this, &TfrmDailyQueryCond::pickSettlementType);
    connect(btnOk, &QPushButton::clicked, this, &TfrmDailyQueryCond::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAdvanced, &QPushButton::clicked, this, &TfrmDailyQueryCond::btnAdvancedClick);
    // idClicked fires on user clicks only, so loadFromRecord has to repeat these steps when it
    // checks a button itself. The entry dates are disabled for id 2, which works from a cutoff
    // date and a day count instead.
    connect(rgRange, &QButtonGroup::idClicked, this, [this](int id) {
        pgRange->setCurrentIndex(id);
        dtpStartDate->setEnabled(id != 2);
        dtpEndDate->setEnabled(id != 2);
    });
    // activated is emitted for a user's choice, not for setCurrentIndex, so the two period
    // handlers can move each other's box without calling one another in a loop.
    connect(cbStartPeriod, &QComboBox::activated, this, [this](int index) { startPeriodChanged(index + 1); });
    connect(cbEndPeriod, &QComboBox::activated, this, [this](int index) { endPeriodChanged(index + 1); });
    connect(dtpStartDate, &QDateEdit::editingFinished, this, &TfrmDailyQueryCond::checkDates);
    connect(dtpEndDate, &QDateEdit::editingFinished, this, &TfrmDailyQueryCond::checkDates);

    // Gives the settlement dates a default first; loadFromRecord replaces it only when the
    // record's range type is 1.
    const QDate login = m_dm.login().LoginDate;
    dtpStartDate2->setDate(login);
    dtpEndDate2->setDate(login);
    // Must be set before loadFromRecord, which reads it to show or hide the advanced part. The
    // dialog thus opens collapsed whatever the record holds.
    m_advanced = false;
    loadFromRecord();
    // Enter moves on; in the account or the settlement type it opens the picker.
    enterMovesOn(*this, [this](QWidget* control) {
        if (control == edtSubject)
            pickAccount();
        else if (control == edtSettlementType)
            pickSettlementType();
        else
            return false;
        return true;
    });
}

// First or last day of a period as yyyy-MM-dd text, or an empty string when the period's dates
// cannot be obtained.
QString TfrmDailyQueryCond::periodDay(int period, bool last)
{
    QString begin, end;
    if (!m_dm.GetPeriodDates(period, begin, end))
        return {};
    return (last ? end : begin).replace(u'/', u'-').left(10);
}

// Fills every control from m_record, both on opening and after each switch of the advanced part.
// Anything not stored in the record beforehand is overwritten here.
void TfrmDailyQueryCond::loadFromRecord()
{
    // subjectId can hold several ids separated by commas. They are split only to see whether a
    // real one exists: "," counts as no account, and the field is then left empty.
    const QStringList ids = m_record.subjectId.split(u',', Qt::SkipEmptyParts);
    edtSubject->setText(ids.isEmpty() ? QString() : m_record.subjectCode + QStringLiteral(" - ") + m_record.subjectName);
    // The bounds begin as the record's entry dates and are replaced once the user picks a period.
    m_rangeStart = m_record.startDate;
    m_rangeEnd = m_record.endDate;
    dtpStartDate->setDate(day(m_record.startDate));
    dtpEndDate->setDate(day(m_record.endDate));
    // Clamping keeps an out-of-range value from asking for a button that does not exist: 7 selects
    // id 2, -1 selects id 0.
    if (QAbstractButton* b = rgState->button(std::clamp(m_record.inState, 0, 2)))
        b->setChecked(true);
    const int range = std::clamp(m_record.rangeType, 0, 2);
    rgRange->button(range)->setChecked(true);
    // Default cutoff date; the branch for range type 2 below overrides it.
    dtpEndDate3->setDate(day(m_record.endDate));
    if (range == 0) {
        // A result below 1 falls back to the first period, index 0, while period 4 gives index 3.
        // Setting the index here leaves the entry dates alone, since activated is not emitted.
        cbStartPeriod->setCurrentIndex(std::max(m_dm.GetPeriodOfDate(m_record.rangeStart), 1) - 1);
        cbEndPeriod->setCurrentIndex(std::max(m_dm.GetPeriodOfDate(m_record.rangeEnd), 1) - 1);
    } else if (range == 1) {
        dtpStartDate2->setDate(day(m_record.rangeStart));
        dtpEndDate2->setDate(day(m_record.rangeEnd));
    } else {
        // For range type 2 the two range fields change meaning: rangeStart holds the cutoff date
        // and rangeEnd the number of days as text.
        dtpEndDate3->setDate(day(m_record.rangeStart));
        edtDayCount->setText(QString::number(StrToIntSafe(m_record.rangeEnd)));
    }
    pgRange->setCurrentIndex(range);
    dtpStartDate->setEnabled(range != 2);
    dtpEndDate->setEnabled(range != 2);
    m_settleTypeId = m_record.settleType;
    QString typeName;
    // The record stores just the id, so the name to display is looked up; without an id the field
    // stays blank and no lookup is made.
    if (!m_settleTypeId.isEmpty()) {
        client::DataModuleServices services(m_dm);
        GetNameById(services, QStringLiteral("jtion"), m_settleTypeId, typeName);
    }
    edtSettlementType->setText(typeName);
    edtStartNo->setText(m_record.settleNoFrom);
    edtEndNo->setText(m_record.settleNoTo);
    edtStartTotal->setText(amountText(m_record.startTotal));
    edtEndTotal->setText(amountText(m_record.endTotal));
    rgDirection->button(std::clamp(m_record.direction, 0, 2))->setChecked(true);
    pnlAdvanced->setVisible(m_advanced);
    btnAdvanced->setText(m_advanced ? QStringLiteral("高级选项 <<") : QStringLiteral("高级选项 >>"));
    // Fits the window to its contents again after the advanced part has been shown or hidden.
    adjustSize();
    updateOkButton();
}

// Rebuilds the record from defaults, so no advanced condition from an earlier query survives when
// the advanced part is closed.
void TfrmDailyQueryCond::saveToRecord()
{
    // The account must be carried over from the old record, because its id appears in no control
    // and the code and name are shown only as joined text.
    const DailyQueryCond chosen = m_record;
    m_record = DailyQueryCond{};
    m_record.subjectId = chosen.subjectId;
    m_record.subjectCode = chosen.subjectCode;
    m_record.subjectName = chosen.subjectName;
    m_record.startDate = dtpStartDate->date().toString(kDay);
    m_record.endDate = dtpEndDate->date().toString(kDay);
    // These bounds stand for range type 0; types 1 and 2 replace them below.
    m_record.rangeStart = m_rangeStart;
    m_record.rangeEnd = m_rangeEnd;
    if (!m_advanced)
        return; // the simple conditions: every line of the period range in both directions
    // checkedId cannot be -1 here, even for a hidden group, because loadFromRecord has checked one
    // button in each.
    m_record.inState = rgState->checkedId();
    m_record.rangeType = rgRange->checkedId();
    if (m_record.rangeType == 1) {
        m_record.rangeStart = dtpStartDate2->date().toString(kDay);
        m_record.rangeEnd = dtpEndDate2->date().toString(kDay);
    } else if (m_record.rangeType == 2) {
        // A cutoff of 2024-03-31 with 30 days is stored as rangeStart "2024-03-31" and rangeEnd
        // "30", the form loadFromRecord reads back.
        m_record.rangeStart = dtpEndDate3->date().toString(kDay);
        m_record.rangeEnd = QString::number(StrToIntSafe(edtDayCount->text().trimmed()));
    }
    m_record.settleType = m_settleTypeId;
    m_record.settleNoFrom = edtStartNo->text();
    m_record.settleNoTo = edtEndNo->text();
    m_record.startTotal = moneyUnitsOfText(edtStartTotal->text());
    m_record.endTotal = moneyUnitsOfText(edtEndTotal->text());
    m_record.direction = rgDirection->checkedId();
}

void TfrmDailyQueryCond::updateOkButton()
{
    // Both tests count: a subjectId made only of commas is not empty, yet it leaves the field
    // blank.
    btnOk->setEnabled(!edtSubject->text().isEmpty() && !m_record.subjectId.isEmpty());
}

// Takes the account over only if accountRefusal returns no text for this mode. On refusal the
// reason is shown, and the previously chosen account stays in both the record and the field.
bool TfrmDailyQueryCond::chooseAccount(const QString& id, const QString& code, const QString& name)
{
    const QString refusal = accountRefusal(m_dm, m_mode, id);
    if (!refusal.isEmpty()) {
        ShowMsg(refusal, QString(), TMsgKind::mkInformation, TMsgButtons(TMsgButton::mbtOK));
        updateOkButton();
        return false;
    }
    // Id, code and name must change together, since the field and the saved conditions are both
    // made from them.
    m_record.subjectId = id;
    m_record.subjectCode = code;
    m_record.subjectName = name;
    edtSubject->setText(code + QStringLiteral(" - ") + name);
    updateOkButton();
    return true;
}

// Opens the account picker with the search text; cancelling keeps the current account.
void TfrmDailyQueryCond::pickAccount(const QString& search)
{
    accounts::TAtypeBase chosen;
    if (accounts::SelectAccount(m_dm, QStringLiteral("0000000000"), search, chosen, 0, false, false, QString(), false, this))
        chooseAccount(chosen.dataid, chosen.aCode, chosen.wh_mc);
    else
        updateOkButton();
}

// Searches by the text now in the field. The id and the displayed name are replaced together, and
// a cancelled or empty pick leaves both unchanged.
void TfrmDailyQueryCond::pickSettlementType()
{
    basedata::TBaseArray picked;
    if (basedata::SelectBaseByLetter(m_dm, u'J', u'1', edtSettlementType->text(), QString(), QString(), {}, picked, this)
        && !picked.isEmpty()) {
        m_settleTypeId = picked.first().TypeID.trimmed();
        edtSettlementType->setText(picked.first().FullName.trimmed());
    }
}

// Moves the lower bound and the entry start date to the first day of the period, pulling the end
// along if the range would otherwise be reversed.
void TfrmDailyQueryCond::startPeriodChanged(int period)
{
    m_rangeStart = periodDay(period, false);
    dtpStartDate->setDate(day(m_rangeStart));
    cbStartPeriod->setCurrentIndex(period - 1);
    // With the end at period 3 (index 2), choosing 5 as start gives 3 < 5, so the end moves to the
    // last day of period 5. An end at or after the start is left alone.
    if (cbEndPeriod->currentIndex() + 1 < period) {
        cbEndPeriod->setCurrentIndex(period - 1);
        m_rangeEnd = periodDay(period, true);
        dtpEndDate->setDate(day(m_rangeEnd));
    }
}

// Mirror of startPeriodChanged: an end period before the start pulls the start back to the same
// period, so that start 6 with a new end 4 becomes 4 to 4.
void TfrmDailyQueryCond::endPeriodChanged(int period)
{
    m_rangeEnd = periodDay(period, true);
    dtpEndDate->setDate(day(m_rangeEnd));
    cbEndPeriod->setCurrentIndex(period - 1);
    if (cbStartPeriod->currentIndex() + 1 > period) {
        cbStartPeriod->setCurrentIndex(period - 1);
        m_rangeStart = periodDay(period, false);
        dtpStartDate->setDate(day(m_rangeStart));
    }
}

// Returns true when the entry dates are acceptable. Otherwise it warns, puts the dates back from
// the bounds, focuses the start date and returns false.
bool TfrmDailyQueryCond::checkDates()
{
    const QDate start = dtpStartDate->date(), end = dtpEndDate->date();
    QString refusal;
    // The period bounds apply only while the advanced part is open with the accounting period
    // chosen; the other range types do not limit the entry dates.
    if (m_advanced && rgRange->checkedId() == 0) {
        if (start < day(m_rangeStart))
            refusal = QStringLiteral("开始日期不能小于日期条件的范围！");
        else if (start > day(m_rangeEnd))
            refusal = QStringLiteral("开始日期不能大于日期条件的范围！");
    }
    // Checked last, so its message replaces one about the bounds when both rules are broken.
    if (start > end)
        refusal = QStringLiteral("开始日期不能大于结束日期！");
    if (refusal.isEmpty())
        return true;
    warn(refusal);
    dtpStartDate->setDate(day(m_rangeStart));
    // The end date is reset only if it still lies before the restored start. With bounds
    // 2024-03-01 to 2024-03-31, a start of 04-02 and an end of 03-20, the start returns to 03-01
    // and the end stays.
    if (dtpStartDate->date() > dtpEndDate->date())
        dtpEndDate->setDate(day(m_rangeEnd));
    dtpStartDate->setFocus();
    return false;
}

void TfrmDailyQueryCond::btnAdvancedClick()
{
    // The account and the entry dates stay; the rest returns to the record.
    m_record.startDate = dtpStartDate->date().toString(kDay);
    m_record.endDate = dtpEndDate->date().toString(kDay);
    // Flipped before the reload, which reads it for the visibility and the button's caption. The
    // reload also takes the entry dates just stored as the new range bounds.
    m_advanced = !m_advanced;
    loadFromRecord();
}

void TfrmDailyQueryCond::btnOkClick()
{
    // Repeats the condition of updateOkButton, so that nothing can be saved without an account
    // even if this handler is reached another way.
    if (edtSubject->text().isEmpty() || m_record.subjectId.isEmpty()) {
        client::DataModuleServices services(m_dm);
        warn(services.GetServerMessage(kNoAccountMessage));
        return;
    }
    // The editingFinished connections ignore the result of this check; here a false keeps the
    // dialog open with the record not yet rebuilt.
    if (!checkDates())
        return;
    saveToRecord();
    accept();
}

// Runs the dialog modally and returns true on OK. On cancel, conditions is left untouched, even if
// the advanced part was switched meanwhile, as that changes only the dialog's copy.
bool AskJournalConditions(client::TdmClient& dm, int mode, DailyQueryCond& conditions, QWidget* parent)
{
    TfrmDailyQueryCond dialog(dm, mode, conditions, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    conditions = dialog.conditions();
    return true;
}

} // namespace ledra::cashier
