/*
 * Maintains the custom items of accounts: their names, whether they must be filled in, and which
 * accounts use them. The list window loads the items into a grid and opens a small dialog to
 * change one, storing the result and loading again. From there a second window shows accounts
 * against items as a table of Y marks, where a double click switches one mark and a check box
 * dialog sets a whole row. CustomItems does the storing and turns an account's marks into a
 * selection string and back.
 */
#include "modules/accounts/TfrmCustomItemSetList.h"

#include "forms/help/Help.h"
#include "modules/accounts/SetupWindowKit.h"
#include "controls/dataset/QueryDataSet.h"
#include "controls/grid/QmxGrid.h"
#include "session/TdmClient.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::accounts {

namespace {
// The data columns of the item list, as its field list defines them.
enum ItemColumn { colRowNo, colItemNo, colType, colLength, colName, colMustFill, colId, colCount };
} // namespace

TfrmCustomItemSetList::TfrmCustomItemSetList(client::TdmClient& dm, QWidget* parent)
    : Tqmxcwform(dm, parent)
    , m_items(dm)
{
    setObjectName(QStringLiteral("frmCustomItemSetList"));
    setAttribute(Qt::WA_DeleteOnClose);
    FunctionCaption = QStringLiteral("科目自定义项");
    setWindowTitle(QStringLiteral("科目自定义项设置"));
    YtxFile = QStringLiteral("科目自定义项设置");
    auto* layout = new QVBoxLayout(pnlBody);
    layout->setContentsMargins(0, 0, 0, 0);
    gdgItemList = new controls::TQmxDoubleGrid(pnlBody);
    gdgItemList->setObjectName(QStringLiteral("gdgItemList"));
    gdgItemList->Body().Model().SetNoteFileName(QStringLiteral("CustomItemList"));
    // The field list below must name as many columns as ItemColumn, in the same order, because
    // load and editItem address cells by that enum.
    gdgItemList->SetAllColCount(colCount);
    // ItemId is bound twice on purpose of use: load turns the second column into a caption, while
    // the last one keeps the plain number that editItem reads as the id.
    gdgItemList->SetFieldName({QStringLiteral("行号@@strf##行号"), QStringLiteral("项目号@@str##ItemId"),
                               QStringLiteral("类型@@str##DataType"), QStringLiteral("长度@@str##MaxLength"),
                               QStringLiteral("项目名称@@str##ItemName"), QStringLiteral("是否必输@@str##NotNeed"),
                               QStringLiteral("ID@@num##ItemId")});
    // colId is 6, so columns 0 to 5 are visible and the id in column 6 is not.
    gdgItemList->SetVisibleColCount(colId); // the item number column stays hidden
    layout->addWidget(gdgItemList, 1);
    const auto add = [this](int at, const QString& caption) {
        auto* b = new QPushButton(caption, pnlBottom);
        // Without this a button in a dialog may be pressed by Enter while the focus is elsewhere.
        b->setAutoDefault(false);
        bottomRow()->insertWidget(at, b);
        return b;
    };
    btnSet = add(0, QStringLiteral("设置(&S)"));
    btnDefine = add(1, QStringLiteral("定义(&D)"));
    btnHelp = add(2, QStringLiteral("帮助(&H)"));
    btnExit = BitBtn1;
    btnExit->setText(QStringLiteral("退出(&X)"));
    // Takes the data row from the column just past the last data column, at the grid's current
    // row. Text that is no number gives 0, which editItem turns away.
    const auto currentRow = [this] {
        return gdgItemList->Body().Model().Cell(gdgItemList->Body().Model().AllColCount(), gdgItemList->GetRow()).toInt();
    };
    connect(btnSet, &QPushButton::clicked, this, [this, currentRow] { editItem(currentRow()); });
    connect(gdgItemList, &controls::TQmxDoubleGrid::OnDblClick, this, [this, currentRow] { editItem(currentRow()); });
    connect(btnDefine, &QPushButton::clicked, this, [this] { ShowAccountCustomItems(services().dataModule(), this); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { forms::ShowHelp(services().GetFunctionHelp(QStringLiteral("科目自定义项"))); });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    resize(620, 460);
}

QString TfrmCustomItemSetList::cell(int column, int row) const
{
    return gdgItemList->Body().Model().MasterCell(column, row);
}

void TfrmCustomItemSetList::load()
{
    controls::TQueryDataSet query;
    client::TdmClient& dm = services().dataModule();
    // The closure holds the data module by reference, which is enough because the query is local
    // to this call.
    query.SetRemoteCall([&dm](QStringView method, const QVariantList& args) { return dm.call(method, args); });
    query.SetProcedureName(QStringLiteral("PZ_zdyxm_lb"));
    query.SetFetchType(controls::TFetchType::ftDataSet);
    // The procedure name and the fetch type have to be set before the parameters are fetched.
    query.FetchProcParams();
    ResolveControlNames(query);
    auto& model = gdgItemList->Body().Model();
    // Row 0 is skipped, as data starts at 1. The loop must run on freshly fetched cells: a second
    // pass would put the prefix on twice and turn each 是 into 否.
    for (int row = 1; row < model.TotalRowCount(); ++row) {
        // An item number of 3, with or without blanks around it, becomes 自定义项目3.
        model.SetDataCell(colItemNo, row, QStringLiteral("自定义项目") + cell(colItemNo, row).trimmed());
        // TRUE in any letter case becomes 是 and all else, an empty cell included, 否. editItem
        // compares with 是, so the two texts must change together.
        model.SetDataCell(colMustFill, row, cell(colMustFill, row).toUpper() == u"TRUE" ? QStringLiteral("是") : QStringLiteral("否"));
    }
    gdgItemList->ApplyColumns();
    gdgItemList->SetColWidth(0, 30);
}

void TfrmCustomItemSetList::editItem(int row)
{
    // Covers a double click outside the data, where the row is 0 or has no row number.
    if (row < 1 || cell(colRowNo, row).isEmpty())
        return;
    CustomItem item;
    item.id = cell(colId, row).toInt();
    item.dataType = cell(colType, row);
    item.maxLength = cell(colLength, row);
    item.name = cell(colName, row);
    item.mustFill = cell(colMustFill, row) == u"是";
    // Storing is tried only after the dialog was confirmed, and the message appears only if that
    // storing fails.
    if (EditCustomItem(services().dataModule(), item, this) && !m_items.storeItem(item))
        notice(QStringLiteral("数据保存失败"));
    // Loads after a cancelled or failed edit as well, so the grid shows what is stored and not
    // what was typed.
    load();
}

void ShowCustomItems(client::TdmClient& dm)
{
    // Not leaked: WA_DeleteOnClose in the constructor makes the window delete itself.
    auto* window = new TfrmCustomItemSetList(dm);
    forms::ShowMdiChild(window);
    window->load();
}

// ---- one item --------------------------------------------------------------------------------

TfrmCustomItemEdit::TfrmCustomItemEdit(client::TdmClient& dm, const CustomItem& item, QWidget* parent)
    : Tqmxcwform(dm, parent)
    , m_item(item)
{
    setObjectName(QStringLiteral("frmCustomItemEdit"));
    setWindowTitle(QStringLiteral("自定义项目设置"));
    auto* form = new QFormLayout(pnlBody);
    // Number, type and length are for reading only; the name and the check box below are the only
    // things that can be changed.
    for (const auto& [caption, value] :
         {std::pair{"项目号", QString::number(item.id)}, std::pair{"类型", item.dataType}, std::pair{"长度", item.maxLength}}) {
        auto* e = new QLineEdit(value, pnlBody);
        e->setReadOnly(true);
        form->addRow(QString::fromUtf8(caption), e);
    }
    edtName = new QLineEdit(item.name, pnlBody);
    edtName->setMaxLength(66);
    form->addRow(QStringLiteral("项目名称"), edtName);
    chkMustFill = new QCheckBox(QStringLiteral("是否必输:"), pnlBody);
    chkMustFill->setChecked(item.mustFill);
    form->addRow(chkMustFill);
    // The edits are no labelled controls: a print would be empty.
    BitBtn2->hide();
    btnOk = new QPushButton(QStringLiteral("确定(&O)"), pnlBottom);
    btnOk->setAutoDefault(false);
    // Placed right before the base form's own button, which serves as Cancel here.
    bottomRow()->insertWidget(bottomRow()->indexOf(BitBtn1), btnOk);
    btnCancel = BitBtn1;
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (edtName->text().isEmpty()) {
            notice(QStringLiteral("自定义项目名称不能为空。"));
            edtName->setFocus();
            return;
        }
        // EditCustomItem goes by this flag and not by the dialog's result.
        m_confirmed = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // The question comes only if the name or the check box differs from the item passed in. A
        // yes confirms the dialog and so leads to saving; a no closes it without changes.
        const bool changed = edtName->text() != m_item.name || chkMustFill->isChecked() != m_item.mustFill;
        m_confirmed = changed && confirm(QStringLiteral("自定义项目信息修改，是否保存？"));
        done(m_confirmed ? Accepted : Rejected);
    });
}

