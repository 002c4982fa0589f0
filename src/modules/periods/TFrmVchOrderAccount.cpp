/*
 * Shows the voucher journal in a window: the search dialog fills m_conditions, VoucherJournal
 * turns them into rows and totals, and load() writes these into the account-book grid. From then
 * on the grid is the source, since opening a voucher and printing both read its cells and not the
 * journal. The book column numbers are therefore shared by load(), loadVoucher() and print() and
 * have to change together. ShowVoucherJournal() is the entry and asks for the conditions before
 * the window is shown.
 */
#include "modules/periods/TFrmVchOrderAccount.h"

#include "common/format/NumberFormat.h"
#include "controls/accountgrid/AccountGridBody.h"
#include "controls/accountgrid/AccountGridNew.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "modules/books/AccountBooks.h"
#include "modules/books/TFrm_AccountSummary.h"
#include "modules/vouchers/TFrmSearchVoucher.h"
#include "session/AreaContext.h"
#include "session/LoginValues.h"
#include "session/TdmClient.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace ledra::periods {
namespace {

// Both the legend and the rows in load() take the colour from here, so the key always matches the
// lines.
constexpr controls::TColor kPostedColor = controls::rgbColor(228, 252, 233);

} // namespace

TFrmVchOrderAccount::TFrmVchOrderAccount(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_journal(dm)
{
    setObjectName(QStringLiteral("FrmVchOrderAccount"));
    // Closing also frees the window, so a pointer to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    SetTitle(QStringLiteral("序时账簿"));
    auto* layout = new QVBoxLayout(pnlEntry);
    Label_Title = new QLabel(QStringLiteral("序时账簿"), pnlEntry);
    Label_Title->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label_Title);
    auto* band = new QHBoxLayout;
    Label_Month = new QLabel(pnlEntry);
    band->addWidget(Label_Month, 1);
    auto* legends = new QVBoxLayout;
    legends->addWidget(books::colourLegend(pnlEntry, controls::clWhite, QStringLiteral("未记账凭证")));
    legends->addWidget(books::colourLegend(pnlEntry, kPostedColor, QStringLiteral("记账凭证")));
    band->addLayout(legends);
    layout->addLayout(band);
    AGrid_Detail = new controls::TAccountGridNew(pnlEntry);
    AGrid_Detail->setObjectName(QStringLiteral("AGrid_Detail"));
    AGrid_Detail->Model().SetHeadMode(controls::TAccountGridMode::agmVchOrderAccount);
    AGrid_Detail->Model().SetOutMoneyStr(QStringLiteral("外币"));
    layout->addWidget(AGrid_Detail, 1);

    AcQuery = ToolBar->addAction(QStringLiteral("查  询"), this, [this] { askConditions(); });
    AcLoadVoucher = ToolBar->addAction(QStringLiteral("凭  证"), this, [this] { loadVoucher(); });
    AcSetSummary = ToolBar->addAction(QStringLiteral("摘  要"), this, [this] {
        // The dialog gets the present flags and hands back the ones to keep; the grid changes only
        // through the load() that follows.
        m_journal.summaryFlags = books::EditSummaryColumns(m_dm, m_journal.summaryFlags, this);
        load();
    });
    AcPrint = books::addPrintChoiceAction(*ToolBar, m_printChoice, [this](QChar choice) { print(choice); });
    AcHelp = ToolBar->addAction(QStringLiteral("帮  助"), this,
                                [this] { forms::ShowHelp(m_dm.GetFunctionHelp(QStringLiteral("序时簿"))); });
    AcExit = ToolBar->addAction(QStringLiteral("退  出"), this, &QWidget::close);
    connect(AGrid_Detail->BodyGrid(), &controls::TAccountGridd::OnDblClick, this, [this] { loadVoucher(); });
}

bool TFrmVchOrderAccount::askConditions()
{
    // Cancel leaves before load(), so the grid keeps the rows it had.
    if (!vouchers::AskVoucherSearchCondition(m_dm, m_conditions, this))
        return false;
    load();
    return true;
}

