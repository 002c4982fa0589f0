/*
 * Three windows over the cash flow catalogue: a dialog for one item, the list of items, and the
 * grid of opening amounts by month. The list hands an item to the dialog through runDialog and
 * then reads the items again into m_items, where position r is grid row r. The openings window
 * gets its months in start() and sends each changed amount to m_openings from cellEdited, with
 * m_filling telling the user's edits from the window's own writes. Both main windows delete
 * themselves on close, so a pointer to one ends with it.
 */
#include "modules/analyses/CashFlowWindows.h"

#include "common/format/NumberFormat.h"
#include "controls/edits/AmountDelegate.h"
#include "common/routines/NumberParsers.h"
#include "forms/print/FormPrint.h"
#include "modules/books/AccountBooks.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/SharedLookups.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::analyses {

namespace {

QTableWidget* plainGrid(const QStringList& captions, QWidget* parent)
{
    auto* grid = new QTableWidget(0, int(captions.size()), parent);
    grid->setHorizontalHeaderLabels(captions);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QPushButton* bottomButton(QBoxLayout* row, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    // Push buttons in a QDialog are auto-default, and Enter in a line edit would then press one of
    // them. With this off, Enter is left to the returnPressed handlers that move the focus.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

} // namespace

// ---- one item ----------------------------------------------------------------------------

TAddMoneyStreamform::TAddMoneyStreamform(client::TdmClient& dm, QChar mode, const CashFlowItemRow& item, QWidget* parent)
    : QDialog(parent)
    , m_edit(dm, mode, item)
{
    setObjectName(QStringLiteral("AddMoneyStreamform"));
    setWindowTitle(m_edit.caption());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtname = new QLineEdit(m_edit.name, this);
    edtcode = new QLineEdit(m_edit.code, this);
    edtcode->setMaxLength(25);
    // The star admits an empty text, so an empty code still reaches m_edit.confirm().
    edtcode->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]*")), edtcode));
    edtcode->setEnabled(m_edit.codeEditable());
    form->addRow(QStringLiteral("项目名称"), edtname);
    form->addRow(QStringLiteral("项目编码"), edtcode);
    layout->addLayout(form);
    auto* direction = new QGroupBox(QStringLiteral("流动方向"), this);
    auto* directions = new QHBoxLayout(direction);
    rbInflow = new QRadioButton(QStringLiteral("&1 流入"), direction);
    rbOutflow = new QRadioButton(QStringLiteral("&2 流出"), direction);
    directions->addWidget(rbInflow);
    directions->addWidget(rbOutflow);
    (m_edit.inflow ? rbInflow : rbOutflow)->setChecked(true);
    layout->addWidget(direction);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btbyes = bottomButton(buttons, QStringLiteral("确定"), this);
    btbno = bottomButton(buttons, QStringLiteral("退出"), this);
    layout->addLayout(buttons);
    connect(btbyes, &QPushButton::clicked, this, &TAddMoneyStreamform::confirm);
    connect(btbno, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a field moves on; in the dialog it confirms.
    connect(edtname, &QLineEdit::returnPressed, edtcode,
            [this] { (edtcode->isEnabled() ? edtcode : static_cast<QWidget*>(rbInflow))->setFocus(); });
    connect(edtcode, &QLineEdit::returnPressed, rbInflow, [this] { rbInflow->setFocus(); });
}

// Copies the fields into m_edit first, which has no sight of the widgets. A refusal leaves the
// dialog open with the typed text and puts the focus on the name when that was given as the cause,
// otherwise on the code.
void TAddMoneyStreamform::confirm()
{
    m_edit.name = edtname->text();
    m_edit.code = edtcode->text();
    m_edit.inflow = rbInflow->isChecked();
    CashFlowItemEdit::Focus focus = CashFlowItemEdit::Focus::None;
    if (m_edit.confirm(&focus)) {
        accept();
        return;
    }
    (focus == CashFlowItemEdit::Focus::Name ? edtname : edtcode)->setFocus();
}

bool EditCashFlowItem(client::TdmClient& dm, QChar mode, const CashFlowItemRow& item, QWidget* parent)
{
    TAddMoneyStreamform dialog(dm, mode, item, parent);
    // Only an add answers true: the list then asks for the next item.
    return dialog.exec() == QDialog::Accepted && mode == u'A';
}

// ---- the catalogue -----------------------------------------------------------------------

TEMoneySTform::TEMoneySTform(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("EMoneySTform"));
    FunctionCaption = QStringLiteral("现金流量代码设置");
    SetTitle(QStringLiteral("现金流量项目"));
    setWindowTitle(QStringLiteral("现金流量项目 ")); // the caption ends in a blank
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    MainGrid = plainGrid({QStringLiteral("序号"), QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("方向")}, pnlEntry);
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->installEventFilter(this);
    layout->addWidget(MainGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btbAdd = bottomButton(buttons, QStringLiteral("增加"), pnlEntry);
    btbDelete = bottomButton(buttons, QStringLiteral("删除"), pnlEntry);
    btbUpdate = bottomButton(buttons, QStringLiteral("修改"), pnlEntry);
    btbPrint = bottomButton(buttons, QStringLiteral("打印"), pnlEntry);
    btbExit = bottomButton(buttons, QStringLiteral("退出"), pnlEntry);
    layout->addLayout(buttons);
    runDialog = [this](QChar mode, const CashFlowItemRow& item) { return EditCashFlowItem(m_dm, mode, item, this); };
    connect(btbAdd, &QPushButton::clicked, this, &TEMoneySTform::addItems);
    connect(btbDelete, &QPushButton::clicked, this, &TEMoneySTform::deleteCurrent);
    connect(btbUpdate, &QPushButton::clicked, this, &TEMoneySTform::modifyCurrent);
    connect(btbPrint, &QPushButton::clicked, this, [this] { print(u'G'); });
    connect(btbExit, &QPushButton::clicked, this, &QWidget::close);
    // A double click on an empty row does nothing, unlike Enter there, which adds an item.
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (currentIndex() >= 0)
            modifyCurrent();
    });
}

