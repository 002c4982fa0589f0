/*
 * Runs the window in which a cashier signs vouchers, or withdraws the signature, for one
 * accounting month. The query dialog supplies the month and whether signed vouchers are included;
 * load hands these to m_logic, which holds the lines, and fillGrid draws them. Line i always sits
 * in grid row i + 1, and the toolbar actions rely on this to find their voucher. Actions that sign
 * or withdraw change m_logic first, then redraw the grid and restore the current row.
 */
#include "modules/cashier/TFrmCashier.h"

#include "common/format/NumberFormat.h"
#include "controls/accountgrid/AccountGridBody.h"
#include "controls/accountgrid/AccountGridNew.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "modules/books/AccountBooks.h"
#include "modules/books/TFrm_AccountSummary.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace ledra::cashier {
namespace {

// Shared by the legend and by the rows in fillGrid, so the two cannot drift apart.
constexpr controls::TColor kSignedColor = controls::rgbColor(255, 254, 238);

} // namespace

TFrmCashierQuery::TFrmCashierQuery(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("FrmCashierQuery"));
    setWindowTitle(QStringLiteral("出纳签字条件选择框"));
    SetTitle(QStringLiteral("出纳签字条件选择框"));
    auto* form = new QFormLayout(pnlEntry);
    cbxMonth = new QComboBox(pnlEntry);
    for (int m = 1; m <= 12; ++m)
        cbxMonth->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    // Text that is no number reads as 0 and is clamped to 1, so the index always falls on one of
    // the twelve entries. A Period of "07" selects index 6.
    cbxMonth->setCurrentIndex(std::clamp(dm.ReadSysValueCW(QStringLiteral("Period")).trimmed().toInt(), 1, 12) - 1);
    form->addRow(QStringLiteral("会计期间"), cbxMonth);
    chkSigned = new QCheckBox(QStringLiteral("包含已签字凭证 "), pnlEntry);
    form->addRow(chkSigned);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), pnlBottom);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), pnlBottom);
    ok->setObjectName(QStringLiteral("btnOk"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TFrmCashierQuery::month() const
{
    return cbxMonth->currentIndex() + 1;
}

void TFrmCashierQuery::keyPressEvent(QKeyEvent* e)
{
    // Enter moves to the next control; on a button it presses it.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(focusWidget())) {
        // Returning here keeps the key from the base class, where a dialog's own handling of Enter
        // can press a default button and end the query too early.
        focusNextChild();
        return;
    }
    TfrmDialogParent::keyPressEvent(e);
}

TFrmCashier::TFrmCashier(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("FrmCashier"));
    // Closing destroys the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    SetTitle(QStringLiteral("出纳签字"));
    ModuleLogName = QStringLiteral("出纳签字");
    auto* layout = new QVBoxLayout(pnlEntry);
    Label_Title = new QLabel(QStringLiteral("出纳签字"), pnlEntry);
    Label_Title->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label_Title);
    auto* band = new QHBoxLayout;
    Label_Month = new QLabel(pnlEntry);
    band->addWidget(Label_Month, 1);
    auto* legends = new QVBoxLayout;
    legends->addWidget(books::colourLegend(pnlEntry, kSignedColor, QStringLiteral("已经出纳签字的凭证")));
    legends->addWidget(books::colourLegend(pnlEntry, controls::clWhite, QStringLiteral("未出纳签字的凭证")));
    band->addLayout(legends);
    layout->addLayout(band);
    AGrid_Detail = new controls::TAccountGridNew(pnlEntry);
    AGrid_Detail->setObjectName(QStringLiteral("AGrid_Detail"));
    AGrid_Detail->Model().SetHeadMode(controls::TAccountGridMode::agmVoucherInk);
    AGrid_Detail->Model().SetOutMoneyStr(QStringLiteral("外币"));
    layout->addWidget(AGrid_Detail, 1);

    // Each action keeps the current voucher current and draws the list again.
    auto onVoucher = [this](auto act) {
        // The line is read before the redraw because fillGrid clears the grid. With no current
        // line, or when the action returns false, the grid stays as it is.
        return [this, act] {
            const int line = currentLine();
            if (line >= 0 && (m_logic.*act)(line)) {
                fillGrid();
                setCurrentLine(line);
            }
        };
    };
    AcQuery = ToolBar->addAction(QStringLiteral("查  询"), this, [this] { askAndLoad(); });
    AcSign = ToolBar->addAction(QStringLiteral("出纳签字"), this, onVoucher(&CashierSigning::sign));
    AcUnsign = ToolBar->addAction(QStringLiteral("取消签字"), this, onVoucher(&CashierSigning::withdraw));
    AcSignAll = ToolBar->addAction(QStringLiteral("批量签字"), this, [this] {
        if (m_logic.lines().isEmpty())
            return;
        // signAll returns the line to make current; setCurrentLine ignores a position outside the
        // list.
        const int at = m_logic.signAll();
        fillGrid();
        setCurrentLine(at);
    });
    AcVoucher = ToolBar->addAction(QStringLiteral("凭  证"), this, [this] {
        const int line = currentLine();
        if (line >= 0)
            client::runAreaRoutine(QStringLiteral("OpenVoucherEntry"),
                                   {125, m_logic.lines().at(line).dcode, QChar(u'D'), QChar(u'N'), QChar(u'E')}, QStringLiteral("凭证"));
    });
    AcSummary = ToolBar->addAction(QStringLiteral("摘  要"), this, [this] {
        m_logic.summaryFlags = books::EditSummaryColumns(m_dm, m_logic.summaryFlags, this);
        // The chosen flags stay in m_logic in any case. The list is loaded again only when they
        // differ from thirty "1" characters and a period has been loaded before, since m_begin is
        // empty until then.
        if (m_logic.summaryFlags != QString(30, u'1') && !m_begin.isEmpty())
            load(m_begin, m_end, m_includeSigned);
    });
    AcPrint = books::addPrintChoiceAction(*ToolBar, m_printChoice, [this](QChar choice) { print(choice); });
    AcPrint->setText(QStringLiteral("打 印"));
    AcHelp = ToolBar->addAction(QStringLiteral("帮  助"), this,
                                [this] { forms::ShowHelp(m_dm.GetFunctionHelp(QStringLiteral("出纳签字"))); });
    AcExit = ToolBar->addAction(QStringLiteral("退  出"), this, &QWidget::close);
    // A double click goes through the action itself, so it opens the same voucher as the toolbar
    // button.
    connect(AGrid_Detail->BodyGrid(), &controls::TAccountGridd::OnDblClick, AcVoucher, &QAction::trigger);
}

