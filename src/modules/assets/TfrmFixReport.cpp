#include "modules/assets/TfrmFixReport.h"

#include "modules/assets/TFrmFixListNew.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::assets {

TfrmFixReport::TfrmFixReport(client::TdmClient& dm, QChar kind, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_report(services(), kind)
{
    setObjectName(QStringLiteral("frmFixReport"));
    setWindowTitle(m_report.caption());
    SetTitle(m_report.caption());
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* head = new QHBoxLayout;
    lblPeriod = new QLabel(pnlEntry);
    btnFilter = new QPushButton(m_report.kind() == u'D' ? QStringLiteral("期间") : QStringLiteral("过滤"), pnlEntry);
    btnFilter->setToolTip(QStringLiteral("过滤显示记录"));
    btnExit = new QPushButton(QStringLiteral("退出"), pnlEntry);
    head->addWidget(lblPeriod);
    head->addStretch();
    head->addWidget(btnFilter);
    head->addWidget(btnExit);
    layout->addLayout(head);
    sdgFix = makeListGrid(pnlEntry, m_report.captions(), QStringLiteral("sdgFix"));
    layout->addWidget(sdgFix);
    connect(btnFilter, &QPushButton::clicked, this, &TfrmFixReport::askAndFill);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmFixReport::askAndFill()
{
    const FixReportConditions c = AskFixReportConditions(services().dataModule(), m_report.kind(), m_report.caption());
    if (c.first == 0 && c.second == 0)
        return false;
    fillFor(c);
    return true;
}

void TfrmFixReport::fillFor(const FixReportConditions& conditions)
{
    m_report.fill(conditions);
    lblPeriod->setText(QStringLiteral("会计期间:") + m_report.periodText());
    fillListGrid(sdgFix, m_report.rows());
}

void ShowFixReport(client::TdmClient& dm, QChar kind)
{
    TfrmFixReport window(dm, kind);
    if (window.askAndFill())
        window.exec();
}

} // namespace ledra::assets
