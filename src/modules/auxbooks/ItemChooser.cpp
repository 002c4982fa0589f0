/*
 * Runs the item part of a condition dialog: a tree to pick from, a level box and the list of
 * chosen names. load() reads the records into both the tree and m_items; the choosing buttons then
 * filter m_items through candidatesUnder() by a node id and the level, so the tree supplies no
 * more than an id. The ItemSelection holds the choice, and the list widget is a copy of its names
 * that showSelection() rebuilds after a change.
 */
#include "modules/auxbooks/ItemChooser.h"

#include "modules/books/SchemeTreeBox.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::auxbooks {

namespace {

// The wait cursor while a choice runs, put back on every way out.
struct WaitCursor {
    // Override cursors form a stack in Qt, so this push needs exactly the one restore in the
    // destructor.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

// `kind` is kept as a reference and has to outlive the widget. The level range set here holds
// until load() replaces it.
ItemChooser::ItemChooser(const AuxItemKind& kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_selection(kind)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Label_Xtype = new QLabel(kind.word + QStringLiteral("选择："), this);
    XtypeTree0 = new QTreeWidget(this);
    XtypeTree0->setHeaderHidden(true);
    XtypeList0 = new QListWidget(this);
    XtypeList0->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QVBoxLayout;
    auto* chooseOneButton = new QPushButton(QStringLiteral(">"), this);
    Butt_DeleteOne = new QPushButton(QStringLiteral("<"), this);
    auto* chooseAllButton = new QPushButton(QStringLiteral(">>"), this);
    auto* deleteAllButton = new QPushButton(QStringLiteral("<<"), this);
    for (QPushButton* b : {chooseOneButton, Butt_DeleteOne, chooseAllButton, deleteAllButton})
        buttons->addWidget(b);
    auto* lists = new QHBoxLayout;
    lists->addWidget(XtypeTree0, 1);
    lists->addLayout(buttons);
    lists->addWidget(XtypeList0, 1);
    SpinEdit_Level = new QSpinBox(this);
    SpinEdit_Level->setRange(1, 5);
    Label_ShowLevel = new QLabel(QStringLiteral("显示末级的级次："), this);
    auto* level = new QHBoxLayout;
    level->addWidget(Label_ShowLevel);
    level->addWidget(SpinEdit_Level);
    level->addStretch(1);
    layout->addWidget(Label_Xtype);
    layout->addLayout(lists, 1);
    layout->addLayout(level);
    connect(chooseOneButton, &QPushButton::clicked, this, &ItemChooser::chooseOne);
    connect(Butt_DeleteOne, &QPushButton::clicked, this, &ItemChooser::deleteSelected);
    connect(chooseAllButton, &QPushButton::clicked, this, &ItemChooser::chooseAll);
    connect(deleteAllButton, &QPushButton::clicked, this, &ItemChooser::deleteAll);
}

void ItemChooser::load(client::TdmClient& dm, const QString& statement, int maxLevel)
{
    load(dm, statement, {}, maxLevel, m_kind.rootCaption, kRootId, 1);
}

void ItemChooser::clear()
{
    XtypeTree0->clear();
    m_items.clear();
    m_selection.clear();
    showSelection();
}

// Reloading empties the tree and the records but leaves the chosen items alone; clear() drops
// those too.
void ItemChooser::load(client::TdmClient& dm, const QString& statement, const QList<QPair<QString, QVariant>>& values, int maxLevel,
                       const QString& rootCaption, const QString& rootId, int firstLevel)
{
    XtypeTree0->clear();
    m_items.clear();
    SpinEdit_Level->setRange(1, maxLevel);
    SpinEdit_Level->setValue(1);
    auto* root = new QTreeWidgetItem(XtypeTree0, {rootCaption});
    root->setData(0, Qt::UserRole, rootId);
    XtypeTree0->setCurrentItem(root);
    client::ClientDataSet rows;
    if (!dm.OpenSQLData(statement, rows, values))
        return; // the root alone
    const DataPacket& d = rows.data();
    // A row of level n hangs under the last node of level n - 1 before it,
    // the first level shown under the root.
    QList<QTreeWidgetItem*> last(maxLevel + 1, nullptr);
    for (int r = 0; r < d.rowCount(); ++r) {
        const ItemRecord item{d.value(r, 0).toInt(), d.value(r, 1).toString(), d.value(r, 3).toString(), d.value(r, 4).toInt() == 0};
        // `last` has maxLevel + 1 entries, so a level outside 1..maxLevel must not reach the
        // indexing below.
        if (item.level < 1 || item.level > maxLevel)
            continue;
        // Stored before the firstLevel test, so a record without a tree node can still be a
        // candidate.
        m_items.append(item);
        if (item.level < firstLevel)
            continue;
        QTreeWidgetItem* parent = item.level == firstLevel || !last[item.level - 1] ? root : last[item.level - 1];
        auto* node = new QTreeWidgetItem(parent, {item.name});
        node->setData(0, Qt::UserRole, item.id);
        last[item.level] = node;
        // Forgets the nodes of the branch just left: with levels 1, 2, 1, 3 in a row and
        // firstLevel 1, the last record goes under the root instead of under the level 2 node of
        // the first branch.
        for (int deeper = item.level + 1; deeper <= maxLevel; ++deeper)
            last[deeper] = nullptr;
    }
    root->setExpanded(true);
}

void ItemChooser::setSelection(const ItemSelection& s)
{
    // Copies the texts alone, so the selection here keeps its own kind and messages.
    m_selection.setTexts(s.namesText(), s.idsText());
    showSelection();
}

void ItemChooser::showSelection()
{
    XtypeList0->clear();
    XtypeList0->addItems(m_selection.names());
}

void ItemChooser::chooseOne()
{
    const QTreeWidgetItem* node = XtypeTree0->currentItem();
    if (!node)
        return;
    const QString id = node->data(0, Qt::UserRole).toString();
    QString refusal;
    {
        // The inner scope puts the cursor back before the message opens. choose() may have added
        // some names before it refused, which is why the list is refreshed in either case.
        WaitCursor wait;
        refusal = m_selection.choose(id, candidatesUnder(m_items, id, SpinEdit_Level->value()));
    }
    showSelection();
    if (!refusal.isEmpty())
        books::informBook(refusal);
}

void ItemChooser::deleteSelected()
{
    QList<int> lines;
    for (const QListWidgetItem* item : XtypeList0->selectedItems())
        lines.append(XtypeList0->row(item));
    m_selection.remove(lines);
    showSelection();
}

void ItemChooser::chooseAll()
{
    WaitCursor wait;
    // Replaces the earlier choice, so unlike the root in chooseOne() it is not refused when the
    // list already has entries.
    m_selection.chooseAll(candidatesUnder(m_items, kRootId, SpinEdit_Level->value()));
    showSelection();
}

void ItemChooser::deleteAll()
{
    m_selection.clear();
    showSelection();
}

} // namespace ledra::auxbooks