void TFrmVchOrderAccount::load()
{
    controls::AccountGridModel& grid = AGrid_Detail->Model();
    // Emptied first because the new list can be shorter than the old one, whose last rows and
    // totals would otherwise remain below it.
    grid.ClearData();
    grid.SetOutMoneyStr(QStringLiteral("外币"));
    grid.SetAccountYear(QString::number(m_dm.login().LoginDate.year()) + QStringLiteral("年"));
    m_journal.load(m_conditions);
    const QList<JournalRow>& rows = m_journal.rows();
    int r = 0;
    for (const JournalRow& line : rows) {
        // Counted up before its first use, because the lines go into the grid from row 1 on.
        ++r;
        grid.SetRowColor(r, line.posted ? kPostedColor : controls::clWhite);
        grid.SetCell(23, r, line.month);
        grid.SetCell(24, r, line.day);
        grid.SetCell(1, r, line.number);
        // loadVoucher() reads this code back from column 32 to learn which voucher the row belongs
        // to.
        grid.SetCell(32, r, QString::number(line.voucherCode));
        grid.SetCell(25, r, line.accountCode);
        grid.SetCell(3, r, line.accountName);
        grid.SetCell(4, r, line.summary);
        grid.SetCell(13, r, line.debit ? QStringLiteral("借") : QStringLiteral("贷"));
        books::setBookAmount(grid, 7, r, line.quantity);
        books::setBookAmount(grid, 8, r, line.amount);
        books::setBookAmount(grid, 9, r, line.foreign);
    }
    // The totals: debit, and the credit below it.
    grid.SetCell(4, r + 1, QStringLiteral("合计"));
    // Neither total row gets a code in column 32, so loadVoucher() opens nothing on them.
    grid.SetCell(13, r + 1, QStringLiteral("借"));
    books::setBookAmount(grid, 7, r + 1, m_journal.debitQuantity());
    books::setBookAmount(grid, 8, r + 1, m_journal.debitAmount());
    grid.SetCell(13, r + 2, QStringLiteral("贷"));
    books::setBookAmount(grid, 7, r + 2, m_journal.creditQuantity());
    books::setBookAmount(grid, 8, r + 2, m_journal.creditAmount());
    // With 5 journal lines r ends at 5, the totals stand in rows 6 and 7, the data count is 7 and
    // the row count 8. An empty journal leaves r at 0 and puts the totals in rows 1 and 2.
    grid.SetDataRowCount(r + 2);
    grid.SetRowCount(r + 3);
    grid.ApplyHead();
    // Read after m_journal.load(), so that the label belongs to the rows just shown.
    Label_Month->setText(m_journal.periodLabel());
}

bool TFrmVchOrderAccount::loadVoucher()
{
    // Works on the grid's current row, for the tool button and the double click alike.
    const QString code = AGrid_Detail->Model().GetCell(32, AGrid_Detail->Row());
    if (code.trimmed().isEmpty())
        return false;
    client::runAreaRoutine(QStringLiteral("OpenVoucherEntry"), {125, code.toLongLong(), QChar(u'D'), QChar(u'N'), QChar(u'E')},
                           QStringLiteral("凭证"));
    return true;
}

bool TFrmVchOrderAccount::print(QChar choice, const QString& outputFile)
{
    // The numbers are the columns load() fills; true is set for the three columns written through
    // setBookAmount().
    const QList<books::PrintColumn> columns{{QStringLiteral("月"), 23},        {QStringLiteral("日"), 24},
                                            {QStringLiteral("凭证编号"), 1},   {QStringLiteral("科目编号"), 25},
                                            {QStringLiteral("科目名称"), 3},   {QStringLiteral("摘要"), 4},
                                            {QStringLiteral("方向"), 13},      {QStringLiteral("数量"), 7, true},
                                            {QStringLiteral("金额"), 8, true}, {QStringLiteral("外币"), 9, true}};
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("表名"), Label_Title->text(), 40),
                                            forms::PrintHeadEntry(QStringLiteral("月份"), Label_Month->text())};
    // Prints from a copy of the grid as it stands, without reading the journal again, so the sheet
    // shows the last loaded list with its totals.
    return books::printTable(QStringLiteral("序时账簿"), head, books::bookPrintCopy(AGrid_Detail->Model(), columns), choice, outputFile);
}

TFrmVchOrderAccount* ShowVoucherJournal(client::TdmClient& dm)
{
    auto* window = new TFrmVchOrderAccount(dm);
    if (!window->askConditions()) {
        // The window was never shown, but close() still frees it through WA_DeleteOnClose; hence
        // the null result instead of the pointer.
        window->close();
        return nullptr;
    }
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::periods
