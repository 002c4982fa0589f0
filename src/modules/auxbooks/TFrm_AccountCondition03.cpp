/*
 * Collects the range, one item and one column set for a multi-column book query, and lets the user
 * maintain the column sets without leaving the dialog. m_sets holds the rows behind AtypeTree, and
 * the two are always refilled together by loadColumnAccounts(), so a list row is also a row of
 * m_sets. conditions() and applyConditions() move the state between the widgets and a
 * MultiColumnItemConditions, for the schemes as well as for accept(). There confirm() gets m_sets
 * with the chosen row, and m_query is replaced only after it and the scheme box agree.
 */
#include "modules/auxbooks/TFrm_AccountCondition03.h"

#include "modules/analyses/MultiColumnWindows.h"
#include "modules/auxbooks/TFrm_AccountCondition01.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/ResultCodes.h"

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

namespace ledra::auxbooks {

TFrm_AccountCondition03::TFrm_AccountCondition03(client::TdmClient& dm, const QString& code, const AuxBookQuery& query, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_code(code.toUpper())
    , m_query(query)
{
    setObjectName(QStringLiteral("Frm_AccountCondition03"));
    // The caption is looked up under the first letter with "SL", so "DDL" takes the caption of
    // "DSL".
    setWindowTitle(singleItemCaption(m_code.left(1) + QStringLiteral("SL")));
    auto* layout = new QHBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("请选择查询条件"), this);
    auto* form = new QFormLayout(box);
    Range = books::addBookRangeRows(form, box, dm.login().LoginDate);
    const ItemRow item = addItemRow(form, box, m_code.isEmpty() ? QChar() : m_code.at(0), [this] { pickItem(); });
    Label_Xtype = item.label;
    Edit_Xtype = item.edit;
    form->addRow(new QLabel(QStringLiteral("多栏式明细分类帐科目选择："), box));
    AtypeTree = new QListWidget(box);
    form->addRow(AtypeTree);
    auto* setButtons = new QHBoxLayout;
    Butt_AtypeAdd = new QPushButton(QStringLiteral("增加科目(&G)"), box);
    Butt_AtypeUpdate = new QPushButton(QStringLiteral("修改科目(&H)"), box);
    Butt_AtypeDelete = new QPushButton(QStringLiteral("删除科目(&K)"), box);
    // Push buttons in a dialog are auto-default in Qt, so Enter could press one of these while the
    // user fills in the conditions; switching that off leaves Enter to the dialog's default
    // button.
    for (QPushButton* b : {Butt_AtypeAdd, Butt_AtypeUpdate, Butt_AtypeDelete}) {
        b->setAutoDefault(false);
        setButtons->addWidget(b);
    }
    form->addRow(setButtons);
    CBox_Accounte = books::addUnpostedAndButtons(form, box, this);
    // The hooks are written out here because listSchemeHooks needs applyScheme and focusRefusal on
    // the dialog, which this class does not have. A scheme's slots are laid over fresh defaults
    // with the login date, not over what the dialog shows at that moment.
    Schemes = new books::SchemeTreeBox(dm, m_code,
                                       {[this] { return conditions().schemeSlots(); },
                                        [this](const QStringList& s) {
                                            MultiColumnItemConditions c = MultiColumnItemConditions::defaults(m_code,
                                                                                                              m_dm.login().LoginDate);
                                            c.applyScheme(s);
                                            applyConditions(c);
                                        },
                                        [this] {
                                            const QString refusal = conditions().schemeRefusal();
                                            if (refusal.isEmpty())
                                                return true;
                                            // Returning false after the message tells the scheme
                                            // box that the conditions are refused; the focus goes
                                            // to the item.
                                            books::informBook(refusal);
                                            Edit_Xtype->setFocus();
                                            return false;
                                        }},
                                       this);
    layout->addWidget(box, 1);
    layout->addWidget(Schemes);
    connect(Butt_AtypeAdd, &QPushButton::clicked, this, [this] { editColumnSet(u'A'); });
    connect(Butt_AtypeUpdate, &QPushButton::clicked, this, [this] { editColumnSet(u'M'); });
    connect(Butt_AtypeDelete, &QPushButton::clicked, this, [this] { deleteColumnSet(); });

    m_itemId = query.itemId;
    // Both halves of the code count: "DDL" passes when "DSL" has a caption, since its remainder is
    // "DL", while "DSL" itself fails on the remainder "SL".
    m_ready = !singleItemCaption(m_code.left(1) + QStringLiteral("SL")).isEmpty() && m_code.mid(1) == u"DL";
    applyConditions(MultiColumnItemConditions::defaults(m_code, dm.login().LoginDate));
    if (m_ready) {
        loadColumnAccounts(); // the dialog shows also without a set
        Schemes->load();
    }
}

MultiColumnItemConditions TFrm_AccountCondition03::conditions() const
{
    // The defaults only provide the base object; the range, flag, item and set caption are all
    // replaced below.
    MultiColumnItemConditions c = MultiColumnItemConditions::defaults(m_code, m_dm.login().LoginDate);
    Range.read(c.range.byPeriod, c.range.startPeriod, c.range.endPeriod, c.range.startDate, c.range.endDate);
    c.range.withUnposted = CBox_Accounte->isChecked();
    c.itemId = m_itemId;
    c.itemText = Edit_Xtype->text();
    // The chosen set's caption, else the first one's.
    const QListWidgetItem* node = AtypeTree->currentItem() ? AtypeTree->currentItem() : AtypeTree->item(0);
    // With an empty list there is no node, and the caption stays empty.
    c.setCaption = node ? node->text() : QString();
    return c;
}

void TFrm_AccountCondition03::applyConditions(const MultiColumnItemConditions& c)
{
    Range.show(c.range.byPeriod, c.range.startPeriod, c.range.endPeriod, c.range.startDate, c.range.endDate);
    CBox_Accounte->setChecked(c.range.withUnposted);
    Edit_Xtype->setText(c.itemText);
    m_itemId = c.itemId;
    // A set is found again by its exact caption, so the list has to be filled before a scheme is
    // applied. Of several equal captions the first is taken; when none matches, for instance after
    // the set was deleted, no set remains chosen.
    const QList<QListWidgetItem*> same = AtypeTree->findItems(c.setCaption, Qt::MatchExactly);
    AtypeTree->setCurrentItem(same.isEmpty() ? nullptr : same.first());
}

void TFrm_AccountCondition03::loadColumnAccounts()
{
    AtypeTree->clear();
    client::ClientDataSet rows;
    analyses::soncolation(m_dm, QStringLiteral("R"), QStringLiteral("ASONCOLNDX"), QString(), QString(), 0, 0, &rows);
    // The items are added in row order and the list is not sorted, because editing, deleting and
    // accept() use the list's current row directly as an index into m_sets.
    m_sets = rows.data();
    for (int r = 0; r < m_sets.rowCount(); ++r)
        AtypeTree->addItem(MultiColumnItemConditions::setCaptionOf(m_sets, r));
    // No set is chosen after a reload, so a row number from before it cannot carry over to a
    // different set.
    AtypeTree->setCurrentItem(nullptr);
}

// Opens the set-up with blank values and set 0 for 'A', or with the chosen row's values for 'M'.
// The list is read again afterwards in both cases, without asking whether the set-up changed
// anything.
void TFrm_AccountCondition03::editColumnSet(QChar mode)
{
    const int r = AtypeTree->currentRow();
    if (mode == u'A') {
        analyses::EditMultiColumnSetup(m_dm, u'A', 0, QString(), QString(), QString(), this);
    } else {
        // Changing needs a chosen set whose row lies within m_sets; otherwise nothing opens and
        // the list is not reloaded.
        if (!AtypeTree->currentItem() || r < 0 || r >= m_sets.rowCount())
            return;
        const auto field = [&](const char* name) { return m_sets.value(r, m_sets.fieldIndex(QString::fromLatin1(name))).toString(); };
        analyses::EditMultiColumnSetup(m_dm, u'M', field("ORDERID").toInt(), field("dataid"), field("aCODE"), field("wh_mc"), this);
    }
    loadColumnAccounts();
}

bool TFrm_AccountCondition03::deleteColumnSet()
{
    const int r = AtypeTree->currentRow();
    if (!AtypeTree->currentItem() || r < 0 || r >= m_sets.rowCount())
        return false;
    const int set = m_sets.value(r, m_sets.fieldIndex(QStringLiteral("ORDERID"))).toInt();
    const int code = analyses::soncolation(m_dm, QStringLiteral("D"), QStringLiteral("ASONCOLNDX"), QString(), QString(), set, set);
    client::DataModuleServices services(m_dm);
    // On a refused deletion the list and its current row stay as they are; only a successful one
    // reads the sets again.
    if (!forms::CheckResultCode(code, services))
        return false;
    loadColumnAccounts();
    return true;
}

bool TFrm_AccountCondition03::pickItem()
{
    // The picker writes to locals, so a cancelled choice keeps the previous item. The edit shows
    // the name alone, which is why m_itemId must change together with it.
    QString id, name;
    if (!pickKindItem(m_code.at(0), QStringLiteral("0"), QString(), 0, QString(), id, name))
        return false;
    m_itemId = id;
    Edit_Xtype->setText(name);
    return true;
}

void TFrm_AccountCondition03::accept()
{
    const MultiColumnItemConditions c = conditions();
    AuxBookQuery q = m_query;
    auto dates = [this](int p, QString& b, QString& e) { return m_dm.GetPeriodDates(p, b, e); };
    // Only a set that is really current gives a row here; otherwise confirm() gets -1, although
    // conditions() has filled in the first set's caption.
    const int row = AtypeTree->currentItem() ? AtypeTree->currentRow() : -1;
    const QString refusal = c.confirm(m_sets, row, dates, m_dm.ReadSysValue(QStringLiteral("period")).toInt(), q);
    if (!refusal.isEmpty()) {
        books::informBook(refusal);
        // An empty item condition leads to the item edit. kChooseColumnSet moves no focus, and
        // every other refusal goes to the start of the range, as a period or a date.
        if (refusal.contains(QStringLiteral("条件不能为空")))
            Edit_Xtype->setFocus();
        else if (refusal != kChooseColumnSet)
            (c.range.byPeriod ? static_cast<QWidget*>(Range.ComBox_SPeriod) : Range.DateTime_Start)->setFocus();
        return;
    }
    // Asked only once the conditions have passed; a refusal here keeps the dialog open and the old
    // query in place.
    if (!Schemes->confirmChoice())
        return;
    m_query = q;
    QDialog::accept();
}

// A dialog that is not ready is never shown and gives false, with the caller's query untouched.
bool AskAuxMultiColumnCondition(client::TdmClient& dm, const QString& code, AuxBookQuery& query, QWidget* parent)
{
    TFrm_AccountCondition03 dialog(dm, code, query, parent);
    return runConditionDialog(dialog, query);
}

} // namespace ledra::auxbooks
