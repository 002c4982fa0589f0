/*
 * Shows the data rights of one operator at a time and passes each action on to m_logic, which
 * holds the chosen operator, kind, level and rows. The handlers share one pattern: change the
 * logic, then call fillGrid() to draw its rows again, so the grid holds no state that matters. The
 * constructor fills the tree and the two boxes before connecting them, so the filling does not set
 * off the handlers, and one fillGrid() at its end draws the first state.
 */
#include "modules/admin/TFrmUserRightSetup.h"
#include "modules/admin/AdminWidgets.h"

#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::admin {

TFrmUserRightSetup::TFrmUserRightSetup(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("FrmUserRightSetup"));
    setWindowTitle(QStringLiteral("基本信息权限"));
    SetTitle(QStringLiteral("基本信息权限"));
    auto* layout = new QHBoxLayout(pnlEntry);
    m_tree = new QTreeWidget(pnlEntry);
    m_tree->setObjectName(QStringLiteral("tvLeft"));
    m_tree->setHeaderHidden(true);
    // The root carries no id in UserRole, so choosing it counts as choosing no operator.
    auto* root = new QTreeWidgetItem(m_tree, {QStringLiteral("全部操作员")});
    for (const RightOperator& o : m_logic.operators()) {
        auto* item = new QTreeWidgetItem(root, {o.name});
        item->setData(0, Qt::UserRole, o.id);
    }
    m_tree->expandAll();
    layout->addWidget(m_tree, 1);
    auto* right = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("选择权限类："), pnlEntry));
    m_kinds = new QComboBox(pnlEntry);
    m_kinds->setObjectName(QStringLiteral("cbRightType"));
    // The box keeps the order of rightKinds(), because its index is handed unchanged to
    // chooseKind() and fillGrid() uses the logic's kind as an index into the same list.
    for (const RightKind& k : rightKinds())
        m_kinds->addItem(k.item);
    top->addWidget(m_kinds);
    top->addWidget(new QLabel(QStringLiteral("显示方式："), pnlEntry));
    m_views = new QComboBox(pnlEntry);
    m_views->setObjectName(QStringLiteral("cbViewType"));
    m_views->addItems({QStringLiteral("按类显示"), QStringLiteral("列表方式")});
    top->addWidget(m_views);
    m_operatorLabel = new QLabel(pnlEntry);
    top->addWidget(m_operatorLabel, 1);
    right->addLayout(top);
    m_listNote = new QLabel(QStringLiteral("在列表状态下不支持设置操作"), pnlEntry);
    m_listNote->setVisible(false);
    right->addWidget(m_listNote);
    m_grid = new QTableWidget(0, 4, pnlEntry);
    m_grid->setObjectName(QStringLiteral("GrdMain"));
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    right->addWidget(m_grid, 1);
    layout->addLayout(right, 3);

    auto* buttons = new QHBoxLayout(pnlBottom);
    // Buttons appear in the order of these calls and take their caption as object name, so
    // changing a caption also changes the name a lookup would need.
    const auto add = [&](const QString& caption) {
        auto* b = new QPushButton(caption, pnlBottom);
        b->setObjectName(caption);
        buttons->addWidget(b);
        return b;
    };
    connect(add(QStringLiteral("选择类")), &QPushButton::clicked, this, [this] {
        if (m_grid->currentRow() >= 0)
            m_logic.selectClass(m_grid->currentRow());
        fillGrid();
    });
    connect(add(QStringLiteral("清空")), &QPushButton::clicked, this, [this] {
        if (m_grid->currentRow() >= 0)
            m_logic.clearClass(m_grid->currentRow());
        fillGrid();
    });
    m_copy = add(QStringLiteral("复制"));
    // Stays disabled until an operator with an id is chosen in the tree.
    m_copy->setEnabled(false);
    // A replaceable member, read at the time of the click, so another picker can be set after
    // construction. It returns the TypeID of the first picked record, or empty text when nothing
    // was picked, and then nothing is copied.
    pickOperator = [] {
        const QVariantList picked =
            client::runAreaRoutine(QStringLiteral("SelectBaseByLetter"), {QStringLiteral("E")}, QStringLiteral("基本信息权限")).toList();
        return picked.isEmpty() ? QString() : picked.first().toMap().value(QStringLiteral("TypeID")).toString();
    };
    connect(m_copy, &QPushButton::clicked, this, [this] {
        const QString other = pickOperator();
        if (!other.isEmpty())
            m_logic.copyFrom(other);
        fillGrid();
    });
    const QString helpCaption = dm.GetLibString(1036);
    addHelpButton(pnlBottom, buttons, QStringLiteral("系统维护/权限管理/职员权限"),
                  helpCaption.isEmpty() ? QStringLiteral("帮助") : helpCaption);
    connect(add(QStringLiteral("退出")), &QPushButton::clicked, this, [this] {
        // Up one level while inside a class, else the window closes.
        const QString level = m_logic.level();
        // Each class level adds five characters to the code. From "0000100002" the button goes up
        // to "00001", and from "00001" to the top, given as an empty string. At the top, at
        // "00000" or in the list view, the window closes.
        if (!m_logic.listView() && level.size() > 4 && level != u"00000") {
            const QString up = level.left(level.size() - 5);
            m_logic.showLevel(up.size() >= 5 ? up : QString());
            fillGrid();
            return;
        }
        reject();
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The item can be null when the tree loses its current item; that is treated like the
        // root, with an empty id, an empty label and no copying.
        const QString id = item ? item->data(0, Qt::UserRole).toString() : QString();
        m_logic.chooseOperator(id);
        m_operatorLabel->setText(id.isEmpty() ? QString() : QStringLiteral("职员：") + item->text(0));
        m_copy->setEnabled(!id.isEmpty());
        fillGrid();
    });
    connect(m_kinds, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_logic.chooseKind(index);
        fillGrid();
    });
    connect(m_views, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The logic may refuse the change of view. The box is then set back to the view still in
        // force, with its signals blocked so that this does not run the handler a second time.
        if (!m_logic.chooseListView(index == 1)) {
            const QSignalBlocker still(m_views);
            m_views->setCurrentIndex(m_logic.listView() ? 1 : 0);
        }
        m_listNote->setVisible(m_logic.listView());
        fillGrid();
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { gridDoubleClick(row); });
    fillGrid();
}

