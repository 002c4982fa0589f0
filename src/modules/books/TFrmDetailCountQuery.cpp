/*
 * Asks for the conditions of a detail ledger and turns them into a BookQuery. The controls are
 * read into and set from a DetailConditions value, which is also the form in which saved schemes
 * come and go. On confirmation that value checks itself and fills a copy of the record, with
 * account lookup and period dates supplied as functions. The caller's record changes only after
 * the dialog has been accepted.
 */
#include "modules/books/TFrmDetailCountQuery.h"
#include "modules/books/SchemeTreeBox.h"

#include "modules/accounts/AccountPicker.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::books {

namespace {
// The edit's text ("code name" after a pick, or what was typed) as one account.
bool findAccount(client::TdmClient& dm, const QString& text, accounts::TAtypeBase& a)
{
    // The whole text is tried first, then only the part before the first space. After a pick the
    // edit holds something like "1001 现金", so the second try looks up "1001". Blank text fails
    // without a lookup.
    const QString t = text.trimmed();
    return !t.isEmpty()
        && (accounts::FindAccountByText(dm, t, a, false) || accounts::FindAccountByText(dm, t.section(u' ', 0, 0), a, false));
}

} // namespace

TFrmDetailCountQuery::TFrmDetailCountQuery(client::TdmClient& dm, const BookQuery& record, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_record(record)
{
    setObjectName(QStringLiteral("FrmDetailCountQuery"));
    setWindowTitle(QStringLiteral("明细分类账选择"));
    auto* layout = new QHBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("请选择条件"), this);
    auto* form = new QFormLayout(box);
    Edit_SAtype = new QLineEdit(box);
    Edit_EAtype = new QLineEdit(box);
    auto* pickStart = new QPushButton(QStringLiteral("选择"), box);
    auto* pickEnd = new QPushButton(QStringLiteral("选择"), box);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(Edit_SAtype);
    startRow->addWidget(pickStart);
    auto* endRow = new QHBoxLayout;
    endRow->addWidget(Edit_EAtype);
    endRow->addWidget(pickEnd);
    form->addRow(QStringLiteral("开始科目："), startRow);
    form->addRow(QStringLiteral("结束科目："), endRow);
    // The helper creates the period and date controls; the members below are only shortcuts to the
    // same widgets, which m_range goes on using in showByPeriod().
    m_range = addBookRangeRows(form, box, dm.login().LoginDate);
    Rb_Period = m_range.Rb_Period;
    Rb_Date = m_range.Rb_Date;
    ComBox_SPeriod = m_range.ComBox_SPeriod;
    ComBox_EPeriod = m_range.ComBox_EPeriod;
    DateTime_Start = m_range.DateTime_Start;
    DateTime_End = m_range.DateTime_End;
    Cb_Account = new QCheckBox(QStringLiteral("包括未记账凭证"), box);
    form->addRow(Cb_Account);
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), box);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), box);
    form->addRow(ok, cancel);
    // The scheme box reaches this dialog through three functions: the current conditions as a list
    // of slots, a saved list put back into the controls, and a test that the start account can be
    // found. The controls they read are created above, so they exist before the box can call them.
    Schemes = new SchemeTreeBox(dm, kDetailSchemeKind,
                                {[this] { return conditions().schemeSlots(); },
                                 [this](const QStringList& saved) {
                                     // Starts from a fresh value, so nothing from the conditions
                                     // now on screen mixes into the loaded scheme.
                                     DetailConditions c;
                                     c.applyScheme(saved);
                                     applyConditions(c);
                                 },
                                 [this] {
                                     if (!conditions().startAccountId.isEmpty())
                                         return true;
                                     informBook(kNoSuchAccount);
                                     Edit_SAtype->setFocus();
                                     return false;
                                 }},
                                this);
    Tree_MyAccount = Schemes->Tree_MyAccount;
    Butt_Save = Schemes->Butt_Save;
    Butt_Delete = Schemes->Butt_Delete;
    layout->addWidget(box, 1);
    layout->addWidget(Schemes);

    // Writes "code name", the form findAccount() can split again. Cancelling the selection leaves
    // the edit alone. The start needs no stored id because conditions() resolves its text each
    // time; for the end the picked id is kept. Both connections copy this lambda, so it outlives
    // the constructor.
    auto pick = [this](QLineEdit* edit, bool start) {
        accounts::TAtypeBase a;
        if (!accounts::SelectAccount(m_dm, QString(), edit->text(), a, 0, true, true, QStringLiteral("0000000000"), false, this))
            return;
        edit->setText(a.aCode + QStringLiteral(" ") + a.wh_mc);
        if (!start)
            m_endAccountId = a.dataid;
    };
    connect(pickStart, &QPushButton::clicked, this, [this, pick] { pick(Edit_SAtype, true); });
    connect(pickEnd, &QPushButton::clicked, this, [this, pick] { pick(Edit_EAtype, false); });
    connect(ok, &QPushButton::clicked, this, &TFrmDetailCountQuery::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The defaults are set before the schemes are loaded, so they cannot overwrite anything that
    // loading puts into the controls.
    applyConditions(DetailConditions::defaults(dm.login().LoginDate));
    Schemes->load();
}

