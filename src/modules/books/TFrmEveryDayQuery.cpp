/*
 * Builds the modal condition dialog of the journals and turns its answers into a BookQuery. The
 * controls hold the state: conditions() reads them into a JournalConditions and applyConditions()
 * writes one back, and both the scheme tree and accept() work through these. The constructor loads
 * the kind's account list, against which a typed account is later resolved, and notes in m_ready
 * whether that worked; AskJournalCondition looks at it before showing the dialog. The caller's
 * record is copied on entry and replaced only after the dialog was accepted.
 */
#include "modules/books/TFrmEveryDayQuery.h"

#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/books/SchemeTreeBox.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace ledra::books {

namespace {
// A radio group of two choices; the second one's index is 1.
std::pair<QRadioButton*, QRadioButton*> twoChoices(QFormLayout* form, const QString& caption, const QString& first, const QString& second,
                                                   QWidget* parent)
{
    auto* group = new QGroupBox(caption, parent);
    auto* layout = new QHBoxLayout(group);
    // Radio buttons with the same parent exclude each other in Qt, so each pair needs its own
    // group box. Neither button is checked here; applyConditions() does that.
    auto* a = new QRadioButton(first, group);
    auto* b = new QRadioButton(second, group);
    layout->addWidget(a);
    layout->addWidget(b);
    form->addRow(group);
    return {a, b};
}
} // namespace

TFrmEveryDayQuery::TFrmEveryDayQuery(client::TdmClient& dm, QChar kind, const BookQuery& record, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_kind(kind)
    , m_record(record)
{
    setObjectName(QStringLiteral("FrmEveryDayQuery"));
    setWindowTitle(journalConditionCaption(kind));
    auto* layout = new QHBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("请选择条件"), this);
    auto* form = new QFormLayout(box);
    m_range = addBookRangeRows(form, box, dm.login().LoginDate);
    // These members point to the same widgets as m_range, which does the reading and showing of
    // the range.
    Rb_Period = m_range.Rb_Period;
    Rb_Date = m_range.Rb_Date;
    ComBox_SPeriod = m_range.ComBox_SPeriod;
    ComBox_EPeriod = m_range.ComBox_EPeriod;
    DateTime_Start = m_range.DateTime_Start;
    DateTime_End = m_range.DateTime_End;
    // Last-level accounts of the kind: 1 cash, 2 bank, 0 any.
    Edit_Atype = addAccountRow(form, box, [this] {
        // A pick leaves only text behind, code and name with a space between, such as "1001 现金".
        // No id is kept, so conditions() has to look the text up again.
        accounts::TAtypeBase a;
        const int accountKind = m_kind == u'C' ? 1 : m_kind == u'B' ? 2 : 0;
        if (accounts::SelectAccount(m_dm, QString(), Edit_Atype->text(), a, accountKind, false, true, QStringLiteral("0000000000"), false,
                                    this))
            Edit_Atype->setText(a.aCode + QStringLiteral(" ") + a.wh_mc);
    });
    std::tie(Other_Spread, Other_Single) = twoChoices(form, QStringLiteral("是否按对方科目展开"), QStringLiteral("展开"),
                                                      QStringLiteral("不展开"), box);
    std::tie(Visible_Code, Visible_CodeName) = twoChoices(form, QStringLiteral("对方科目显示"), QStringLiteral("编号"),
                                                          QStringLiteral("编号+全名"), box);
    Cb_Account = new QCheckBox(QStringLiteral("包括未记账凭证"), box);
    form->addRow(Cb_Account);
    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), box);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), box);
    form->addRow(ok, cancel);
    Schemes = new SchemeTreeBox(dm, QString(kind),
                                {[this] { return conditions().schemeSlots(); },
                                 [this](const QStringList& s) {
                                     // The slots are applied to a fresh JournalConditions, not to
                                     // the one on screen, so no setting from the screen mixes into
                                     // the scheme.
                                     JournalConditions c;
                                     c.applyScheme(s);
                                     applyConditions(c);
                                 },
                                 [this] {
                                     // An empty string means there is no objection to the
                                     // conditions. Otherwise the text is shown, the account field
                                     // gets the focus and the answer is false.
                                     const QString refusal = conditions().schemeRefusal();
                                     if (refusal.isEmpty())
                                         return true;
                                     informBook(refusal);
                                     Edit_Atype->setFocus();
                                     return false;
                                 }},
                                this);
    layout->addWidget(box, 1);
    layout->addWidget(Schemes);

    connect(ok, &QPushButton::clicked, this, &TFrmEveryDayQuery::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // An account list with a result of 0 still counts as ready; only a negative result keeps the
    // dialog from being shown. The defaults go in before the schemes are loaded, so they cannot
    // overwrite conditions that loading puts on screen.
    m_ready = loadBookAccounts(dm, journalAccountListMode(kind), kAllAccountsId, kAllAccountsId, m_accounts) >= 0;
    applyConditions(JournalConditions::defaults(dm.login().LoginDate));
    if (m_ready)
        Schemes->load();
}

