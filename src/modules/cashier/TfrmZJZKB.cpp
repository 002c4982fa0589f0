/*
 * Fills a read-only grid with one row for each account the server procedure returns for three
 * dates, followed by a row of sums. ShowFundStatus builds the window, shows it as an MDI child and
 * then calls load(), since the constructor only lays out an empty grid. print() hands over the
 * grid as it stands at that moment, so it relies on load() having run before.
 */
#include "modules/cashier/TfrmZJZKB.h"

#include "forms/print/FormPrint.h"
#include "modules/cashier/CashierWindowTools.h"

#include "common/data/DataPacket.h"
#include "modules/cashier/CashierStart.h"
#include "modules/cashier/MoneyValue.h"
#include "session/DataModuleServices.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::cashier {

// The dates are kept as given and go unchanged to the server and the print heading. The window
// holds dm by reference, so dm must outlive it.
TfrmZJZKB::TfrmZJZKB(client::TdmClient& dm, const QString& openingDate, const QString& startDate, const QString& endDate, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_openingDate(openingDate)
    , m_startDate(startDate)
    , m_endDate(endDate)
{
    SetTitle(QStringLiteral("资金状况表"));
    auto* layout = new QVBoxLayout(pnlEntry);
    // load() addresses these seven columns by number: 0 to 2 identify the account and 3 to 6 hold
    // the amounts. Moving a column means changing the indexes there too.
    Main_Grid = new QTableWidget(2, 7, pnlEntry);
    Main_Grid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("科目编号"), QStringLiteral("科目全名"),
                                          QStringLiteral("期初金额"), QStringLiteral("借方金额"), QStringLiteral("贷方金额"),
                                          QStringLiteral("余额")});
    Main_Grid->verticalHeader()->setVisible(false);
    Main_Grid->verticalHeader()->setDefaultSectionSize(17);
    Main_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(Main_Grid);
    auto* buttons = new QHBoxLayout(pnlButton);
    btnPrint = addFirstButton(pnlButton, QStringLiteral("打印"), QStringLiteral("btnPrint"));
    connect(btnPrint, &QPushButton::clicked, this, [this] { print(); });
    btnClose = new QPushButton(QStringLiteral("退出"), pnlButton);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    pnlButton->setVisible(true);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmZJZKB::load()
{
    forms::BusyCursor busy;
    // Removes the cells of an earlier load but keeps the headers, so an empty or failed answer
    // leaves no old figures on screen.
    Main_Grid->clearContents();
    client::DataModuleServices services(m_dm);
    DataPacket rows;
    const int count = services.OpenProcData(QStringLiteral("N_HQ_ZJZKB"),
                                            {QStringLiteral("@QCDate"), QStringLiteral("@StartDate"), QStringLiteral("@EndDate")},
                                            {m_openingDate, m_startDate, m_endDate}, rows);
    // Zero rows and a negative count end alike: a blank grid of two rows, without a sum row.
    if (count <= 0) {
        Main_Grid->setRowCount(2);
        return;
    }
    // The order matters: index a picks the field, its sum and grid column 3 + a together.
    const char16_t* const amounts[] = {u"qctotal", u"JFTotal", u"DFTotal", u"YTotal"};
    // Sums are kept as whole units from moneyUnits, so no binary fractions build up over many
    // rows; openingAmountText turns them back into text.
    qint64 totals[4] = {};
    // Two rows more than the data: with 3 accounts, rows 0 to 2 hold them, row 3 the sums, and row
    // 4 stays blank.
    Main_Grid->setRowCount(int(rows.rowCount()) + 2);
    for (int r = 0; r < rows.rowCount(); ++r) {
        Main_Grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        Main_Grid->setItem(r, 1, new QTableWidgetItem(rows.value(r, rows.fieldIndex(u"acode")).toString()));
        Main_Grid->setItem(r, 2, new QTableWidgetItem(rows.value(r, rows.fieldIndex(u"wh_mc")).toString()));
        for (int a = 0; a < 4; ++a) {
            const QVariant v = rows.value(r, rows.fieldIndex(amounts[a]));
            totals[a] += moneyUnits(v);
            Main_Grid->setItem(r, 3 + a, new QTableWidgetItem(v.toString()));
        }
    }
    const int total = int(rows.rowCount());
    Main_Grid->setItem(total, 2, new QTableWidgetItem(QStringLiteral("合计")));
    for (int a = 0; a < 4; ++a)
        Main_Grid->setItem(total, 3 + a, new QTableWidgetItem(openingAmountText(totals[a])));
}

TfrmZJZKB* ShowFundStatus(client::TdmClient& dm, const QString& openingDate, const QString& startDate, const QString& endDate)
{
    auto* window = new TfrmZJZKB(dm, openingDate, startDate, endDate);
    ShowMdiChild(window);
    window->load();
    return window;
}

bool TfrmZJZKB::print(QChar choice, const QString& outputFile)
{
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("开始日期"), m_startDate.left(80)),
                                            forms::PrintHeadEntry(QStringLiteral("结束日期"), m_endDate.left(80))};
    return printCashierGrid(QStringLiteral("出纳现金流水账"), head, *Main_Grid, choice, outputFile);
}

} // namespace ledra::cashier
