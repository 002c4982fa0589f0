/*
 * Lets the user choose a bill type in a tree, then show, hide or rename the columns of that type.
 * LoadColumns reads the rows of the type into Columns, and showColumns copies them into the grid.
 * A switch or a rename goes the other way: it finds its entry in Columns, writes the change to the
 * database and to Columns, then redraws. Columns and m_billstyle must describe the same type,
 * because each update is keyed by billstyle and columnNo together. Entry i of Columns is data row
 * i + 1 of the grid.
 */
#include "modules/bills/TfrmVchConfig.h"

#include "common/data/DataPacket.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/grid/YtxGrid.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::bills {
namespace {

// Row background for columns whose canSet is false; SwitchColumn ignores a double click on those.
constexpr controls::TColor kLocked = controls::rgbColor(242, 242, 242);
// Shown only with option 33.
const QList<int> kUnitColumns{14, 129, 130};

} // namespace

TfrmVchConfig::TfrmVchConfig(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmVchConfig"));
    SetTitle(QStringLiteral("单据格式配置"));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* body = new QHBoxLayout;
    TreeView1 = new QTreeWidget(pnlEntry);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid = new controls::TGeneralGrid(pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // The part after each semicolon is a field name of the packet built in showColumns, so the two
    // lists have to change together.
    MainGrid->Model().FieldListNameVs() = {QStringLiteral("字符串;ZD_mc"),     QStringLiteral("是否;Visible"),
                                           QStringLiteral("状态1;canset"),     QStringLiteral("状态2;zu_no"),
                                           QStringLiteral("字符串1;columnno"), QStringLiteral("字符串2;SJ_dq")};
    MainGrid->FieldListAll() = {QStringLiteral("行号;FIX"), QStringLiteral("字符串;单据字段名称"), QStringLiteral("是否;是否显示")};
    body->addWidget(TreeView1, 1);
    body->addWidget(MainGrid, 2);
    layout->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    GBitbtn1 = new QPushButton(QStringLiteral("修改"), pnlEntry);
    btnExit = new QPushButton(QStringLiteral("退出"), pnlEntry);
    buttons->addWidget(GBitbtn1);
    buttons->addWidget(btnExit);
    layout->addLayout(buttons);
    connect(GBitbtn1, &QPushButton::clicked, this, &TfrmVchConfig::RenameColumn);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // currentRow gives -1 when the current grid row holds no column, and such a double click does
    // nothing.
    connect(MainGrid, &controls::TYtxGrid::OnDblClick, this, [this] {
        if (const int row = currentRow(); row >= 0)
            SwitchColumn(row);
    });
    // None means the box was cancelled, while an empty string means an empty caption was
    // confirmed; RenameColumn ends silently on the first and shows a message on the second.
    askCaption = []() -> std::optional<QString> {
        // The desktop's one-line input box (title, caption, value, data kind 5: text).
        const QVariant typed = client::runAreaRoutine(QStringLiteral("InputBox"),
                                                      {QStringLiteral("修改单据字段名称"), QStringLiteral("单据字段名称修改为："),
                                                       QString(), 5},
                                                      QStringLiteral("修改单据字段名称"));
        if (!typed.isValid())
            return std::nullopt;
        return typed.toString();
    };

    client::ClientDataSet types;
    dm.OpenSQLData(QStringLiteral("BillColumns.Types"), types);
    // Nodes and TreeTypes grow in the same loop, so the position of a top-level node is also the
    // index of its bill type. Sorting or filtering the tree alone would load the wrong type.
    for (types.first(); !types.eof(); types.next()) {
        auto* node = new QTreeWidgetItem(TreeView1, {types.fieldByName(u"Name").asString().trimmed()});
        node->setData(0, Qt::UserRole, 1); // image 1
        TreeTypes.append(int(types.fieldByName(u"billstyle").asInteger()));
    }
    // Connected after the tree is filled, so filling it cannot start a load. A null item, when no
    // node is current, gives -1 and leaves the shown columns alone.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const int at = item ? TreeView1->indexOfTopLevelItem(item) : -1;
        if (at >= 0 && at < TreeTypes.size())
            LoadColumns(TreeTypes.at(at));
    });
    // The grid has content before any node is chosen; 11 is also the initial value of m_billstyle.
    LoadColumns(11);
}

