/*
 * Shows departments and their operators in a tree beside a grid of custom bill types, and edits
 * which types the current operator may use. Choosing an operator node sets OperatorId and fills
 * the mark column from the stored rights; a department node empties OperatorId. The mark column's
 * text is itself the on/off state, so the methods read it back from the grid instead of keeping a
 * second list. Changes go to the same stored procedure that reads the rights, one call per row,
 * with no confirm step at the end.
 */
#include "modules/bills/TfrmSetCustomBills.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <QtWidgets/QVBoxLayout>

namespace ledra::bills {
namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1; // "0" a department, "1" an operator
const QString kMark = QStringLiteral("√");
// kType is a hidden column holding the billstyle number as text, the key by which setMark and
// loadMarks tie a row to a stored right.
enum Column { kRowNo, kName, kMarkColumn, kType };

QString libText(client::TdmClient& dm, int number, const char* fallback)
{
    const QString text = dm.GetLibString(number);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// A null parent puts the node at the top level of the tree. Either way the new item belongs to the
// tree, so callers don't delete it.
QTreeWidgetItem* node(QTreeWidgetItem* parent, QTreeWidget* tree, const QString& text, const QString& id, const char* kind)
{
    auto* n = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    n->setText(0, text);
    n->setData(0, kIdRole, id);
    n->setData(0, kKindRole, QString::fromLatin1(kind));
    return n;
}

} // namespace

TfrmSetCustomBills::TfrmSetCustomBills(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmSetCustomBills"));
    SetTitle(QStringLiteral("自定义单据权限设置"));
    auto* layout = new QHBoxLayout(pnlEntry);
    tvLeft = new QTreeWidget(pnlEntry);
    tvLeft->setHeaderHidden(true);
    layout->addWidget(tvLeft, 1);
    auto* right = new QVBoxLayout;
    llEtype = new QLabel(QStringLiteral("职员："), pnlEntry);
    right->addWidget(llEtype);
    GrdMain = new QTableWidget(0, 4, pnlEntry);
    GrdMain->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("单据名"), QStringLiteral("选中"), QString()});
    GrdMain->setColumnWidth(kName, 140);
    GrdMain->setColumnWidth(kMarkColumn, 40);
    GrdMain->setColumnHidden(kType, true);
    GrdMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    right->addWidget(GrdMain, 1);
    auto* buttons = new QHBoxLayout;
    btnSelect = new QPushButton(libText(dm, 3398, "全选"), pnlEntry);
    btnClearAll = new QPushButton(libText(dm, 1794, "全清"), pnlEntry);
    GBitbtn5 = new QPushButton(QStringLiteral("退出"), pnlEntry);
    for (QPushButton* b : {btnSelect, btnClearAll, GBitbtn5})
        buttons->addWidget(b);
    right->addLayout(buttons);
    layout->addLayout(right, 2);
    connect(btnSelect, &QPushButton::clicked, this, &TfrmSetCustomBills::MarkAll);
    connect(btnClearAll, &QPushButton::clicked, this, &TfrmSetCustomBills::ClearAll);
    connect(GBitbtn5, &QPushButton::clicked, this, &QDialog::reject);
    connect(GrdMain, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ToggleRow(row + 1); });
    // Must be connected before buildTree, which sets the current item and so runs this handler.
    // The kind test matters because departments carry an id too: without it a department's dataid
    // would be passed to the procedure as @oper_id.
    connect(tvLeft, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item || item->data(0, kKindRole).toString() != u"1") {
            OperatorId.clear();
            return;
        }
        OperatorId = item->data(0, kIdRole).toString();
        llEtype->setText(QStringLiteral("职员：") + item->text(0));
        loadMarks();
    });

    // The grid rows must exist before an operator is chosen, since loadMarks ticks existing rows
    // and adds none.
    client::ClientDataSet types;
    dm.OpenSQLData(QStringLiteral("CustomBills.List"), types);
    for (types.first(); !types.eof(); types.next()) {
        const int r = GrdMain->rowCount();
        GrdMain->insertRow(r);
        const QString cells[] = {QString::number(r + 1), types.fieldByName(u"wh_mc").asString(), QString(),
                                 QString::number(types.fieldByName(u"billstyle").asInteger())};
        for (int c = 0; c < 4; ++c)
            GrdMain->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    buildTree();
}

