/*
 * Shows the history of one asset in a window, either its changes or, for kind 'D', its
 * impairments. m_history holds the records and carries out the deleting and the opening of
 * vouchers, while the grid only displays the cells taken from it. reload() queries and then fills
 * the grid; a deletion just fills it again from what m_history holds. The two Show functions at
 * the end choose the kind and open the window.
 */
#include "modules/assets/TFixChangeHistoryNew.h"

#include "modules/assets/AssetPrint.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

namespace ledra::assets {

TFixChangeHistoryNew::TFixChangeHistoryNew(client::TdmClient& dm, qint64 asset, QChar kind, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_history(services(), asset, kind)
{
    // Compared with the capital only and not converted, so callers have to pass 'D' as
    // ShowFixDevalueHistory() does; any other letter gets the texts of the change history.
    const bool impairment = kind == u'D';
    MainGrid = new AssetListGrid(AssetHistory::captions(kind), pnlEntry);
    btnDelete = new QPushButton(QStringLiteral("删除(&L)"), pnlEntry);
    btnVoucher = new QPushButton(impairment ? QStringLiteral("显示凭证(&S)") : QStringLiteral("凭证(&S)"), pnlEntry);
    btnPrint = new QPushButton(QStringLiteral("打印(&P)"), pnlEntry);
    btnExit = new QPushButton(QStringLiteral("退出(&E)"), pnlEntry);
    sbtnFilter = new QPushButton(QStringLiteral("筛选"), pnlEntry);
    sbtnLocate = new QPushButton(QStringLiteral("定位"), pnlEntry);
    sbtnColumnSet = new QPushButton(QStringLiteral("列配置"), pnlEntry);
    QBoxLayout* layout = setUpAssetList(*this, impairment ? QStringLiteral("frmFixDevalueRecord") : QStringLiteral("FixChangeHistoryNew"),
                                        impairment ? QStringLiteral("固定资产减值历史") : QStringLiteral("固定资产变更记录"),
                                        {btnDelete, btnVoucher, btnPrint, btnExit}, MainGrid);
    // The grid's dialogs at the right of the tool row.
    auto* tools = static_cast<QBoxLayout*>(layout->itemAt(0)->layout());
    // The cast above takes the first item of the layout from setUpAssetList() to be the row of
    // tool buttons. If that function put something else first, these buttons would have no valid
    // place to go.
    for (QPushButton* b : {sbtnFilter, sbtnLocate, sbtnColumnSet})
        tools->addWidget(b);
    connect(sbtnFilter, &QPushButton::clicked, this, [this] { forms::gridFilter(MainGrid); });
    connect(sbtnLocate, &QPushButton::clicked, this, [this] { forms::gridLocate(MainGrid); });
    connect(sbtnColumnSet, &QPushButton::clicked, this, [this] { forms::gridColumnSetup(MainGrid); });
    connect(btnDelete, &QPushButton::clicked, this, &TFixChangeHistoryNew::AcDelExecute);
    connect(btnVoucher, &QPushButton::clicked, this, &TFixChangeHistoryNew::AcAccountExecute);
    // Activating a row runs the same slot as the voucher button, so both ways open the same thing.
    connect(MainGrid, &AssetListGrid::activated, this, &TFixChangeHistoryNew::AcAccountExecute);
    // The title is read when the button is clicked, so the printed head follows the window's title
    // at that moment.
    connect(btnPrint, &QPushButton::clicked, this, [this, impairment] {
        printAssetGrid(impairment ? QStringLiteral("固定资产减值历史") : QStringLiteral("固定资产变更历史"), captionHead(windowTitle()),
                       *MainGrid);
    });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // Comes last because fill() writes to MainGrid, which must exist by then; the window thus has
    // its rows before it is shown.
    reload();
}

void TFixChangeHistoryNew::reload()
{
    m_history.query();
    fill();
}

// Rows go in with the order of m_history.rows(). AcAccountExecute() hands the grid's current index
// straight to m_history, so sorting or leaving out rows here would make it point to another
// record.
void TFixChangeHistoryNew::fill()
{
    QList<QStringList> cells;
    for (const AssetHistory::Row& r : m_history.rows())
        cells.append(r.cells);
    MainGrid->setRows(cells);
}

// The grid is filled again only when the removal reports success; otherwise it keeps its rows and
// the selection stays.
void TFixChangeHistoryNew::AcDelExecute()
{
    // The record of the current period, whatever row is chosen.
    if (m_history.removeCurrentPeriod())
        fill();
}

void TFixChangeHistoryNew::AcAccountExecute()
{
    m_history.openVoucher(MainGrid->currentIndex());
}

namespace {

// An asset id of 0 stands for no asset: no window is made and the result is null, so callers must
// test it before using the window.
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
