/*
 * Shows the asset list for a chosen period and department and opens an asset's card read-only. The
 * window starts empty: AcQueryExecute() asks for the conditions, query() runs the report and fills
 * the label and grid, and AcCardExecute() maps the current grid row back to the report row. The
 * free functions below build and fill plain table grids and turn report rows into cells; the
 * change list uses the last of these too.
 */
#include "modules/assets/TFrmFixListNew.h"

#include "modules/assets/AssetPrint.h"
#include "modules/assets/TfrmFixAddEdit.h"
#include "modules/assets/TfrmFixInput.h"
#include "session/TdmClient.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

namespace ledra::assets {

TFrmFixListNew::TFrmFixListNew(client::TdmClient& dm, QWidget* parent)
    : PrintedAssetWindow(dm, parent)
    , m_report(services())
{
    MainGrid = new AssetListGrid(AssetListReport::captions(), pnlEntry);
    btnConfig = makeConfigButton(pnlEntry, MainGrid);
    btnQuery = new QPushButton(QStringLiteral("查询(&Q)"), pnlEntry);
    btnCard = new QPushButton(QStringLiteral("卡片(&C)"), pnlEntry);
    btnExit = new QPushButton(QStringLiteral("退出(&E)"), pnlEntry);
    QBoxLayout* layout = setUpAssetList(*this, QStringLiteral("FrmFixListNew"), QStringLiteral("固定资产清单"),
                                        {btnConfig, btnQuery, btnCard, btnPrint, btnExit}, MainGrid);
    Label_Month = new QLabel(pnlEntry);
    Label_Month->setAlignment(Qt::AlignRight);
    layout->insertWidget(1, Label_Month);
    connect(btnQuery, &QPushButton::clicked, this, &TFrmFixListNew::AcQueryExecute);
    connect(btnCard, &QPushButton::clicked, this, &TFrmFixListNew::AcCardExecute);
    // Qt drops the row that the signal carries, so the card opened is that of the grid's current
    // row.
    connect(MainGrid, &AssetListGrid::activated, this, &TFrmFixListNew::AcCardExecute);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmFixListNew::AcQueryExecute()
{
    // The grid is cleared before asking, so a cancelled question leaves it empty.
    MainGrid->setRows({});
    const FixReportConditions c = AskFixReportConditions(services().dataModule(), u'B', windowTitle());
    // Both values at zero mean that no conditions were given. Otherwise a second value of 1 turns
    // the period into 0 whatever the first is: 5 and 0 query period 5, while 5 and 1 query period
    // 0.
    if (c.first == 0 && c.second == 0)
        return;
    query(c.second == 1 ? 0 : c.first, c.baseId);
}

void TFrmFixListNew::AcCardExecute()
{
    const int row = MainGrid->currentIndex();
    // The bounds are tested before at() is called. A row with asset 0 has no card to open.
    if (row < 0 || row >= m_report.rows().size() || m_report.rows().at(row).asset == 0)
        return;
    OpenFixAssetCard(services().dataModule(), m_report.rows().at(row).asset, true, false);
}

void TFrmFixListNew::query(int period, const QString& department)
{
    const bool found = m_report.query(period, department);
    // The label is set even when nothing was found, so it still names the period asked for above
    // an empty grid.
    Label_Month->setText(m_report.periodLabel());
    MainGrid->setRows(found ? reportCells(m_report.rows()) : QList<QStringList>{});
}

QTableWidget* makeListGrid(QWidget* parent, const QStringList& captions, const QString& name)
{
    auto* grid = new QTableWidget(0, int(captions.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(captions);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

void fillListGrid(QTableWidget* grid, const QList<QStringList>& rows)
{
    // The rows must exist before setItem() is called. The table owns the items and deletes those
    // it replaces, so the grid can be filled repeatedly.
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < rows.at(i).size(); ++c)
            grid->setItem(i, c, new QTableWidgetItem(rows.at(i).at(c)));
    // The first row becomes current, so an action on the current row has one at once; an empty
    // list selects nothing.
    if (!rows.isEmpty())
        grid->setCurrentCell(0, 0);
}

QList<QStringList> reportCells(const QList<AssetListReport::Row>& rows)
{
    QList<QStringList> cells;
    for (const AssetListReport::Row& r : rows)
        cells.append(r.cells);
    return cells;
}

TFrmFixListNew* ShowFixList(client::TdmClient& dm)
{
    auto* window = new TFrmFixListNew(dm);
    forms::ShowMdiChild(window);
    // The window is shown first, so the question about the conditions appears with the list
    // already open.
    window->AcQueryExecute();
    return window;
}

void TFrmFixListNew::printGrid(QChar mode)
{
    // The printed period is the label's text, and so belongs to the last query that ran.
    printAssetGrid(windowTitle(), {{windowTitle(), 150, windowTitle()}, {QStringLiteral("会计期间"), 150, Label_Month->text()}}, *MainGrid,
                   mode);
}

} // namespace ledra::assets