// False means either a cancelled query or a load that returned false; callers cannot tell the two
// apart. After a cancel the list already shown remains.
bool TFrmCashier::askAndLoad()
{
    TFrmCashierQuery ask(m_dm, this);
    if (ask.exec() != QDialog::Accepted)
        return false;
    const auto [begin, end] = CashierSigning::monthDates(m_dm, ask.month());
    return load(begin, end, ask.chkSigned->isChecked());
}

bool TFrmCashier::load(const QString& begin, const QString& end, bool includeSigned)
{
    // The conditions are kept so that the summary action can repeat the same load.
    m_begin = begin;
    m_end = end;
    m_includeSigned = includeSigned;
    const bool found = m_logic.load(begin, end, includeSigned);
    Label_Month->setText(m_logic.periodLabel());
    // Drawn whatever the result, so rows of an earlier month do not remain under the new month's
    // label.
    fillGrid();
    return found;
}

void TFrmCashier::fillGrid()
{
    forms::BusyCursor busy;
    controls::AccountGridModel& grid = AGrid_Detail->Model();
    grid.ClearData();
    grid.SetOutMoneyStr(QStringLiteral("外币"));
    grid.SetAccountYear(m_dm.ReadSysValueCW(QStringLiteral("CurrentYear")).trimmed() + QStringLiteral("年"));
    const QList<SigningLine>& lines = m_logic.lines();
    for (int i = 0; i < lines.size(); ++i) {
        const SigningLine& l = lines.at(i);
        const int r = i + 1;
        // The voucher's own cells are written only on the first of its adjacent lines: dcodes 5,
        // 5, 8 fill them in rows 1 and 3. This needs the lines of a voucher to stand together in
        // the list. The row colour, in contrast, is set on every line.
        const bool first = i == 0 || lines.at(i - 1).dcode != l.dcode;
        grid.SetRowColor(r, m_logic.isSigned(i) ? kSignedColor : controls::clWhite);
        if (first) {
            // Month and day are cut by position from "yyyy-mm-dd": "2024-03-15" gives "03" and
            // "15".
            grid.SetCell(23, r, l.date.mid(5, 2));
            grid.SetCell(24, r, l.date.mid(8, 2));
            grid.SetCell(1, r, l.label);
            grid.SetCell(34, r, l.maker);
            grid.SetCell(38, r, l.cashierName);
        }
        grid.SetCell(4, r, l.notes);
        grid.SetCell(25, r, l.accountCode);
        grid.SetCell(3, r, l.accountPath);
        books::setBookAmount(grid, 8, r, l.debit);
        books::setBookAmount(grid, 11, r, l.credit);
        grid.SetCell(36, r, l.summary);
    }
    grid.SetDataRowCount(int(lines.size()));
    // Data rows start at 1, so three lines need a row count of 4.
    grid.SetRowCount(int(lines.size()) + 1);
    grid.ApplyHead();
}

