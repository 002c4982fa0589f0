#include "modules/vouchers/PreparedVoucherWindows.h"

#include "common/misc/BasicTypes.h"
#include "forms/base/core/Conditions.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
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

// ---- the picker of prepared vouchers --------------------------------------------------------

TfrmGetFinanceVoucher::TfrmGetFinanceVoucher(client::TdmClient& dm, int kind, const QString& begin, const QString& end, QWidget* parent)
    : QDialog(parent)
    , m_list(dm)
    , m_begin(begin)
    , m_end(end)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("frmGetFinanceVoucher"));
    setWindowTitle(QStringLiteral("选择其它业务生成的凭证"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("业务类型：") + (kind == 3 ? QStringLiteral("工资") : QStringLiteral("固定资产")), this));
    top->addWidget(new QLabel(QStringLiteral("开始日期：") + begin, this));
    top->addWidget(new QLabel(QStringLiteral("结束日期：") + end, this));
    top->addWidget(new QLabel(QStringLiteral("选项"), this));
    cbOption = new QComboBox(this);
    cbOption->addItems({QStringLiteral("显示没有选择过的凭证"), QStringLiteral("显示已经选择过的凭证")});
    top->addWidget(cbOption);
    layout->addLayout(top);
    ListGrid = listGrid({QStringLiteral("行号"), QStringLiteral("类型"), QStringLiteral("日期"), QStringLiteral("摘要"),
                         QStringLiteral("制单人")},
                        this);
    layout->addWidget(ListGrid, 1);
    DetailGrid = listGrid({QStringLiteral("行号"), QStringLiteral("类型"), QStringLiteral("摘要"), QStringLiteral("科目"),
                           QStringLiteral("借方金额"), QStringLiteral("贷方金额"), QStringLiteral("部门"), QStringLiteral("经办人")},
                          this);
    layout->addWidget(DetailGrid, 1);
    auto* buttons = new QHBoxLayout;
    auto* pick = new QPushButton(QStringLiteral("选中"), this);
    auto* again = new QPushButton(QStringLiteral("刷新"), this);
    auto* cancel = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton* b : {pick, again, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(pick, &QPushButton::clicked, this, &TfrmGetFinanceVoucher::choose);
    connect(again, &QPushButton::clicked, this, &TfrmGetFinanceVoucher::refresh);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbOption, &QComboBox::currentIndexChanged, this, &TfrmGetFinanceVoucher::refresh);
    connect(ListGrid, &QTableWidget::currentCellChanged, this, &TfrmGetFinanceVoucher::showLines);
    connect(ListGrid, &QTableWidget::cellDoubleClicked, this, &TfrmGetFinanceVoucher::choose);
    refresh();
}

void TfrmGetFinanceVoucher::refresh()
{
    m_list.load(m_kind, m_begin, m_end, cbOption->currentIndex() == 1);
    const QList<PreparedVoucherList::Row>& rows = m_list.rows();
    ListGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        setRow(ListGrid, r, {QString::number(r + 1), rows[r].kindName, rows[r].date, rows[r].summary, rows[r].maker});
    if (!rows.isEmpty())
        ListGrid->setCurrentCell(0, 0);
    showLines();
}

void TfrmGetFinanceVoucher::showLines()
{
    const int r = ListGrid->currentRow();
    const QList<PreparedVoucherList::Line> lines = r >= 0 && r < m_list.rows().size() ? m_list.lines(m_list.rows()[r].id)
                                                                                      : QList<PreparedVoucherList::Line>{};
    DetailGrid->setRowCount(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        setRow(DetailGrid, i,
               {QString::number(i + 1), m_list.rows()[r].kindName, lines[i].summary, lines[i].account, lines[i].debit, lines[i].credit,
                lines[i].department, lines[i].employee});
}

void TfrmGetFinanceVoucher::choose()
{
    const int r = ListGrid->currentRow();
    if (m_list.choose(r)) {
        m_chosen = r;
        accept();
    }
}

bool PickPreparedVoucher(client::TdmClient& dm, int mode, int& kind, qint64& id, int& billstyle, QWidget* parent)
{
    Q_UNUSED(mode);
    using C = forms::TCondControl;
    forms::TCondition set;
    set.TitleNo = 1008;
    forms::TConditionItem k;
    k.BasicType = btCustom01;
    k.ControlType = C::ComboBox;
    k.CustomCaptionNo = 2700;
    k.ItemList = {dm.GetLibString(1388).isEmpty() ? QStringLiteral("固定资产") : dm.GetLibString(1388), QStringLiteral("工资")};
    k.DataType = forms::TCondDataType::dtString;
    forms::TConditionItem b, e;
    b.BasicType = btDateBegin;
    b.ControlType = C::Date;
    e.BasicType = btDateEnd;
    e.ControlType = C::Date;
    set.Items = {k, b, e};
    forms::TConditions conditions;
    if (!forms::ShowCondBox(dm, conditions, set, forms::TUnitType::utCW))
        return false;
    const int chosenKind = int(conditions.integer(btCustom01)) + 2;
    TfrmGetFinanceVoucher picker(dm, chosenKind, conditions.text(btDateBegin), conditions.text(btDateEnd), parent);
    if (picker.exec() != QDialog::Accepted || picker.chosenRow() < 0)
        return false;
    kind = chosenKind;
    id = picker.list().rows()[picker.chosenRow()].id;
    billstyle = picker.list().rows()[picker.chosenRow()].billstyle;
    return true;
}

} // namespace ledra::vouchers
