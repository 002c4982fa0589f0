/*
 * Shows the rows of a WorkloadEntry in a six-column table and hands edits of the last column back
 * to it. An edit travels from itemChanged through cellChanged to leaveWorkload, after which the
 * table is rebuilt from the rows, so the entry object holds the state and the cells merely display
 * it. Loading happens in the constructor, saving in done when the window closes.
 */
#include "modules/assets/TfrmFixWork.h"

#include "modules/assets/AssetMessages.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::assets {
namespace {

constexpr int kWorkloadColumn = 5;

}

TfrmFixWork::TfrmFixWork(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_entry(services())
{
    setObjectName(QStringLiteral("frmFixWork"));
    setWindowTitle(QStringLiteral("工作量录入"));
    SetTitle(QStringLiteral("工作量录入"));
    auto* layout = new QVBoxLayout(pnlEntry);
    grid = new QTableWidget(0, 6, pnlEntry);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("资产编号"), QStringLiteral("资产名称"),
                                     QStringLiteral("工作总量"), QStringLiteral("累计工作量"), QStringLiteral("本期工作量")});
    grid->verticalHeader()->hide();
    layout->addWidget(grid);
    connect(grid, &QTableWidget::itemChanged, this, &TfrmFixWork::cellChanged);
    m_loaded = m_entry.load();
    fill();
}

void TfrmFixWork::fill()
{
    // Setting items raises itemChanged as well; without this flag cellChanged would take the
    // filling for typing and call fill again.
    m_filling = true;
    const QList<WorkloadEntry::Row>& rows = m_entry.rows();
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const WorkloadEntry::Row& r = rows.at(i);
        const QStringList cells = {QString::number(i + 1), r.code, r.name, QString::number(r.total), QString::number(r.used), r.workload};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (c != kWorkloadColumn || r.locked)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid->setItem(i, c, item);
        }
    }
    m_filling = false;
}

void TfrmFixWork::cellChanged(QTableWidgetItem* item)
{
    if (m_filling || item->column() != kWorkloadColumn)
        return;
    m_entry.leaveWorkload(item->row(), item->text());
    // Shows the text as accepted, cut or emptied. fill replaces the items, so the one passed in is
    // gone afterwards and must not be used.
    fill();
}

void TfrmFixWork::done(int result)
{
    // Declining skips the save and closes the window with the edits dropped.
    if (m_entry.changed() && confirmed(QStringLiteral("您要保存当前已修改数据吗？")) && !m_entry.save())
        return; // a row was refused: the window stays open
    TfrmDialogParent::done(result);
}

void ShowFixWork(client::TdmClient& dm)
{
    TfrmFixWork window(dm);
    // When load has failed in the constructor its message has already been shown, so nothing
    // opens.
    if (window.loaded())
        window.exec();
}

} // namespace ledra::assets
