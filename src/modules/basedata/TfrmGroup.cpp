/*
 * Lets the user pick a warehouse group and edit which warehouses belong to it. The state lives in
 * m_groups; the two list widgets are a picture of it that refreshLists rebuilds. A click goes
 * first to m_groups and then, where its state may have moved, back to the lists. prepare has to
 * run before exec, since it loads the data and may tell that no dialog is needed;
 * SelectWarehouseGroup keeps that order.
 */
#include "modules/basedata/TfrmGroup.h"

#include "controls/edits/Buttons.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

namespace ledra::basedata {

using namespace ledra::controls;

TfrmGroup::TfrmGroup(client::TdmClient& dm, QChar setCode, bool mayBeSkipped, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_groups(services(), setCode, mayBeSkipped)
{
    setObjectName(QStringLiteral("frmGroup"));
    auto lib = [this](int n, const QString& fallback) {
        const QString t = services().GetLibString(n);
        return t.isEmpty() ? fallback : t;
    };
    auto* grid = new QGridLayout(pnlEntry);
    lbGroups = new QListWidget(pnlEntry);
    lbGroups->setObjectName(QStringLiteral("lbGroups"));
    clbWarehouses = new QListWidget(pnlEntry);
    clbWarehouses->setObjectName(QStringLiteral("clbWarehouses"));
    grid->addWidget(new QLabel(lib(3148, QStringLiteral("仓库组")), pnlEntry), 0, 0);
    grid->addWidget(new QLabel(lib(1367, QStringLiteral("仓库")), pnlEntry), 0, 1);
    grid->addWidget(lbGroups, 1, 0);
    grid->addWidget(clbWarehouses, 1, 1, 2, 1);
    auto* groupButtons = new QHBoxLayout;
    auto button = [&](QWidget* owner, const QString& name, const QString& caption) {
        auto* b = new TGBitbtn(owner);
        b->setObjectName(name);
        b->ShowCustomCaption = true; // keeps the caption given here
        b->setText(caption);
        return b;
    };
    btnAdd = button(pnlEntry, QStringLiteral("btnAdd"), QStringLiteral("新增"));
    btnDelete = button(pnlEntry, QStringLiteral("btnDelete"), QStringLiteral("删除"));
    groupButtons->addWidget(btnAdd);
    groupButtons->addWidget(btnDelete);
    grid->addLayout(groupButtons, 2, 0);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    btnChoose = button(pnlBottom, QStringLiteral("btnChoose"), QStringLiteral("选中"));
    btnCancel = button(pnlBottom, QStringLiteral("btnCancel"), QStringLiteral("取消"));
    bottom->addWidget(btnChoose);
    bottom->addWidget(btnCancel);
    setWindowTitle(QStringLiteral("仓库分组"));

    askGroupName = [this](QString& name) {
        bool ok = false;
        name = QInputDialog::getText(this, QStringLiteral("请输入"), QStringLiteral("请输入新增组名"), QLineEdit::Normal, QString(), &ok);
        return ok;
    };
    connect(btnAdd, &QAbstractButton::clicked, this, &TfrmGroup::addClicked);
    connect(btnDelete, &QAbstractButton::clicked, this, &TfrmGroup::deleteClicked);
    connect(btnChoose, &QAbstractButton::clicked, this, &TfrmGroup::chooseClicked);
    connect(btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // clear, addItem and setCurrentRow in refreshLists also raise this signal. Without the
    // m_filling test a redraw would count as a click, and clickGroup would save members and switch
    // groups.
    connect(lbGroups, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_filling)
            return;
        m_groups.clickGroup(row);
        refreshLists();
    });
    connect(clbWarehouses, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_filling)
            return;
        const int row = clbWarehouses->row(item);
        // A refused check is already undone in m_groups, but the widget still shows the tick, so
        // the lists are drawn again.
        if (!m_groups.setChecked(row, item->checkState() == Qt::Checked))
            refreshLists();
    });
}

bool TfrmGroup::prepare()
{
    // The groups come first: listGroups settles the current group, and listWarehouses then ticks
    // that group's members.
    if (!m_groups.listGroups())
        return false;
    m_groups.listWarehouses();
    const QString title = services().GetLibString(1003);
    SetTitle(title.isEmpty() ? QStringLiteral("仓库分组") : title);
    refreshLists();
    return true;
}

void TfrmGroup::refreshLists()
{
    // Stays set until both lists are complete, so that the handlers of the constructor ignore the
    // signals raised while filling.
    m_filling = true;
    lbGroups->clear();
    for (const WarehouseGroups::Group& g : m_groups.groups())
        lbGroups->addItem(g.name);
    // With no groups selectedGroup is -1, which leaves the list without a current row.
    lbGroups->setCurrentRow(m_groups.selectedGroup());
    clbWarehouses->clear();
    const QList<WarehouseGroups::Warehouse>& list = m_groups.warehouses();
    for (int i = 0; i < list.size(); ++i) {
        auto* item = new QListWidgetItem(WarehouseGroups::warehouseItemText(i, list[i].name), clbWarehouses);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(list[i].checked ? Qt::Checked : Qt::Unchecked);
    }
    if (!list.isEmpty() && clbWarehouses->currentRow() < 0)
        clbWarehouses->setCurrentRow(0);
    m_filling = false;
}

void TfrmGroup::addClicked()
{
    QString name;
    if (!askGroupName || !askGroupName(name)) {
        // A cancelled question adds nothing; it just notes the selected position, which listGroups
        // reads the next time it runs.
        m_groups.itemIndex = m_groups.groups().isEmpty() ? -1 : m_groups.selectedGroup();
        return;
    }
    m_groups.addGroup(name);
    refreshLists();
}

void TfrmGroup::deleteClicked()
{
    if (m_groups.selectedGroup() < 0)
        return;
    m_groups.deleteGroup();
    refreshLists();
    if (!m_groups.groups().isEmpty())
        lbGroups->setFocus();
}

void TfrmGroup::chooseClicked()
{
    // choose writes the members and clears the checks even when a write failed, so the dialog
    // stays open with the lists redrawn from that state.
    if (m_groups.choose())
        accept();
    else
        refreshLists();
}

bool SelectWarehouseGroup(client::TdmClient& dm, QString& groupId, bool mayBeSkipped, QChar setCode, QWidget* parent)
{
    TfrmGroup dialog(dm, setCode, mayBeSkipped, parent);
    if (!dialog.prepare()) {
        groupId = QStringLiteral("0");
        return true;
    }
    // After a cancel groupId keeps what the caller had in it, though members saved by group clicks
    // before that stay written.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    groupId = dialog.groups().currentGroupId();
    return true;
}

} // namespace ledra::basedata
