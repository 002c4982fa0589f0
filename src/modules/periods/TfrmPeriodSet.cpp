/*
 * Lets the user view or set the twelve accounting periods of a year. PeriodSetup holds the dates,
 * the opening month and the read-only state, and the table is only a picture of it: each edit goes
 * to the logic first and fillTable() then draws all rows again. One date picker is moved over the
 * cell being edited, with m_editRow and m_editColumn telling which cell that is, or -1 when none
 * is open. The periods are stored only by the OK button.
 */
#include "modules/periods/TfrmPeriodSet.h"

#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

namespace ledra::periods {

TfrmPeriodSet::TfrmPeriodSet(client::TdmClient& dm, bool readOnly, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm, readOnly)
{
    setObjectName(QStringLiteral("frmPeriodSet"));
    // Asked of the logic and not taken from the parameter, so that the controls follow the same
    // state that editCell() checks.
    const bool locked = m_logic.readOnly();
    const QString title = locked ? QStringLiteral("会计期间") : QStringLiteral("会计期间设置");
    setWindowTitle(title);
    SetTitle(title);
    auto* grid = new QGridLayout(pnlEntry);
    grid->addWidget(new QLabel(QStringLiteral("会计年度"), pnlEntry), 0, 0);
    udAccYear = new QSpinBox(pnlEntry);
    udAccYear->setObjectName(QStringLiteral("udAccYear"));
    udAccYear->setRange(1980, 2500);
    udAccYear->setValue(m_logic.year());
    udAccYear->setReadOnly(locked);
    grid->addWidget(udAccYear, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("开账期间"), pnlEntry), 0, 2);
    lblStartPeriod = new QComboBox(pnlEntry);
    lblStartPeriod->setObjectName(QStringLiteral("lblStartPeriod"));
    for (int n = 1; n <= 12; ++n)
        lblStartPeriod->addItem(QString::number(n));
    lblStartPeriod->setCurrentIndex(m_logic.openMonth() - 1);
    lblStartPeriod->setEnabled(!locked);
    grid->addWidget(lblStartPeriod, 0, 3);
    // Row r stands for period r + 1 throughout, and the column numbers are used again in
    // editCell() and takePickedDate().
    GridMain = new QTableWidget(12, 4, pnlEntry);
    GridMain->setObjectName(QStringLiteral("GridMain"));
    GridMain->setHorizontalHeaderLabels(
        {QStringLiteral("期间号"), QStringLiteral("起始日期"), QStringLiteral("结账日期"), QStringLiteral("天数")});
    GridMain->verticalHeader()->hide();
    // Typing into cells is off; dates change only through the picker, which reports them to the
    // logic.
    GridMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridMain->setSelectionBehavior(locked ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    grid->addWidget(GridMain, 1, 0, 1, 4);
    lblHint = new QLabel(QStringLiteral("提示 : 在这里您可以自已定义会计期间的日期段。"), pnlEntry);
    lblHint->setVisible(!locked);
    grid->addWidget(lblHint, 2, 0, 1, 4);
    // A child of the viewport, because visualItemRect() gives viewport coordinates; with the table
    // itself as parent the picker would sit off by the header.
    DatePick1 = new QDateEdit(GridMain->viewport());
    DatePick1->setObjectName(QStringLiteral("DatePick1"));
    DatePick1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DatePick1->setCalendarPopup(true);
    DatePick1->hide();
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定"), pnlBottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setVisible(!locked);
    btnClose = new QPushButton(QStringLiteral("关闭"), pnlBottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    bottom->addWidget(btnOK);
    bottom->addWidget(btnClose);

    connect(GridMain, &QTableWidget::cellDoubleClicked, this, &TfrmPeriodSet::editCell);
    connect(DatePick1, &QDateEdit::editingFinished, this, &TfrmPeriodSet::takePickedDate);
    connect(udAccYear, &QSpinBox::valueChanged, this, [this](int year) {
        m_logic.load(year);
        fillTable();
    });
    connect(lblStartPeriod, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_logic.setOpenMonth(index + 1);
        colourRows();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // Takes over a date still standing in the open picker, which save() would otherwise miss.
        // Without an open picker the call does nothing.
        takePickedDate();
        // When save() fails the dialog stays open with its values, and neither the status bar nor
        // the result changes.
        if (m_logic.save(QString::number(udAccYear->value()))) {
            client::refreshAreaStatusBar(1); // every panel
            accept();
        }
    });
    // The year was set before its signal was connected, so the first load has to be made here.
    m_logic.load(m_logic.year());
    fillTable();
    resize(460, 420);
}

void TfrmPeriodSet::fillTable()
{
    const QList<PeriodRow>& rows = m_logic.rows();
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells{QString::number(rows.at(r).number), rows.at(r).start, rows.at(r).end, QString::number(rows.at(r).days())};
        for (int c = 0; c < 4; ++c) {
            // setItem() hands the item to the table, which deletes the one it replaces.
            auto* item = new QTableWidgetItem(cells.at(c));
            item->setTextAlignment(Qt::AlignCenter);
            GridMain->setItem(r, c, item);
        }
    }
    // Has to come last, since the new items carry no background yet.
    colourRows();
}

// With opening month 4, rows 0 to 2 (periods 1 to 3) get the button colour and the rest white;
// opening month 1 leaves all rows white.
void TfrmPeriodSet::colourRows()
{
    // The months before the opening month are drawn apart.
    for (int r = 0; r < GridMain->rowCount(); ++r)
        for (int c = 0; c < GridMain->columnCount(); ++c)
            if (QTableWidgetItem* item = GridMain->item(r, c))
                item->setBackground(r < m_logic.openMonth() - 1 ? palette().button() : QBrush(Qt::white));
}

void TfrmPeriodSet::editCell(int row, int column)
{
    // Every period's end can be edited, but a start only in the first row.
    if (m_logic.readOnly() || !(column == 2 || (column == 1 && row == 0)))
        return;
    m_editRow = row;
    m_editColumn = column;
    const QDate current = QDate::fromString(GridMain->item(row, column)->text(), Qt::ISODate);
    // A cell without a readable ISO date starts the picker at the login date.
    DatePick1->setDate(current.isValid() ? current : m_logic.loginDate());
    DatePick1->setGeometry(GridMain->visualItemRect(GridMain->item(row, column)));
    DatePick1->show();
    DatePick1->setFocus();
}

void TfrmPeriodSet::takePickedDate()
{
    // No cell is being edited: the picker's date belongs to nothing and must not be stored.
    if (m_editRow < 0)
        return;
    const int row = m_editRow, column = m_editColumn;
    // Cleared before hide(), because losing the focus can fire editingFinished again; that second
    // call then stops at the check above instead of storing the date twice.
    m_editRow = m_editColumn = -1;
    DatePick1->hide();
    if (column == 1)
        m_logic.setFirstStart(DatePick1->date());
    else
        m_logic.setEnd(row + 1, DatePick1->date());
    // All rows are drawn, not just the edited one, since one date can move other periods.
    fillTable();
}

bool ShowPeriodSetup(client::TdmClient& dm, bool readOnly)
{
    TfrmPeriodSet w(dm, readOnly);
    // True only after OK and a successful save, the one path that calls accept().
    return w.exec() == QDialog::Accepted;
}

} // namespace ledra::periods