// Departments under their parents (a department whose parent is not listed
// is at the top), each with its operators; the operators without a
// department under "其它部门" below the first top-level department.
void TfrmSetCustomBills::buildTree()
{
    client::TdmClient& dm = services().dataModule();
    client::ClientDataSet departments;
    dm.OpenSQLData(QStringLiteral("CustomBillRights.Departments"), departments);
    QHash<QString, QTreeWidgetItem*> byId;
    QList<std::pair<QString, QString>> pending; // (id, parent) in level order
    QHash<QString, QString> names;
    for (departments.first(); !departments.eof(); departments.next()) {
        const QString id = departments.fieldByName(u"dataid").asString();
        pending.append({id, departments.fieldByName(u"Pid").asString()});
        names.insert(id, departments.fieldByName(u"wh_mc").asString());
    }
    // All ids are collected before any node is made, so a parent that is not in the list can be
    // told from one that is.
    QSet<QString> ids;
    for (const auto& [id, parent] : pending)
        ids.insert(id);
    // Relies on parents coming before their children. A child met earlier than its parent would
    // find no entry in byId, get a null parent and land at the top level.
    for (const auto& [id, parent] : pending)
        byId.insert(id, node(ids.contains(parent) ? byId.value(parent) : nullptr, tvLeft, names.value(id), id, "0"));
    // With no departments at all, first is null and "其它部门" becomes a top-level node itself, so the
    // operators still have a place.
    QTreeWidgetItem* first = tvLeft->topLevelItemCount() > 0 ? tvLeft->topLevelItem(0) : nullptr;
    QTreeWidgetItem* others = node(first, tvLeft, QStringLiteral("其它部门"), QStringLiteral("000"), "0");
    client::ClientDataSet operators;
    dm.OpenSQLData(QStringLiteral("CustomBillRights.Operators"), operators);
    for (operators.first(); !operators.eof(); operators.next()) {
        // An operator whose Department is empty or names an unlisted department falls back to the
        // "其它部门" node.
        QTreeWidgetItem* parent = byId.value(operators.fieldByName(u"Department").asString(), others);
        node(parent, tvLeft, operators.fieldByName(u"wh_mc").asString(), operators.fieldByName(u"dataid").asString(), "1");
    }
    if (tvLeft->topLevelItemCount() > 0) {
        tvLeft->topLevelItem(0)->setExpanded(true);
        tvLeft->setCurrentItem(tvLeft->topLevelItem(0));
    }
}

// The kind is compared along with the id, so a department with the same id is not taken for the
// operator. Making the node current loads the marks through the tree's handler; if it is current
// already, no signal comes and the marks are not read again.
bool TfrmSetCustomBills::ChooseOperator(const QString& operatorId)
{
    for (QTreeWidgetItemIterator it(tvLeft); *it; ++it)
        if ((*it)->data(0, kKindRole).toString() == u"1" && (*it)->data(0, kIdRole).toString() == operatorId) {
            tvLeft->setCurrentItem(*it);
            return true;
        }
    return false;
}

bool TfrmSetCustomBills::marked(int row) const
{
    const QTableWidgetItem* item = GrdMain->item(row - 1, kMarkColumn);
    return item && item->text() == kMark;
}

// Expects a row from 1 to rowCount, as the cell is used without a null test; ToggleRow checks the
// range and the two loops stay inside it. With no operator chosen the cell changes on screen but
// nothing is stored.
void TfrmSetCustomBills::setMark(int row, bool on)
{
    GrdMain->item(row - 1, kMarkColumn)->setText(on ? kMark : QString());
    if (OperatorId.isEmpty())
        return;
    // Mode A grants the type and D withdraws it; loadMarks calls the same procedure with R to
    // read.
    services().dataModule().ExecProc(QStringLiteral("Suc_set_djrts;1"),
                                     {QStringLiteral("@cmode"), QStringLiteral("@oper_id"), QStringLiteral("@billstyle")},
                                     {on ? QStringLiteral("A") : QStringLiteral("D"), OperatorId,
                                      GrdMain->item(row - 1, kType)->text().toInt()});
}

void TfrmSetCustomBills::loadMarks()
{
    // Old marks go first, so if the read fails the grid shows no marks rather than those of the
    // previous operator.
    for (int r = 0; r < GrdMain->rowCount(); ++r)
        GrdMain->item(r, kMarkColumn)->setText(QString());
    client::ClientDataSet rights;
    if (services().dataModule().OpenProcData(QStringLiteral("Suc_set_djrts;1"),
                                             {QStringLiteral("@cmode"), QStringLiteral("@oper_id"), QStringLiteral("@billstyle")},
                                             {QStringLiteral("R"), OperatorId, 0}, rights)
        < 0)
        return;
    for (rights.first(); !rights.eof(); rights.next())
        for (int r = 0; r < GrdMain->rowCount(); ++r)
            if (GrdMain->item(r, kType)->text().trimmed() == QString::number(rights.fieldByName(u"billstyle").asInteger())) {
                GrdMain->item(r, kMarkColumn)->setText(kMark);
                break;
            }
}

void TfrmSetCustomBills::ToggleRow(int row)
{
    if (OperatorId.isEmpty() || row < 1 || row > GrdMain->rowCount())
        return;
    setMark(row, !marked(row));
}

// Rows already marked are skipped, so with 10 types of which 3 are marked, 7 grants are sent.
// ClearAll works the same way with the marked rows.
void TfrmSetCustomBills::MarkAll()
{
    for (int r = 1; r <= GrdMain->rowCount(); ++r)
        if (!marked(r)) {
            GrdMain->setCurrentCell(r - 1, kName);
            setMark(r, true);
        }
}

void TfrmSetCustomBills::ClearAll()
{
    for (int r = 1; r <= GrdMain->rowCount(); ++r)
        if (marked(r)) {
            GrdMain->setCurrentCell(r - 1, kName);
            setMark(r, false);
        }
}

// Returns true however the window was closed, because the changes were stored while it was open.
bool OpenCustomBillRights(client::TdmClient& dm, QWidget* parent)
{
    TfrmSetCustomBills window(dm, parent);
    window.exec();
    return true;
}

} // namespace ledra::bills
