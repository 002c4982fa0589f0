/*
 * Lets the user pick a date range and then audit the vouchers in it, singly or all at once, or
 * take an audit back. ShowVoucherAudit runs the condition dialog first and hands its values to
 * query, which loads the logic object and redraws the grid. The grid is only a picture of the
 * logic's lines: row r shows line r, so a selected row serves as an index, and a change to the
 * lines must be followed by fillGrid. Column widths are read when the window is built and written
 * when it closes.
 */
#include "modules/periods/TCheckEAForm.h"

#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "modules/books/AccountBooks.h"
#include "session/AreaContext.h"
#include "session/services/SharedLookups.h"
#include "session/TdmClient.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QCloseEvent>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::periods {
namespace {

constexpr int kWidthsRecord = 621; // the audit list's record of the column widths

// Writes four decimals and cuts the trailing zeros, with the point if nothing is left behind it:
// 12.5 goes from "12.5000" to "12.5", 100 from "100.0000" to "100". The fixed decimals protect the
// zeros of a whole number, since the point always stands between them and the end.
QString amountText(double v)
{
    return QString::number(v, 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace

// Collects the conditions and does nothing with them; the caller reads the public fields after
// exec() was accepted.
TSCheckForm::TSCheckForm(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("SCheckForm"));
    setWindowTitle(QStringLiteral("凭证审核条件选择框"));
    SetTitle(QStringLiteral("凭证审核条件选择框"));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* group = new QGroupBox(QStringLiteral("请选择时间"), pnlEntry);
    auto* form = new QFormLayout(group);
    form->addRow(new QLabel(QStringLiteral("请选择审核时间"), group));
    QString begin, end;
    dm.GetCurPeriodDates(begin, end);
    // The first ten characters drop a time part and the slashes become dashes, so that "yyyy/mm/dd
    // hh:mm" can be parsed as an ISO date.
    strate_date = new QDateEdit(QDate::fromString(begin.left(10).replace(u'/', u'-'), Qt::ISODate), group);
    end_date = new QDateEdit(QDate::fromString(end.left(10).replace(u'/', u'-'), Qt::ISODate), group);
    for (QDateEdit* e : {strate_date, end_date}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
    }
    form->addRow(QStringLiteral("开始时间"), strate_date);
    form->addRow(QStringLiteral("结束时间"), end_date);
    CheckBox1 = new QCheckBox(QStringLiteral("包含已审核凭证 "), group);
    form->addRow(CheckBox1);
    layout->addWidget(group);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), pnlBottom);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), pnlBottom);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TCheckEAForm::TCheckEAForm(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("CheckEAForm"));
    // The window deletes itself on closing, so it has to be created with new and not held by an
    // owner that would delete it again.
    setAttribute(Qt::WA_DeleteOnClose);
    SetTitle(QStringLiteral("凭证审核"));
    auto* layout = new QVBoxLayout(pnlEntry);
    // The order of these columns is repeated in the cells list of fillGrid; a change to one needs
    // the same change in the other.
    Main_Grid = new QTableWidget(20, 11, pnlEntry);
    Main_Grid->setObjectName(QStringLiteral("Main_Grid"));
    Main_Grid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("日期"), QStringLiteral("凭证编号"),
                                          QStringLiteral("审核"), QStringLiteral("记账"), QStringLiteral("凭证摘要"),
                                          QStringLiteral("辅助核算"), QStringLiteral("科目编号"), QStringLiteral("科目名称"),
                                          QStringLiteral("借方"), QStringLiteral("贷方")});
    Main_Grid->verticalHeader()->hide();
    Main_Grid->verticalHeader()->setDefaultSectionSize(17);
    Main_Grid->setColumnWidth(0, 32);
    Main_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Main_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(Main_Grid, 1);
    auto add = [&](const QString& caption, auto handler) {
        QAction* a = ToolBar->addAction(caption);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    SelectAction = add(QStringLiteral("查询条件"), [this] {
        // Cancelling the conditions leaves the list as it stands.
        TSCheckForm conditions(m_dm);
        if (conditions.exec() == QDialog::Accepted)
            query(conditions.strate_date->date().toString(Qt::ISODate), conditions.end_date->date().toString(Qt::ISODate),
                  conditions.CheckBox1->isChecked());
    });
    // Shown again when the voucher changed or the list was read again.
    CheckOneAction = add(QStringLiteral("审核凭证"), [this] {
        // The count of loads is noted first because the call may read the list again and still
        // answer false; the grid would then show old lines. With no voucher line selected the call
        // receives -1.
        const int loads = m_logic.loads();
        if (m_logic.auditOne(currentLine()) || m_logic.loads() != loads)
            fillGrid();
    });
    UnCheckAction = add(QStringLiteral("取消审核"), [this] {
        const int loads = m_logic.loads();
        // Same comparison as for the audit of one voucher, since takeBack may reload the list as
        // well.
        if (m_logic.takeBack(currentLine()) || m_logic.loads() != loads)
            fillGrid();
    });
    CheckAllAction = add(QStringLiteral("批量审核"), [this] {
        const int at = m_logic.auditAll();
        // Filled before the cursor is set, so that the rows match the current lines when the one
        // named by auditAll becomes current.
        fillGrid();
        Main_Grid->setCurrentCell(at, 0);
    });
    LoadAction = add(QStringLiteral("调阅凭证"), [this] {
        const int line = currentLine();
        // Blank rows and a missing selection give -1, which must not reach lines().at(). A double
        // click on a blank row ends here too.
        if (line >= 0)
            client::runAreaRoutine(QStringLiteral("OpenVoucherEntry"),
                                   {125, m_logic.lines().at(line).dcode, QStringLiteral("D"), QStringLiteral("N"), QStringLiteral("E")},
                                   QStringLiteral("凭证"));
    });
    PrintAction = add(QStringLiteral("打  印"), [this] { print(); });
    HelpAction = add(QStringLiteral("帮  助"), [this] { forms::ShowHelp(m_dm.GetFunctionHelp(QStringLiteral("审核"))); });
    CloseAction = add(QStringLiteral("退  出"), [this] { close(); });
    connect(Main_Grid, &QTableWidget::cellDoubleClicked, LoadAction, &QAction::trigger);
    // Has to come after the grid and its columns exist, as the stored widths are applied to them.
    storeWidths(u"R");
}

