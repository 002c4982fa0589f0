/*
 * Shows a tree of accounts and returns the one or the several the user takes. SubjectPicker
 * decides what a key, a double click or OK means for a node and answers with a Choice; choose()
 * turns that answer into an opened branch or an entry in m_list. loadTree() copies the picker's
 * nodes into tree items and fills m_nodes, the way back from an item to its node. m_list holds the
 * result, and the two Select functions read it only after the dialog was accepted.
 */
#include "modules/accounts/TfrmSubjectSelect.h"

#include "session/messages/Messages.h"
#include "modules/accounts/AccountEditor.h"

#include <QtGui/QKeyEvent>

#include <algorithm>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::accounts {

// Builds the widgets and connections only; the tree stays empty until loadTree() runs. The chosen
// list and its two buttons are created in multi-select mode alone, so lbChosen, btnChoose and
// btnRemove are null otherwise.
TfrmSubjectSelect::TfrmSubjectSelect(client::TdmClient& dm, int kind, bool allowParent, bool withAdd, QWidget* parent, bool multiSelect)
    : QDialog(parent)
    , m_dm(dm)
    , m_picker(dm, kind, allowParent)
    , m_multi(multiSelect)
{
    setObjectName(QStringLiteral("frmSubjectSelect"));
    setWindowTitle(QStringLiteral("选择科目"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("筛 选(&S)"), this));
    edtFilter = new QLineEdit(this);
    edtFilter->setObjectName(QStringLiteral("edtFilter"));
    edtFilter->installEventFilter(this);
    top->addWidget(edtFilter);
    layout->addLayout(top);
    tvSubjectList = new QTreeWidget(this);
    tvSubjectList->setObjectName(QStringLiteral("tvSubjectList"));
    tvSubjectList->setHeaderHidden(true);
    tvSubjectList->installEventFilter(this);
    if (m_multi) {
        // The tree, the buttons between and the chosen accounts side by side.
        auto* middle = new QHBoxLayout;
        middle->addWidget(tvSubjectList, 3);
        auto* between = new QVBoxLayout;
        btnChoose = new QPushButton(QStringLiteral("选入(&I) >>"), this);
        btnChoose->setObjectName(QStringLiteral("btnChoose"));
        btnRemove = new QPushButton(QStringLiteral("<< 移出(&R)"), this);
        btnRemove->setObjectName(QStringLiteral("btnRemove"));
        between->addStretch();
        between->addWidget(btnChoose);
        between->addWidget(btnRemove);
        between->addStretch();
        middle->addLayout(between);
        auto* right = new QVBoxLayout;
        right->addWidget(new QLabel(QStringLiteral("已选科目"), this));
        lbChosen = new QListWidget(this);
        lbChosen->setObjectName(QStringLiteral("lbChosen"));
        lbChosen->installEventFilter(this);
        right->addWidget(lbChosen, 1);
        middle->addLayout(right, 2);
        layout->addLayout(middle, 1);
        // Asks the picker the same question as a double click on the tree, so button and mouse
        // treat parent accounts alike.
        connect(btnChoose, &QPushButton::clicked, this, [this] { choose(m_picker.onDoubleClick(selectedNode())); });
        connect(btnRemove, &QPushButton::clicked, this, [this] { removeChosen(lbChosen->currentRow()); });
        connect(lbChosen, &QListWidget::itemDoubleClicked, this, [this] { removeChosen(lbChosen->currentRow()); });
    } else {
        layout->addWidget(tvSubjectList, 1);
    }
    auto* bottom = new QHBoxLayout;
    BitBtnAdd = new QPushButton(QStringLiteral("添加(&A)"), this);
    BitBtnAdd->setObjectName(QStringLiteral("BitBtnAdd"));
    BitBtnAdd->setVisible(withAdd);
    btnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(BitBtnAdd);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);
    resize(m_multi ? 640 : 420, 480);
    // In multi-select, OK accepts only when something is already chosen. With an empty list it
    // goes through choose(), which adds the current node if the picker answers Take and leaves the
    // window open, so a further OK is needed to close it.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (m_multi && m_list.Count() > 0)
            accept();
        else
            choose(m_picker.onOk(selectedNode()));
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tvSubjectList, &QTreeWidget::itemDoubleClicked, this, [this] { choose(m_picker.onDoubleClick(selectedNode())); });
    connect(BitBtnAdd, &QPushButton::clicked, this, [this] {
        AccountEditor editor(m_dm, u'A');
        QString saved;
        EditAccount(m_dm, editor, saved, this);
        // Marked before loadTree(), so that the load it triggers can bring in the account just
        // added. The reload runs however the editor was left.
        m_picker.markReload();
        loadTree();
    });
}