void TfrmVchConfig::LoadColumns(int billstyle)
{
    // Set together with the new rows, since storeVisible and RenameColumn use it as the key of
    // their updates.
    m_billstyle = billstyle;
    client::TdmClient& dm = services().dataModule();
    client::ClientDataSet rows;
    dm.OpenSQLData(QStringLiteral("BillColumns.OfType"), rows, {{QStringLiteral("billstyle"), billstyle}});
    Columns.clear();
    const bool units = dm.SysOption(33);
    for (rows.first(); !rows.eof(); rows.next()) {
        // Without option 33 a column such as 129 never enters Columns, so it is neither listed nor
        // reached by a group switch.
        const int column = int(rows.fieldByName(u"columnno").asInteger());
        if (!units && kUnitColumns.contains(column))
            continue;
        // Any nonzero Visible becomes "1", so the rest of the class meets just two values here.
        Columns.append({rows.fieldByName(u"ZD_mc").asString().trimmed(),
                        rows.fieldByName(u"Visible").asInteger() != 0 ? QStringLiteral("1") : QStringLiteral("0"),
                        rows.fieldByName(u"canset").asInteger() != 0, rows.fieldByName(u"zu_no").asString().trimmed(), column,
                        int(rows.fieldByName(u"SJ_dq").asInteger())});
    }
    showColumns();
}

void TfrmVchConfig::showColumns()
{
    // Values are appended by position, so the order in appendRow must follow this field order.
    DataPacket shown({{QStringLiteral("ZD_mc"), FieldType::String, 40},
                      {QStringLiteral("Visible"), FieldType::String, 5},
                      {QStringLiteral("canset"), FieldType::String, 5},
                      {QStringLiteral("zu_no"), FieldType::String, 10},
                      {QStringLiteral("columnno"), FieldType::String, 10},
                      {QStringLiteral("SJ_dq"), FieldType::String, 5}});
    for (const Column& c : Columns)
        shown.appendRow({c.caption, c.visible, c.canSet ? QStringLiteral("True") : QStringLiteral("False"), c.group,
                         QString::number(c.columnNo), QString::number(c.grid)});
    auto& model = MainGrid->Model();
    model.LoadFromDataSet(shown);
    model.ApplyFieldList();
    // Data rows count from 1: Columns[0] colours row 1.
    for (int i = 0; i < Columns.size(); ++i)
        model.SetDataRowColor(i + 1, Columns.at(i).canSet ? controls::clWhite : kLocked);
}

int TfrmVchConfig::currentRow() const
{
    // Turns the 1-based data row into an index of Columns. With 5 columns, data row 5 gives 4,
    // while 0 or 6 gives -1.
    const int link = MainGrid->Model().DataRowOf(MainGrid->GetCurrentRow());
    return link > 0 && link <= Columns.size() ? link - 1 : -1;
}

void TfrmVchConfig::storeVisible(int row, const QString& value)
{
    // Changes one entry in memory and in the database without redrawing, so that a group switch
    // can call it repeatedly and redraw once.
    Columns[row].visible = value;
    services().dataModule().RunSQL(QStringLiteral("BillColumns.SetVisible"),
                                   {{QStringLiteral("visible"), value.toInt()},
                                    {QStringLiteral("billstyle"), m_billstyle},
                                    {QStringLiteral("columnno"), Columns.at(row).columnNo}});
}

void TfrmVchConfig::SwitchColumn(int row)
{
    if (row < 0 || row >= Columns.size() || !Columns.at(row).canSet)
        return;
    const QString now = Columns.at(row).visible;
    // "0" and "F" count as hidden and turn into "1"; every other value turns into "0".
    const QString value = now == u"0" || now == u"F" ? QStringLiteral("1") : QStringLiteral("0");
    storeVisible(row, value);
    // Group members take the new value instead of each flipping its own. If the clicked column
    // goes from "1" to "0", a member already at "0" stays "0". An empty group or "0" means the
    // column switches alone.
    const QString group = Columns.at(row).group;
    if (group != u"0" && !group.isEmpty())
        for (int i = 0; i < Columns.size(); ++i)
            if (i != row && Columns.at(i).group == group)
                storeVisible(i, value);
    showColumns();
    // The redraw reloads the grid, so the row is made current again; row is 0-based, hence the +
    // 1.
    MainGrid->Model().SetCurrentRow(row + 1);
}

void TfrmVchConfig::RenameColumn()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const std::optional<QString> typed = askCaption();
    if (!typed)
        return;
    if (typed->isEmpty()) {
        forms::ShowMsg(QStringLiteral("单据字段名称不能为空，请重新修改单据字段名称!"), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return;
    }
    // The caption is cut to 40 characters both here and in Columns, matching the width of ZD_mc in
    // the grid packet, so the screen shows what was sent.
    services().dataModule().RunSQL(QStringLiteral("BillColumns.Rename"),
                                   {{QStringLiteral("caption"), typed->left(40)},
                                    {QStringLiteral("billstyle"), m_billstyle},
                                    {QStringLiteral("columnno"), Columns.at(row).columnNo}});
    Columns[row].caption = typed->left(40);
    showColumns();
    MainGrid->Model().SetCurrentRow(row + 1);
}

bool OpenVchConfig(client::TdmClient& dm)
{
    // Runs modally and returns true however the window is closed; the result does not tell whether
    // anything was changed.
    TfrmVchConfig window(dm);
    window.exec();
    return true;
}

} // namespace ledra::bills