// Starts from the original item, so id, type and length are passed through untouched.
CustomItem TfrmCustomItemEdit::item() const
{
    CustomItem i = m_item;
    i.name = edtName->text();
    i.mustFill = chkMustFill->isChecked();
    return i;
}

bool EditCustomItem(client::TdmClient& dm, CustomItem& item, QWidget* parent)
{
    TfrmCustomItemEdit dialog(dm, item, parent);
    dialog.exec();
    if (!dialog.confirmed())
        return false;
    // The caller's item is overwritten only on confirmation.
    item = dialog.item();
    return true;
}

// ---- accounts by item ------------------------------------------------------------------------

TfrmAtypeCustomItem::TfrmAtypeCustomItem(client::TdmClient& dm, QWidget* parent)
    : Tqmxcwform(dm, parent)
    , m_store(dm)
{
    setObjectName(QStringLiteral("frmAtypeCustomItem"));
    setWindowTitle(QStringLiteral("定义自定义项"));
    YtxFile = QStringLiteral("定义自定义项");
    auto* layout = new QVBoxLayout(pnlBody);
    layout->setContentsMargins(0, 0, 0, 0);
    GridMain = rowsTable(pnlBody, "GridMain");
    layout->addWidget(GridMain, 1);
    auto* set = new QPushButton(QStringLiteral("设置(&S)"), pnlBottom);
    set->setAutoDefault(false);
    // Position 1 puts the button after the first entry of the base form's row.
    bottomRow()->insertWidget(1, set);
    BitBtn1->setText(QStringLiteral("退出(&X)"));
    connect(set, &QPushButton::clicked, this, &TfrmAtypeCustomItem::setItems);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(GridMain, &QTableWidget::cellDoubleClicked, this, &TfrmAtypeCustomItem::toggle);
    // F8 switches the first column between account codes and names.
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    connect(f8, &QShortcut::activated, this, &TfrmAtypeCustomItem::switchNames);
    resize(820, 520);
}

