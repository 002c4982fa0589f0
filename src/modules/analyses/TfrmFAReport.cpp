/*
 * Shows a financial indicator report by month and, on request, by quarter, in two grids of which
 * one is shown at a time. The negative kind selects the indicators, the function caption and the
 * help topic. InitAnalysis loads the lines into analysis, has the months computed and copies them
 * to the month grid; btnSeasonClick switches grids and has the quarters computed when they are
 * first needed. Both grids keep their captions in row 0, so line l of the analysis stands in row l
 * + 1.
 */
#include "modules/analyses/TfrmFAReport.h"

#include "forms/base/TfrmDialogParent.h"
#include "forms/help/Help.h"
#include "forms/look/FormLook.h"
#include "forms/print/FormPrint.h"
#include "modules/books/AccountBooks.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace ledra::analyses {

namespace {

const QColor kHeadingColour(176, 216, 255);
const QString kSeasonCaption = QStringLiteral("季度报表(&J)");

// The function captions of the report kinds -1 … -10.
const QStringList& kindCaptions()
{
    // A kind finds its caption at -kind - 1: -1 gives index 0 and -10 gives index 9. The order is
    // therefore fixed.
    static const QStringList captions{QStringLiteral("利润表指标分析"),       QStringLiteral("资产负债表指标分析"),
                                      QStringLiteral("现金流量表指标分析"),   QStringLiteral("经营风险预警指标分析"),
                                      QStringLiteral("资金风险预警指标分析"), QStringLiteral("变现能力比率"),
                                      QStringLiteral("资产管理比率"),         QStringLiteral("资产负债比率"),
                                      QStringLiteral("盈利能力比率"),         QStringLiteral("现金流量比率")};
    return captions;
}

void inform(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// The real headers are hidden and the captions become plain items in row 0, where print picks them
// up like any other row.
QTableWidget* makeGrid(QWidget* parent, const QStringList& captions, const QList<int>& widths)
{
    auto* grid = new QTableWidget(1, int(captions.size()), parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int c = 0; c < captions.size(); ++c) {
        grid->setItem(0, c, new QTableWidgetItem(captions[c]));
        // widths may be shorter than captions: the month grid passes two, and its columns from 2
        // on get 64.
        grid->setColumnWidth(c, widths.value(c, 64));
    }
    return grid;
}

// Writes from column 0 on and replaces the items already there, so a grid can be drawn again
// without clearing it. Columns 0 and 1 are text; the rest are set to the right.
void setRow(QTableWidget& grid, int row, const QStringList& cells, bool heading)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c >= 2)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (heading)
            item->setBackground(kHeadingColour);
        grid.setItem(row, c, item);
    }
}

} // namespace

