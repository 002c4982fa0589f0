/*
 * Shows the accounts as a tree in a modal window and hands the record of the chosen one back
 * through SelectAccount. The AccountPicker owns the nodes, the filter and the rule for what may be
 * taken; the window mirrors those nodes as tree items and keeps a hash from item to node. Each
 * action looks up the current item in that hash, asks the picker and, if the tree may have
 * changed, runs showTree to mirror it afresh. The picker is held by reference, so it must outlive
 * the window.
 */
#include "modules/accounts/TfrmAtypeSelect.h"

#include "session/messages/Messages.h"
#include "modules/accounts/AccountEditor.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::accounts {

using forms::TMsgButton;
using forms::TMsgKind;

namespace {

const QColor kFlagColour(0, 128, 255);

int notice(const QString& text)
{
    return forms::ShowMsg(text, QStringLiteral("提示"), TMsgKind::mkInformation, TMsgButton::mbtOK);
}

// Only OK counts as yes; cancelling or any other result gives false.
bool question(const QString& text)
{
    return forms::ShowMsg(text, QStringLiteral("提示"), TMsgKind::mkInformation, TMsgButton::mbtOK | TMsgButton::mbtCancel) == forms::mrOk;
}

} // namespace

TfrmAtypeSelect::TfrmAtypeSelect(client::TdmClient& dm, AccountPicker& picker, bool allowAdd, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_picker(picker)
{
    setObjectName(QStringLiteral("frmAtypeSelect"));
    setWindowTitle(QStringLiteral("选择科目"));
    if (pnlTitle)
        pnlTitle->hide();
    auto* layout = new QHBoxLayout(pnlEntry);
    Tree_Atypecw = new QTreeWidget(pnlEntry);
    Tree_Atypecw->setObjectName(QStringLiteral("Tree_Atypecw"));
    Tree_Atypecw->setHeaderHidden(true);
    Tree_Atypecw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Return, Enter and Right must be seen before the tree handles them itself, so the window
    // filters the tree's events; see eventFilter.
    Tree_Atypecw->installEventFilter(this);
    layout->addWidget(Tree_Atypecw, 1);
    pnlFiler = new QGroupBox(QStringLiteral("过滤条件"), pnlEntry);
    pnlFiler->setObjectName(QStringLiteral("pnlFiler"));
    auto* boxes = new QVBoxLayout(pnlFiler);
    const struct {
        const char* name;
        const char16_t* caption;
    } kBoxes[] = {{"cbEType", u"个人往来"}, {"cbBType", u"供应商往来"}, {"cbClient", u"客户往来"}, {"cbDep", u"部门核算"},
                  {"cbMType", u"项目核算"}, {"cbQty", u"数量核算"},     {"cbWaibi", u"外币核算"},  {"cbleaf", u"末级科目"}};
    for (const auto& b : kBoxes) {
        auto* box = new QCheckBox(QString::fromUtf16(b.caption), pnlFiler);
        box->setObjectName(QString::fromLatin1(b.name));
        boxes->addWidget(box);
        filterBoxes.append(box);
    }
    // Mask order: employee, supplier, client, department, project, quantity, currency, leaf.
    std::swap(filterBoxes[5], filterBoxes[6]);
    bbFiler = new QPushButton(QStringLiteral("过滤(&F)"), pnlFiler);
    bbFiler->setObjectName(QStringLiteral("bbFiler"));
    boxes->addWidget(bbFiler);
    boxes->addStretch();
    layout->addWidget(pnlFiler);

    auto* bottom = new QHBoxLayout(pnlBottom);
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, pnlBottom);
        b->setObjectName(QString::fromLatin1(name));
        bottom->addWidget(b);
        return b;
    };
    BtnCom = button("BtnCom", QStringLiteral("常用(&Y)"));
    BitBtnAdd = button("BitBtnAdd", QStringLiteral("新增同级(&N)"));
    bottom->addStretch();
    btnOk = button("btnOk", QStringLiteral("确定(&O)"));
    btnCancel = button("btnCancel", QStringLiteral("取消(&C)"));
    BitBtnAddNext = button("BitBtnAddNext", QStringLiteral("新增下级(&A)"));
    // Starts hidden because nothing is selected yet. selectionChanged shows it once an account
    // below the top level is current, and only if the picker has a common node.
    BtnCom->hide();
    BitBtnAdd->setVisible(allowAdd);
    BitBtnAddNext->setVisible(allowAdd);
    pnlFiler->setVisible(m_picker.filterPanelShown());
    // value(i) gives false past the end, so a list shorter than the boxes leaves the remaining
    // ones unticked.
    const QList<bool> on = m_picker.boxes();
    for (int i = 0; i < filterBoxes.size(); ++i)
        filterBoxes[i]->setChecked(on.value(i));
    resize(620, 460);

    connect(btnOk, &QPushButton::clicked, this, &TfrmAtypeSelect::tryAccept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Tree_Atypecw, &QTreeWidget::itemDoubleClicked, this, &TfrmAtypeSelect::tryAccept);
    connect(Tree_Atypecw, &QTreeWidget::currentItemChanged, this, &TfrmAtypeSelect::selectionChanged);
    connect(BtnCom, &QPushButton::clicked, this, &TfrmAtypeSelect::commonClicked);
    connect(BitBtnAdd, &QPushButton::clicked, this, [this] { addClicked(false); });
    connect(BitBtnAddNext, &QPushButton::clicked, this, [this] { addClicked(true); });
    // Ticking a box does nothing by itself; the filter runs only on this button. The selected node
    // is looked up before the call, while the hash still matches the picker's tree.
    connect(bbFiler, &QPushButton::clicked, this, [this] {
        QList<bool> boxes;
        for (QCheckBox* b : filterBoxes)
            boxes.append(b->isChecked());
        m_picker.filter(boxes, selectedNode());
        showTree();
    });
}

