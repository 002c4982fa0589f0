#include "modules/assets/TFrmFixAddNew.h"

#include "session/TdmClient.h"
#include "modules/assets/AssetMessages.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::assets {
namespace {

constexpr int kReversalFunction = 3420; // 反计提折旧

const QStringList kColumns = {QStringLiteral("折旧选择"), QStringLiteral("编号"),     QStringLiteral("名称"),
                              QStringLiteral("规格型号"), QStringLiteral("入账日期"), QStringLiteral("使用月份(工作量)"),
                              QStringLiteral("入账原值"), QStringLiteral("累计折旧"), QStringLiteral("残值率%"),
                              QStringLiteral("残值额"),   QStringLiteral("净值额"),   QStringLiteral("当期折旧额")};

QString money(const Decimal& d)
{
    return d.rescaled(2).toString();
}

} // namespace

TFrmFixAddNew::TFrmFixAddNew(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_list(services())
{
    setObjectName(QStringLiteral("FrmFixAddNew"));
    setWindowTitle(QStringLiteral("固定资产计提折旧"));
    SetTitle(QStringLiteral("固定资产计提折旧"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* tools = new QHBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("全选(&Q)"), pnlEntry);
    btnRun = new QPushButton(QStringLiteral("折旧(&Z)"), pnlEntry);
    btnReverse = new QPushButton(QStringLiteral("反折旧(&F)"), pnlEntry);
    btnExit = new QPushButton(QStringLiteral("退出(&E)"), pnlEntry);
    for (QPushButton* b : {btnSelectAll, btnRun, btnReverse, btnExit})
        tools->addWidget(b);
    tools->addStretch();
    layout->addLayout(tools);
    MainGrid = new QTableWidget(0, int(kColumns.size()), pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setHorizontalHeaderLabels(kColumns);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(MainGrid);
    connect(btnSelectAll, &QPushButton::clicked, this, &TFrmFixAddNew::AcSelectAllExecute);
    connect(btnRun, &QPushButton::clicked, this, &TFrmFixAddNew::AcZheJiuExecute);
    connect(btnReverse, &QPushButton::clicked, this, &TFrmFixAddNew::AcUnZheJiuExecute);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { MainGridDblClick(row); });
    reload();
}

void TFrmFixAddNew::reload()
{
    m_list.load();
    fill();
}

void TFrmFixAddNew::fill()
{
    const QList<DepreciationList::Row>& rows = m_list.rows();
    MainGrid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const DepreciationList::Row& r = rows.at(i);
        const QStringList cells = {r.mark,
                                   r.code,
                                   r.name,
                                   r.model,
                                   r.date,
                                   QString::number(r.life),
                                   money(r.initial),
                                   money(r.accumulated),
                                   money(r.salvageRate),
                                   money(r.salvage),
                                   money(r.net),
                                   r.amountText};
        for (int c = 0; c < cells.size(); ++c)
            MainGrid->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
}

void TFrmFixAddNew::AcSelectAllExecute()
{
    m_list.selectAll();
    fill();
}

void TFrmFixAddNew::MainGridDblClick(int row)
{
    m_list.toggle(row);
    fill();
}

void TFrmFixAddNew::AcZheJiuExecute()
{
    if (m_list.run() > 0)
        fill();
}

void TFrmFixAddNew::AcUnZheJiuExecute()
{
    if (!services().HasRight(kReversalFunction)) {
        inform(QStringLiteral("你没有这个使用反计提折旧功能的权限。"));
        return;
    }
    DepreciationList::reverse(services());
    reload();
}

TFrmFixAddNew* ShowFixDepreciation(client::TdmClient& dm)
{
    auto* window = new TFrmFixAddNew(dm);
    forms::ShowMdiChild(window);
    return window;
}

bool ShowDepreciationRun(client::TdmClient& dm, QChar)
{
    forms::FrameworkServices services(dm);
    DepreciationList::reverse(services);
    return true;
}

} // namespace ledra::assets
