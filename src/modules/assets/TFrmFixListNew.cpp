#include "modules/assets/TFrmFixListNew.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::assets {

TFrmFixListNew::TFrmFixListNew(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_report(services())
{
    setObjectName(QStringLiteral("FrmFixListNew"));
    setWindowTitle(QStringLiteral("固定资产清单"));
    SetTitle(QStringLiteral("固定资产清单"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    Label_Month = new QLabel(pnlEntry);
    Label_Month->setAlignment(Qt::AlignRight);
    layout->addWidget(Label_Month);
    MainGrid = makeReportGrid(pnlEntry);
    layout->addWidget(MainGrid);
    query(0, QString());
}

void TFrmFixListNew::query(int period, const QString& department)
{
    MainGrid->setRowCount(0);
    const bool found = m_report.query(period, department);
    Label_Month->setText(m_report.periodLabel());
    if (!found)
        return;
    fillReportGrid(MainGrid, m_report.rows());
}

QTableWidget* makeReportGrid(QWidget* parent)
{
    auto* grid = new QTableWidget(0, int(AssetListReport::captions().size()), parent);
    grid->setObjectName(QStringLiteral("MainGrid"));
    grid->setHorizontalHeaderLabels(AssetListReport::captions());
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

void fillReportGrid(QTableWidget* grid, const QList<AssetListReport::Row>& rows)
{
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < rows.at(i).cells.size(); ++c)
            grid->setItem(i, c, new QTableWidgetItem(rows.at(i).cells.at(c)));
    if (!rows.isEmpty())
        grid->setCurrentCell(0, 0);
}

TFrmFixListNew* ShowFixList(client::TdmClient& dm)
{
    auto* window = new TFrmFixListNew(dm);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::assets