// Works depth first: one item for the node, then the same for each child with that item as parent.
// The tree owns the items, while the hash only borrows the node pointers from the picker, so both
// sides must be rebuilt together.
void TfrmAtypeSelect::addItems(QTreeWidgetItem* parentItem, AccountPicker::Node* node)
{
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(Tree_Atypecw);
    item->setText(0, node->caption);
    m_nodes.insert(item, node);
    for (const auto& child : node->children)
        addItems(item, child.get());
}

void TfrmAtypeSelect::showTree()
{
    // The items are deleted here, so the hash keyed by their addresses has to be emptied with them
    // before new ones are added.
    Tree_Atypecw->clear();
    m_nodes.clear();
    for (const auto& root : m_picker.roots())
        addItems(nullptr, root.get());
    // The hash runs from item to node, so finding the item of the preselected node takes a walk
    // over the entries. Setting the current item fires selectionChanged, which only reads the hash
    // and so does not disturb the iteration.
    for (auto it = m_nodes.constBegin(); it != m_nodes.constEnd(); ++it) {
        if (it.value() == m_picker.preselected()) {
            Tree_Atypecw->setCurrentItem(it.key());
            Tree_Atypecw->scrollToItem(it.key());
            if (it.key()->childCount() > 0)
                it.key()->setExpanded(true);
        }
    }
}

// Null when no item is current, because the hash falls back to nullptr; callers have to allow for
// that.
AccountPicker::Node* TfrmAtypeSelect::selectedNode() const
{
    return m_nodes.value(Tree_Atypecw->currentItem(), nullptr);
}

bool TfrmAtypeSelect::tryAccept()
{
    AccountPicker::Node* node = selectedNode();
    // The picker is also asked when nothing is selected, and the copy below relies on it refusing
    // a null node. A refusal leaves the window open.
    if (!m_picker.accepts(node))
        return false;
    // Copied by value before the dialog closes, so chosen() does not depend on the node
    // afterwards.
    m_chosen = node->rec;
    accept();
    return true;
}

void TfrmAtypeSelect::selectionChanged()
{
    const AccountPicker::Node* node = selectedNode();
    const bool common = m_picker.commonNode() != nullptr;
    // A top node counts as no account here: a stays null, all flags become 0 and the captions turn
    // black.
    const TAtypeBase* a = node && !node->isTop() ? &node->rec : nullptr;
    if (common)
        BtnCom->setVisible(a != nullptr);
    // The caption depends on the node, and commonClicked later reads it back to word its refusal.
    // Changing the caption text for removal means changing the comparison there too.
    BtnCom->setText(m_picker.commonCaption(node));
    const int flags[] = {a ? a->JC_ZY : 0,    a ? a->JC_DW : 0,  a ? a->JC_KH : 0, a ? a->JC_BM : 0,
                         a ? a->JC_mtion : 0, a ? a->JC_QTY : 0, a ? a->JC_WB : 0, a && a->child == 0 ? 1 : 0};
    for (int i = 0; i < filterBoxes.size(); ++i) {
        QPalette p = filterBoxes[i]->palette();
        p.setColor(QPalette::WindowText, flags[i] == 1 ? kFlagColour : QColor(Qt::black));
        filterBoxes[i]->setPalette(p);
    }
}