// Reads into a local list first, so a failed read leaves both m_items and the grid as they were.
// The two are replaced together because currentIndex() uses the row number as the position in
// m_items.
void TEMoneySTform::loadItems()
{
    QList<CashFlowItemRow> items;
    if (!loadCashFlowItems(m_dm, false, items))
        return;
    m_items = items;
    MainGrid->clearContents();
    // At least 18 rows, and at least one empty row below the items: 5 items give 18 rows, 18 items
    // give 19. The spare row is where Enter adds.
    MainGrid->setRowCount(std::max(18, int(m_items.size()) + 1));
    for (int r = 0; r < m_items.size(); ++r) {
        const CashFlowItemRow& item = m_items[r];
        const QStringList cells{QString::number(r + 1), item.code, item.name, item.directionText()};
        for (int c = 0; c < cells.size(); ++c)
            MainGrid->setItem(r, c, readOnlyItem(cells[c]));
    }
}

// Gives -1 both when no cell is current and on the empty rows below the items, so callers can
// index m_items with any other answer.
int TEMoneySTform::currentIndex() const
{
    const int r = MainGrid->currentRow();
    return r >= 0 && r < m_items.size() ? r : -1;
}

// Each stored add brings the dialog up again with an empty item, after a reload that shows the new
// one. The last reload runs also when the dialog was left at once.
void TEMoneySTform::addItems()
{
    while (runDialog(u'A', {}))
        loadItems();
    loadItems();
}

void TEMoneySTform::modifyCurrent()
{
    const int r = currentIndex();
    if (r < 0)
        return;
    // The answer isn't used: a change answers false even when stored, so the list is read again in
    // either case.
    runDialog(u'U', m_items[r]);
    loadItems();
}

void TEMoneySTform::deleteCurrent()
{
    // The row test comes first and guards the index. A delete that answers false leaves the list
    // without a reload.
    const int r = currentIndex();
    if (r >= 0 && deleteCashFlowItem(m_dm, m_items[r]))
        loadItems();
}