// Adds the node and then, depth first, its children. A null parentItem makes a top-level item. The
// map stores plain pointers into the picker's tree, which the window does not own.
void TfrmSubjectSelect::addItems(QTreeWidgetItem* parentItem, SubjectPicker::Node* node)
{
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tvSubjectList);
    item->setText(0, node->caption());
    m_nodes.insert(item, node);
    for (const auto& c : node->children)
        addItems(item, c.get());
}

void TfrmSubjectSelect::loadTree()
{
    tvSubjectList->setUpdatesEnabled(false);
    tvSubjectList->clear();
    // The items were just deleted and the load may replace the nodes, so both sides of the map are
    // stale and must go before it is refilled.
    m_nodes.clear();
    m_picker.load();
    for (const auto& root : m_picker.roots())
        addItems(nullptr, root.get());
    tvSubjectList->setUpdatesEnabled(true);
    // A current item is set so that Enter or OK has a node to work on straight away. With no
    // accounts there is none, and selectedNode() returns null.
    if (tvSubjectList->topLevelItemCount() > 0)
        tvSubjectList->setCurrentItem(tvSubjectList->topLevelItem(0));
}

// Searches with the filter text, rebuilds the tree from the outcome and moves the focus there, so
// that a second Enter goes to the tree and can take the account.
void TfrmSubjectSelect::filterEntered()
{
    m_picker.search(edtFilter->text(), firstSearch);
    firstSearch = false;
    loadTree();
    // What the search found stands open: a parent shows its sub-accounts.
    tvSubjectList->expandAll();
    tvSubjectList->setFocus();
}

SubjectPicker::Node* TfrmSubjectSelect::selectedNode() const
{
    return m_nodes.value(tvSubjectList->currentItem(), nullptr);
}

// Carries out the picker's answer for the current node. Expand opens the branch and ends there;
// Take without a node does nothing. A single pick replaces m_list and closes the window, while
// multi-select appends and stays open.
void TfrmSubjectSelect::choose(SubjectPicker::Choice choice)
{
    SubjectPicker::Node* node = selectedNode();
    if (choice == SubjectPicker::Choice::Expand && tvSubjectList->currentItem())
        tvSubjectList->currentItem()->setExpanded(true);
    if (choice != SubjectPicker::Choice::Take || !node)
        return;
    // The position among the top-level items, -1 for a sub-account: the second root gives 1, an
    // account below it -1.
    const int tag = tvSubjectList->indexOfTopLevelItem(tvSubjectList->currentItem());
    if (!m_multi) {
        m_list.Clear();
        m_list.Add(node->dataid, node->wh_mc, tag, node->aCode);
        accept();
        return;
    }
    // The id decides whether an account is already chosen; taking it again changes nothing.
    for (int i = 0; i < m_list.Count(); ++i)
        if (m_list.GetId(i) == node->dataid)
            return;
    m_list.Add(node->dataid, node->wh_mc, tag, node->aCode);
    showChosen();
    lbChosen->setCurrentRow(m_list.Count() - 1);
}

// Rebuilds the chosen list from m_list in the same order. removeChosen() relies on this, as it
// uses a widget row directly as an index into m_list.
void TfrmSubjectSelect::showChosen()
{
    // SelectSubjectList() calls this in both modes, and a single pick has no chosen list.
    if (!lbChosen)
        return;
    lbChosen->clear();
    for (int i = 0; i < m_list.Count(); ++i)
        lbChosen->addItem(m_list.GetCode(i) + QStringLiteral("－") + m_list.GetName(i));
}