void TfrmAtypeCustomItem::load()
{
    // Table row r is m_accounts[r], and column k + 1 is m_items[k], because column 0 holds the
    // account. The other methods rely on this, so the rows must not be sorted or moved in the
    // table alone.
    m_items = m_store.items();
    m_accounts = m_store.accounts();
    GridMain->clear();
    GridMain->setColumnCount(int(m_items.size()) + 1);
    QStringList heads{m_names ? QStringLiteral("科目名称") : QStringLiteral("科目编码")};
    for (const CustomItem& i : m_items)
        heads << i.name;
    GridMain->setHorizontalHeaderLabels(heads);
    GridMain->setRowCount(int(m_accounts.size()));
    for (int r = 0; r < m_accounts.size(); ++r) {
        GridMain->setItem(r, 0, new QTableWidgetItem(m_names ? m_accounts[r].name : m_accounts[r].code));
        // The table takes ownership of the new cells. A cell is created even where the item is not
        // used, since toggle and storeRow read cells without checking for null.
        for (int k = 0; k < m_items.size(); ++k)
            GridMain->setItem(r, k + 1,
                              new QTableWidgetItem(CustomItems::uses(m_accounts[r].selection, m_items[k].id) ? QStringLiteral("Y")
                                                                                                             : QString()));
    }
}

void TfrmAtypeCustomItem::toggle(int row, int column)
{
    // Column 0 is the account itself and has no mark. Column 3 would switch m_items[2].
    if (row < 0 || row >= m_accounts.size() || column < 1 || column > m_items.size())
        return;
    QTableWidgetItem* cell = GridMain->item(row, column);
    cell->setText(cell->text().isEmpty() ? QStringLiteral("Y") : QString());
    // Each double click is stored at once, with the whole row; there is no separate save step.
    storeRow(row);
}