void TEMoneySTform::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on a filled row changes it, on an empty row adds.
        currentIndex() >= 0 ? modifyCurrent() : addItems();
        return;
    case Qt::Key_Insert:
        addItems();
        return;
    case Qt::Key_Delete:
        deleteCurrent();
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        TfrmMDIParent::keyPressEvent(e);
    }
}

bool TEMoneySTform::print(QChar choice, const QString& outputFile)
{
    return books::printTable(QStringLiteral("现金流量项目"), {forms::PrintHeadEntry(QStringLiteral("标题"), windowTitle())},
                             books::gridCopy(*MainGrid), choice, outputFile);
}

// The window is shown before its items are read, so a failed read leaves it open with an empty
// grid.
TEMoneySTform* ShowCashFlowItems(client::TdmClient& dm)
{
    auto* window = new TEMoneySTform(dm);
    forms::ShowMdiChild(window);
    client::DataModuleServices calls(dm);
    forms::WriteSysLog(calls, QStringLiteral("进入现金流量表代码设置!"));
    window->loadItems();
    return window;
}

// ---- the openings ------------------------------------------------------------------------

namespace {
// The order has to match the captions given to plainGrid and the fixed cells in loadMonth. The
// columns before ocDebit are read-only; ocCount, here 6, bounds the loop over the empty rows.
enum OpeningColumn { ocRow, ocCode, ocName, ocDirection, ocDebit, ocCredit, ocCount };
}

