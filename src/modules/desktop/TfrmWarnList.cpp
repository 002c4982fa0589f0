/*
 * Shows two warning lists in one dialog, with a tree to choose between them and a grid for the
 * rows. Picking a node runs selectKind, which stores the kind, lets LoadList set up columns,
 * condition slots and procedure and run the query, and then writes the record count under the
 * grid. ShowWarnList is the way in: it loads the first kind, sets the tick from the system options
 * and runs the dialog modally. The tick is saved at the moment it is clicked, not when the dialog
 * closes.
 */
#include "modules/desktop/TfrmWarnList.h"

#include "session/TdmClient.h"
#include "controls/grid/GeneralGrid.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace ledra::desktop {
namespace {

// The position in this array is the kind: the tree gets its nodes in this order, selectKind
// indexes the array with the kind, and LoadList tests it for 0. Changing the order means changing
// LoadList too.
const QString kNodes[2] = {QStringLiteral("库存报警"), QStringLiteral("超期应收款")};

} // namespace

TfrmWarnList::TfrmWarnList(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmWarnList"));
    FunctionCaption = QStringLiteral("报警簿");
    auto* layout = new QHBoxLayout(pnlEntry);
    trvList = new QTreeWidget(pnlEntry);
    trvList->setObjectName(QStringLiteral("trvList"));
    trvList->setHeaderHidden(true);
    for (const QString& node : kNodes)
        trvList->addTopLevelItem(new QTreeWidgetItem(QStringList{node}));
    // As wide as its longest node in the font in use, never squeezed below it.
    int widest = 0;
    for (const QString& node : kNodes)
        widest = std::max(widest, trvList->fontMetrics().horizontalAdvance(node));
    // Text, indentation, both frame edges, a scroll bar and 12 pixels to spare. With 90, 20, 1 per
    // edge and 16 this makes 140, so the tree may range from 140 to 160; with a need of 200 both
    // limits become 200 and the width is fixed.
    const int need = widest + trvList->indentation() + 2 * trvList->frameWidth()
        + trvList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, trvList) + 12;
    trvList->setMinimumWidth(need);
    trvList->setMaximumWidth(std::max(160, need));
    layout->addWidget(trvList);
    auto* right = new QVBoxLayout;
    MainGrid = new controls::TGeneralGrid(pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    right->addWidget(MainGrid, 1);
    lblInfo = new QLabel(pnlEntry);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    right->addWidget(lblInfo);
    layout->addLayout(right, 1);

    auto* bottom = new QHBoxLayout(pnlBottom);
    chbSet = new QCheckBox(QStringLiteral("登录系统时弹出报警窗口"), pnlBottom);
    chbSet->setObjectName(QStringLiteral("chbSet"));
    btnPrint = new QPushButton(QStringLiteral("打印"), pnlBottom);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnExit = new QPushButton(QStringLiteral("退出"), pnlBottom);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    bottom->addWidget(chbSet);
    bottom->addStretch();
    bottom->addWidget(btnPrint);
    bottom->addWidget(btnExit);

    // The signal also comes with a null item when the tree loses its current node; the list shown
    // then stays.
    connect(trvList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            selectKind(trvList->indexOfTopLevelItem(item));
    });
    // The node's text is passed on as the name, so without a current node the button does nothing.
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = trvList->currentItem())
            TemplateEdit(item->text(0));
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Bound to clicked rather than toggled: the setChecked call in ShowWarnList emits toggled but
    // not clicked, so showing the stored setting does not write it back.
    connect(chbSet, &QCheckBox::clicked, this, &TfrmWarnList::chbSetClicked);
    SetTitle(QStringLiteral("报警簿"));
}