JournalConditions TFrmEveryDayQuery::conditions() const
{
    JournalConditions c;
    m_range.read(c.byPeriod, c.startPeriod, c.endPeriod, c.startDate, c.endDate);
    c.accountText = Edit_Atype->text();
    ResolvedAccount a;
    // Text that matches no listed account leaves accountId at its initial value and raises no
    // message here; accept() gets its refusal from confirm().
    if (findListedAccount(m_accounts, c.accountText, a))
        c.accountId = a.id;
    c.lOther = Other_Single->isChecked() ? 1 : 0;
    c.lVisable = Visible_CodeName->isChecked() ? 1 : 0;
    c.withUnposted = Cb_Account->isChecked();
    return c;
}

// The inverse of conditions(). A value other than 1 in lOther or lVisable checks the first button
// of its pair, so no pair is left without a choice.
void TFrmEveryDayQuery::applyConditions(const JournalConditions& c)
{
    m_range.show(c.byPeriod, c.startPeriod, c.endPeriod, c.startDate, c.endDate);
    Edit_Atype->setText(c.accountText);
    (c.lOther == 1 ? Other_Single : Other_Spread)->setChecked(true);
    (c.lVisable == 1 ? Visible_CodeName : Visible_Code)->setChecked(true);
    Cb_Account->setChecked(c.withUnposted);
}

void TFrmEveryDayQuery::accept()
{
    const JournalConditions c = conditions();
    auto resolve = [this](const QString& text, ResolvedAccount& out) { return findListedAccount(m_accounts, text, out); };
    auto dates = [this](int p, QString& b, QString& e) { return m_dm.GetPeriodDates(p, b, e); };
    // confirm() works on a copy, so a refusal, or a false from the scheme box further down, leaves
    // m_record as it was.
    BookQuery record = m_record;
    const QString refusal = c.confirm(resolve, dates, m_dm.ReadSysValue(QStringLiteral("period")).toInt(), record);
    if (!refusal.isEmpty()) {
        informBook(refusal);
        // The focus goes to the account field for a missing account. For other refusals it goes to
        // the start of the range, in the period box or the date field depending on the mode
        // chosen.
        if (refusal == kNoJournalAccount)
            Edit_Atype->setFocus();
        else
            (c.byPeriod ? static_cast<QWidget*>(ComBox_SPeriod) : DateTime_Start)->setFocus();
        return;
    }
    // Asked only once the conditions have passed; a false keeps the dialog open.
    if (!Schemes->confirmChoice())
        return;
    m_record = record;
    QDialog::accept();
}

bool AskJournalCondition(client::TdmClient& dm, QChar kind, BookQuery& record, QWidget* parent)
{
    TFrmEveryDayQuery dialog(dm, kind, record, parent);
    // A failed account list and a cancelled dialog both give false, and record is untouched in
    // either case.
    if (!dialog.ready() || dialog.exec() != QDialog::Accepted)
        return false;
    record = dialog.record();
    return true;
}

} // namespace ledra::books