void TFrmUserRightSetup::gridDoubleClick(int row)
{
    // The grid shows at least two rows even when the logic has fewer, so a double click can land
    // on a row without a record.
    if (row < 0 || row >= m_logic.rows().size())
        return;
    m_logic.doubleClick(row);
    fillGrid();
}

void TFrmUserRightSetup::fillGrid()
{
    const RightKind& kind = rightKinds().at(m_logic.kind());
    m_grid->setHorizontalHeaderLabels({QStringLiteral("行号"), kind.codeHeader, kind.nameHeader, QStringLiteral("是否选择")});
    m_grid->setRowCount(std::max(2, int(m_logic.rows().size())));
    // Changing the row count keeps the cells of the remaining rows, so without this a shorter list
    // would leave old text in the padding rows.
    m_grid->clearContents();
    for (int r = 0; r < m_logic.rows().size(); ++r) {
        const RightRecord& rec = m_logic.rows().at(r);
        // A record with children gets ".." after its row number, so the third row reads "3.." when
        // it can be opened further.
        const QStringList cells{QString::number(r + 1) + (rec.children > 0 ? QStringLiteral("..") : QString()), rec.code, rec.name,
                                m_logic.marked(r) ? QStringLiteral("√") : QString()};
        for (int c = 0; c < cells.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
}

// Runs the dialog modally; its result is not passed on.
void ShowDataRights(client::TdmClient& dm, QWidget* parent)
{
    TFrmUserRightSetup w(dm, parent);
    w.exec();
}

} // namespace ledra::admin