void TfrmWarnList::LoadList()
{
    auto& model = MainGrid->Model();
    // The kinds fill different slots. Without the reset, slots 3 and 18 of the receivables would
    // still be set when the stock list is queried, and slots 8 and 21 the other way round.
    Conditions = {};
    if (m_kind == 0) {
        model.FieldListNameVs() = {QStringLiteral("商品编号;Acode"), QStringLiteral("商品全名;wh_mc"), QStringLiteral("数量;QTY"),
                                   QStringLiteral("数量1;w_up"),     QStringLiteral("数量2;W_Down"),   QStringLiteral("ID号;dataid")};
        // The name before the semicolon ties a column to its binding above: 数量2 is bound to W_Down
        // and headed 报警下限. ID号 is bound without being shown.
        model.FieldListAll() = {QStringLiteral("行号;FIX"),
                                QStringLiteral("商品编号"),
                                QStringLiteral("商品全名"),
                                QStringLiteral("数量;") + m_dm.GetLibString(1780),
                                QStringLiteral("数量1;") + m_dm.GetLibString(2846),
                                QStringLiteral("数量2;报警下限")};
        model.FieldListCalc().clear();
        Conditions.set(21, 0);
        Conditions.set(20, QStringLiteral("4"));
        Conditions.set(8, QString());
        Conditions.set(22, QStringLiteral("00000"));
        ProcName = QStringLiteral("Suc_BB_Spwar");
    } else {
        model.FieldListNameVs() = {QStringLiteral("单据编号;NUMBER"),    QStringLiteral("客户名称;wh_mc"),
                                   QStringLiteral("单据类型;billstyle"), QStringLiteral("职员全名;Ewh_mc"),
                                   QStringLiteral("部门全名;Dwh_mc"),    QStringLiteral("金额;TOTAL"),
                                   QStringLiteral("到期日期;DJSJ_RQ"),   QStringLiteral("应收金额;SKTOTAL"),
                                   QStringLiteral("单内编;dCODE")};
        // 单据类型 and 单内编 are bound above but left out here, so they have no column.
        model.FieldListAll() = {QStringLiteral("行号;FIX"), QStringLiteral("单据编号"),
                                QStringLiteral("客户名称"), QStringLiteral("职员全名;") + m_dm.GetLibString(2761),
                                QStringLiteral("部门全名"), QStringLiteral("金额;") + m_dm.GetLibString(1265),
                                QStringLiteral("到期日期"), QStringLiteral("应收金额;") + m_dm.GetLibString(2774)};
        Conditions.set(20, QStringLiteral("V"));
        Conditions.set(3, QStringLiteral("00000"));
        // Operator and date both come from the login, so the list goes by the login date and not
        // by this machine's clock.
        Conditions.set(22, m_dm.login().LoginOperatorId);
        Conditions.set(18, m_dm.login().LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
        ProcName = QStringLiteral("Suc_BB_CQYSK");
    }
    // A negative result means the query failed, and the display step is skipped.
    if (OpenQuery() >= 0)
        ShowQueryData();
}

void TfrmWarnList::selectKind(int kind)
{
    // The kind must be set before LoadList, which reads it, and the count below is right only
    // after the load. Since kNodes is indexed with it, kind must be 0 or 1.
    m_kind = kind;
    LoadList();
    lblInfo->setText(QStringLiteral("当前是[%1]列表,共有[%2]条满足条件的记录").arg(kNodes[kind]).arg(cdsGetRecordSet.recordCount())
                     + QString(16, u' '));
}

void TfrmWarnList::chbSetClicked(bool ticked)
{
    m_dm.RunSQL(QStringLiteral("ShowWarnList.ShowAtLogin"), {{QStringLiteral("stats"), ticked ? 1 : 0}});
}

bool ShowWarnList(client::TdmClient& dm, QWidget* parent)
{
    // False tells the caller that no window appeared; true says it was shown, however it was
    // closed.
    if (dm.IsNotIniOver())
        return false;
    TfrmWarnList form(dm, parent);
    form.LoadList();
    // Loaded again before option 80 is read, so the tick does not rest on an earlier load.
    dm.LoadSysOptions();
    form.chbSet->setChecked(dm.SysOption(80));
    form.exec();
    return true;
}

} // namespace ledra::desktop
