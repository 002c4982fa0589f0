/*
 * Provides two modal dialogs over voucher lists, with the lines of the current voucher in a lower
 * grid. The first queries interface vouchers by kind, dates and taken state, and takes or deletes
 * the selected ones. The second lets the user choose one prepared voucher and hands its kind, id
 * and bill style to the caller. Filtering and sorting can change what a shown row stands for, so
 * the first dialog maps it back to a model index before use, and the second asks its grid for the
 * current index. A change of conditions loads the model first, then refills the list and the
 * lines.
 */
#include "modules/vouchers/PreparedVoucherWindows.h"

#include "common/misc/BasicTypes.h"
#include "controls/grid/QmxGrid.h"
#include "forms/help/Help.h"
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
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::vouchers {

namespace {

// The list grid's columns, as its field definitions name them; the first five shown.
enum InterfaceColumn { icRowNo, icDate, icSummary, icMaker, icKindName, icId, icBillstyle, icMakerNo, icMode, icOrigin, icCount };

} // namespace

// Builds the controls and gives them their starting values before their change signals are
// connected, so construction runs no query. The caller must call requery() to get the first list.
TfrmGetintfVoucher::TfrmGetintfVoucher(client::TdmClient& dm, QWidget* parent)
    : Tqmxcwform(dm, parent)
    , m_dm(dm)
    , m_vouchers(dm)
{
    setObjectName(QStringLiteral("frmGetintfVoucher"));
    setWindowTitle(QStringLiteral("接口凭证引入"));
    FunctionCaption = QStringLiteral("接口凭证引入");
    YtxFile = QStringLiteral("接口凭证引入");
    auto* layout = new QVBoxLayout(pnlBody);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("业务类型(&O)"), pnlBody));
    cbKind = new QComboBox(pnlBody);
    cbKind->addItems({QStringLiteral("全部"), QStringLiteral("明岳版"), QStringLiteral("松雅汇")});
    top->addWidget(cbKind);
    top->addWidget(new QLabel(QStringLiteral("日期范围(&D)"), pnlBody));
    QString begin, end;
    // The current period's first and last dates come back as text and are parsed as yyyy-MM-dd,
    // the same form in which requery() sends them.
    dm.GetCurPeriodDates(begin, end);
    dtpBegin = new QDateEdit(QDate::fromString(begin, QStringLiteral("yyyy-MM-dd")), pnlBody);
    dtpEnd = new QDateEdit(QDate::fromString(end, QStringLiteral("yyyy-MM-dd")), pnlBody);
    for (QDateEdit* d : {dtpBegin, dtpEnd}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        top->addWidget(d);
    }
    cbTaken = new QCheckBox(QStringLiteral("(&A)显示已经选择过的凭证"), pnlBody);
    top->addWidget(cbTaken);
    layout->addLayout(top);
    ListGrid = new controls::TQmxDoubleGrid(pnlBody);
    ListGrid->setObjectName(QStringLiteral("ListGrid"));
    ListGrid->Body().Model().SetNoteFileName(QStringLiteral("GetVoucherListndx"));
    ListGrid->SetAllColCount(icCount);
    // Ten definitions, one for each InterfaceColumn in the same order; fill() writes its cells by
    // these numbers too, so the three must be changed together.
    ListGrid->SetFieldName({QStringLiteral("行号@@strf##行号"), QStringLiteral("日期@@str##Date"), QStringLiteral("摘要@@str##summary"),
                            QStringLiteral("操作员@@str##inputname"), QStringLiteral("类别@@str##name"),
                            QStringLiteral("vchcode@@str##vchcode"), QStringLiteral("vchtype@@str##vchtype"),
                            QStringLiteral("inputno@@str##inputno"), QStringLiteral("ModeNo@@str##ModeNo"),
                            QStringLiteral("nOrigincode@@str##Originvchcode")});
    // icId is 5, so columns 0 to 4 are shown. The columns from icId on stay in the grid as data,
    // and indexOfShownRow() reads the id from there.
    ListGrid->SetVisibleColCount(icId);
    // selectedIndexes() reads the selection as one rectangle from its top to its bottom row, so a
    // selection with gaps must not be possible.
    ListGrid->Body().setSelectionMode(QAbstractItemView::ContiguousSelection);
    ListGrid->Body().setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(ListGrid, 1);
    LineGrid = listGrid({QStringLiteral("行号"), QStringLiteral("类型"), QStringLiteral("摘要"), QStringLiteral("科目"),
                         QStringLiteral("借方"), QStringLiteral("贷方"), QStringLiteral("往来单位"), QStringLiteral("经办人"),
                         QStringLiteral("部门"), QStringLiteral("操作员"), QStringLiteral("日期")},
                        pnlBody);
    layout->addWidget(LineGrid, 1);
    // Inserting before BitBtn2 puts the new buttons in the order of these calls. Without
    // autoDefault off, Enter in the dialog could press one of them, such as the delete button.
    const auto add = [this](const QString& caption) {
        auto* b = new QPushButton(caption, pnlBottom);
        b->setAutoDefault(false);
        bottomRow()->insertWidget(bottomRow()->indexOf(BitBtn2), b);
        return b;
    };
    btnFilter = add(QStringLiteral("筛选条件(&F)"));
    btnTake = add(QStringLiteral("引入(&S)"));
    btnDelete = add(QStringLiteral("删除(&D)"));
    btnHelp = add(QStringLiteral("帮助(&H)"));
    // Taking vouchers is disabled as long as IsNotIniOver() reports true; this is read once, when
    // the dialog is built.
    btnTake->setEnabled(!dm.IsNotIniOver());
    connect(btnFilter, &QPushButton::clicked, this, &TfrmGetintfVoucher::filter);
    connect(btnTake, &QPushButton::clicked, this, &TfrmGetintfVoucher::takeSelected);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmGetintfVoucher::deleteSelected);
    connect(btnHelp, &QPushButton::clicked, this, [this] { forms::ShowHelp(m_dm.GetFunctionHelp(QStringLiteral("凭证引入"))); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(&ListGrid->Body().Model(), &controls::QmxGridModel::currentRowChanged, this, &TfrmGetintfVoucher::showLines);
    // Shared by the date, kind and taken controls. The flag is set before the query because
    // kindValue() reads it during requery().
    const auto changed = [this] {
        m_changed = true;
        requery();
    };
    connect(dtpBegin, &QDateEdit::dateChanged, this, changed);
    connect(dtpEnd, &QDateEdit::dateChanged, this, changed);
    // The delete button is hidden while taken vouchers are included in the list, and comes back
    // when the box is cleared.
    connect(cbTaken, &QCheckBox::toggled, this, [this, changed] {
        btnDelete->setVisible(!cbTaken->isChecked());
        changed();
    });
    // The client's module number chooses the first kind.
    const int module = dm.login().ModuleNo;
    // Module 11 selects entry 1 and module 12 entry 2, the reverse of kindValue(); other modules
    // stay on entry 0.
    if (module == 11 || module == 12)
        cbKind->setCurrentIndex(module - 10);
    // Connected after the index is set, so that choosing the kind from the module does not count
    // as a change by the user.
    connect(cbKind, &QComboBox::currentIndexChanged, this, changed);
    // Comes after the columns are defined, since the stored layout applies to them; done() saves
    // it again.
    ListGrid->LoadLayout();
}

// Entry 0 gives 5 until the user changes a condition for the first time, and 0 from then on.
// Entries 1 and 2 give 11 and 12 regardless of the flag.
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

// Loads with the conditions as they now stand. It leaves m_changed alone, so the opening query can
// be told from later ones.
void TfrmGetintfVoucher::requery()
{
    m_vouchers.load(kindValue(), dtpBegin->date().toString(QStringLiteral("yyyy-MM-dd")),
                    dtpEnd->date().toString(QStringLiteral("yyyy-MM-dd")), cbTaken->isChecked());
    fill();
}

// Voucher r goes to master row r + 1. If the grid had 6 rows and 3 vouchers are loaded, rows 1 to
// 3 are written, 4 and 5 are blanked, and the row count becomes 4.
void TfrmGetintfVoucher::fill()
{
    const QList<InterfaceVouchers::Row>& rows = m_vouchers.rows();
    const int kept = ListGrid->GetRowCount();
    for (int r = 0; r < rows.size(); ++r) {
        const InterfaceVouchers::Row& v = rows[r];
        // The cells follow InterfaceColumn. The maker number has no value here and stays empty,
        // and the voucher id fills both the id and the origin column.
        const QStringList cells{QString::number(r + 1),
                                v.date,
                                v.summary,
                                v.maker,
                                v.kindName,
                                QString::number(v.id),
                                QString::number(v.billstyle),
                                QString(),
                                QString::number(v.kind),
                                QString::number(v.id)};
        for (int c = 0; c < icCount; ++c)
            ListGrid->SetCell(c, r + 1, cells[c]);
    }
    // Rows left over from a longer list are cleared before the count shrinks, because an old id in
    // one of them would make it look like a voucher to indexOfShownRow().
    for (int r = int(rows.size()) + 1; r < kept; ++r)
        for (int c = 0; c < icCount; ++c)
            ListGrid->SetCell(c, r, QString());
    ListGrid->SetTotalRowCount(int(rows.size()) + 1);
    ListGrid->ApplyColumns();
    // Calling showLines() directly redraws the lines even when row 1 was already current before
    // the new list came in.
    ListGrid->Body().Model().SetCurrentRow(1);
    showLines();
}

// Counts from the top and stops at the first shown row without a voucher, be it a blank row, the
// total row or the end of the view.
int TfrmGetintfVoucher::shownRowCount() const
{
    int shown = 0;
    while (indexOfShownRow(shown) >= 0)
        ++shown;
    return shown;
}

// Turns a shown row, counted from 0, into an index into m_vouchers.rows(), or -1 when no voucher
// stands there. For example, shown row 0 is view row 1; if a sort has put master row 3 there, the
// result is index 2.
int TfrmGetintfVoucher::indexOfShownRow(int shownRow) const
{
    const controls::QmxGridModel& model = ListGrid->Body().Model();
    const int viewRow = shownRow + 1;
    if (shownRow < 0 || viewRow >= model.RowCount() || viewRow == model.TotalRow())
        return -1;
    // The view's last column holds the master row; a blank row holds no voucher.
    const int master = model.Cell(model.AllColCount(), viewRow).toInt();
    // toInt() gives 0 for an empty or non-numeric cell, so such a row is refused along with a row
    // whose id cell is blank.
    if (master < 1 || model.MasterCell(icId, master).isEmpty())
        return -1;
    // The master row is also checked against the loaded list, since callers use the result as an
    // index without a further test.
    return master - 1 < m_vouchers.rows().size() ? master - 1 : -1;
}

// The selection is in view rows, one more than shown rows, so view rows 2 to 4 ask for shown rows
// 1 to 3. Blank and total rows inside the selection are left out, and the result may be empty.
QList<int> TfrmGetintfVoucher::selectedIndexes() const
{
    const QRect picked = ListGrid->GetSelection();
    QList<int> out;
    for (int viewRow = picked.top(); viewRow <= picked.bottom(); ++viewRow)
        if (const int index = indexOfShownRow(viewRow - 1); index >= 0)
            out.append(index);
    return out;
}

// Fills the lower grid for the current voucher; when the current row holds none, an empty list
// clears it.
void TfrmGetintfVoucher::showLines()
{
    const int index = indexOfShownRow(ListGrid->GetRow() - 1);
    const QList<InterfaceVouchers::Line> lines = index >= 0 ? m_vouchers.lines(m_vouchers.rows()[index].id)
                                                            : QList<InterfaceVouchers::Line>{};
    // The grid keeps at least 17 rows: 3 lines still give 17 rows, and 20 lines give 20.
    LineGrid->setRowCount(std::max(17, int(lines.size())));
    // Removes the old cells but keeps the headings; otherwise lines of the previous voucher would
    // remain below a shorter one.
    LineGrid->clearContents();
    for (int i = 0; i < lines.size(); ++i) {
        const InterfaceVouchers::Line& l = lines[i];
        setRow(LineGrid, i,
               {QString::number(i + 1), l.kindName, l.summary, l.account, l.debit, l.credit, l.partner, l.employee, l.department, l.maker,
                l.date});
    }
}

// After the filter dialog, row 1 may stand for another voucher, so it is made current and its
// lines are read anew.
void TfrmGetintfVoucher::filter()
{
    ListGrid->ShowFilterDialog();
    ListGrid->Body().Model().SetCurrentRow(1);
    showLines();
}

// The selection is turned into model indexes before take() runs, as they refer to the list as it
// stands then. fill() redraws from the model's rows without a query of its own.
int TfrmGetintfVoucher::takeSelected()
{
    const int taken = m_vouchers.take(selectedIndexes());
    fill();
    return taken;
}

// Works like takeSelected(), with the count coming from the model's remove(); the indexes are not
// valid for use after it.
int TfrmGetintfVoucher::deleteSelected()
{
    const int removed = m_vouchers.remove(selectedIndexes());
    fill();
    return removed;
}

// Accepting, rejecting and closing a shown QDialog all end here, so the column layout is saved on
// each of these ways out.
void TfrmGetintfVoucher::done(int result)
{
    ListGrid->SaveLayout();
    Tqmxcwform::done(result);
}

// Calls requery() directly and not through the change handler, so with the first kind entry the
// opening query is sent with 5. exec() then blocks until the dialog ends.
void ShowInterfaceVouchers(client::TdmClient& dm, QWidget* parent)
{
    TfrmGetintfVoucher window(dm, parent);
    window.requery();
    window.exec();
}

// ---- the picker of prepared vouchers --------------------------------------------------------

TfrmGetFinanceVoucher::TfrmGetFinanceVoucher(client::TdmClient& dm, int kind, const QString& begin, const QString& end, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_list(dm)
    , m_begin(begin)
    , m_end(end)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("frmGetFinanceVoucher"));
    setWindowTitle(QStringLiteral("选择其它业务生成的凭证"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    btnConditions = new QPushButton(QStringLiteral("查询条件"), this);
    btnRefresh = new QPushButton(QStringLiteral("刷新"), this);
    btnChoose = new QPushButton(QStringLiteral("选中"), this);
    btnHelp = new QPushButton(QStringLiteral("帮助"), this);
    auto* cancel = new QPushButton(QStringLiteral("退出"), this);
    // refresh() builds its rows in this order: kind, date, summary, maker.
    ListGrid = new forms::TextListGrid({QStringLiteral("类型"), QStringLiteral("日期"), QStringLiteral("摘要"), QStringLiteral("制单人")},
                                       this, QStringLiteral("ListGrid"));
    btnConfig = forms::makeConfigButton(this, ListGrid);
    for (QWidget* b : std::initializer_list<QWidget*>{btnConditions, btnRefresh, btnConfig, btnChoose, btnHelp, cancel})
        tools->addWidget(b);
    tools->addStretch();
    layout->addLayout(tools);
    auto* top = new QHBoxLayout;
    lblKind = new QLabel(this);
    lblBegin = new QLabel(this);
    lblEnd = new QLabel(this);
    for (QLabel* l : {lblKind, lblBegin, lblEnd})
        top->addWidget(l);
    top->addWidget(new QLabel(QStringLiteral("选项"), this));
    cbOption = new QComboBox(this);
    // The index is the condition itself: 1 asks for vouchers already chosen, 0 for those not yet
    // chosen.
    cbOption->addItems({QStringLiteral("显示没有选择过的凭证"), QStringLiteral("显示已经选择过的凭证")});
    top->addWidget(cbOption);
    layout->addLayout(top);
    layout->addWidget(ListGrid, 1);
    DetailGrid = listGrid({QStringLiteral("行号"), QStringLiteral("类型"), QStringLiteral("摘要"), QStringLiteral("科目"),
                           QStringLiteral("借方金额"), QStringLiteral("贷方金额"), QStringLiteral("部门"), QStringLiteral("经办人")},
                          this);
    layout->addWidget(DetailGrid, 1);
    connect(btnConditions, &QPushButton::clicked, this, &TfrmGetFinanceVoucher::askConditions);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmGetFinanceVoucher::refresh);
    connect(btnChoose, &QPushButton::clicked, this, &TfrmGetFinanceVoucher::choose);
    connect(btnHelp, &QPushButton::clicked, this, [this] { forms::ShowHelp(m_dm.GetFunctionHelp(QStringLiteral("凭证引入"))); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the entries are added, because adding the first one changes the current
    // index and would start a query on a half-built dialog.
    connect(cbOption, &QComboBox::currentIndexChanged, this, &TfrmGetFinanceVoucher::refresh);
    // A filter or a sort may put another voucher on the current row.
    connect(&ListGrid->Model(), &controls::GeneralGridModel::currentRowChanged, this, &TfrmGetFinanceVoucher::showLines);
    connect(&ListGrid->Model(), &controls::GeneralGridModel::viewReset, this, &TfrmGetFinanceVoucher::showLines);
    connect(ListGrid, &forms::TextListGrid::activated, this, &TfrmGetFinanceVoucher::choose);
    // Return and the keypad's Enter are two different Qt keys, so both are tested; they choose the
    // current voucher as activating a row does.
    connect(ListGrid, &controls::TGeneralGrid::OnKeyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            choose();
    });
    // The first query runs in the constructor, and has to come last because it uses both grids and
    // the option box.
    showConditions();
    refresh();
}

// Kind 3 is shown as wages and any other value as fixed assets, in line with the kinds that the
// condition box gives.
void TfrmGetFinanceVoucher::showConditions()
{
    lblKind->setText(QStringLiteral("业务类型：") + (m_kind == 3 ? QStringLiteral("工资") : QStringLiteral("固定资产")));
    lblBegin->setText(QStringLiteral("开始日期：") + m_begin);
    lblEnd->setText(QStringLiteral("结束日期：") + m_end);
}

// Sets the three conditions together before the labels and the list are renewed, so the labels
// match the list that is queried.
void TfrmGetFinanceVoucher::setConditions(int kind, const QString& begin, const QString& end)
{
    m_kind = kind;
    m_begin = begin;
    m_end = end;
    showConditions();
    refresh();
}

// The box works on copies; cancelling leaves the conditions and the list as they were.
void TfrmGetFinanceVoucher::askConditions()
{
    int kind = m_kind;
    QString begin = m_begin, end = m_end;
    if (AskPreparedVoucherConditions(m_dm, kind, begin, end))
        setConditions(kind, begin, end);
}

void TfrmGetFinanceVoucher::refresh()
{
    m_list.load(m_kind, m_begin, m_end, cbOption->currentIndex() == 1);
    QList<QStringList> rows;
    for (const PreparedVoucherList::Row& r : m_list.rows())
        rows.append({r.kindName, r.date, r.summary, r.maker});
    m_linesShown = -2; // none yet: the new list's first row (or none) is shown
    // Filling the grid may already reach showLines() through its signals; the call below then
    // finds the row marked as shown and does not read its lines twice.
    ListGrid->setRows(rows);
    showLines();
}

// Several signals can report the same row, so m_linesShown remembers the last one and spares a
// second read. It has to be reset when the list is loaded again, as the same index then means
// another voucher.
void TfrmGetFinanceVoucher::showLines()
{
    const int r = ListGrid->currentIndex();
    if (r == m_linesShown)
        return; // that row's lines are shown already
    m_linesShown = r;
    // An index outside the list gives no lines, which also keeps the loop below from reading a row
    // that does not exist.
    const QList<PreparedVoucherList::Line> lines = r >= 0 && r < m_list.rows().size() ? m_list.lines(m_list.rows()[r].id)
                                                                                      : QList<PreparedVoucherList::Line>{};
    DetailGrid->setRowCount(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        setRow(DetailGrid, i,
               {QString::number(i + 1), m_list.rows()[r].kindName, lines[i].summary, lines[i].account, lines[i].debit, lines[i].credit,
                lines[i].department, lines[i].employee});
}

// The model decides whether the row may be chosen; if it refuses, the dialog stays open. The row
// is stored before accept() because the caller reads it once exec() returns.
void TfrmGetFinanceVoucher::choose()
{
    const int r = ListGrid->currentIndex();
    if (m_list.choose(r)) {
        m_chosen = r;
        accept();
    }
}

// kind, begin and end are written only after the box is confirmed; on cancel they keep the
// caller's values. Their incoming values are not used to preset the box.
bool AskPreparedVoucherConditions(client::TdmClient& dm, int& kind, QString& begin, QString& end)
{
    using C = forms::TCondControl;
    forms::TCondition set;
    set.TitleNo = 1008;
    forms::TConditionItem k;
    k.BasicType = btCustom01;
    k.ControlType = C::ComboBox;
    k.CustomCaptionNo = 2700;
    // The order matters, as the kind is computed from the choice. The library text names the first
    // entry, with a fixed caption when that text is empty.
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
    // Choice 0, fixed assets, becomes kind 2, and choice 1, wages, becomes kind 3, the value that
    // showConditions() tests.
    kind = int(conditions.integer(btCustom01)) + 2;
    begin = conditions.text(btDateBegin);
    end = conditions.text(btDateEnd);
    return true;
}

// Asks for the conditions first and then opens the picker. Cancelling either one returns false
// with kind, id and billstyle untouched.
bool PickPreparedVoucher(client::TdmClient& dm, int mode, int& kind, qint64& id, int& billstyle, QWidget* parent)
{
    Q_UNUSED(mode);
    int chosenKind = 2;
    QString begin, end;
    if (!AskPreparedVoucherConditions(dm, chosenKind, begin, end))
        return false;
    TfrmGetFinanceVoucher picker(dm, chosenKind, begin, end, parent);
    if (picker.exec() != QDialog::Accepted || picker.chosenRow() < 0)
        return false;
    // The kind is taken from the picker and not from chosenKind, since the user can change the
    // conditions inside the dialog. The chosen row is an index into the picker's own list, so it
    // is read while the picker still exists.
    kind = picker.kind();
    id = picker.list().rows()[picker.chosenRow()].id;
    billstyle = picker.list().rows()[picker.chosenRow()].billstyle;
    return true;
}

} // namespace ledra::vouchers