// Reads the controls afresh on each call and looks up the start account as it goes. Text that
// matches no account leaves startAccountId unset, which the scheme box's test takes as a refusal.
// Periods count from 1 and list positions from 0, so the third entry, index 2, is period 3.
DetailConditions TFrmDetailCountQuery::conditions() const
{
    DetailConditions c;
    c.byPeriod = Rb_Period->isChecked();
    c.startPeriod = ComBox_SPeriod->currentIndex() + 1;
    c.endPeriod = ComBox_EPeriod->currentIndex() + 1;
    c.startDate = DateTime_Start->date();
    c.endDate = DateTime_End->date();
    c.withUnposted = Cb_Account->isChecked();
    c.startAccountText = Edit_SAtype->text();
    c.endAccountId = m_endAccountId;
    accounts::TAtypeBase a;
    if (findAccount(m_dm, c.startAccountText, a))
        c.startAccountId = a.dataid;
    return c;
}

// The reverse of conditions() for the controls it sets; the period goes back to a list position by
// subtracting 1, so period 3 selects index 2.
void TFrmDetailCountQuery::applyConditions(const DetailConditions& c)
{
    m_range.showByPeriod(c.byPeriod);
    ComBox_SPeriod->setCurrentIndex(c.startPeriod - 1);
    ComBox_EPeriod->setCurrentIndex(c.endPeriod - 1);
    DateTime_Start->setDate(c.startDate);
    DateTime_End->setDate(c.endDate);
    Cb_Account->setChecked(c.withUnposted);
    Edit_SAtype->setText(c.startAccountText);
}

bool TFrmDetailCountQuery::addScheme(const QString& name)
{
    return Schemes->addScheme(name);
}

// Closes the dialog only when the conditions hold and the scheme choice is confirmed. Until then
// m_record keeps its old value, since confirm() writes into a copy, and each early return leaves
// the dialog open for correction.
void TFrmDetailCountQuery::accept()
{
    const DetailConditions c = conditions();
    auto resolve = [this](const QString& text, ResolvedAccount& out) {
        accounts::TAtypeBase a;
        if (!findAccount(m_dm, text, a))
            return false;
        out = {a.dataid, a.aCode, a.wh_mc, a.direction, a.JC_QTY == 1};
        return true;
    };
    auto dates = [this](int p, QString& b, QString& e) { return m_dm.GetPeriodDates(p, b, e); };
    BookQuery record = m_record;
    // An empty text means accepted; anything else is the message for the user.
    const QString refusal = c.confirm(resolve, dates, m_dm.ReadSysValue(QStringLiteral("period")).toInt(), record);
    if (!refusal.isEmpty()) {
        // The focus then moves to the control to correct: the start account if it was not found,
        // otherwise the period box. The cast gives both branches the common type QWidget*, which
        // the conditional operator needs.
        informBook(refusal);
        (refusal == kNoSuchAccount ? static_cast<QWidget*>(Edit_SAtype) : ComBox_SPeriod)->setFocus();
        return;
    }
    // A chosen scheme becomes the last used one.
    if (!Schemes->confirmChoice())
        return;
    m_record = record;
    QDialog::accept();
}

// Runs the dialog modally and copies the record back only on acceptance, so callers can pass a
// live record and rely on it being unchanged after a cancel.
bool AskDetailLedgerCondition(client::TdmClient& dm, BookQuery& record, QWidget* parent)
{
    TFrmDetailCountQuery dialog(dm, record, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    record = dialog.record();
    return true;
}

} // namespace ledra::books
