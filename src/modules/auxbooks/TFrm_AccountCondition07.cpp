/*
 * Collects the conditions of a project book crossed with a second item kind and turns them into an
 * AuxBookQuery. The constructor builds the widgets, reads the selectable accounts and seeds
 * m_state; picking an account then reloads the project tree of its class. Ids are kept in m_state
 * while the visible texts stay in the widgets, so conditions() joins both before accept() checks
 * them. A scheme restores the fields and then needs the tree of its account loaded too.
 */
#include "modules/auxbooks/TFrm_AccountCondition07.h"

#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/auxbooks/TFrm_AccountCondition01.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace ledra::auxbooks {

// The mode sent is the letters plus 'A', so "MD" asks with "MDA". A negative result leaves
// accounts as it was; 0 or more replaces it, however many rows came.
int loadProjectAccounts(client::TdmClient& dm, const QString& letters, const QString& failureMessage, DataPacket& accounts)
{
    client::ClientDataSet data;
    const int result = dm.OpenProcData(QStringLiteral("PZ_MxtionFX"),
                                       {QStringLiteral("@prm_Mode"), QStringLiteral("@prm_OP_id"), QStringLiteral("@prm_mtionDlID"),
                                        QStringLiteral("@prm_XDataid"), QStringLiteral("@prm_Account"), QStringLiteral("@prm_level"),
                                        QStringLiteral("@prm_SDate"), QStringLiteral("@prm_EDate")},
                                       {letters + u'A', dm.login().LoginOperatorId, QString(), QString(), 0, 0, QString(), QString()},
                                       data);
    if (result < 0) {
        forms::ShowMsg(failureMessage, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return result;
    }
    accounts = data.data();
    return result;
}

// The account's row gives the class id, the class's own row its name, and the same query then
// fills the chooser. Both refusals return before items.load. If an id stood twice in accounts, the
// last row would decide.
ClassProjects loadClassProjects(client::TdmClient& dm, const DataPacket& accounts, const QString& accountId, const QString& accountText,
                                ItemChooser& items)
{
    QString projectClass;
    bool found = false;
    for (int r = 0; r < accounts.rowCount(); ++r)
        if (accounts.value(r, accounts.fieldIndex(QStringLiteral("dataid"))).toString() == accountId) {
            projectClass = accounts.value(r, accounts.fieldIndex(QStringLiteral("CheckMcID"))).toString().trimmed();
            found = true;
        }
    if (!found) {
        books::informBook(kAccountNotFound);
        return ClassProjects::NoAccount;
    }
    client::ClientDataSet classRow;
    const QList<QPair<QString, QVariant>> values{{QStringLiteral("cls"), projectClass}};
    QString className;
    // The first row must be the class's own: column 1 has to equal the class id before column 3 is
    // taken as the name. A failed query, no rows or an empty name all end as NoClass.
    if (dm.OpenSQLData(QStringLiteral("AuxBooks.ClassProjects"), classRow, values) && classRow.data().rowCount() > 0
        && classRow.data().value(0, 1).toString() == projectClass)
        className = classRow.data().value(0, 3).toString();
    if (className.isEmpty()) {
        books::informBook(QStringLiteral("没有找到") + accountText + QStringLiteral("科目对应的项目大类信息，请重新选择科目信息！"));
        return ClassProjects::NoClass;
    }
    items.load(dm, QStringLiteral("AuxBooks.ClassProjects"), values, 10, className + QStringLiteral("的资料"), projectClass, 2);
    return ClassProjects::Loaded;
}

// m_code is cut to two upper-case letters ("mdfx" becomes "MD") and must be initialised before
// m_state, which is built from it; the member order in the class provides that.
TFrm_AccountCondition07::TFrm_AccountCondition07(client::TdmClient& dm, const QString& code, const AuxBookQuery& query, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_code(code.toUpper().left(2))
    , m_query(query)
    , m_state(m_code)
{
    setObjectName(QStringLiteral("Frm_AccountCondition07"));
    setWindowTitle(projectBookCaption(m_code));
    auto* layout = new QHBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("请选择查询条件"), this);
    auto* form = new QFormLayout(box);
    Range = books::addBookRangeRows(form, box, dm.login().LoginDate);
    Edit_Atype = books::addAccountRow(form, box, [this] { pickAccount(); });
    const AuxItemKind* crossed = m_code.size() == 2 ? auxItemKind(m_code.at(1)) : nullptr;
    Edit_Xtype = new QLineEdit(box);
    Edit_Xtype->setReadOnly(true);
    auto* pick = new QPushButton(QStringLiteral("选择"), box);
    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(Edit_Xtype);
    itemRow->addWidget(pick);
    form->addRow(itemLabel(crossed ? crossed->letter : QChar()), itemRow);
    ComBox_SLevel = new QComboBox(box);
    // The blank first entry makes the index equal to the level: index 3 is level 3, and 0 means no
    // level chosen.
    ComBox_SLevel->addItems(
        {QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    form->addRow(QStringLiteral("显示") + (crossed ? crossed->word : QString()) + QStringLiteral("级次："), ComBox_SLevel);
    Items = new ItemChooser(*auxItemKind(u'M'), box);
    Items->Label_Xtype->setText(QStringLiteral("项目选择："));
    Items->Label_ShowLevel->setText(QStringLiteral("显示项目末级的级次："));
    form->addRow(Items);
    CBox_Accounte = books::addUnpostedAndButtons(form, box, this);
    Schemes = new books::SchemeTreeBox(dm, m_code, listSchemeHooks<ProjectItemConditions>(this, m_code), this);
    layout->addWidget(box, 1);
    layout->addWidget(Schemes);
    connect(pick, &QPushButton::clicked, this, [this] { pickItem(); });
    // Choosing a level empties the item box, as the two exclude each other. Index 0 leaves the
    // text alone, which pickItem relies on when it resets the level.
    connect(ComBox_SLevel, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_state.levelChosen(index);
        if (index != 0)
            Edit_Xtype->clear();
    });
    m_state.accountId = query.accountId;
    m_state.projectClassId = query.projectClassId;
    m_state.itemId = query.itemId;
    m_state.range.startDate = m_state.range.endDate = dm.login().LoginDate;
    const QString word = crossed ? crossed->word : QString();
    // A code without a caption ends here without asking the server, and ready() stays false.
    m_ready = !projectBookCaption(m_code).isEmpty()
        && loadProjectAccounts(dm, m_code, QStringLiteral("没有同时核算项目和%1的科目，不能使用项目%1总账！").arg(word), m_accounts) >= 0;
    applyConditions(m_state);
    if (m_ready)
        Schemes->load();
}

ProjectItemConditions TFrm_AccountCondition07::conditions() const
{
    ProjectItemConditions c = m_state;
    Range.read(c.range.byPeriod, c.range.startPeriod, c.range.endPeriod, c.range.startDate, c.range.endDate);
    c.range.withUnposted = CBox_Accounte->isChecked();
    c.accountText = Edit_Atype->text();
    c.levelIndex = ComBox_SLevel->currentIndex();
    c.itemText = Edit_Xtype->text();
    c.selection.setTexts(Items->selection().namesText(), Items->selection().idsText());
    return c;
}

void TFrm_AccountCondition07::applyConditions(const ProjectItemConditions& c)
{
    Range.show(c.range.byPeriod, c.range.startPeriod, c.range.endPeriod, c.range.startDate, c.range.endDate);
    CBox_Accounte->setChecked(c.range.withUnposted);
    Edit_Atype->setText(c.accountText);
    m_state.accountId = c.accountId;
    m_state.projectClassId = c.projectClassId;
    m_state.itemId = c.itemId;
    // Changing the level runs its handler, which may clear the item box, so the level is set
    // before the item text. An unchanged index runs no handler, hence the separate assignment of
    // levelIndex.
    ComBox_SLevel->setCurrentIndex(c.levelIndex);
    m_state.levelIndex = c.levelIndex;
    Edit_Xtype->setText(c.itemText);
    Items->setSelection(c.selection);
}

// A class without its record also clears the account's text and id; an account missing from the
// list leaves both in place.
bool TFrm_AccountCondition07::loadProjectTree(const QString& accountId)
{
    const ClassProjects loaded = loadClassProjects(m_dm, m_accounts, accountId, Edit_Atype->text(), *Items);
    if (loaded == ClassProjects::NoClass) {
        Edit_Atype->clear();
        m_state.accountId.clear();
        Edit_Atype->setFocus();
    }
    return loaded == ClassProjects::Loaded;
}

// The account is written to the box before its tree is loaded, since loadProjectTree reads the box
// for its message. The chosen projects are removed only once the new tree is in.
bool TFrm_AccountCondition07::pickAccount()
{
    accounts::TAtypeBase a;
    if (!accounts::SelectAccount(m_dm, QString(), Edit_Atype->text(), a, 0, true, true, projectBookAccountFilter(m_code), false, this))
        return false;
    Edit_Atype->setText(a.aCode + QStringLiteral(" ") + a.wh_mc);
    m_state.accountId = a.dataid;
    m_state.projectClassId = a.CheckMcID;
    if (!loadProjectTree(a.dataid))
        return false;
    Items->deleteAll();
    return true;
}

// The second letter of the code selects the kind to pick from, so m_code needs two letters here.
// An empty answer changes nothing.
bool TFrm_AccountCondition07::pickItem()
{
    const QVariantList records = client::runAreaRoutine(QStringLiteral("SelectBaseByLetter"),
                                                        {QString(m_code.at(1)), QStringLiteral("1"), QString(), 8, QString(), QString()},
                                                        QString())
                                     .toList();
    if (records.isEmpty())
        return false;
    const QVariantMap record = records.first().toMap();
    m_state.itemPicked(record.value(QStringLiteral("TypeID")).toString(), record.value(QStringLiteral("FullName")).toString());
    Edit_Xtype->setText(m_state.itemText);
    ComBox_SLevel->setCurrentIndex(0);
    return true;
}

// Works on a copy of the query: m_query is replaced only after the conditions pass and the scheme
// box agrees, so a refusal at either point keeps the dialog open with the old query.
void TFrm_AccountCondition07::accept()
{
    const ProjectItemConditions c = conditions();
    AuxBookQuery q = m_query;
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

bool AskProjectItemBookCondition(client::TdmClient& dm, const QString& code, AuxBookQuery& query, QWidget* parent)
{
    TFrm_AccountCondition07 dialog(dm, code, query, parent);
    return runConditionDialog(dialog, query);
}

// The selection is set again after the tree is loaded, so the scheme's projects stand whatever the
// load did to the chooser.
void TFrm_AccountCondition07::applyScheme(const ProjectItemConditions& c)
{
    applyConditions(c);
    loadProjectTree(c.accountId);
    Items->setSelection(c.selection);
}

// Tells refusals apart by their text: the account message by equality, the other by "过多".
// Rewording either elsewhere loses the focus; further refusals leave it where it is.
void TFrm_AccountCondition07::focusRefusal(const QString& refusal)
{
    if (refusal == kAccountUnresolved)
        Edit_Atype->setFocus();
    else if (refusal.contains(QStringLiteral("过多")))
        Items->Butt_DeleteOne->setFocus();
}

} // namespace ledra::auxbooks
