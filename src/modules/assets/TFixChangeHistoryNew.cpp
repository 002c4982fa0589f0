#include "modules/assets/TFixChangeHistoryNew.h"

#include "modules/assets/AssetPrint.h"
#include "modules/assets/TFrmFixListNew.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::assets {

TFixChangeHistoryNew::TFixChangeHistoryNew(client::TdmClient& dm, qint64 asset, QChar kind, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_history(services(), asset, kind)
{
    const bool impairment = kind == u'D';
    const QString title = impairment ? QStringLiteral("固定资产减值历史") : QStringLiteral("固定资产变更记录");
    setObjectName(impairment ? QStringLiteral("frmFixDevalueRecord") : QStringLiteral("FixChangeHistoryNew"));
    setWindowTitle(title);
    SetTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* tools = new QHBoxLayout;
    btnDelete = new QPushButton(QStringLiteral("删除(&L)"), pnlEntry);
    btnVoucher = new QPushButton(impairment ? QStringLiteral("显示凭证(&S)") : QStringLiteral("凭证(&S)"), pnlEntry);
    btnPrint = new QPushButton(QStringLiteral("打印(&P)"), pnlEntry);
    btnExit = new QPushButton(QStringLiteral("退出(&E)"), pnlEntry);
    for (QPushButton* b : {btnDelete, btnVoucher, btnPrint, btnExit})
        tools->addWidget(b);
    tools->addStretch();
    layout->addLayout(tools);
    MainGrid = makeListGrid(pnlEntry, AssetHistory::captions(kind));
    layout->addWidget(MainGrid);
    connect(btnDelete, &QPushButton::clicked, this, &TFixChangeHistoryNew::AcDelExecute);
    connect(btnVoucher, &QPushButton::clicked, this, &TFixChangeHistoryNew::AcAccountExecute);
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, &TFixChangeHistoryNew::AcAccountExecute);
    connect(btnPrint, &QPushButton::clicked, this, [this, impairment] {
        printAssetGrid(impairment ? QStringLiteral("固定资产减值历史") : QStringLiteral("固定资产变更历史"), captionHead(windowTitle()),
                       *MainGrid);
    });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    reload();
}

void TFixChangeHistoryNew::reload()
{
    m_history.query();
    fill();
}

void TFixChangeHistoryNew::fill()
{
    QList<QStringList> cells;
    for (const AssetHistory::Row& r : m_history.rows())
        cells.append(r.cells);
    fillListGrid(MainGrid, cells);
}

void TFixChangeHistoryNew::AcDelExecute()
{
    // The record of the current period, whatever row is chosen.
    if (m_history.removeCurrentPeriod())
        fill();
}

void TFixChangeHistoryNew::AcAccountExecute()
{
    m_history.openVoucher(MainGrid->currentRow());
}

namespace {

TFixChangeHistoryNew* showHistory(client::TdmClient& dm, qint64 asset, QChar kind)
{
    if (asset == 0)
        return nullptr;
    auto* window = new TFixChangeHistoryNew(dm, asset, kind);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace

TFixChangeHistoryNew* ShowFixChangeHistory(client::TdmClient& dm, qint64 asset)
{
    return showHistory(dm, asset, u'C');
}

TFixChangeHistoryNew* ShowFixDevalueHistory(client::TdmClient& dm, qint64 asset)
{
    return showHistory(dm, asset, u'D');
}

} // namespace ledra::assets
