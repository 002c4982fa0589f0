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

namespace {

// The wait cursor while a choice runs, put back on every way out.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

QString itemSelectionLabel(QChar kind)
{
    const AuxItemKind* k = auxItemKind(kind);
    return k ? k->word + QStringLiteral("选择：") : QString();
}

} // namespace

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
    Label_Xtype = new QLabel(itemSelectionLabel(m_code.isEmpty() ? QChar() : m_code.at(0)), box);
    XtypeTree0 = new QTreeWidget(box);
    XtypeTree0->setHeaderHidden(true);
    XtypeList0 = new QListWidget(box);
    XtypeList0->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QVBoxLayout;
    auto* chooseOneButton = new QPushButton(QStringLiteral(">"), box);
    Butt_DeleteOne = new QPushButton(QStringLiteral("<"), box);
    auto* chooseAllButton = new QPushButton(QStringLiteral(">>"), box);
    auto* deleteAllButton = new QPushButton(QStringLiteral("<<"), box);
    for (QPushButton* b : {chooseOneButton, Butt_DeleteOne, chooseAllButton, deleteAllButton})
        buttons->addWidget(b);
    auto* lists = new QHBoxLayout;
    lists->addWidget(XtypeTree0, 1);
    lists->addLayout(buttons);
    lists->addWidget(XtypeList0, 1);
    form->addRow(Label_Xtype);
    form->addRow(lists);
    SpinEdit_Level = new QSpinBox(box);
    SpinEdit_Level->setRange(1, 5);
    form->addRow(QStringLiteral("显示末级的级次："), SpinEdit_Level);
    CBox_Accounte = new QCheckBox(QStringLiteral("包括未记账凭证"), box);
    form->addRow(CBox_Accounte);
    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), box);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), box);
    form->addRow(ok, cancel);
    Schemes = new books::SchemeTreeBox(dm, m_code,
                                       {[this] {
                                            QStringList s;
                                            conditions().schemeSlots(s);
                                            return s;
                                        },
                                        [this](const QStringList& s) {
                                            MultiItemConditions c(m_code);
                                            c.applyScheme(s);
                                            applyConditions(c);
                                        },
                                        [this] {
                                            const QString refusal = conditions().schemeRefusal();
                                            if (refusal.isEmpty())
                                                return true;
                                            refuse(refusal, refusal == kAccountBlank ? static_cast<QWidget*>(Edit_Atype) : Butt_DeleteOne);
                                            return false;
                                        }},
                                       this);
    layout->addWidget(box, 1);
    layout->addWidget(Schemes);
    connect(chooseOneButton, &QPushButton::clicked, this, &TFrm_AccountCondition02::chooseOne);
    connect(Butt_DeleteOne, &QPushButton::clicked, this, &TFrm_AccountCondition02::deleteSelected);
    connect(chooseAllButton, &QPushButton::clicked, this, &TFrm_AccountCondition02::chooseAll);
    connect(deleteAllButton, &QPushButton::clicked, this, &TFrm_AccountCondition02::deleteAll);
    connect(ok, &QPushButton::clicked, this, &TFrm_AccountCondition02::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_state.accountId = query.accountId;
    m_state.projectClassId = query.projectClassId;
    m_state.range.startDate = m_state.range.endDate = dm.login().LoginDate;
    m_ready = !multiItemCaption(m_code).isEmpty() && loadKindAccounts(dm, m_code.at(0), m_accounts) >= 0;
    applyConditions(m_state);
    if (!m_ready)
        return;
    Schemes->load();
    loadItemTree();
}

void TFrm_AccountCondition02::loadItemTree()
{
    const AuxItemKind* kind = auxItemKind(m_code.at(0));
    auto* root = new QTreeWidgetItem(XtypeTree0, {kind ? kind->rootCaption : QString()});
    root->setData(0, Qt::UserRole, kRootId);
    XtypeTree0->setCurrentItem(root);
    client::ClientDataSet rows;
    if (!m_dm.OpenSQLData(QStringLiteral("AuxBooks.Items.") + m_code.at(0), rows))
        return; // the roots alone
    const DataPacket& d = rows.data();
    // A row of level n hangs under the last node of level n - 1 before it.
    QTreeWidgetItem* last[6] = {root, nullptr, nullptr, nullptr, nullptr, nullptr};
    for (int r = 0; r < d.rowCount(); ++r) {
        ItemRecord item{d.value(r, 0).toInt(), d.value(r, 1).toString(), d.value(r, 3).toString(), d.value(r, 4).toInt() == 0};
        if (item.level < 1 || item.level > 5)
            continue;
        m_items.append(item);
        QTreeWidgetItem* parent = last[item.level - 1] ? last[item.level - 1] : root;
        auto* node = new QTreeWidgetItem(parent, {item.name});
        node->setData(0, Qt::UserRole, item.id);
        last[item.level] = node;
        for (int deeper = item.level + 1; deeper <= 5; ++deeper)
            last[deeper] = nullptr;
    }
    root->setExpanded(true);
}