TMoneyStreamIniform::TMoneyStreamIniform(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_openings(dm)
{
    setObjectName(QStringLiteral("MoneyStreamIniform"));
    FunctionCaption = QStringLiteral("现金流量初始数据");
    setWindowTitle(QStringLiteral("现金流量初始数据"));
    SetTitle(QStringLiteral("现金流量初始数据"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("初始化月份:"), pnlEntry));
    cmbmonth = new QComboBox(pnlEntry);
    top->addWidget(cmbmonth);
    top->addStretch();
    layout->addLayout(top);
    MainGrid = plainGrid({QStringLiteral("序号"), QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("方向"),
                          QStringLiteral("借方期初"), QStringLiteral("贷方期初")},
                         pnlEntry);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // setItemDelegate doesn't take ownership, so the grid is made the delegate's parent to free
    // it.
    MainGrid->setItemDelegate(new controls::AmountDelegate(MainGrid));
    layout->addWidget(MainGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btbPrint = bottomButton(buttons, QStringLiteral("打印"), pnlEntry);
    btbExit = bottomButton(buttons, QStringLiteral("退出"), pnlEntry);
    layout->addLayout(buttons);
    connect(btbPrint, &QPushButton::clicked, this, [this] { print(u'G'); });
    connect(btbExit, &QPushButton::clicked, this, &QWidget::close);
    // itemChanged also fires when code changes a cell's text or background, so cellEdited has to
    // check m_filling.
    connect(MainGrid, &QTableWidget::itemChanged, this, &TMoneyStreamIniform::cellEdited);
    connect(cmbmonth, &QComboBox::currentIndexChanged, this, &TMoneyStreamIniform::loadMonth);
}

// Has to run once the window is built, as the constructor leaves the month box empty. Without
// months it stops before anything is touched.
bool TMoneyStreamIniform::start()
{
    const QStringList months = m_openings.months();
    if (months.isEmpty())
        return false;
    // clear(), addItems() and setCurrentIndex() can emit currentIndexChanged, and each signal
    // would load the grid. Blocked, they leave the single loadMonth() below.
    const QSignalBlocker block(cmbmonth);
    cmbmonth->clear();
    cmbmonth->addItems(months);
    cmbmonth->setCurrentIndex(m_openings.startMonth() - 1);
    loadMonth();
    return true;
}

// The month is the position in the box, not its text: index 0 is month 1. Without a selection the
// index is -1 and the answer 0, which loadMonth refuses.
int TMoneyStreamIniform::month() const
{
    return cmbmonth->currentIndex() + 1;
}

// Reads the openings anew for each month chosen, then shows that month's debit and credit. A
// failed read returns before the grid is touched.
void TMoneyStreamIniform::loadMonth()
{
    if (month() < 1 || !m_openings.load())
        return;
    // The old value comes back when the scope ends. Without the flag, cellEdited would take the
    // cells filled here for input and try to store them.
    const QScopedValueRollback filling(m_filling, true);
    const QList<CashFlowItemRow>& items = m_openings.items();
    MainGrid->clearContents();
    MainGrid->setRowCount(std::max(17, int(items.size()) + 1));
    for (int r = 0; r < items.size(); ++r) {
        const CashFlowItemRow& item = items[r];
        const QStringList fixed{QString::number(r + 1), item.code, item.name, item.directionText()};
        for (int c = 0; c < fixed.size(); ++c) {
            MainGrid->setItem(r, c, readOnlyItem(fixed[c]));
            MainGrid->item(r, c)->setBackground(QColor(238, 238, 238));
        }
        // These two cells keep the default flags and so can be edited. The amounts are indexed by
        // month from 0: month 3 reads debit[2] and credit[2].
        MainGrid->setItem(r, ocDebit, new QTableWidgetItem(RoundTo4Str(item.debit[std::size_t(month() - 1)])));
        MainGrid->setItem(r, ocCredit, new QTableWidgetItem(RoundTo4Str(item.credit[std::size_t(month() - 1)])));
    }
    // The rows below the items take no amounts.
    for (int r = int(items.size()); r < MainGrid->rowCount(); ++r)
        for (int c = 0; c < ocCount; ++c)
            MainGrid->setItem(r, c, readOnlyItem(QString()));
}

// Stores one changed amount, then shows it reformatted, or the old one again if the store is
// refused. Changes are ignored during a fill, outside the two amount columns and on rows without
// an item.
void TMoneyStreamIniform::cellEdited(QTableWidgetItem* item)
{
    if (m_filling || !item || (item->column() != ocDebit && item->column() != ocCredit))
        return;
    const int r = item->row();
    if (r >= m_openings.items().size())
        return;
    const CashFlowItemRow& stored = m_openings.items()[r];
    // Copied before the store, so the old amount is at hand for a refusal whatever store() does to
    // the items.
    const double before = (item->column() == ocDebit ? stored.debit : stored.credit)[std::size_t(month() - 1)];
    // The setText calls below raise itemChanged again and would come back here without this.
    const QScopedValueRollback filling(m_filling, true);
    // An emptied cell sends nothing and shows its amount again.
    if (item->text().trimmed().isEmpty() || StrToMoney(item->text()) == before) {
        // An amount retyped with the same value lands here as well: 12.50 over a stored 12.5 is
        // reformatted and not sent.
        item->setText(RoundTo4Str(before));
        return;
    }
    // store() takes both sides of the item, so the unchanged one is read from its cell too.
    const QString debit = MainGrid->item(r, ocDebit)->text(), credit = MainGrid->item(r, ocCredit)->text();
    item->setText(m_openings.store(r, month(), debit, credit) ? RoundTo4Str(StrToMoney(item->text())) : RoundTo4Str(before));
}

bool TMoneyStreamIniform::print(QChar choice, const QString& outputFile)
{
    return books::printTable(QStringLiteral("现金流量初始数据"),
                             {forms::PrintHeadEntry(QStringLiteral("标题"), windowTitle()),
                              forms::PrintHeadEntry(QStringLiteral("初始月份"), cmbmonth->currentText())},
                             books::gridCopy(*MainGrid), choice, outputFile);
}

// Unlike the catalogue, this window is filled before it is shown. When start() finds no month, the
// window was never on screen and no closing will free it, so it is deleted here and the caller
// gets nullptr. The log entry is written in both cases.
TMoneyStreamIniform* ShowCashFlowOpening(client::TdmClient& dm)
{
    auto* window = new TMoneyStreamIniform(dm);
    client::DataModuleServices calls(dm);
    forms::WriteSysLog(calls, QStringLiteral("进入现金流量表初始数据!"));
    if (!window->start()) {
        delete window;
        return nullptr;
    }
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::analyses
