/*
 * Shows one asset report in a grid and prints it. Conditions come from the dialog, go through
 * FixReport, and return as rows and period text for the window. The first question is asked before
 * the window appears, and the filter button later runs the same path for new conditions.
 */
#include "modules/assets/TfrmFixReport.h"

#include "modules/assets/AssetPrint.h"
#include "modules/assets/TFrmFixListNew.h"
#include "session/TdmClient.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::assets {

// Builds an empty window: captions and columns come from m_report, but rows appear only after
// fillFor().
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
    btnPrint = new QPushButton(QStringLiteral("打印"), pnlEntry);
    btnExit = new QPushButton(QStringLiteral("退出"), pnlEntry);
    head->addWidget(lblPeriod);
    head->addStretch();
    head->addWidget(btnFilter);
    head->addWidget(btnPrint);
    head->addWidget(btnExit);
    layout->addLayout(head);
    sdgFix = makeListGrid(pnlEntry, m_report.captions(), QStringLiteral("sdgFix"));
    layout->addWidget(sdgFix);
    connect(btnFilter, &QPushButton::clicked, this, &TfrmFixReport::askAndFill);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmFixReport::sbPrintClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
}

// Prints the grid as it stands, without running the report again. The year is read at the moment
// of printing, while the period comes from the report.
void TfrmFixReport::sbPrintClick()
{
    const QString year = services().dataModule().ReadSysValue(QStringLiteral("CurrentYear"));
    printAssetGrid(m_report.kind() == u'L' ? QStringLiteral("固定资产累计工作量") : QStringLiteral("固定资产折旧表"),
                   {{windowTitle(), 150, windowTitle()},
                    {QStringLiteral("会计期间"), 150, m_report.periodText()},
                    {QStringLiteral("会计年度"), 150, year}},
                   *sdgFix);
}

bool TfrmFixReport::askAndFill()
{
    const FixReportConditions c = AskFixReportConditions(services().dataModule(), m_report.kind(), m_report.caption());
    // Both numbers must be 0 for a cancel, since a confirmed dialog gives a first period of at
    // least 1. On a cancel nothing is refilled, so an open window keeps its rows and period.
    if (c.first == 0 && c.second == 0)
        return false;
    fillFor(c);
    return true;
}

void TfrmFixReport::fillFor(const FixReportConditions& conditions)
{
    // The report is filled first, because the label and the grid below both take their content
    // from it.
    m_report.fill(conditions);
    lblPeriod->setText(QStringLiteral("会计期间:") + m_report.periodText());
    fillListGrid(sdgFix, m_report.rows());
}

void ShowFixReport(client::TdmClient& dm, QChar kind)
{
    TfrmFixReport window(dm, kind);
    // When the first question is cancelled the window is never shown.
    if (window.askAndFill())
        window.exec();
}

} // namespace ledra::assets
