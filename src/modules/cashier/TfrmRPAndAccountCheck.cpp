/*
 * Compares the cashier journal of one account with the ledger day by day, as debit, credit and
 * balance, each with its difference. ShowRPAndAccountCheck shows the window and then calls
 * btnConditionsClick, which asks for the conditions and hands accepted ones to showConditions.
 * That method keeps them, reads the compared days and fills the labels and MainGrid. print works
 * from the labels and MainGrid as they stand, so it has no days to print until showConditions has
 * run.
 */
#include "modules/cashier/TfrmRPAndAccountCheck.h"

#include "modules/cashier/CashierWindowTools.h"

#include "modules/cashier/CashierStart.h"
#include "modules/cashier/JournalAgainstLedger.h"
#include "modules/cashier/JournalConditions.h"
#include "modules/cashier/TfrmDailyQueryCond.h"
#include "session/DataModuleServices.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::cashier {

TfrmRPAndAccountCheck::TfrmRPAndAccountCheck(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
{
    SetTitle(QStringLiteral("会计对账"));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("科目名称:"), pnlEntry));
    lblSubject = new QLabel(QStringLiteral("-"), pnlEntry);
    head->addWidget(lblSubject);
    head->addWidget(new QLabel(QStringLiteral("日期范围:"), pnlEntry));
    lblDates = new QLabel(pnlEntry);
    head->addWidget(lblDates);
    head->addStretch();
    layout->addLayout(head);
    TitleGrid = new QTableWidget(1, 4, pnlEntry);
    TitleGrid->horizontalHeader()->setVisible(false);
    TitleGrid->verticalHeader()->setVisible(false);
    TitleGrid->setFixedHeight(TitleGrid->rowHeight(0) + 2);
    TitleGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QStringList groups{QString(), QStringLiteral("借方金额"), QStringLiteral("贷方金额"), QStringLiteral("余额")};
    for (int c = 0; c < 4; ++c) {
        TitleGrid->setItem(0, c, new QTableWidgetItem(groups[c]));
        // These widths line up with MainGrid below: 41 spans the two 20-wide date columns, and
        // each 182 spans three 60-wide amount columns. Change both sets together, or the group
        // headings drift away from their columns.
        TitleGrid->setColumnWidth(c, c == 0 ? 41 : 182);
    }
    layout->addWidget(TitleGrid);
    MainGrid = new QTableWidget(32, 11, pnlEntry);
    QStringList captions{QStringLiteral("月"), QStringLiteral("日")};
    for (int g = 0; g < 3; ++g)
        captions << QStringLiteral("出纳账") << QStringLiteral("会计账") << QStringLiteral("差额");
    MainGrid->setHorizontalHeaderLabels(captions);
    MainGrid->verticalHeader()->setVisible(false);
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < 11; ++c)
        MainGrid->setColumnWidth(c, c < 2 ? 20 : 60);
    layout->addWidget(MainGrid);
    auto* buttons = new QHBoxLayout(pnlButton);
    btnPrint = addFirstButton(pnlButton, QStringLiteral("打印"), QStringLiteral("btnPrint"));
    // The lambda drops the checked flag that clicked carries, so print runs with its defaults:
    // choice 'G' and no output file.
    connect(btnPrint, &QPushButton::clicked, this, [this] { print(); });
    btnConditions = new QPushButton(QStringLiteral("对账条件"), pnlButton);
    btnClose = new QPushButton(QStringLiteral("退出"), pnlButton);
    buttons->addStretch();
    buttons->addWidget(btnConditions);
    buttons->addWidget(btnClose);
    pnlButton->setVisible(true);
    connect(btnConditions, &QPushButton::clicked, this, &TfrmRPAndAccountCheck::btnConditionsClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    client::DataModuleServices services(dm);
    // Only supplies the starting values for the first condition dialog. No days are read here, so
    // lblSubject keeps "-" and lblDates stays empty until showConditions runs.
    m_conditions = initialJournalConditions(services);
}

void TfrmRPAndAccountCheck::showConditions(const DailyQueryCond& conditions)
{
    m_conditions = conditions;
    lblSubject->setText(QStringLiteral("%1 - %2").arg(conditions.subjectCode, conditions.subjectName));
    lblDates->setText(QStringLiteral("%1 至 %2").arg(conditions.startDate, conditions.endDate));
    // The grid rows carry month and day but no year, so the heading cell shows the year of the
    // start date: "2024-03-01" gives "2024". The cell's item exists because the constructor filled
    // the whole heading row.
    TitleGrid->item(0, 0)->setText(conditions.startDate.left(4));
    forms::BusyCursor busy;
    const QList<ComparisonDay> days = compareJournalWithLedger(m_dm, conditions);
    MainGrid->clearContents();
    // Keeps at least 32 rows and at least one blank row after the last day: 10 days give 32 rows,
    // 40 days give 41.
    MainGrid->setRowCount(std::max<int>(32, int(days.size()) + 1));
    for (int r = 0; r < days.size(); ++r) {
        const ComparisonDay& d = days[r];
        const QStringList cells{d.month,
                                d.day,
                                journalMoney(d.journalDebit),
                                journalMoney(d.ledgerDebit),
                                journalMoney(d.debitDifference),
                                journalMoney(d.journalCredit),
                                journalMoney(d.ledgerCredit),
                                journalMoney(d.creditDifference),
                                journalMoney(d.journalBalance, true),
                                journalMoney(d.ledgerBalance, true),
                                journalMoney(d.balanceDifference, true)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            MainGrid->setItem(r, c, item);
        }
    }
}

bool TfrmRPAndAccountCheck::btnConditionsClick()
{
    // The dialog edits a copy, so a cancelled one leaves m_conditions untouched. Accepted values
    // are stored by showConditions and are what the next dialog starts from.
    DailyQueryCond asked = m_conditions;
    if (!AskJournalConditions(m_dm, 3, asked, this))
        return false;
    showConditions(asked);
    return true;
}

TfrmRPAndAccountCheck* ShowRPAndAccountCheck(client::TdmClient& dm)
{
    client::DataModuleServices services(dm);
    if (refuseCashierNotStarted(services))
        return nullptr;
    auto* window = new TfrmRPAndAccountCheck(dm);
    ShowMdiChild(window);
    // The result is not needed: when the dialog is cancelled the window stays open with an empty
    // grid and is still returned to the caller.
    window->btnConditionsClick();
    return window;
}

bool TfrmRPAndAccountCheck::print(QChar choice, const QString& outputFile)
{
    const QString account = lblSubject->text(), dates = lblDates->text();
    // The width is counted in bytes of the local 8-bit encoding, so a character that takes several
    // bytes counts several times. An empty text, such as lblDates before any conditions were
    // accepted, has size 0 and is raised to 1.
    const QList<forms::TPrintHeadItem> head{{QStringLiteral("科目名称"), qint32(std::max<qsizetype>(account.toLocal8Bit().size(), 1)),
                                             account},
                                            {QStringLiteral("日期范围"), qint32(std::max<qsizetype>(dates.toLocal8Bit().size(), 1)),
                                             dates}};
    return printCashierGrid(QStringLiteral("会计对账"), head, *MainGrid, choice, outputFile);
}

} // namespace ledra::cashier
