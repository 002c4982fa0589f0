/*
 * Lists bill types in a tree and shows the audit order and audit levels of the current one.
 * Selecting a node copies its type and order into BillStyle and AuditOrder and calls Reload, which
 * fills Levels and the grid from it. Adding and changing go through the editLevel callback,
 * deleting through the stored procedure. After these actions the order is read from the database
 * again before Reload, because the label is drawn from AuditOrder and not from the level rows.
 */
#include "modules/bills/TfrmVchAuditConfig.h"

#include "common/numeric/Decimal.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/help/Help.h"
#include "modules/bills/TfrmVchAuditProcess.h"
#include "modules/bills/TfrmuVchAuditModify.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <QtWidgets/QVBoxLayout>

namespace ledra::bills {
namespace {

constexpr int kDeleteQuestion = 2171;
constexpr int kTypeRole = Qt::UserRole;
constexpr int kOrderRole = Qt::UserRole + 1;

// Parameter names for each call of Suc_dj_audit_pz here. The value lists are matched by position,
// so they must keep this order and hold nine entries.
const QStringList kParams{QStringLiteral("@cMode"),  QStringLiteral("@billstyle"), QStringLiteral("@lMode"),
                          QStringLiteral("@zdy1"),   QStringLiteral("@zdy2"),      QStringLiteral("@zdy3"),
                          QStringLiteral("@dTotal"), QStringLiteral("@szzcId"),    QStringLiteral("@Oper_ID")};

void inform(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

} // namespace

TfrmVchAuditConfig::TfrmVchAuditConfig(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmVchAuditConfig"));
    const QString title = dm.GetLibString(3453);
    SetTitle(title.isEmpty() ? QStringLiteral("业务流程控制设置") : title);
    auto* layout = new QHBoxLayout(pnlEntry);
    tvLeft = new QTreeWidget(pnlEntry);
    tvLeft->setObjectName(QStringLiteral("tvLeft"));
    tvLeft->setHeaderHidden(true);
    layout->addWidget(tvLeft, 1);
    auto* right = new QVBoxLayout;
    lbAuditOrder = new QLabel(pnlEntry);
    lbAuditOrder->setObjectName(QStringLiteral("lbAuditOrder"));
    right->addWidget(lbAuditOrder);
    MainGrid = new controls::TGeneralGrid(pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    auto lib = [&](int n, const char* fallback) {
        const QString t = dm.GetLibString(n);
        return t.isEmpty() ? QString::fromUtf8(fallback) : t;
    };
    // Two lists work together: the first ties a grid column to a data field, the second gives a
    // column its caption. Auditlel goes into column 字符串2, which is headed by library text 3458 or,
    // when that is empty, "审核级数". AuditlelID has no caption entry and is read from Levels by
    // levelCell.
    MainGrid->Model().FieldListNameVs() = {QStringLiteral("字符串;AuditlelID"),  QStringLiteral("单据类型;billstyle"),
                                           QStringLiteral("字符串2;Auditlel"),   QStringLiteral("字符串3;AuditName"),
                                           QStringLiteral("字符串4;AuditTotal"), QStringLiteral("字符串1;AESORName")};
    MainGrid->FieldListAll() = {QStringLiteral("行号;FIX"), u"字符串2;"_qs + lib(3458, "审核级数"), u"字符串3;"_qs + lib(2731, "审核名称"),
                                u"字符串4;"_qs + lib(3457, "审核金额"), u"字符串1;"_qs + lib(1474, "审核人")};
    right->addWidget(MainGrid, 1);
    auto* buttons = new QHBoxLayout;
    BtnNew = new QPushButton(QStringLiteral("增加审核级数"), pnlEntry);
    BtnModify = new QPushButton(QStringLiteral("修改"), pnlEntry);
    BtnDelete = new QPushButton(QStringLiteral("删除"), pnlEntry);
    btnExit = new QPushButton(QStringLiteral("退出"), pnlEntry);
    btnHelp = new QPushButton(QStringLiteral("帮助"), pnlEntry);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    for (QPushButton* b : {BtnNew, BtnModify, BtnDelete, btnExit, btnHelp})
        buttons->addWidget(b);
    right->addLayout(buttons);
    layout->addLayout(right, 2);
    connect(BtnNew, &QPushButton::clicked, this, &TfrmVchAuditConfig::NewLevel);
    connect(BtnModify, &QPushButton::clicked, this, &TfrmVchAuditConfig::ModifyLevel);
    connect(BtnDelete, &QPushButton::clicked, this, &TfrmVchAuditConfig::DeleteLevel);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { forms::ShowHelp(kAuditHelpTopic); });
    // The null test covers the moment when the tree has no current item, such as when it is
    // cleared; BillStyle and AuditOrder then keep their last values.
    connect(tvLeft, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        BillStyle = item->data(0, kTypeRole).toInt();
        AuditOrder = item->data(0, kOrderRole).toInt();
        Reload();
    });
    // The default opens the level dialog modally, so NewLevel and ModifyLevel go on to read the
    // order after it has closed.
    editLevel = [this](QChar mode, int type, int level, double amount, const QString& name, int order, int id) {
        TfrmuVchAuditModify dialog(services().dataModule(), mode, type, level, amount, name, order, id, this);
        dialog.exec();
    };
    // The signal handler is in place by now, so making the first node current also loads that
    // type's levels.
    buildTree();
    if (tvLeft->topLevelItemCount() > 0)
        tvLeft->setCurrentItem(tvLeft->topLevelItem(0));
}

void TfrmVchAuditConfig::buildTree()
{
    client::ClientDataSet rows;
    services().dataModule().OpenProcData(QStringLiteral("Suc_dj_audit_pz;1"), kParams,
                                         {QStringLiteral("B"), 0, 0, 0, 0, QVariant(), 0, QVariant(), QStringLiteral("e")}, rows);
    tvLeft->clear();
    QHash<QString, QTreeWidgetItem*> nodes;
    for (rows.first(); !rows.eof(); rows.next()) {
        // The parent is looked up among the nodes made so far. A row whose PId is unknown, or
        // appears later in the result, becomes a top-level node.
        QTreeWidgetItem* parent = nodes.value(rows.fieldByName(u"PId").asString());
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvLeft);
        node->setText(0, rows.fieldByName(u"Name").asString());
        node->setData(0, kTypeRole, int(rows.fieldByName(u"billstyle").asInteger()));
        node->setData(0, kOrderRole, int(rows.fieldByName(u"AudtgOrder").asInteger()));
        nodes.insert(rows.fieldByName(u"dataid").asString(), node);
    }
    tvLeft->expandAll();
}

