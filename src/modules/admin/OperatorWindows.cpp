/*
 * Builds the modal dialogs in which operators, right groups, group rights and passwords are
 * administered. Apart from the small name dialog, a window loads its m_logic object, draws that
 * object's rows into Qt widgets, and answers a button by calling m_logic and redrawing. Widget
 * rows and logic rows are matched by index alone, so a change to the rows has to be followed by a
 * refill before the next click is handled. Control enters through the free functions at the end,
 * which run a dialog on the stack and turn its result into a return value; the windows open one
 * another through these functions too.
 */
#include "modules/admin/OperatorWindows.h"
#include "modules/admin/AdminWidgets.h"

#include "common/misc/BasicTypes.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::admin {
namespace {

// Starts with no rows, since fillGrid() sets the row count later. Cells are read-only and one
// whole row is selected at a time, so the current row alone tells the buttons what to act on.
QTableWidget* makeGrid(QWidget* parent, const QStringList& headers)
{
    auto* grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(QStringLiteral("GrdMain"));
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

// The grid owns the items and deletes the one it replaces, so a row can be written again and again
// without leaking. The row must exist already and the cells must not outnumber the headers given
// to makeGrid().
void setRow(QTableWidget* grid, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(cells.at(c)));
}

// The 30 character limit also cuts longer pasted text. The object name is the handle by which the
// field can be found from outside.
QLineEdit* maskedEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1StringView(name));
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(30);
    return e;
}

// The employee picker, several at once: (id, name) of each chosen.
QList<std::pair<QString, QString>> pickEmployeesFromPicker()
{
    // The result is expected to be a list of maps. Anything that is not a list converts to an
    // empty one, so the loop is skipped and the caller sees that nobody was chosen.
    const QVariant picked = client::runAreaRoutine(QStringLiteral("SelectBaseByLetter"),
                                                   {QStringLiteral("E"), QStringLiteral("0"), QString(),
                                                    int(TBaseSelectOptions(TBaseSelectOption::bopMultiSelect).toInt())},
                                                   QStringLiteral("操作员授权"));
    QList<std::pair<QString, QString>> out;
    for (const QVariant& v : picked.toList()) {
        const QVariantMap m = v.toMap();
        out.append({m.value(QStringLiteral("TypeID")).toString(), m.value(QStringLiteral("FullName")).toString()});
    }
    return out;
}

} // namespace

// ---- operators ----------------------------------------------------------

