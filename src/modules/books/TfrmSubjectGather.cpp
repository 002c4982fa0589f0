#include "modules/books/TfrmSubjectGather.h"

#include "session/TdmClient.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::books {

TfrmSubjectGather::TfrmSubjectGather(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_summary(dm)
{
    setObjectName(QStringLiteral("frmSubjectGather"));
    SetTitle(QStringLiteral("科目汇总表"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* title = new QLabel(QStringLiteral("科目汇总表"), pnlEntry);
    title->setAlignment(Qt::AlignCenter);
    CountLabel = new QLabel(QStringLiteral("共0张凭证，其中已记账0张，未记账0张"), pnlEntry);
    PeriodLabel = new QLabel(QStringLiteral("会计期间："), pnlEntry);
    MainGrid = new QTableWidget(1, 5, pnlEntry);
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("科目编号"), QStringLiteral("科目名称"),
                                         QStringLiteral("借方金额"), QStringLiteral("贷方金额")});
    MainGrid->verticalHeader()->hide();
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(title);
    layout->addWidget(CountLabel);
    layout->addWidget(PeriodLabel);
    layout->addWidget(MainGrid, 1);
    ToolBar->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close);
    m_summary.conditions().Period = dm.ReadSysValue(QStringLiteral("Period")).toInt();
}

bool TfrmSubjectGather::query()
{
    if (!m_summary.run())
        return false;
    const int period = m_summary.conditions().Period;
    PeriodLabel->setText(QStringLiteral("会计期间：") + (period == 0 ? QStringLiteral("全年") : QString::number(period)));
    CountLabel->setText(m_summary.countsText());
    const QList<SummaryRow>& rows = m_summary.rows();
    MainGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const SummaryRow& s = rows[r];
        const QStringList cells{s.total ? QString() : QString::number(r + 1), s.total ? s.name : s.code, s.total ? QString() : s.name,
                                amountText(s.dr), amountText(s.cr)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            MainGrid->setItem(r, c, item);
        }
    }
    return true;
}

TfrmSubjectGather* ShowAccountSummary(client::TdmClient& dm)
{
    auto* window = new TfrmSubjectGather(dm);
    window->query();
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::books