MultiItemConditions TFrm_AccountCondition02::conditions() const
{
    MultiItemConditions c = m_state;
    Range.read(c.range.byPeriod, c.range.startPeriod, c.range.endPeriod, c.range.startDate, c.range.endDate);
    c.range.withUnposted = CBox_Accounte->isChecked();
    c.accountText = Edit_Atype->text();
    return c;
}

void TFrm_AccountCondition02::applyConditions(const MultiItemConditions& c)
{
    Range.show(c.range.byPeriod, c.range.startPeriod, c.range.endPeriod, c.range.startDate, c.range.endDate);
    CBox_Accounte->setChecked(c.range.withUnposted);
    Edit_Atype->setText(c.accountText);
    m_state.accountId = c.accountId;
    m_state.projectClassId = c.projectClassId;
    m_state.selection.setTexts(c.selection.namesText(), c.selection.idsText());
    showSelection();
}

void TFrm_AccountCondition02::showSelection()
{
    XtypeList0->clear();
    XtypeList0->addItems(m_state.selection.names());
}

void TFrm_AccountCondition02::refuse(const QString& message, QWidget* focus)
{
    books::informBook(message);
    if (focus)
        focus->setFocus();
}

void TFrm_AccountCondition02::chooseOne()
{
    const QTreeWidgetItem* node = XtypeTree0->currentItem();
    if (!node)
        return;
    const QString id = node->data(0, Qt::UserRole).toString();
    WaitCursor wait;
    const QString refusal = m_state.selection.choose(id, candidatesUnder(m_items, id, SpinEdit_Level->value()));
    showSelection();
    if (!refusal.isEmpty())
        refuse(refusal, nullptr);
}

void TFrm_AccountCondition02::deleteSelected()
{
    QList<int> lines;
    for (const QListWidgetItem* item : XtypeList0->selectedItems())
        lines.append(XtypeList0->row(item));
    m_state.selection.remove(lines);
    showSelection();
}

void TFrm_AccountCondition02::chooseAll()
{
    WaitCursor wait;
    m_state.selection.chooseAll(candidatesUnder(m_items, kRootId, SpinEdit_Level->value()));
    showSelection();
}

void TFrm_AccountCondition02::deleteAll()
{
    m_state.selection.clear();
    showSelection();
}

bool TFrm_AccountCondition02::pickAccount()
{
    const AuxItemKind* kind = auxItemKind(m_code.at(0));
    accounts::TAtypeBase a;
    if (!kind || !accounts::SelectAccount(m_dm, QString(), Edit_Atype->text(), a, 0, true, true, kind->accountFilter, false, this))
        return false;
    Edit_Atype->setText(a.aCode + QStringLiteral(" ") + a.wh_mc);
    m_state.accountId = a.dataid;
    m_state.projectClassId = a.CheckMcID;
    return true;
}

void TFrm_AccountCondition02::accept()
{
    const MultiItemConditions c = conditions();
    AuxBookQuery q = m_query;
    auto dates = [this](int p, QString& b, QString& e) { return m_dm.GetPeriodDates(p, b, e); };
    const QString refusal = c.confirm(m_accounts, dates, m_dm.ReadSysValue(QStringLiteral("period")).toInt(), q);
    if (!refusal.isEmpty()) {
        QWidget* focus = refusal == kAccountUnresolved ? static_cast<QWidget*>(Edit_Atype)
            : refusal.contains(QStringLiteral("过多"))
            ? static_cast<QWidget*>(Butt_DeleteOne)
            : (c.range.byPeriod ? static_cast<QWidget*>(Range.ComBox_SPeriod) : Range.DateTime_Start);
        refuse(refusal, focus);
        return;
    }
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

} // namespace ledra::auxbooks