// Takes the first node in tree order with this number. The change of current item does the loading
// through the handler, so nothing is reloaded when the node was current already.
bool TfrmVchAuditConfig::SelectBillType(int billstyle)
{
    for (QTreeWidgetItemIterator it(tvLeft); *it; ++it)
        if ((*it)->data(0, kTypeRole).toInt() == billstyle) {
            tvLeft->setCurrentItem(*it);
            return true;
        }
    return false;
}

void TfrmVchAuditConfig::Reload()
{
    client::TdmClient& dm = services().dataModule();
    static const int kOrderTexts[] = {3459, 3454, 3455};
    static const char* const kFallbacks[] = {"停止控制", "逐级审核", "无序审核"};
    // AuditOrder indexes both tables: 0 gives text 3459 or "停止控制", 1 gives 3454 or "逐级审核", 2 gives
    // 3455 or "无序审核". The test keeps other values from reading past the arrays; the label then
    // keeps its text.
    if (AuditOrder >= 0 && AuditOrder <= 2) {
        const QString text = dm.GetLibString(kOrderTexts[AuditOrder]);
        lbAuditOrder->setText(u"审核顺序:"_qs + (text.isEmpty() ? QString::fromUtf8(kFallbacks[AuditOrder]) : text));
    }
    client::ClientDataSet rows;
    dm.OpenProcData(QStringLiteral("Suc_dj_audit_pz;1"), kParams,
                    {QStringLiteral("R"), BillStyle, 0, 0, 0, QVariant(), 0, QVariant(), QVariant()}, rows);
    // Levels keeps the rows as read, so the buttons can fetch fields the grid does not show.
    Levels = rows.data();
    MainGrid->Model().LoadFromDataSet(Levels);
    MainGrid->Model().ApplyFieldList();
    // Row 0 holds no level, so a count of 1 means an empty list and leaves nothing to select.
    if (MainGrid->Model().RowCount() > 1)
        MainGrid->Model().SetCurrentRow(1);
}

