/*
 * Collects the range, one account and several items for a book query, and changes the query only
 * once everything is confirmed. The constructor builds the widgets, loads the accounts, shows the
 * starting state and, if that succeeded, loads the schemes and the item tree. conditions() reads
 * the widgets over m_state, which keeps the ids that no widget shows, and applyConditions() goes
 * the other way for the constructor and for a chosen scheme. accept() passes the result through
 * confirm() and the scheme box before m_query takes it.
 */
#include "modules/auxbooks/TFrm_AccountCondition02.h"

#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/auxbooks/TFrm_AccountCondition01.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::auxbooks {

TFrm_AccountCondition02::TFrm_AccountCondition02(client::TdmClient& dm, const QString& code, const AuxBookQuery& query, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_code(code.toUpper())
    , m_query(query)
    , m_state(code)
{
    setObjectName(QStringLiteral("Frm_AccountCondition02"));
    setWindowTitle(multiItemCaption(m_code));
    auto* layout = new QHBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("请选择查询条件"), this);
    auto* form = new QFormLayout(box);
    Range = books::addBookRangeRows(form, box, dm.login().LoginDate);
    Edit_Atype = books::addAccountRow(form, box, [this] { pickAccount(); });
    // An empty code falls back to kind D here, because at(0) needs at least one character.
    Items = new ItemChooser(*auxItemKind(m_code.isEmpty() ? u'D' : m_code.at(0)), box);
    form->addRow(Items);
    CBox_Accounte = books::addUnpostedAndButtons(form, box, this);
    Schemes = new books::SchemeTreeBox(dm, m_code, listSchemeHooks<MultiItemConditions>(this, m_code), this);
    layout->addWidget(box, 1);
    layout->addWidget(Schemes);

    // The ids come from the caller's query, while the range starts as the single login day.
    m_state.accountId = query.accountId;
    m_state.projectClassId = query.projectClassId;
    m_state.range.startDate = m_state.range.endDate = dm.login().LoginDate;
    // The caption is tested first, so a code without one leaves the dialog not ready and no
    // accounts are loaded. A result of 0 still counts as success; only a negative one does not.
    m_ready = !multiItemCaption(m_code).isEmpty() && loadKindAccounts(dm, m_code.at(0), m_accounts) >= 0;
    applyConditions(m_state);
    if (!m_ready)
        return;
    Schemes->load();
    Items->load(dm, QStringLiteral("AuxBooks.Items.") + m_code.at(0));
}

MultiItemConditions TFrm_AccountCondition02::conditions() const
{
    // Starting from m_state carries accountId and projectClassId along; the range, the texts and
    // the selection are then overwritten from the widgets.
    MultiItemConditions c = m_state;
    Range.read(c.range.byPeriod, c.range.startPeriod, c.range.endPeriod, c.range.startDate, c.range.endDate);
    c.range.withUnposted = CBox_Accounte->isChecked();
    c.accountText = Edit_Atype->text();
    c.selection.setTexts(Items->selection().namesText(), Items->selection().idsText());
    return c;
}

void TFrm_AccountCondition02::applyConditions(const MultiItemConditions& c)
{
    Range.show(c.range.byPeriod, c.range.startPeriod, c.range.endPeriod, c.range.startDate, c.range.endDate);
    CBox_Accounte->setChecked(c.range.withUnposted);
    Edit_Atype->setText(c.accountText);
    // Only the two ids are kept in m_state, as the rest is read back from the widgets. The
    // constructor passes m_state itself, so c may be the same object.
    m_state.accountId = c.accountId;
    m_state.projectClassId = c.projectClassId;
    Items->setSelection(c.selection);
}

void TFrm_AccountCondition02::refuse(const QString& message, QWidget* focus)
{
    books::informBook(message);
    if (focus)
        focus->setFocus();
}

bool TFrm_AccountCondition02::pickAccount()
{
    const AuxItemKind* kind = auxItemKind(m_code.at(0));
    accounts::TAtypeBase a;
    if (!kind || !accounts::SelectAccount(m_dm, QString(), Edit_Atype->text(), a, 0, true, true, kind->accountFilter, false, this))
        return false;
    // The text and both ids change together, and only after a choice; a cancelled picker leaves
    // the previous account whole.
    Edit_Atype->setText(a.aCode + QStringLiteral(" ") + a.wh_mc);
    m_state.accountId = a.dataid;
    m_state.projectClassId = a.CheckMcID;
    return true;
}

void TFrm_AccountCondition02::accept()
{
    const MultiItemConditions c = conditions();
    // confirm() works on a copy, so a refusal leaves m_query as it was.
    AuxBookQuery q = m_query;
    auto dates = [this](int p, QString& b, QString& e) { return m_dm.GetPeriodDates(p, b, e); };
    const QString refusal = c.confirm(m_accounts, dates, m_dm.ReadSysValue(QStringLiteral("period")).toInt(), q);
    if (!refusal.isEmpty()) {
        // An unresolved account leads to its edit and too many items ("过多") to the button that
        // removes one. Any other refusal goes to the start of the range, in the period box or the
        // date edit according to byPeriod.
        QWidget* focus = refusal == kAccountUnresolved ? static_cast<QWidget*>(Edit_Atype)
            : refusal.contains(QStringLiteral("过多"))
            ? static_cast<QWidget*>(Items->Butt_DeleteOne)
            : (c.range.byPeriod ? static_cast<QWidget*>(Range.ComBox_SPeriod) : Range.DateTime_Start);
        refuse(refusal, focus);
        return;
    }
    // When the scheme box does not agree, the dialog stays open with m_query unchanged.
    if (!Schemes->confirmChoice())
        return;
    m_query = q;
    QDialog::accept();
}

bool AskAuxBookMultiCondition(client::TdmClient& dm, const QString& code, AuxBookQuery& query, QWidget* parent)
{
    TFrm_AccountCondition02 dialog(dm, code, query, parent);
    return runConditionDialog(dialog, query);
}

void TFrm_AccountCondition02::applyScheme(const MultiItemConditions& c)
{
    applyConditions(c);
}

// Serves the scheme hook's refusals, which lead to the account or to the lists; accept() chooses
// its own focus because it can also end at the range.
void TFrm_AccountCondition02::focusRefusal(const QString& refusal)
{
    (refusal == kAccountBlank || refusal == kAccountUnresolved ? static_cast<QWidget*>(Edit_Atype) : Items->Butt_DeleteOne)->setFocus();
}

} // namespace ledra::auxbooks