void TfrmSubjectSelect::removeChosen(int row)
{
    // currentRow() is -1 when nothing is current, so the buttons and keys may pass it on
    // unchecked.
    if (row < 0 || row >= m_list.Count())
        return;
    m_list.Delete(row);
    showChosen();
    // The selection stays on the same row, which now holds the next account, or moves to the new
    // last one. Removing row 2 of 3 rows leaves 2, and min(2, 1) selects row 1.
    if (lbChosen && m_list.Count() > 0)
        lbChosen->setCurrentRow(std::min(row, m_list.Count() - 1));
}

// Handles the keys of the filter, the chosen list and the tree before the widgets see them.
// Returning true consumes the key; an Enter passed on could reach the dialog and press its default
// button.
bool TfrmSubjectSelect::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == edtFilter) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                filterEntered();
                return true;
            }
            // This key press only moves the focus; the current item of the tree changes with the
            // next one.
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                tvSubjectList->setFocus();
                return true;
            }
        } else if (watched == lbChosen) {
            if (key == Qt::Key_Delete) {
                removeChosen(lbChosen->currentRow());
                return true;
            }
        } else if (watched == tvSubjectList) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                choose(m_picker.onEnter(selectedNode()));
                return true;
            }
            if (key == Qt::Key_Insert) {
                choose(m_picker.onDoubleClick(selectedNode()));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

void creationFailed(const std::exception& e)
{
    forms::ShowMsg(QStringLiteral("创建窗体时发生错误！%1原生错误信息： %2 ").arg(QChar(13), QString::fromUtf8(e.what())),
                   QStringLiteral("错误"), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
}

} // namespace

// Lets the user pick from one kind of account, starting with the entries of list. The caller's
// list is written only after OK, so cancel or a failed creation leaves it as it was.
bool SelectSubjectList(client::TdmClient& dm, TSubjectList& list, int kind, bool multiSelect, bool allowParent, QWidget* parent)
{
    std::unique_ptr<TfrmSubjectSelect> w;
    try {
        w = std::make_unique<TfrmSubjectSelect>(dm, kind, allowParent, false, parent, multiSelect);
        w->list().Assign(list);
        w->showChosen();
        w->picker().markReload();
        w->loadTree();
    } catch (const std::exception& e) {
        creationFailed(e);
        return false;
    }
    if (w->exec() != QDialog::Accepted)
        return false;
    list.Assign(w->list());
    return true;
}

// Tries to settle the text by a search first and opens the window only when that does not yield
// exactly one permitted account. picked is written only when true is returned.
bool SelectOneSubject(client::TdmClient& dm, const QString& searchText, PickedAccount& picked, bool allowParent, QWidget* parent)
{
    std::unique_ptr<TfrmSubjectSelect> w;
    try {
        w = std::make_unique<TfrmSubjectSelect>(dm, stAll, allowParent, true, parent);
        const int found = w->picker().search(searchText, true);
        const DataPacket& r = w->picker().rows();
        // Reads a trimmed field of the first row, or an empty text when there are no rows. An
        // empty "child" therefore converts to 0 and passes as an account without sub-accounts.
        const auto at = [&](QStringView n) { return r.rowCount() > 0 ? r.value(0, r.fieldIndex(n)).toString().trimmed() : QString(); };
        // One account found is taken without the window, a parent only where parents may be.
        if (found == 1 && (allowParent || at(u"child").toInt() <= 0)) {
            picked = {at(u"aCode").left(100), at(u"wh_mc").left(100), at(u"dataid").left(50)};
            return true;
        }
        w->edtFilter->setText(searchText);
        w->loadTree();
        if (!searchText.trimmed().isEmpty())
            w->tvSubjectList->expandAll();
    } catch (const std::exception& e) {
        creationFailed(e);
        return false;
    }
    if (w->exec() != QDialog::Accepted || w->list().Count() == 0)
        return false;
    picked = {w->list().GetCode(0).left(100), w->list().GetName(0).left(100), w->list().GetId(0).left(50)};
    return true;
}

} // namespace ledra::accounts