// Goes from the grid's current row to the data row, which is counted from 1: a link of 2 reads
// Levels row 1. No current row or an unknown field gives a null value, which the callers' toInt
// turns into 0.
QVariant TfrmVchAuditConfig::levelCell(QStringView field) const
{
    const int link = MainGrid->Model().DataRowOf(MainGrid->GetCurrentRow());
    const int column = Levels.fieldIndex(field);
    return link <= 0 || link > Levels.rowCount() || column < 0 ? QVariant() : Levels.value(link - 1, column);
}

// The type's audit order as the level dialog left it.
static int readOrder(client::TdmClient& dm, int billstyle)
{
    client::ClientDataSet row;
    // A failed query counts as order 0, which Reload shows as "停止控制".
    if (!dm.OpenSQLData(QStringLiteral("BillAudit.Order"), row, {{QStringLiteral("billstyle"), billstyle}}))
        return 0;
    row.first();
    return int(row.fieldByName(u"AudtgOrder").asInteger());
}

void TfrmVchAuditConfig::NewLevel()
{
    // Mode A passes 0 for level and id and an empty name, as there is no level yet; ModifyLevel
    // passes M with the current row's values.
    editLevel(u'A', BillStyle, 0, 0, QString(), AuditOrder, 0);
    AuditOrder = readOrder(services().dataModule(), BillStyle);
    // The node's stored order is refreshed too, because selecting the node later takes AuditOrder
    // from there and not from the database.
    if (QTreeWidgetItem* item = tvLeft->currentItem())
        item->setData(0, kOrderRole, AuditOrder);
    Reload();
}

void TfrmVchAuditConfig::ModifyLevel()
{
    if (Levels.rowCount() == 0)
        return;
    editLevel(u'M', BillStyle, levelCell(u"Auditlel").toInt(), levelCell(u"AuditTotal").value<Decimal>().toDouble(),
              levelCell(u"AuditName").toString(), AuditOrder, levelCell(u"AuditlelID").toInt());
    AuditOrder = readOrder(services().dataModule(), BillStyle);
    if (QTreeWidgetItem* item = tvLeft->currentItem())
        item->setData(0, kOrderRole, AuditOrder);
    Reload();
}

void TfrmVchAuditConfig::DeleteLevel()
{
    if (Levels.rowCount() == 0)
        return;
    client::TdmClient& dm = services().dataModule();
    if (forms::ShowMsg(dm.GetServerMessage(kDeleteQuestion), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return;
    // Mode D takes the level's id in @zdy1, the fourth value; it is AuditlelID, not the level
    // number Auditlel.
    const int r = dm.ExecProc(QStringLiteral("Suc_dj_audit_pz;1"), kParams,
                              {QStringLiteral("D"), BillStyle, 0, levelCell(u"AuditlelID").toInt(), 0, QVariant(), 0, QVariant(),
                               QVariant()});
    // -3 is the refusal when losing this level would stop auditing for a type that still has bills
    // in progress. After -3 or -1 the method ends without a reload.
    if (r == -3) {
        inform(QStringLiteral("如果删除该级,会导致该单据类型停止审核,但该单据类型存在未完成审核的单据,因此不能删除该级。"));
        return;
    }
    if (r == -1) {
        inform(QStringLiteral("数据库操作失败！"));
        return;
    }
    // Removing a level can stop auditing for the type, so the order is read again along with the
    // levels.
    AuditOrder = readOrder(dm, BillStyle);
    Reload();
}

bool OpenVchAuditConfig(client::TdmClient& dm)
{
    TfrmVchAuditConfig window(dm);
    window.exec();
    return true;
}

} // namespace ledra::bills
