#include "modules/cashier/TfrmDailyAccount.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::cashier {

namespace {

const char16_t* const kTitles[] = {u"现金流水账", u"银行存款流水账", u"银行对账单"};

} // namespace

TfrmDailyAccount::Columns TfrmDailyAccount::columnsOf(int kind)
{
    if (kind == 0)
        return {{u"行号"_qs, u"日期"_qs, u"序号"_qs, u"期间"_qs, u"摘要"_qs, u"凭证号"_qs, u"对方科目编号"_qs, u"借方金额"_qs,
                 u"贷方金额"_qs, u"余额"_qs, u"经办人"_qs},
                4,
                7,
                8,
                9};
    if (kind == 1)
        return {{u"行号"_qs, u"勾兑"_qs, u"日期"_qs, u"结算日期"_qs, u"序号"_qs, u"期间"_qs, u"摘要"_qs, u"凭证号"_qs, u"对方科目编号"_qs,
                 u"结算方式"_qs, u"结算号"_qs, u"借方金额"_qs, u"贷方金额"_qs, u"余额"_qs, u"经办人"_qs},
                6,
                11,
                12,
                13};
    return {{u"行号"_qs, u"勾兑"_qs, u"日期"_qs, u"结算日期"_qs, u"序号"_qs, u"期间"_qs, u"摘要"_qs, u"结算方式"_qs, u"结算号"_qs,
             u"借方金额"_qs, u"贷方金额"_qs, u"余额"_qs, u"经办人"_qs},
            6,
            9,
            10,
            11};
}

TfrmDailyAccount::TfrmDailyAccount(client::TdmClient& dm, int kind, bool openingItems, QWidget* parent)
    : QWidget(parent)
    , m_book(dm, kind, openingItems)
    , m_kind(kind)
    , m_openingItems(openingItems)
{
    const QString title = QString::fromUtf16(kTitles[kind < 0 || kind > 2 ? 0 : kind]);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    lblTitle = new QLabel(title, this);
    lblSubject = new QLabel(this);
    lblBalance = new QLabel(this);
    auto* head = new QHBoxLayout;
    head->addWidget(lblTitle);
    head->addWidget(new QLabel(QStringLiteral("科目名称："), this));
    head->addWidget(lblSubject);
    head->addStretch();
    auto* balanceCaption = new QLabel(openingItems ? QStringLiteral("调整前余额：") : QStringLiteral("上日余额："), this);
    balanceCaption->setVisible(!openingItems);
    lblBalance->setVisible(!openingItems);
    head->addWidget(balanceCaption);
    head->addWidget(lblBalance);
    layout->addLayout(head);
    const Columns columns = columnsOf(kind);
    MainGrid = new QTableWidget(0, int(columns.captions.size()), this);
    MainGrid->setHorizontalHeaderLabels(columns.captions);
    MainGrid->verticalHeader()->setVisible(false);
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (kind != 0)
        MainGrid->setColumnHidden(2, true); // the date: the settlement date shows
    MainGrid->setColumnHidden(columns.balance, openingItems);
    layout->addWidget(MainGrid);
    auto* buttons = new QHBoxLayout;
    btnDelete = new QPushButton(QStringLiteral("删除"), this);
    btnClose = new QPushButton(QStringLiteral("退出"), this);
    buttons->addStretch();
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmDailyAccount::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmDailyAccount::showConditions(const DailyQueryCond& conditions)
{
    lblSubject->setText(QStringLiteral("%1 - %2").arg(conditions.subjectCode, conditions.subjectName));
    m_book.load(conditions);
    fillGrid();
}

void TfrmDailyAccount::fillGrid()
{
    const Columns columns = columnsOf(m_kind);
    const QList<JournalRow> rows = m_book.rows();
    MainGrid->clearContents();
    MainGrid->setRowCount(int(std::max<qsizetype>(rows.size(), 30)));
    m_lineOfRow = QList<int>(MainGrid->rowCount(), -1);
    lblBalance->setText(journalMoney(m_book.priorBalance(), true));
    auto put = [&](int row, int column, const QString& text, bool right = false) {
        auto* item = new QTableWidgetItem(text);
        if (right)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        MainGrid->setItem(row, column, item);
    };
    for (int r = 0; r < rows.size(); ++r) {
        const JournalRow& row = rows[r];
        if (row.number > 0)
            put(r, 0, QString::number(row.number));
        const bool total = row.kind == JournalRow::Kind::Total;
        put(r, columns.debit, journalMoney(row.debit, total), true);
        put(r, columns.credit, journalMoney(row.credit, total), true);
        if (!m_openingItems)
            put(r, columns.balance, journalMoney(row.balance, true), true);
        if (row.kind != JournalRow::Kind::Line) {
            put(r, columns.summary, total ? QStringLiteral("合计") : QStringLiteral("本日合计"));
            continue;
        }
        m_lineOfRow[r] = row.line;
        const JournalLine& l = m_book.lines()[row.line];
        const QString period = m_openingItems ? QStringLiteral("期初") : QString::number(l.period);
        const QString serial = QString::number(l.serial);
        if (m_kind == 0) {
            const QStringList cells{l.date, serial, period, l.summary, l.voucherNo, l.contra};
            for (int c = 0; c < cells.size(); ++c)
                put(r, c + 1, cells[c]);
            put(r, 10, l.handlerName);
        } else {
            QStringList cells{l.mark, l.date, l.settleDate, serial, period, l.summary};
            if (m_kind == 1)
                cells << l.voucherNo << l.contra;
            cells << l.settleTypeName << l.settleNo;
            for (int c = 0; c < cells.size(); ++c)
                put(r, c + 1, cells[c]);
            put(r, int(columns.captions.size()) - 1, l.handlerName);
        }
    }
}

void TfrmDailyAccount::btnDeleteClick()
{
    const int row = MainGrid->currentRow();
    if (row < 0 || row >= m_lineOfRow.size() || m_lineOfRow[row] < 0)
        return; // a total row or a blank row
    if (m_book.removeLine(m_lineOfRow[row]))
        fillGrid();
}

} // namespace ledra::cashier