TfrmSetUser::TfrmSetUser(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmSetUser"));
    setWindowTitle(QStringLiteral("操作员授权"));
    SetTitle(QStringLiteral("操作员授权"));
    auto* layout = new QVBoxLayout(pnlEntry);
    m_grid = makeGrid(pnlEntry,
                      {QStringLiteral("行号"), QStringLiteral("用户编号"), QStringLiteral("用户全名"), QStringLiteral("会计主管"),
                       QStringLiteral("所属权限组")});
    layout->addWidget(m_grid);
    auto* buttons = new QHBoxLayout(pnlBottom);
    // The handler below calls the member at click time, so a function put in its place after
    // construction takes effect.
    pickEmployees = pickEmployeesFromPicker;
    connect(addButton(pnlBottom, buttons, QStringLiteral("新增")), &QPushButton::clicked, this, [this] {
        // An empty choice leaves both the logic and the grid as they are.
        const auto chosen = pickEmployees();
        if (!chosen.isEmpty()) {
            m_logic.addEmployees(chosen);
            fillGrid();
        }
    });
    // Makes a click handler out of an OperatorSetup method that takes a row. The returned lambda
    // holds its own copies of this and the method pointer, so it outlives the local onRow. It does
    // nothing without a current row, and refills afterwards because the action may have changed or
    // removed rows.
    const auto onRow = [this](void (OperatorSetup::*action)(int)) {
        return [this, action] {
            if (current() < 0)
                return;
            (m_logic.*action)(current());
            fillGrid();
        };
    };
    connect(addButton(pnlBottom, buttons, QStringLiteral("删除")), &QPushButton::clicked, this, onRow(&OperatorSetup::deleteOperator));
    connect(addButton(pnlBottom, buttons, QStringLiteral("会计主管")), &QPushButton::clicked, this, onRow(&OperatorSetup::makeManager));
    connect(addButton(pnlBottom, buttons, QStringLiteral("清空密码")), &QPushButton::clicked, this, onRow(&OperatorSetup::clearPassword));
    connect(addButton(pnlBottom, buttons, QStringLiteral("授权")), &QPushButton::clicked, this, [this] {
        // The row is read once and mayAssignGroups() is asked before the dialog opens, so a
        // refused operator never gets to see the group list.
        const int row = current();
        if (row < 0 || !m_logic.mayAssignGroups(row))
            return;
        SelectOperatorGroups(m_dm, m_logic.rows().at(row).id, m_logic.rows().at(row).name, this);
        // The group dialog saves through a GroupChoice object of its own, so the rows held here
        // would still show the old groups. The reload runs after a cancel as well, because the
        // dialog's result is not looked at.
        m_logic.load();
        fillGrid();
    });
    connect(addButton(pnlBottom, buttons, QStringLiteral("查看")), &QPushButton::clicked, this, [this] {
        // An operator can belong to several groups, so all their ids go to the editor together in
        // mode 'R', which shows the combined rights.
        if (current() >= 0)
            ShowGroupRights(m_dm, u'R', m_logic.groupIdsOf(current()), this);
    });
    addHelpButton(pnlBottom, buttons, QStringLiteral("文件/操作员授权"));
    connect(addButton(pnlBottom, buttons, QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::reject);
    // Loading comes before filling, as fillGrid() only draws what m_logic holds.
    m_logic.load();
    fillGrid();
}

QPushButton* TfrmSetUser::button(const QString& caption) const
{
    // Searches by Qt object name, not by the visible text, and gives null when no button has that
    // name.
    return pnlBottom->findChild<QPushButton*>(caption);
}

// Gives an index that is valid in m_logic.rows(), or -1. Without a current cell Qt reports -1
// itself; with 3 logic rows a grid row of 3 also becomes -1. Callers test for a negative value
// before they use it.
int TfrmSetUser::current() const
{
    return m_grid->currentRow() < m_logic.rows().size() ? m_grid->currentRow() : -1;
}

// Redraws the grid from m_logic and keeps the selection near where it was. With 5 rows and index 4
// current, a deletion leaves 4 rows and clamp(4, 0, 3) selects index 3. With nothing selected,
// keep is -1 and becomes 0.
void TfrmSetUser::fillGrid()
{
    // Read before the row count changes, since shrinking the grid can move the current cell.
    const int keep = m_grid->currentRow();
    m_grid->setRowCount(int(m_logic.rows().size()));
    for (int r = 0; r < m_logic.rows().size(); ++r) {
        const OperatorRow& o = m_logic.rows().at(r);
        setRow(m_grid, r, {QString::number(r + 1), o.code, o.name, o.manager ? QStringLiteral("是") : QStringLiteral("否"), o.groups});
    }
    // An empty grid must skip this: the upper bound would be -1, and std::clamp is undefined when
    // the upper bound lies below the lower.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(std::clamp(keep, 0, m_grid->rowCount() - 1), 0);
}

TfrmSelectGroup::TfrmSelectGroup(client::TdmClient& dm, const QString& operatorId, const QString& operatorName, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_logic(dm, operatorId, operatorName)
{
    setObjectName(QStringLiteral("frmSelectGroup"));
    setWindowTitle(m_logic.title());
    SetTitle(m_logic.title());
    auto* layout = new QVBoxLayout(pnlEntry);
    m_list = new QListWidget(pnlEntry);
    m_list->setObjectName(QStringLiteral("chkGroups"));
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout(pnlBottom);
    // The group window can add, rename or remove groups, so the list is built anew when it closes.
    // Ticks set in the list reach m_logic only on "确定", so the refill replaces them with what
    // m_logic holds after loading.
    connect(addButton(pnlBottom, buttons, QStringLiteral("设置权限组")), &QPushButton::clicked, this, [this] {
        ShowRightGroups(m_dm, this);
        fill();
    });
    connect(addButton(pnlBottom, buttons, QStringLiteral("确定")), &QPushButton::clicked, this, &TfrmSelectGroup::btnOkClick);
    connect(addButton(pnlBottom, buttons, QStringLiteral("取消")), &QPushButton::clicked, this, &QDialog::reject);
    fill();
}

// Items are appended in the order of m_logic.rows(). btnOkClick() relies on that order when it
// copies the ticks back by index.
void TfrmSelectGroup::fill()
{
    m_logic.load();
    m_list->clear();
    for (const GroupChoiceRow& g : m_logic.rows()) {
        auto* item = new QListWidgetItem(g.name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A list item shows a check box only once it has a check state, so unticked groups need
        // theirs set explicitly.
        item->setCheckState(g.ticked ? Qt::Checked : Qt::Unchecked);
    }
}

// Copies the ticks from the list into the logic rows and then saves. When save() returns false the
// dialog stays open with the ticks in place, so the user can try again or cancel.
void TfrmSelectGroup::btnOkClick()
{
    for (int i = 0; i < m_list->count() && i < m_logic.rows().size(); ++i)
        m_logic.rows()[i].ticked = m_list->item(i)->checkState() == Qt::Checked;
    if (m_logic.save())
        accept();
}

// ---- right groups ---------------------------------------------------------

TfrmUserRightGroup::TfrmUserRightGroup(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmUserRightGroup"));
    setWindowTitle(QStringLiteral("权限组设置"));
    SetTitle(QStringLiteral("权限组设置"));
    auto* layout = new QVBoxLayout(pnlEntry);
    m_grid = makeGrid(pnlEntry,
                      {QStringLiteral("行号"), QStringLiteral("用户组名称"), QStringLiteral("备注"), QStringLiteral("是否是会计组")});
    layout->addWidget(m_grid);
    // The default opens the real name dialog with this window as its parent. The button handlers
    // call the member at click time, so it can be exchanged after construction.
    inputGroup = [this](QString& name, QString& memo, bool isNew) { return InputRightGroup(name, memo, isNew, this); };
    auto* buttons = new QHBoxLayout(pnlBottom);
    connect(addButton(pnlBottom, buttons, QStringLiteral("新增")), &QPushButton::clicked, this, [this] {
        // Both strings are in and out parameters: they start empty for a new group and are filled
        // in when the dialog is accepted. After a cancel add() is not called.
        QString name, memo;
        if (inputGroup(name, memo, true))
            m_logic.add(name, memo);
        fillGrid();
    });
    connect(addButton(pnlBottom, buttons, QStringLiteral("修改")), &QPushButton::clicked, this, [this] {
        const int row = current();
        // A group that may not be renamed stops here, before the user has typed anything.
        if (row < 0 || !m_logic.mayRename(row))
            return;
        // These are copies, so the dialog works on them while the row stays as it is until
        // rename() is called.
        QString name = m_logic.rows().at(row).name, memo = m_logic.rows().at(row).memo;
        if (inputGroup(name, memo, false))
            m_logic.rename(row, name, memo);
        fillGrid();
    });
    connect(addButton(pnlBottom, buttons, QStringLiteral("删除")), &QPushButton::clicked, this, [this] {
        if (current() >= 0)
            m_logic.remove(current());
        fillGrid();
    });
    connect(addButton(pnlBottom, buttons, QStringLiteral("权限")), &QPushButton::clicked, this, [this] {
        const int row = current();
        // A built-in group opens in mode 'R' and the others in 'M'. The editor takes its group ids
        // as text, hence the conversion of the single id. The grid has no column for rights, so it
        // needs no refill afterwards.
        if (row >= 0)
            ShowGroupRights(m_dm, m_logic.rows().at(row).builtIn() ? u'R' : u'M', QString::number(m_logic.rows().at(row).id), this);
    });
    addHelpButton(pnlBottom, buttons, QStringLiteral("文件/权限组设置"));
    connect(addButton(pnlBottom, buttons, QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::reject);
    m_logic.load();
    fillGrid();
}

QPushButton* TfrmUserRightGroup::button(const QString& caption) const
{
    return pnlBottom->findChild<QPushButton*>(caption);
}

// Follows the same rule as TfrmSetUser::current(): a valid index into m_logic.rows() or -1.
int TfrmUserRightGroup::current() const
{
    return m_grid->currentRow() < m_logic.rows().size() ? m_grid->currentRow() : -1;
}

// Redraws every row and puts the selection back by clamping the old index to the new row count, so
// deleting the last row selects the one before it.
void TfrmUserRightGroup::fillGrid()
{
    const int keep = m_grid->currentRow();
    m_grid->setRowCount(int(m_logic.rows().size()));
    for (int r = 0; r < m_logic.rows().size(); ++r) {
        const RightGroupRow& g = m_logic.rows().at(r);
        setRow(m_grid, r,
               {QString::number(r + 1), g.name, g.memo, g.accountingGroup ? QStringLiteral("会计组") : QStringLiteral("用户组 ")});
    }
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(std::clamp(keep, 0, m_grid->rowCount() - 1), 0);
}

TfrmInputGroup::TfrmInputGroup(const QString& name, const QString& memo, bool isNew, QWidget* parent)
    : QDialog(parent)
{
    // This is a plain QDialog with no server access. It only collects the two texts, which
    // InputRightGroup() reads after the dialog was accepted.
    setObjectName(QStringLiteral("frmInputGroup"));
    setWindowTitle(isNew ? QStringLiteral("新增权限组") : QStringLiteral("修改权限组"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(name, this);
    m_name->setObjectName(QStringLiteral("edtName"));
    // The limit is set after the text, so a longer name passed in is cut to 40 characters as well.
    m_name->setMaxLength(40);
    m_memo = new QLineEdit(memo, this);
    m_memo->setObjectName(QStringLiteral("edtMemo"));
    m_memo->setMaxLength(400);
    form->addRow(QStringLiteral("组名:"), m_name);
    form->addRow(QStringLiteral("备注:"), m_memo);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    connect(addButton(this, buttons, QStringLiteral("确定")), &QPushButton::clicked, this, &TfrmInputGroup::btnOkClick);
    connect(addButton(this, buttons, QStringLiteral("取消")), &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons);
}

// An empty refusal means the name is acceptable. Otherwise its text is shown and the dialog stays
// open with the input kept.
void TfrmInputGroup::btnOkClick()
{
    const QString refusal = RightGroups::nameRefusal(m_name->text());
    if (!refusal.isEmpty()) {
        forms::ShowMsg(refusal, {}, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return;
    }
    accept();
}

// ---- the rights editor ------------------------------------------------------

TfrmUserRight::TfrmUserRight(client::TdmClient& dm, QChar mode, const QString& groupIds, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm, mode, groupIds)
{
    setObjectName(QStringLiteral("frmUserRight"));
    // The text from GetLibString() is preferred; the literal serves when that text is empty.
    const QString title = dm.GetLibString(2537).isEmpty() ? QStringLiteral("权限设置") : dm.GetLibString(2537);
    setWindowTitle(title);
    SetTitle(title);
    auto* layout = new QHBoxLayout(pnlEntry);
    m_pages = new QTabWidget(pnlEntry);
    m_pages->setObjectName(QStringLiteral("pgcFunctions"));
    static const QStringList captions{QStringLiteral("录账"),     QStringLiteral("查账"),     QStringLiteral("财务"),
                                      QStringLiteral("基础资料"), QStringLiteral("固定资产"), QStringLiteral("工资"),
                                      QStringLiteral("出纳"),     QStringLiteral("系统控制")};
    // Must run before the loop, because fillPage() reads the pages out of m_logic.
    m_logic.load();
    for (int p = 0; p < GroupRightsEditor::kPages; ++p) {
        auto* list = new QListWidget(m_pages);
        list->setObjectName(QStringLiteral("chkFunctions%1").arg(p + 1));
        // A list is kept for each page, with or without a tab, so that an index into m_lists is
        // also the page number in m_logic.
        m_lists.append(list);
        if (p < captions.size())
            m_pages->addTab(list, captions.at(p)); // pages 9 and 10 stay hidden
        // Filled before the handlers are connected: they lead to showDetails(), which uses
        // m_details, and that is still null at this point.
        fillPage(p);
        connect(list, &QListWidget::currentRowChanged, this, [this, p](int index) { showDetails(p, index); });
        connect(list, &QListWidget::itemChanged, this, [this, p, list](QListWidgetItem* item) {
            // itemChanged fires for ticks set by code as well as for those set by the user. While
            // m_filling is true the change comes from drawing and must not be written back.
            if (m_filling || m_logic.readOnly())
                return;
            const int index = list->row(item);
            m_logic.setGranted(p, index, item->checkState() == Qt::Checked);
            // Details are listed only for a granted function, so a changed tick makes them appear
            // or vanish.
            showDetails(p, index);
        });
    }
    layout->addWidget(m_pages, 2);
    m_details = new QListWidget(pnlEntry);
    m_details->setObjectName(QStringLiteral("chkDetails"));
    layout->addWidget(m_details, 1);
    connect(m_details, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // The details list does not know which function it belongs to, so the open page and that
        // page's current row name it. The detail's own number comes from the item's user data,
        // where showDetails() put it.
        const int page = m_pages->currentIndex();
        const int index = m_lists.at(page)->currentRow();
        if (m_filling || m_logic.readOnly() || index < 0)
            return;
        m_logic.setDetail(page, index, item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    });
    auto* buttons = new QHBoxLayout(pnlBottom);
    m_save = addButton(pnlBottom, buttons, QStringLiteral("保存单据"));
    connect(m_save, &QPushButton::clicked, this, [this] { m_logic.save(); });
    auto* all = addButton(pnlBottom, buttons, QStringLiteral("全选"));
    auto* none = addButton(pnlBottom, buttons, QStringLiteral("全清"));
    // Both buttons share one handler and differ only in the captured flag, which is copied because
    // the loop variable is gone by the time of a click.
    for (auto [b, granted] : {std::pair{all, true}, std::pair{none, false}})
        connect(b, &QPushButton::clicked, this, [this, granted] {
            // Only the open page is affected. Tabs were added in page order from 0, so the tab
            // index serves as the page number.
            const int page = m_pages->currentIndex();
            m_logic.selectAll(page, granted);
            fillPage(page);
            showDetails(page, 0);
        });
    connect(addButton(pnlBottom, buttons, QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::reject);
    // For read-only rights the buttons that change or save are disabled; paging and "退出" still
    // work.
    for (QPushButton* b : {m_save, all, none})
        b->setEnabled(!m_logic.readOnly());
    // A page without functions has no row to select, so no row change would remove the details
    // left from the page before. Qt reports -1 when there is no current tab, hence the first test.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page >= 0 && !m_lists.at(page)->count())
            m_details->clear();
    });
    showDetails(0, 0);
}

void TfrmUserRight::fillPage(int page)
{
    m_filling = true;
    QListWidget* list = m_lists.at(page);
    list->clear();
    for (const FunctionRight& f : m_logic.page(page)) {
        auto* item = new QListWidgetItem(f.caption, list);
        // Without the checkable flag a read-only tick is still drawn but cannot be clicked.
        item->setFlags(m_logic.readOnly() ? (item->flags() & ~Qt::ItemIsUserCheckable) : (item->flags() | Qt::ItemIsUserCheckable));
        item->setCheckState(f.granted ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

// Rebuilds the details list for one function. It stays empty when the function is not granted or
// the index is out of range, such as -1 for no current row or 0 on an empty page.
void TfrmUserRight::showDetails(int page, int index)
{
    // Setting flags and ticks below raises itemChanged on m_details; the flag keeps that handler
    // from storing them as user input.
    m_filling = true;
    m_details->clear();
    if (index >= 0 && index < m_logic.page(page).size() && m_logic.page(page).at(index).granted) {
        const FunctionRight& f = m_logic.page(page).at(index);
        for (const DetailRight& d : m_logic.detailsOf(f.number)) {
            auto* item = new QListWidgetItem(d.name, m_details);
            item->setData(Qt::UserRole, d.number);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The details string holds one character per detail, and detail numbers start at 1.
            // With "101", detail 2 reads position 1 and is unticked, detail 3 reads position 2 and
            // is ticked, and detail 4 lies past the end and counts as unticked.
            item->setCheckState((d.number >= 1 && d.number <= f.details.size() && f.details.at(d.number - 1) == u'1') ? Qt::Checked
                                                                                                                      : Qt::Unchecked);
        }
    }
    m_filling = false;
}

// ---- the own password and the change of operator ----------------------------

TfrmChangePass::TfrmChangePass(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmChangePass"));
    setWindowTitle(QStringLiteral("修改口令"));
    SetTitle(QStringLiteral("修改口令"));
    auto* form = new QFormLayout(pnlEntry);
    m_old = maskedEdit(pnlEntry, "edtOld");
    m_new = maskedEdit(pnlEntry, "edtNew");
    m_confirm = maskedEdit(pnlEntry, "edtConfirm");
    form->addRow(QStringLiteral("原密码："), m_old);
    form->addRow(QStringLiteral("新密码："), m_new);
    form->addRow(QStringLiteral("确认密码："), m_confirm);
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch();
    connect(addButton(pnlBottom, buttons, QStringLiteral("确定")), &QPushButton::clicked, this, &TfrmChangePass::btnOkClick);
    connect(addButton(pnlBottom, buttons, QStringLiteral("取消")), &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmChangePass::btnOkClick()
{
    // The logic judges all three texts together. On a refusal the dialog stays open with the
    // fields as typed, and the cursor moves to the new password only when the logic names that
    // field.
    const bool changed = m_logic.ok(m_old->text(), m_new->text(), m_confirm->text());
    if (changed) {
        for (QLineEdit* e : {m_old, m_new, m_confirm})
            e->clear(); // the typed passwords are kept nowhere
        accept();
    } else if (m_logic.focus() == ChangePassword::Focus::NewPassword) {
        m_new->setFocus();
    }
}

TfrmChangeOp::TfrmChangeOp(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmChangeOp"));
    const QString title = dm.GetLibString(3287).isEmpty() ? QStringLiteral("更换操作员") : dm.GetLibString(3287);
    setWindowTitle(title);
    SetTitle(title);
    auto* form = new QFormLayout(pnlEntry);
    m_operators = new QComboBox(pnlEntry);
    m_operators->setObjectName(QStringLiteral("cbOperator"));
    m_password = maskedEdit(pnlEntry, "edtPassword");
    form->addRow(QStringLiteral("用户名称："), m_operators);
    form->addRow(QStringLiteral("用户密码："), m_password);
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch();
    connect(addButton(pnlBottom, buttons, QStringLiteral("确定")), &QPushButton::clicked, this, &TfrmChangeOp::btnOkClick);
    connect(addButton(pnlBottom, buttons, QStringLiteral("取消")), &QPushButton::clicked, this, &QDialog::reject);
    m_logic.load();
    // The box must keep the order of entries(), because btnOkClick() passes the chosen index, not
    // the stored id, to the logic.
    for (const OperatorEntry& e : m_logic.entries())
        m_operators->addItem(e.name, e.id);
    // A replaceable default: btnOkClick() calls it when the operator has to set a new password,
    // and true means that it was changed.
    askNewPassword = [this] { return ShowChangePassword(m_dm, this); };
}

// Tries the change and acts on the outcome. Changed accepts, Closed rejects, and NewPasswordDue
// needs a further step first. An outcome not named here leaves the dialog open for another try.
void TfrmChangeOp::btnOkClick()
{
    const ChangeOperator::Outcome outcome = m_logic.ok(m_operators->currentIndex(), m_password->text());
    // Cleared whatever the outcome, so a second try means typing the password again.
    m_password->clear();
    if (outcome == ChangeOperator::Outcome::NewPasswordDue) {
        forms::ShowMsg(QStringLiteral("您的密码是别人为您设置的，请先设置您自己的新密码。"), QStringLiteral("提示"),
                       forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtOK);
        // Without a new password the change is given up: finish() is not reached and the caller
        // gets a rejected dialog.
        if (!askNewPassword()) {
            forms::ShowMsg(QStringLiteral("没有设置新密码，请重新登录。"), QStringLiteral("提示"), forms::TMsgKind::mkError,
                           forms::TMsgButton::mbtOK);
            reject();
            return;
        }
        // Called only once the new password has been set, since ok() stopped short of completing
        // the change in this case.
        m_logic.finish();
        accept();
    } else if (outcome == ChangeOperator::Outcome::Changed)
        accept();
    else if (outcome == ChangeOperator::Outcome::Closed)
        reject();
}

// ---- entry routines -----------------------------------------------------------

void ShowOperatorSetup(client::TdmClient& dm, QWidget* parent)
{
    TfrmSetUser w(dm, parent);
    w.exec();
}

bool SelectOperatorGroups(client::TdmClient& dm, const QString& operatorId, const QString& operatorName, QWidget* parent)
{
    TfrmSelectGroup w(dm, operatorId, operatorName, parent);
    return w.exec() == QDialog::Accepted;
}

void ShowRightGroups(client::TdmClient& dm, QWidget* parent)
{
    TfrmUserRightGroup w(dm, parent);
    w.exec();
}

// On a cancel it returns false and leaves name and memo untouched, so the caller's values survive.
// On accept the name is trimmed, while the memo is taken as typed.
bool InputRightGroup(QString& name, QString& memo, bool isNew, QWidget* parent)
{
    TfrmInputGroup w(name, memo, isNew, parent);
    if (w.exec() != QDialog::Accepted)
        return false;
    name = w.nameEdit()->text().trimmed();
    memo = w.memoEdit()->text();
    return true;
}

void ShowGroupRights(client::TdmClient& dm, QChar mode, const QString& groupIds, QWidget* parent)
{
    TfrmUserRight w(dm, mode, groupIds, parent);
    w.exec();
}

bool ShowChangePassword(client::TdmClient& dm, QWidget* parent)
{
    TfrmChangePass w(dm, parent);
    return w.exec() == QDialog::Accepted;
}

// Translates Qt's dialog result into the mrOk and mrCancel values of the forms code; closing the
// window in any way other than accepting counts as a cancel.
int ShowChangeOperator(client::TdmClient& dm, QWidget* parent)
{
    TfrmChangeOp w(dm, parent);
    return w.exec() == QDialog::Accepted ? forms::mrOk : forms::mrCancel;
}

} // namespace ledra::admin