void TfrmAtypeSelect::commonClicked()
{
    const AccountPicker::Node* node = selectedNode();
    if (!node)
        return;
    const bool remove = BtnCom->text() == u"删除(&D)";
    // A dataid of exactly five characters marks an account class, which can be neither added to
    // the common accounts nor removed from them.
    if (node->rec.dataid.size() == 5) {
        notice(QStringLiteral("不能将科目类型【%1】%2")
                   .arg(node->rec.wh_mc, remove ? QStringLiteral("从常用科目中删除！") : QStringLiteral("设置成常用科目！")));
        return;
    }
    const QString ask = m_picker.underCommon(node) ? QStringLiteral("删除常用科目【%1】后不能恢复，请确认删除！").arg(node->rec.wh_mc)
                                                   : QStringLiteral("要将科目【%1】设置成常用科目，请确认！").arg(node->rec.wh_mc);
    if (!question(ask))
        return;
    // The second argument tells the picker whether the node already lies under the common
    // accounts, the same test that chose the question above. The tree is mirrored again
    // afterwards, since its nodes may have changed.
    m_picker.setCommon(node, m_picker.underCommon(node));
    showTree();
}

void TfrmAtypeSelect::addClicked(bool below)
{
    const AccountPicker::Node* node = selectedNode();
    // New accounts need a real account as their starting point, so a top node and the common node
    // itself are passed over without a message.
    if (!node || node->isTop() || node->rec.dataid == kCommonId)
        return;
    // Both buttons need an account without children, even the one that adds at the same level.
    if (node->rec.child > 0) {
        notice(QStringLiteral("请选择一个明细科目！"));
        return;
    }
    const QString code = node->rec.aCode;
    // The mode is N for an account below the selected one and A for one beside it.
    AccountEditor editor(services().dataModule(), below ? u'N' : u'A');
    if (!editor.openOnAccount(node->rec.dataid))
        return;
    // Adding below turns a detail account into a parent, so that case alone asks first.
    if (below && !editor.confirmSubAccounts(node->rec.dataid, node->rec.wh_mc))
        return;
    QString saved;
    EditAccount(services().dataModule(), editor, saved, this);
    // Runs whatever EditAccount returned, with the boxes the picker already holds rather than the
    // ticks in the window. Ticks not yet applied with the filter button therefore have no effect
    // here.
    m_picker.filter(m_picker.boxes(), node);
    showTree();
    (void)code;
}

bool TfrmAtypeSelect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Tree_Atypecw && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right) {
            // Return and Enter are swallowed even when the node is refused, so they cannot go on
            // to the tree. Right takes an acceptable node, but on a refused one it falls through
            // and the tree expands or moves as usual.
            if (tryAccept() || key != Qt::Key_Right)
                return true;
        }
    }
    return TfrmDialogParent::eventFilter(watched, event);
}

bool SelectAccount(client::TdmClient& dm, const QString& parentId, const QString& searchText, TAtypeBase& account, int mode,
                   bool allowParent, bool allowAdd, const QString& filterMask, bool quickPick, QWidget* parent)
{
    AccountPicker picker(dm, {parentId, searchText, mode, allowParent, allowAdd, filterMask, quickPick});
    // A quick pick fills the account without building the tree or opening the window.
    if (const auto taken = picker.quickPick()) {
        account = *taken;
        return true;
    }
    // The tree has to be built before showTree can mirror it.
    picker.build();
    TfrmAtypeSelect window(dm, picker, allowAdd, parent);
    window.showTree();
    if (window.exec() != QDialog::Accepted)
        return false;
    // Reached only after an accepted choice; on cancel the caller's account stays untouched and
    // nothing is remembered.
    account = window.chosen();
    picker.remember(account);
    return true;
}

} // namespace ledra::accounts