// Columns 1 to 10 in the local store; a workstation without the store
// keeps the default widths without a message on every opening.
void TCheckEAForm::storeWidths(QStringView mode)
{
    // With 11 columns the count passed on is 10, so the row number column keeps the width of 32
    // set in the constructor.
    forms::StoreGridColWidthsWhereKept({[this] { return Main_Grid->columnCount() - 1; },
                                        [this](int c) { return Main_Grid->columnWidth(c); },
                                        [this](int c, int w) { Main_Grid->setColumnWidth(c, w); }},
                                       kWidthsRecord, mode);
}

void TCheckEAForm::closeEvent(QCloseEvent* event)
{
    // The widths are written before the base class handles the event, while the grid is as the
    // user left it.
    storeWidths(u"W");
    TfrmMDIParent::closeEvent(event);
}

bool TCheckEAForm::print(QChar choice, const QString& outputFile)
{
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("表名"), QStringLiteral("凭证审核"), 40),
                                            forms::PrintHeadEntry(QStringLiteral("期间"), lblTitle->text())};
    QList<QStringList> table = books::gridCopy(*Main_Grid);
    // The list keeps blank rows below the lines; they are not printed.
    table.resize(std::min<qsizetype>(table.size(), m_logic.lines().size() + 1));
    return books::printTable(QStringLiteral("凭证审核"), head, std::move(table), choice, outputFile);
}

// Turns the current row into an index for the logic's lines, or -1. The grid always has more rows
// than lines: with three lines row 2 gives 2, while row 3 and those below give -1.
int TCheckEAForm::currentLine() const
{
    const int row = Main_Grid->currentRow();
    return row >= 0 && row < m_logic.lines().size() ? row : -1;
}

bool TCheckEAForm::query(const QString& begin, const QString& end, bool includeAudited)
{
    const bool ok = m_logic.load(begin, end, includeAudited);
    // Redrawn even when the load failed, so the grid never differs from what the logic holds. The
    // title changes only on success.
    fillGrid();
    if (ok)
        lblTitle->setText(m_logic.periodLabel());
    return ok;
}

void TCheckEAForm::fillGrid()
{
    const QList<AuditLine>& lines = m_logic.lines();
    Main_Grid->clearContents();
    // Keeps one blank row below the lines and at least 20 rows in all: 5 lines give 20 rows, 20
    // lines give 21.
    Main_Grid->setRowCount(std::max<int>(int(lines.size()) + 1, 20));
    for (int r = 0; r < lines.size(); ++r) {
        const AuditLine& l = lines.at(r);
        // A line with the same dcode as the one before belongs to the same voucher, so date,
        // number and both marks appear on its first line only. This needs the lines of a voucher
        // to stand next to each other.
        const bool continuation = r > 0 && lines.at(r - 1).dcode == l.dcode;
        const QStringList cells{QString::number(r + 1),
                                continuation ? QString() : l.date,
                                continuation ? QString() : l.number,
                                continuation || l.auditor.isEmpty() ? QString() : QStringLiteral("√"),
                                continuation || l.poster.isEmpty() ? QString() : QStringLiteral("√"),
                                l.notes,
                                l.notes1,
                                l.accountCode,
                                l.accountName,
                                amountText(l.debit),
                                amountText(l.credit)};
        // The lines of an audited voucher are drawn apart.
        const QBrush colour = m_logic.audited(r) ? QBrush(QColor(255, 254, 238)) : QBrush(Qt::white);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            item->setBackground(colour);
            if (l.red)
                item->setForeground(Qt::red);
            // The table takes ownership of the item and deletes it at the next clearContents, so
            // no pointer to an item may be kept across fillGrid.
            Main_Grid->setItem(r, c, item);
        }
    }
}

// Nothing is built when the conditions are cancelled. Otherwise the window is filled before it is
// shown, and it is shown whatever query answers; from then on it belongs to itself through
// WA_DeleteOnClose.
void ShowVoucherAudit(client::TdmClient& dm)
{
    TSCheckForm conditions(dm);
    if (conditions.exec() != QDialog::Accepted)
        return;
    auto* window = new TCheckEAForm(dm);
    window->query(conditions.strate_date->date().toString(Qt::ISODate), conditions.end_date->date().toString(Qt::ISODate),
                  conditions.CheckBox1->isChecked());
    forms::ShowMdiChild(window);
}

} // namespace ledra::periods