TfrmFAReport::TfrmFAReport(client::TdmClient& dm, int kind, QWidget* parent)
    : Tqmxcwform(dm, parent)
    , analysis(dm, kind)
    , m_dm(dm)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("frmFAReport"));
    setAttribute(Qt::WA_DeleteOnClose);
    // value() gives an empty caption for a kind outside the list instead of failing.
    FunctionCaption = kindCaptions().value(-kind - 1);
    auto* body = new QVBoxLayout(pnlBody);
    auto* head = new QHBoxLayout;
    lblTitle = new QLabel(pnlBody);
    lblNotice = new QLabel(pnlBody);
    lblNotice->setAlignment(Qt::AlignRight | Qt::AlignTop);
    head->addWidget(lblTitle);
    head->addStretch(1);
    head->addWidget(lblNotice);
    body->addLayout(head);
    // Column 0 is blank, 1 the item, 2 to 13 the months, 14 the year and 15 to 19 the hidden data.
    // showMonths fills its cells in this same order.
    QStringList months{QString(), QStringLiteral("会计期间")};
    for (const char16_t* m :
         {u"一月", u"二月", u"三月", u"四月", u"五月", u"六月", u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"})
        months.append(QString::fromUtf16(m));
    months.append(QStringLiteral("全年"));
    for (int c = 15; c < 20; ++c)
        months.append(QString());
    grdMain = makeGrid(pnlBody, months, {30, 123});
    grdMain->setObjectName(QStringLiteral("grdMain"));
    // The line's formula, title, percent, order and column flags travel
    // hidden beside its cells.
    for (int c = 15; c < 20; ++c)
        grdMain->setColumnHidden(c, true);
    grdMain2 = makeGrid(pnlBody,
                        {QString(), QStringLiteral("季度"), QStringLiteral("一季度"), QStringLiteral("二季度"), QStringLiteral("三季度"),
                         QStringLiteral("四季度"), QStringLiteral("全年")},
                        {30, 123, 98, 109, 107, 117, 95});
    grdMain2->setObjectName(QStringLiteral("grdMain2"));
    // The quarter grid takes the month grid's place.
    body->addWidget(grdMain, 1);
    body->addWidget(grdMain2, 1);
    // The report opens on the months; btnSeasonClick reads this hidden state to know which way to
    // switch.
    grdMain2->hide();

    btnSeason = new QPushButton(kSeasonCaption, pnlBottom);
    btnHelp = new QPushButton(QStringLiteral("帮助(&H)"), pnlBottom);
    for (QPushButton* b : {btnSeason, btnHelp}) {
        b->setAutoDefault(false);
        // The index is looked up on each pass because every insertion moves BitBtn2 one place on;
        // the buttons end up as 季度报表, 帮助, 打印.
        bottomRow()->insertWidget(bottomRow()->indexOf(BitBtn2), b);
    }
    BitBtn1->setText(QStringLiteral("退出(&X)"));
    BitBtn2->setText(QStringLiteral("打印(&P)"));
    // Removes click handling the base form may have set up between this button and the window,
    // which would otherwise run besides print.
    disconnect(BitBtn2, &QPushButton::clicked, this, nullptr);
    // The lambda keeps the signal's bool away from print, which then uses its default empty file
    // name.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { print(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    connect(btnSeason, &QPushButton::clicked, this, &TfrmFAReport::btnSeasonClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmFAReport::btnHelpClick);
    // Comes last, when all the controls above exist.
    forms::ApplyFormLook(*this);
}

bool TfrmFAReport::InitAnalysis()
{
    try {
        // When load gives false, the window stays without lines and no message is shown, yet the
        // result is true; false is kept for the errors caught below.
        if (!analysis.load())
            return true;
        lblTitle->setText(analysis.title);
        setWindowTitle(analysis.title);
        // Puts the lines in the grid before the computation, so they are there even if it ends in
        // an exception that is not a formula error.
        showMonths();
        analysis.fillMonths();
    } catch (const IndicatorFormulaError& e) {
        // Draws again whatever cells had been filled when the formula failed, before the message
        // box opens.
        showMonths();
        forms::ShowMsg(e.text(), QStringLiteral("错误"), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
        return false;
    } catch (const std::runtime_error& e) {
        forms::ShowMsg(QString::fromStdString(e.what()), QStringLiteral("错误"), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
        return false;
    }
    showMonths();
    // Shown after the values are in the grid, one box for each message.
    for (const QString& message : analysis.missingMessages())
        inform(message);
    // Explains the [+∞] mark, a zero denominator, and stays blank when no such mark is shown.
    if (analysis.showsInfinity())
        lblNotice->setText(QStringLiteral("[+∞]表示计算公式中分母的计算结果为0"));
    return true;
}

void TfrmFAReport::showMonths()
{
    const QList<IndicatorLine>& lines = analysis.lines;
    // One row more than there are lines, for the captions: 12 lines need 13 rows.
    grdMain->setRowCount(int(lines.size()) + 1);
    for (int l = 0; l < lines.size(); ++l) {
        QStringList cells{QString(), lines[l].item};
        // Must supply 13 cells, twelve months and the year, to fill columns 2 to 14. With fewer,
        // the formula and the other data appended next would slide into a visible column.
        cells.append(analysis.monthCells[l]);
        cells << lines[l].formula << lines[l].title << lines[l].percent << lines[l].order << lines[l].col;
        setRow(*grdMain, l + 1, cells, lines[l].heading());
    }
}

void TfrmFAReport::showQuarters()
{
    const QList<IndicatorLine>& lines = analysis.lines;
    grdMain2->setRowCount(int(lines.size()) + 1);
    for (int l = 0; l < lines.size(); ++l) {
        QStringList cells{QString(), lines[l].item};
        // Five cells, the four quarters and the year, fill columns 2 to 6.
        cells.append(analysis.quarterCells[l]);
        setRow(*grdMain2, l + 1, cells, lines[l].heading());
    }
}

void TfrmFAReport::btnSeasonClick()
{
    // isHidden tells the grid's own state; isVisible would also be false whenever the window
    // itself is not shown.
    if (!grdMain2->isHidden()) {
        grdMain2->hide();
        grdMain->show();
        btnSeason->setText(kSeasonCaption);
        return;
    }
    grdMain->hide();
    grdMain2->show();
    btnSeason->setText(QStringLiteral("月报表(&M)"));
    // Once the quarters are done, further clicks only swap the grids and the button text.
    if (analysis.quarterDone)
        return;
    try {
        analysis.fillQuarters();
    } catch (const IndicatorFormulaError& e) {
        forms::ShowMsg(e.text(), QStringLiteral("错误"), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
    }
    // Also reached after a formula error, so the quarter grid still gets its lines with the cells
    // there are.
    showQuarters();
}

bool TfrmFAReport::print(const QString& outputFile)
{
    // The button names the view it leads to, so its first caption means that the months are on
    // show. btnSeasonClick changes caption and grid together, which keeps this test right.
    const bool quarters = btnSeason->text().trimmed() != kSeasonCaption;
    const QTableWidget& grid = quarters ? *grdMain2 : *grdMain;
    // Row 0 of the grid holds its captions; the hidden columns stay out.
    QList<QStringList> table;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        // A cell without an item becomes an empty text, so the printed rows keep the same number
        // of columns.
        for (int c = 0; c < grid.columnCount(); ++c)
            if (!grid.isColumnHidden(c))
                cells.append(grid.item(r, c) ? grid.item(r, c)->text() : QString());
        table.append(cells);
    }
    const QString title = lblTitle->text();
    // Only the report name gets the quarter suffix; the 表名 entry in the head is the plain title.
    return books::printTable(quarters ? title + QStringLiteral("-季度报表") : title,
                             {forms::PrintHeadEntry(QStringLiteral("表名"), title, 40)}, table, u'G', outputFile);
}

void TfrmFAReport::btnHelpClick()
{
    QString topic;
    // Kinds -1 to -5 look up help by their own caption, -3 for example by "现金流量表指标分析"; -6 to -10
    // share one fixed topic. Another kind leaves the topic empty.
    if (m_kind >= -5 && m_kind <= -1)
        topic = m_dm.GetFunctionHelp(kindCaptions().value(-m_kind - 1));
    else if (m_kind >= -10 && m_kind <= -6)
        topic = QStringLiteral("报表中心\\报表分析\\财务常用指标分析");
    forms::ShowHelp(topic);
}

TfrmFAReport* ShowFinancialAnalysis(client::TdmClient& dm, int kind)
{
    auto* window = new TfrmFAReport(dm, kind);
    forms::ShowMdiChild(window);
    // Checked after the window is shown: before the books are opened the user gets the message and
    // an empty report, and nothing is loaded. The window is returned in either case, even when
    // InitAnalysis fails.
    if (dm.IsNotIniOver())
        inform(QStringLiteral("系统还未开账，不能使用该模块。"));
    else
        window->InitAnalysis();
    return window;
}

} // namespace ledra::analyses