// Gives -1 when the grid's row holds no line, as with an empty list; the actions test for this
// before they index the lines.
int TFrmCashier::currentLine() const
{
    const int line = AGrid_Detail->Row() - 1;
    return line >= 0 && line < m_logic.lines().size() ? line : -1;
}

void TFrmCashier::setCurrentLine(int line)
{
    if (line >= 0 && line < m_logic.lines().size())
        AGrid_Detail->SetRow(line + 1);
}

bool TFrmCashier::print(QChar choice, const QString& outputFile)
{
    // The numbers are the grid columns that fillGrid writes, so a column moved there must be moved
    // here too. The extra flag marks the two amount columns.
    const QList<books::PrintColumn> columns{{QStringLiteral("月"), 23},        {QStringLiteral("日"), 24},
                                            {QStringLiteral("凭证编号"), 1},   {QStringLiteral("制单人"), 34},
                                            {QStringLiteral("出纳"), 38},      {QStringLiteral("摘要"), 4},
                                            {QStringLiteral("科目编号"), 25},  {QStringLiteral("科目名称"), 3},
                                            {QStringLiteral("借方"), 8, true}, {QStringLiteral("贷方"), 11, true},
                                            {QStringLiteral("凭证摘要"), 36}};
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("表名"), Label_Title->text().left(80), 40),
                                            forms::PrintHeadEntry(QStringLiteral("月份"), Label_Month->text().left(80))};
    return books::printTable(QStringLiteral("出纳签字"), head, books::bookPrintCopy(AGrid_Detail->Model(), columns), choice, outputFile);
}

TFrmCashier* ShowCashierSign(client::TdmClient& dm)
{
    auto* window = new TFrmCashier(dm);
    // The query runs before the window is shown. If it is cancelled or the load returns false,
    // close() also disposes of the window through WA_DeleteOnClose, and the caller gets a null
    // pointer.
    if (!window->askAndLoad()) {
        window->close();
        return nullptr;
    }
    forms::ShowMdiChild(window);
    window->move(0, 0);
    return window;
}

} // namespace ledra::cashier