bool TfrmAtypeCustomItem::storeRow(int row)
{
    // One flag for each item number from 1 to 16, all off at first. The flag goes by the item's
    // id, not its column: id 5 in column 2 sets used[4]. Ids outside the range are left out of the
    // selection.
    QList<bool> used(16, false);
    for (int k = 0; k < m_items.size(); ++k)
        if (m_items[k].id >= 1 && m_items[k].id <= 16)
            used[m_items[k].id - 1] = !GridMain->item(row, k + 1)->text().isEmpty();
    const QString selection = CustomItems::selectionOf(used);
    if (!m_store.storeSelection(m_accounts[row].dataid, selection)) {
        notice(QStringLiteral("数据保存失败。"));
        return false;
    }
    // Updated only once the store has succeeded, so that the check box dialog opens with the
    // stored marks.
    m_accounts[row].selection = selection;
    return true;
}

void TfrmAtypeCustomItem::setItems()
{
    const int row = GridMain->currentRow();
    if (row < 0 || row >= m_accounts.size())
        return;
    QStringList names;
    for (const CustomItem& i : m_items)
        names.append(i.name);
    // The dialog knows the items only by position, counting from 1, so its boxes fit m_items as
    // long as the ids there run 1, 2, 3 in order.
    const QString chosen = EditAccountCustomItems(services().dataModule(), m_accounts[row].selection, names, GridMain->item(row, 0)->text(),
                                                  this);
    // An empty result, as on cancel, leaves the marks alone. The row is stored in either case, as
    // storeRow reads it back from the cells.
    if (!chosen.isEmpty())
        for (int k = 0; k < m_items.size(); ++k)
            GridMain->item(row, k + 1)->setText(CustomItems::uses(chosen, m_items[k].id) ? QStringLiteral("Y") : QString());
    storeRow(row);
}

void TfrmAtypeCustomItem::switchNames()
{
    m_names = !m_names;
    // Fetches items and accounts again and refills the table, so the marks shown are those of the
    // store.
    load();
}

void ShowAccountCustomItems(client::TdmClient& dm, QWidget* parent)
{
    // Lives on the stack: the call returns only when the window is closed.
    TfrmAtypeCustomItem window(dm, parent);
    window.load();
    window.exec();
}

} // namespace ledra::accounts

namespace ledra::accounts {

TFrmAtypeCustomSet::TFrmAtypeCustomSet(client::TdmClient& dm, const QString& selection, const QStringList& names, const QString& account,
                                       QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("FrmAtypeCustomSet"));
    setWindowTitle(QStringLiteral("科目自定义项设置-") + account);
    SetTitle(QStringLiteral("科目自定义项设置-") + account);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* grid = new QGridLayout;
    for (int k = 0; k < names.size(); ++k) {
        auto* box = new QCheckBox(names[k], pnlEntry);
        // Box k stands for item number k + 1, and selection() depends on the boxes staying in that
        // order.
        box->setChecked(CustomItems::uses(selection, k + 1));
        // Fills downwards, eight boxes to a column: k = 10 lands in row 2 of column 1.
        grid->addWidget(box, k % 8, k / 8);
        boxes.append(box);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = addButton(pnlEntry, buttons, QStringLiteral("确定(&O)"));
    btnCancel = addButton(pnlEntry, buttons, QStringLiteral("取消(&C)"));
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFrmAtypeCustomSet::selection() const
{
    // As long as the list of names, not filled up to 16 flags as in storeRow.
    QList<bool> used;
    for (const QCheckBox* b : boxes)
        used.append(b->isChecked());
    return CustomItems::selectionOf(used);
}

QString EditAccountCustomItems(client::TdmClient& dm, const QString& selection, const QStringList& names, const QString& account,
                               QWidget* parent)
{
    TFrmAtypeCustomSet dialog(dm, selection, names, account, parent);
    // Cancel comes back as an empty string, which setItems takes as no change to the marks.
    return dialog.exec() == QDialog::Accepted ? dialog.selection() : QString();
}

} // namespace ledra::accounts
