/*
 * Collects the conditions of the project analyses in two arrangements, chosen by
 * projectAnalysisListsItems(): either the chooser lists the other kind's items and the level box
 * concerns projects, or the reverse. In the first the item tree is loaded once by the constructor;
 * in the second it depends on the account's project class, so pickAccount() and applyScheme() load
 * it through loadProjectTree(). The account id and project class id live in members beside the
 * visible text. conditions() gathers everything for confirm(), and accept() replaces m_query only
 * when nothing was refused.
 */
#include "modules/auxbooks/TFrm_AccountCondition05.h"

#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/auxbooks/TFrm_AccountCondition01.h"
#include "modules/auxbooks/TFrm_AccountCondition07.h"
#include "session/TdmClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>

namespace ledra::auxbooks {

TFrm_AccountCondition05::TFrm_AccountCondition05(client::TdmClient& dm, const ProjectAnalysisQuery& query, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_code(query.code.toUpper())
    , m_query(query)
    , m_accountId(query.accountId)
    , m_projectClassId(query.projectClassId)
{
    const bool listsItems = projectAnalysisListsItems(m_code);
    setObjectName(listsItems ? QStringLiteral("Frm_AccountCondition05") : QStringLiteral("Frm_AccountCondition06"));
    setWindowTitle(projectAnalysisConditionCaption(m_code));
    // The result may be null for a code without another kind; the word is then empty and the
    // dialog ends up not ready.
    const AuxItemKind* other = auxItemKind(projectAnalysisOtherKind(m_code));
    const QString otherWord = other ? other->word : QString();
    auto* layout = new QHBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("请选择查询条件"), this);
    auto* form = new QFormLayout(box);
    Range = books::addBookRangeRows(form, box, dm.login().LoginDate);
    Edit_Atype = books::addAccountRow(form, box, [this] { pickAccount(); });
    ComBox_SLevel = books::bookLevelBox(box);
    form->addRow(QStringLiteral("显示") + (listsItems ? QStringLiteral("项目") : otherWord) + QStringLiteral("级次："), ComBox_SLevel);
    addDataRowBoxes(form, box, DataBoxes);
    // The chooser needs a kind in every case, so M is used both when projects are listed and when
    // no other kind is known.
    const AuxItemKind& listKind = *auxItemKind(listsItems && other ? other->letter : QChar(u'M'));
    Items = new ItemChooser(listKind, box);
    Items->Label_Xtype->setText(listsItems ? otherWord + QStringLiteral("选择：") : QStringLiteral("项目选择："));
    Items->Label_ShowLevel->setText(QStringLiteral("显示") + listKind.word + QStringLiteral("末级的级次："));
    form->addRow(Items);
    CBox_Accounte = books::addUnpostedAndButtons(form, box, this);
    Schemes = new books::SchemeTreeBox(dm, m_code, listSchemeHooks<ProjectAnalysisConditions>(this, m_code), this);
    layout->addWidget(box, 1);
    layout->addWidget(Schemes);

    ProjectAnalysisConditions defaults(m_code);
    defaults.range.startDate = defaults.range.endDate = dm.login().LoginDate;
    // applyConditions() overwrites both id members with those of its argument, so the query's ids
    // must be put into the defaults or they would be lost.
    defaults.accountId = m_accountId;
    defaults.projectClassId = m_projectClassId;
    // The accounts are loaded only when the other kind is known, and a result of 0 or more makes
    // the dialog ready.
    m_ready = other && loadProjectAccounts(dm, m_code.left(2), projectAnalysisNoAccountMessage(m_code), m_accounts) >= 0;
    applyConditions(defaults);
    if (!m_ready)
        return;
    Schemes->load();
    // A project tree cannot be filled yet, as it follows from the account; only the item
    // arrangement is loaded here, opened at level 1.
    if (listsItems) {
        Items->load(dm, QStringLiteral("AuxBooks.Items.") + listKind.letter, 5);
        Items->SpinEdit_Level->setValue(1);
    }
}

ProjectAnalysisConditions TFrm_AccountCondition05::conditions() const
{
    ProjectAnalysisConditions c(m_code);
    Range.read(c.range.byPeriod, c.range.startPeriod, c.range.endPeriod, c.range.startDate, c.range.endDate);
    c.range.withUnposted = CBox_Accounte->isChecked();
    // The ids are taken from the members because the edit holds only the account's code and name.
    c.accountId = m_accountId;
    c.projectClassId = m_projectClassId;
    c.accountText = Edit_Atype->text();
    c.levelIndex = ComBox_SLevel->currentIndex();
    for (int i = 0; i < 4; ++i)
        c.rows[i] = DataBoxes[i]->isChecked();
    c.selection.setTexts(Items->selection().namesText(), Items->selection().idsText());
    return c;
}

void TFrm_AccountCondition05::applyConditions(const ProjectAnalysisConditions& c)
{
    Range.show(c.range.byPeriod, c.range.startPeriod, c.range.endPeriod, c.range.startDate, c.range.endDate);
    CBox_Accounte->setChecked(c.range.withUnposted);
    m_accountId = c.accountId;
    m_projectClassId = c.projectClassId;
    Edit_Atype->setText(c.accountText);
    ComBox_SLevel->setCurrentIndex(c.levelIndex);
    for (int i = 0; i < 4; ++i)
        DataBoxes[i]->setChecked(c.rows[i]);
    Items->setSelection(c.selection);
}

// Fills the chooser with the projects of the account's class, and gives true only when they were
// loaded. An account without a class is dropped, text and id; after any other failure it stays.
bool TFrm_AccountCondition05::loadProjectTree(const QString& accountId)
{
    const ClassProjects loaded = loadClassProjects(m_dm, m_accounts, accountId, Edit_Atype->text(), *Items);
    if (loaded == ClassProjects::NoClass) {
        Edit_Atype->clear();
        m_accountId.clear();
        // The focus is moved only when the dialog is already on screen.
        if (isVisible())
            Edit_Atype->setFocus();
    }
    if (loaded != ClassProjects::Loaded)
        return false;
    // The range is widened before the value is set: projects reach level 10, while the items are
    // loaded with 5.
    Items->SpinEdit_Level->setRange(1, 10);
    Items->SpinEdit_Level->setValue(1);
    return true;
}

bool TFrm_AccountCondition05::pickAccount()
{
    accounts::TAtypeBase a;
    if (!accounts::SelectAccount(m_dm, QString(), Edit_Atype->text(), a, 0, true, true, projectAnalysisAccountFilter(m_code), false, this))
        return false;
    Edit_Atype->setText(a.aCode + QStringLiteral(" ") + a.wh_mc);
    m_accountId = a.dataid;
    m_projectClassId = a.CheckMcID;
    // When items are listed they do not depend on the account, so the tree and the lists stay as
    // they are.
    if (projectAnalysisListsItems(m_code))
        return true;
    // By now the account's text and ids have already changed, so false here does not mean that the
    // previous account is still set.
    if (!loadProjectTree(a.dataid))
        return false;
    // The items chosen so far came from the previous account's tree, so the lists are emptied once
    // the new tree is there.
    Items->deleteAll();
    return true;
}

void TFrm_AccountCondition05::accept()
{
    const ProjectAnalysisConditions c = conditions();
    // As long as confirm() or the scheme box can still refuse, only this copy is changed.
    ProjectAnalysisQuery q = m_query;
    auto dates = [this](int p, QString& b, QString& e) { return m_dm.GetPeriodDates(p, b, e); };
    if (const QString refusal = c.confirm(m_accounts, dates, m_dm.ReadSysValue(QStringLiteral("period")).toInt(), q); !refusal.isEmpty()) {
        books::informBook(refusal);
        focusRefusal(refusal);
        return;
    }
    if (!Schemes->confirmChoice())
        return;
    m_query = q;
    QDialog::accept();
}

void TFrm_AccountCondition05::applyScheme(const ProjectAnalysisConditions& c)
{
    // This comes first because loadProjectTree() also reads the account text from Edit_Atype.
    applyConditions(c);
    if (!projectAnalysisListsItems(m_code)) {
        loadProjectTree(c.accountId);
        // The selection is set a second time so that the scheme's items stand after the tree has
        // been loaded anew.
        Items->setSelection(c.selection);
    }
}

// Shared by accept() and the scheme hook: an unresolved account leads to its edit, too many items
// to the delete button, and any other refusal leaves the focus alone.
void TFrm_AccountCondition05::focusRefusal(const QString& refusal)
{
    if (refusal == kAccountUnresolved)
        Edit_Atype->setFocus();
    else if (refusal.contains(QStringLiteral("过多")))
        Items->Butt_DeleteOne->setFocus();
}

// The analysis code is not a parameter here, since the dialog takes it from query.code.
bool AskProjectItemAnalysisCondition(client::TdmClient& dm, ProjectAnalysisQuery& query, QWidget* parent)
{
    TFrm_AccountCondition05 dialog(dm, query, parent);
    return runConditionDialog(dialog, query);
}

} // namespace ledra::auxbooks
