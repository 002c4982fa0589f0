#include "modules/vouchers/PreparedVoucherWindows.h"

#include "modules/vouchers/ListGrids.h"
#include "session/TdmClient.h"

#include <QtCore/QDate>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::vouchers {

TfrmGetintfVoucher::TfrmGetintfVoucher(client::TdmClient& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_vouchers(dm)
{
    setObjectName(QStringLiteral("frmGetintfVoucher"));
    setWindowTitle(QStringLiteral("接口凭证引入"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("业务类型(&O)"), this));
    cbKind = new QComboBox(this);
    cbKind->addItems({QStringLiteral("全部"), QStringLiteral("明岳版"), QStringLiteral("松雅汇")});
    top->addWidget(cbKind);
    top->addWidget(new QLabel(QStringLiteral("日期范围(&D)"), this));
    QString begin, end;
    dm.GetCurPeriodDates(begin, end);
    dtpBegin = new QDateEdit(QDate::fromString(begin, QStringLiteral("yyyy-MM-dd")), this);
    dtpEnd = new QDateEdit(QDate::fromString(end, QStringLiteral("yyyy-MM-dd")), this);
    for (QDateEdit* d : {dtpBegin, dtpEnd}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        top->addWidget(d);
    }
    cbTaken = new QCheckBox(QStringLiteral("(&A)显示已经选择过的凭证"), this);
    top->addWidget(cbTaken);
    layout->addLayout(top);
    ListGrid = listGrid({QStringLiteral("行号"), QStringLiteral("日期"), QStringLiteral("摘要"), QStringLiteral("操作员"),
                         QStringLiteral("类别")},
                        this);
    ListGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    layout->addWidget(ListGrid, 1);
    LineGrid = listGrid({QStringLiteral("行号"), QStringLiteral("类型"), QStringLiteral("摘要"), QStringLiteral("科目"),
                         QStringLiteral("借方"), QStringLiteral("贷方"), QStringLiteral("往来单位"), QStringLiteral("经办人"),
                         QStringLiteral("部门"), QStringLiteral("操作员"), QStringLiteral("日期")},
                        this);
    layout->addWidget(LineGrid, 1);
    auto* buttons = new QHBoxLayout;
    btnTake = new QPushButton(QStringLiteral("引入(&S)"), this);
    btnDelete = new QPushButton(QStringLiteral("删除(&D)"), this);
    auto* exit = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton* b : {btnTake, btnDelete, exit})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    btnTake->setEnabled(!dm.IsNotIniOver());
    connect(btnTake, &QPushButton::clicked, this, &TfrmGetintfVoucher::takeSelected);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmGetintfVoucher::deleteSelected);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListGrid, &QTableWidget::currentCellChanged, this, &TfrmGetintfVoucher::showLines);
    const auto changed = [this] {
        m_changed = true;
        requery();
    };
    connect(dtpBegin, &QDateEdit::dateChanged, this, changed);
    connect(dtpEnd, &QDateEdit::dateChanged, this, changed);
    connect(cbTaken, &QCheckBox::toggled, this, [this, changed] {
        btnDelete->setVisible(!cbTaken->isChecked());
        changed();
    });
    // The client's module number chooses the first kind.
    const int module = dm.login().ModuleNo;
    if (module == 11 || module == 12)
        cbKind->setCurrentIndex(module - 10);
    connect(cbKind, &QComboBox::currentIndexChanged, this, changed);
}

int TfrmGetintfVoucher::kindValue() const
{
    switch (cbKind->currentIndex()) {
    case 1:
        return 11;
    case 2:
        return 12;
    default:
        return m_changed ? 0 : 5;
    }
}

void TfrmGetintfVoucher::requery()
{
    m_vouchers.load(kindValue(), dtpBegin->date().toString(QStringLiteral("yyyy-MM-dd")),
                    dtpEnd->date().toString(QStringLiteral("yyyy-MM-dd")), cbTaken->isChecked());
    fill();
}

void TfrmGetintfVoucher::fill()
{
    const QList<InterfaceVouchers::Row>& rows = m_vouchers.rows();
    ListGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        setRow(ListGrid, r, {QString::number(r + 1), rows[r].date, rows[r].summary, rows[r].maker, rows[r].kindName});
    if (!rows.isEmpty())
        ListGrid->setCurrentCell(0, 0);
    showLines();
}

void TfrmGetintfVoucher::showLines()
{
    const int r = ListGrid->currentRow();
    const QList<InterfaceVouchers::Line> lines = r >= 0 && r < m_vouchers.rows().size() ? m_vouchers.lines(m_vouchers.rows()[r].id)
                                                                                        : QList<InterfaceVouchers::Line>{};
    LineGrid->setRowCount(std::max(17, int(lines.size())));
    LineGrid->clearContents();
    for (int i = 0; i < lines.size(); ++i) {
        const InterfaceVouchers::Line& l = lines[i];
        setRow(LineGrid, i,
               {QString::number(i + 1), l.kindName, l.summary, l.account, l.debit, l.credit, l.partner, l.employee, l.department, l.maker,
                l.date});
    }
}

std::pair<int, int> TfrmGetintfVoucher::selectedRows() const
{
    const QList<QTableWidgetSelectionRange> ranges = ListGrid->selectedRanges();
    if (ranges.isEmpty())
        return {ListGrid->currentRow(), ListGrid->currentRow()};
    return {ranges.first().topRow(), ranges.first().bottomRow()};
}

int TfrmGetintfVoucher::takeSelected()
{
    const auto [first, last] = selectedRows();
    const int taken = m_vouchers.take(first, last);
    fill();
    return taken;
}

int TfrmGetintfVoucher::deleteSelected()
{
    const auto [first, last] = selectedRows();
    const int removed = m_vouchers.remove(first, last);
    fill();
    return removed;
}

void ShowInterfaceVouchers(client::TdmClient& dm, QWidget* parent)
{
    TfrmGetintfVoucher window(dm, parent);
    window.requery();
    window.exec();
}

} // namespace ledra::vouchers
