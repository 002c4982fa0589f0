/*
 * Runs the voucher wizard in one of two directions fixed at construction: mode 1 reads a text file
 * into a check grid and imports it, and mode 2 lists vouchers of a date range and writes them to a
 * file. Both directions pass through the same account mapping page, whose rows belong to the kind
 * in m_kind, so that field has to be set before the mapping is loaded. The next() and back()
 * methods move between the pages and decide which buttons are live. An import can start only after
 * a passed check, and a change to its lines withdraws that permission. Grid filling is marked with
 * m_filling so that the change handlers react to the user alone.
 */
#include "modules/vouchers/TfrmInOutVoucher.h"

#include "common/format/FileRoutines.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QDate>
#include <QtCore/QScopedValueRollback>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFileDialog>
#include <QtGui/QAction>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::vouchers {

namespace {

// Captions of fields 1 to 24, where field n sits at index n - 1. The three empty strings keep
// fields 14 to 16 in place; their columns are hidden, but dropping the entries would shift the
// captions from field 17 on.
const QStringList kFieldCaptions{QStringLiteral("制单日期 "),
                                 QStringLiteral("凭证类别"),
                                 QStringLiteral("凭证号"),
                                 QStringLiteral("附件张数"),
                                 QStringLiteral("摘要"),
                                 QStringLiteral("科目编码"),
                                 QStringLiteral("借方金额"),
                                 QStringLiteral("贷方金额"),
                                 QStringLiteral("借方外币金额"),
                                 QStringLiteral("贷方外币金额"),
                                 QStringLiteral("借方数量"),
                                 QStringLiteral("贷方数量"),
                                 QStringLiteral("制单人姓名"),
                                 QString(),
                                 QString(),
                                 QString(),
                                 QStringLiteral("部门"),
                                 QStringLiteral("经办人"),
                                 QStringLiteral("供应商"),
                                 QStringLiteral("客户"),
                                 QStringLiteral("项目"),
                                 QStringLiteral("结算方式"),
                                 QStringLiteral("结算日期"),
                                 QStringLiteral("结算票号")};

// The 41 columns of the list grid: the status, then fields 1..40.
QStringList listCaptions(bool exportList, bool byName)
{
    // With the status in column 0, field n lands in column n. The rest of the code relies on this
    // when it uses a column index as a field number.
    QStringList c{QStringLiteral("状态")};
    for (int n = 1; n <= 40; ++n) {
        // Fields past the fixed captions are numbered from 1 again: n = 25 gives "自定义项目1" and n =
        // 40 gives "自定义项目16". Fields 17 to 22 of an export also say what their values are, so
        // field 17 reads "部门编号" or "部门名称".
        QString caption = n <= kFieldCaptions.size() ? kFieldCaptions[n - 1] : QStringLiteral("自定义项目%1").arg(n - 24);
        if (exportList && n >= 17 && n <= 22)
            caption += byName ? QStringLiteral("名称") : QStringLiteral("编号");
        c.append(caption);
    }
    return c;
}

// Prepares the list grid for either direction. The hidden columns still exist and take values, so
// the cells can be filled without skipping any field.
void setupListGrid(QTableWidget* grid, const QStringList& captions)
{
    grid->setColumnCount(int(captions.size()));
    grid->setHorizontalHeaderLabels(captions);
    // These are the fields with an empty caption; the loop after it hides the 16 custom fields.
    for (int c = 14; c <= 16; ++c)
        grid->setColumnHidden(c, true);
    for (int c = 25; c <= 40; ++c)
        grid->setColumnHidden(c, true);
}

// Item role under which the system code cell of a mapping row carries the account's id. The id is
// not visible in the grid, yet it has to survive the trip from setMappingRows() to mappingRows().
constexpr int kSystemIdRole = Qt::UserRole + 1;

} // namespace

// Builds all the pages for both modes, though a given wizard visits only those of its own
// direction. Page indexes therefore stay the same in either mode, and the order of the addWidget
// calls on Notebook must not change.
TfrmInOutVoucher::TfrmInOutVoucher(client::TdmClient& dm, int mode, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_mode(mode)
    , m_import(dm)
{
    setObjectName(QStringLiteral("frmInOutVoucher"));
    setWindowTitle(mode == 1 ? QStringLiteral("凭证导入向导") : QStringLiteral("凭证导出向导"));
    auto* layout = new QVBoxLayout(this);
    Notebook = new QStackedWidget(this);
    layout->addWidget(Notebook, 1);

    // This page is skipped at start, but it occupies index 0; without it each later page would
    // move down by one.
    Notebook->addWidget(new QLabel(mode == 1 ? QStringLiteral("欢迎使用凭证导入向导") : QStringLiteral("欢迎使用凭证导出向导"), Notebook));

    auto* load = new QWidget(Notebook);
    auto* loadLayout = new QHBoxLayout(load);
    edtFileName = new QLineEdit(load);
    auto* browse = new QPushButton(QStringLiteral("..."), load);
    loadLayout->addWidget(edtFileName, 1);
    loadLayout->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("文本文件 (*.txt);;所有文件 (*.*)"));
        // A cancelled file dialog returns an empty string, and the path already typed then stays.
        if (!f.isEmpty())
            edtFileName->setText(f);
    });
    Notebook->addWidget(load);

    auto* advance = new QWidget(Notebook);
    auto* advanceLayout = new QVBoxLayout(advance);
    advanceLayout->addWidget(new QLabel(mode == 1 ? QStringLiteral("请设置导入文件的科目对应关系")
                                                  : QStringLiteral("请选择要导出凭证的辅助信息 设置科目对应关系"),
                                        advance));
    // "导出辅助信息", "辅助信息格式" and "对应科目设置", each option set in its box.
    auto* options = new QHBoxLayout;
    auto* itemsBox = new QGroupBox(QStringLiteral("导出辅助信息"), advance);
    auto* items = new QHBoxLayout(itemsBox);
    cbDepartment = new QCheckBox(QStringLiteral("部    门"), itemsBox);
    cbEmployee = new QCheckBox(QStringLiteral("经 办 人"), itemsBox);
    cbPartner = new QCheckBox(QStringLiteral("往来单位"), itemsBox);
    cbProject = new QCheckBox(QStringLiteral("项    目"), itemsBox);
    cbSettlement = new QCheckBox(QStringLiteral("结算方式"), itemsBox);
    // The auxiliary items are a choice of the export alone. An import shows them checked and
    // locked.
    for (QCheckBox* c : {cbDepartment, cbEmployee, cbPartner, cbProject, cbSettlement}) {
        c->setChecked(true);
        c->setEnabled(mode == 2);
        items->addWidget(c);
    }
    options->addWidget(itemsBox, 1);
    auto* formatBox = new QGroupBox(QStringLiteral("辅助信息格式"), advance);
    auto* format = new QHBoxLayout(formatBox);
    rbCode = new QRadioButton(QStringLiteral("编    号"), formatBox);
    rbName = new QRadioButton(QStringLiteral("名    称"), formatBox);
    rbCode->setChecked(true);
    rbCode->setEnabled(mode == 2);
    rbName->setEnabled(mode == 2);
    format->addWidget(rbCode);
    format->addWidget(rbName);
    options->addWidget(formatBox);
    advanceLayout->addLayout(options);
    // The mapping choice has a group box of its own because radio buttons with the same parent
    // exclude each other; sharing a parent with the code/name pair would leave just one of the
    // four checked.
    auto* mapping = new QGroupBox(QStringLiteral("对应科目设置"), advance);
    auto* mappingLayout = new QHBoxLayout(mapping);
    rbMapping = new QRadioButton(QStringLiteral("使用科目自动对应"), mapping);
    rbNoMapping = new QRadioButton(QStringLiteral("禁用科目对应"), mapping);
    rbMapping->setChecked(true);
    mappingLayout->addWidget(rbMapping);
    mappingLayout->addWidget(rbNoMapping);
    advanceLayout->addWidget(mapping);
    // The columns depend on the direction. An import has number, file code, system code, system
    // name; an export has number, system code, system name, exported code. The system code is thus
    // in column 2 or column 1, with the system name right after it.
    MapGrid = new QTableWidget(0, 4, advance);
    MapGrid->setHorizontalHeaderLabels(mode == 1 ? QStringList{QStringLiteral("序号"), QStringLiteral("文件中科目编码"),
                                                               QStringLiteral("对应科目编码"), QStringLiteral("对应科目名称")}
                                                 : QStringList{QStringLiteral("序号"), QStringLiteral("科目编码"),
                                                               QStringLiteral("科目名称"), QStringLiteral("对应导出科目编码")});
    MapGrid->verticalHeader()->hide();
    advanceLayout->addWidget(MapGrid, 1);
    connect(rbNoMapping, &QRadioButton::toggled, MapGrid, &QWidget::setDisabled);
    // itemChanged also fires when code sets an item, so without the m_filling test a freshly
    // loaded mapping would already count as edited.
    connect(MapGrid, &QTableWidget::itemChanged, this, [this] {
        if (!m_filling)
            m_mappingModified = true;
    });
    // Double-clicking the system side of a row opens the account selection; the other side holds
    // the foreign code and is left to typing.
    connect(MapGrid, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        const bool systemSide = m_mode == 1 ? (c == 2 || c == 3) : (c == 1 || c == 2);
        accounts::TAtypeBase chosen;
        if (!systemSide
            || !accounts::SelectAccount(m_dm, QStringLiteral("0000000000"), QString(), chosen, 0, false, false, QString(), false, this))
            return;
        const int codeColumn = m_mode == 1 ? 2 : 1;
        // The new item has to be in place before the id is stored, since setItem discards the old
        // item together with its data. These calls run with m_filling off, so the choice marks the
        // mapping as modified.
        MapGrid->setItem(r, codeColumn, new QTableWidgetItem(chosen.aCode));
        MapGrid->item(r, codeColumn)->setData(kSystemIdRole, chosen.dataid);
        MapGrid->setItem(r, codeColumn + 1, new QTableWidgetItem(chosen.wh_mc));
        // Filling the last row adds another, so there is still an empty row below to continue in.
        if (r == MapGrid->rowCount() - 1)
            MapGrid->insertRow(MapGrid->rowCount());
    });
    // The mapping grid's pop-up menu.
    pmMapping = new QMenu(MapGrid);
    // A blank row alone does not mark the mapping as modified, as inserting a row changes no item;
    // mappingRows() leaves such rows out.
    acAddMapRow = pmMapping->addAction(QStringLiteral("添加一条空白记录"), this, [this] { MapGrid->insertRow(MapGrid->rowCount()); });
    acDeleteMapRow = pmMapping->addAction(QStringLiteral("删除该项对应关系"), this, &TfrmInOutVoucher::deleteMappingRow);
    acClearMapping = pmMapping->addAction(QStringLiteral("清空所有对应关系"), this, &TfrmInOutVoucher::clearMapping);
    acReloadMapping = pmMapping->addAction(QStringLiteral("重新导入对应关系"), this, &TfrmInOutVoucher::loadMapping);
    MapGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MapGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmMapping->popup(MapGrid->viewport()->mapToGlobal(at)); });
    Notebook->addWidget(advance);

    auto* dates = new QWidget(Notebook);
    auto* datesLayout = new QFormLayout(dates);
    // The range starts as the current period, whose bounds arrive as yyyy-MM-dd text.
    // fillExportList() turns the chosen dates back into the same form.
    dtpBegin = new QDateEdit(QDate::fromString(dm.GetCurPeriodBegin(), QStringLiteral("yyyy-MM-dd")), dates);
    dtpEnd = new QDateEdit(QDate::fromString(dm.GetCurPeriodEnd(), QStringLiteral("yyyy-MM-dd")), dates);
    for (QDateEdit* d : {dtpBegin, dtpEnd})
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    datesLayout->addRow(new QLabel(QStringLiteral("请选择导出凭证日期范围"), dates));
    datesLayout->addRow(QStringLiteral("开始日期"), dtpBegin);
    datesLayout->addRow(QStringLiteral("结束日期"), dtpEnd);
    Notebook->addWidget(dates);

    auto* view = new QWidget(Notebook);
    auto* viewLayout = new QVBoxLayout(view);
    // One grid serves both directions: it is created on the export's view page, and showPage()
    // moves it to the run page for an import. The 41 columns are the status and the 40 fields.
    ListGrid = new QTableWidget(0, 41, view);
    ListGrid->verticalHeader()->hide();
    lblCount = new QLabel(QStringLiteral("凭证张数:0"), view);
    viewLayout->addWidget(ListGrid, 1);
    viewLayout->addWidget(lblCount);
    Notebook->addWidget(view);

    auto* run = new QWidget(Notebook);
    auto* runLayout = new QVBoxLayout(run);
    ErrorList = new QListWidget(run);
    runLayout->addWidget(ErrorList);
    auto* runOptions = new QHBoxLayout;
    cbSingle = new QCheckBox(QStringLiteral("单个修改"), run);
    rbShowList = new QRadioButton(QStringLiteral("显示导入列表"), run);
    rbShowErrors = new QRadioButton(QStringLiteral("显示导入出错信息"), run);
    rbShowList->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{cbSingle, rbShowList, rbShowErrors})
        runOptions->addWidget(w);
    runOptions->addStretch();
    runLayout->addLayout(runOptions);
    Notebook->addWidget(run);
    // The toggled handler below runs only when the choice changes, so the starting state, with the
    // grid shown and the errors hidden, is set here by hand.
    ErrorList->hide();
    connect(rbShowErrors, &QRadioButton::toggled, this, [this](bool errors) {
        ErrorList->setVisible(errors);
        ListGrid->setVisible(!errors);
    });
    // Both handlers are connected in either mode and leave at once unless the wizard is importing.
    connect(ListGrid, &QTableWidget::itemChanged, this, &TfrmInOutVoucher::importCellTyped);
    connect(ListGrid, &QTableWidget::cellDoubleClicked, this, &TfrmInOutVoucher::pickIntoCheckGrid);

    auto* buttons = new QHBoxLayout;
    btnCheck = new QPushButton(QStringLiteral("数 据 检 查"), this);
    btnPrev = new QPushButton(QStringLiteral("上一步(&P)"), this);
    btnNext = new QPushButton(QStringLiteral("下一步(&N)"), this);
    btnStart = new QPushButton(QStringLiteral("开始(&R)"), this);
    auto* exit = new QPushButton(QStringLiteral("退出(&E)"), this);
    for (QPushButton* b : {btnCheck, btnPrev, btnNext, btnStart, exit})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(btnCheck, &QPushButton::clicked, this, [this] { checkData(); });
    connect(btnPrev, &QPushButton::clicked, this, &TfrmInOutVoucher::back);
    connect(btnNext, &QPushButton::clicked, this, &TfrmInOutVoucher::next);
    connect(btnStart, &QPushButton::clicked, this, &TfrmInOutVoucher::start);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // The check button belongs to the run page of an import and appears when next() gets there.
    // Start stays off until an export list has been built or an import check has passed.
    btnCheck->hide();
    btnPrev->setEnabled(false);
    btnStart->setEnabled(false);
    // Past the choice at once, to the first page of the direction.
    showPage(mode == 1 ? ImportLoadFile : ExportSelectDate);
}

int TfrmInOutVoucher::page() const
{
    return Notebook->currentIndex();
}

void TfrmInOutVoucher::showPage(Page p)
{
    // The pages were added in the order of Page.
    Notebook->setCurrentIndex(int(p));
    // The run page of an import shows its check grid.
    if (p == Run && ListGrid->parentWidget() != Notebook->widget(Run)) {
        // The move happens once, as the parent test fails on later visits. It is never undone,
        // because a wizard that reaches the run page is importing and has no use for the view
        // page. Index 0 puts the grid above the error list and the options.
        ListGrid->setParent(Notebook->widget(Run));
        static_cast<QVBoxLayout*>(Notebook->widget(Run)->layout())->insertWidget(0, ListGrid, 1);
    }
}

// Takes the export settings from the controls as they are at the moment of the call. The kind
// comes from m_kind, which next() sets on leaving the first page.
ExportOptions TfrmInOutVoucher::options() const
{
    ExportOptions o;
    o.department = cbDepartment->isChecked();
    o.employee = cbEmployee->isChecked();
    o.partner = cbPartner->isChecked();
    o.project = cbProject->isChecked();
    o.settlement = cbSettlement->isChecked();
    o.byName = rbName->isChecked();
    o.mapping = rbMapping->isChecked();
    o.kind = m_kind;
    return o;
}

// Replaces the grid's content with the given rows and leaves the mapping unmodified. One row more
// than needed is made, so 3 rows give a grid of 4 with the last one empty for typing.
void TfrmInOutVoucher::setMappingRows(const QList<CodeRow>& rows)
{
    m_filling = true;
    MapGrid->setRowCount(int(rows.size()) + 1);
    MapGrid->clearContents();
    for (int r = 0; r < rows.size(); ++r) {
        const CodeRow& m = rows[r];
        // The cells follow the column order of the direction, and mappingRows() reads them back by
        // the same positions; a change to one has to be made in the other.
        const QStringList cells = m_mode == 1 ? QStringList{QString::number(r + 1), m.otherCode, m.systemCode, m.systemName}
                                              : QStringList{QString::number(r + 1), m.systemCode, m.systemName, m.otherCode};
        for (int c = 0; c < 4; ++c)
            MapGrid->setItem(r, c, new QTableWidgetItem(cells[c]));
        MapGrid->item(r, m_mode == 1 ? 2 : 1)->setData(kSystemIdRole, m.systemId);
    }
    m_filling = false;
    m_mappingModified = false;
}

// Reads the grid back into code rows, the reverse of setMappingRows(). A row counts as soon as it
// has a system code or a foreign code, so half-filled rows are returned, while blank rows and rows
// with only a name are dropped.
QList<CodeRow> TfrmInOutVoucher::mappingRows() const
{
    QList<CodeRow> rows;
    // Cells that were never filled have no item at all and read as empty text.
    const auto cell = [this](int r, int c) {
        const QTableWidgetItem* i = MapGrid->item(r, c);
        return i ? i->text().trimmed() : QString();
    };
    for (int r = 0; r < MapGrid->rowCount(); ++r) {
        const int codeColumn = m_mode == 1 ? 2 : 1;
        const QTableWidgetItem* code = MapGrid->item(r, codeColumn);
        CodeRow m{code ? code->data(kSystemIdRole).toString() : QString(), cell(r, codeColumn), cell(r, codeColumn + 1),
                  cell(r, m_mode == 1 ? 1 : 3)};
        if (!m.systemCode.isEmpty() || !m.otherCode.isEmpty())
            rows.append(m);
    }
    return rows;
}

// Fills the grid from the stored mapping of the current kind. Edits not yet saved are lost and the
// modified mark is cleared, which is also how the menu's reload works.
void TfrmInOutVoucher::loadMapping()
{
    setMappingRows(loadCodeTable(m_dm, m_kind));
}

void TfrmInOutVoucher::deleteMappingRow()
{
    // Without a current cell the row is -1, and the test on r ends the condition before holds() is
    // called. The number in column 0 does not count as content, so an empty row is not removed.
    const int r = MapGrid->currentRow();
    const auto holds = [this, r](int c) {
        const QTableWidgetItem* i = MapGrid->item(r, c);
        return i && !i->text().trimmed().isEmpty();
    };
    if (r < 0 || !(holds(1) || holds(2) || holds(3)))
        return;
    MapGrid->removeRow(r);
    // The grid keeps one empty row to type into.
    if (MapGrid->rowCount() == 0)
        MapGrid->insertRow(0);
    // Removing a row raises no itemChanged, so the mark has to be set here.
    m_mappingModified = true;
}

// Empties the grid after a confirmation, leaving 7 blank rows. The stored mapping is untouched
// until leaveMapping() saves; if the user declines there, the old rows come back.
void TfrmInOutVoucher::clearMapping()
{
    if (forms::ShowMsg(QStringLiteral("是否删除当前所有的科目对应关系记录？"), QString(), forms::TMsgKind::mkConfirmation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return;
    m_filling = true;
    MapGrid->clearContents();
    MapGrid->setRowCount(7);
    m_filling = false;
    m_mappingModified = true;
}

// Settles pending mapping edits before the rows are used. Either answer ends with a reload, so
// after a refusal the grid holds the stored mapping again and the edits take no part in the import
// or export. The result is true in both cases.
bool TfrmInOutVoucher::leaveMapping()
{
    if (!m_mappingModified)
        return true;
    if (forms::ShowMsg(QStringLiteral("是保存当前科目对应关系设置？"), QStringLiteral("提示"), forms::TMsgKind::mkConfirmation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk)
        saveCodeTable(m_dm, m_kind, mappingRows());
    loadMapping();
    return true;
}

// Goes one page forward and prepares what that page shows. The work comes before showPage(), so a
// file that cannot be opened leaves the user on the file page with nothing changed.
void TfrmInOutVoucher::next()
{
    switch (page()) {
    case ImportLoadFile:
        if (!m_import.open(edtFileName->text()))
            return;
        // The file's header names the kind, and loadMapping() looks the mapping up by it, hence
        // this order. An export uses the fixed kind "2" instead.
        m_kind = m_import.header().kind;
        loadMapping();
        btnPrev->setEnabled(true);
        showPage(Advance);
        return;
    case ExportSelectDate:
        m_kind = QStringLiteral("2");
        loadMapping();
        btnPrev->setEnabled(true);
        showPage(Advance);
        return;
    case Advance:
        // Has to come before the list is built or the file is read, as both should work from the
        // settled mapping.
        leaveMapping();
        btnNext->setEnabled(false);
        if (m_mode == 2) {
            fillExportList();
            btnStart->setEnabled(true);
            showPage(ViewVoucher);
        } else {
            // The lines are read with the mapping applied at this point, so returning to the
            // mapping page and pressing Next again reads them anew. Start remains off until
            // checkData() passes.
            m_import.read(mappingRows());
            fillImportGrid();
            btnCheck->show();
            btnStart->setEnabled(false);
            showPage(Run);
        }
        return;
    default:
        return;
    }
}

// Goes one page back. From either result page it turns Next on again and takes away Start and the
// check, since the list is rebuilt on the way forward and an earlier result must not be started.
void TfrmInOutVoucher::back()
{
    switch (page()) {
    case Advance:
        btnPrev->setEnabled(false);
        showPage(m_mode == 1 ? ImportLoadFile : ExportSelectDate);
        return;
    case ViewVoucher:
    case Run:
        btnNext->setEnabled(true);
        btnStart->setEnabled(false);
        btnCheck->hide();
        showPage(Advance);
        return;
    default:
        return;
    }
}

// Builds the export list and keeps it in m_export, so that start() writes the same data the user
// has seen, even though the controls on earlier pages are read only here.
void TfrmInOutVoucher::fillExportList()
{
    setupListGrid(ListGrid, listCaptions(true, rbName->isChecked()));
    m_export = listExport(m_dm, dtpBegin->date().toString(QStringLiteral("yyyy-MM-dd")),
                          dtpEnd->date().toString(QStringLiteral("yyyy-MM-dd")), options());
    ListGrid->setRowCount(int(m_export.rows.size()));
    // Value c of a row is field c + 1 and goes to that column; the status column stays empty in an
    // export.
    for (int r = 0; r < m_export.rows.size(); ++r)
        for (int c = 0; c < m_export.rows[r].size(); ++c)
            ListGrid->setItem(r, c + 1, new QTableWidgetItem(m_export.rows[r][c]));
    lblCount->setText(QStringLiteral("凭证张数:%1").arg(m_export.voucherCount));
}

// Shows all lines of the import. The edit triggers apply to the whole grid, while the flags set in
// showImportLine() decide which cells can in fact be typed into.
void TfrmInOutVoucher::fillImportGrid()
{
    setupListGrid(ListGrid, listCaptions(false, false));
    ListGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    ListGrid->setRowCount(int(m_import.lines().size()));
    for (int r = 0; r < m_import.lines().size(); ++r)
        showImportLine(r);
}

// A line of the check grid: its status, its fields (yellow where the check
// did not find them), typing only where the import allows it.
void TfrmInOutVoucher::showImportLine(int r)
{
    const ImportLine& line = m_import.lines().at(r);
    // Keeps importCellTyped() from taking the items set here for typed input. The rollback
    // restores the former value on leaving, so a caller that already set the flag keeps it.
    const QScopedValueRollback filling(m_filling, true);
    ListGrid->setItem(r, 0, new QTableWidgetItem(line.status));
    ListGrid->item(r, 0)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    for (int c = 0; c < line.fields.size(); ++c) {
        auto* item = new QTableWidgetItem(line.fields[c]);
        // Fields are counted from 1 in the import's records: c = 5 is field 6, the account code,
        // shown in column 6.
        if (line.unknownFields.contains(c + 1))
            item->setBackground(Qt::yellow);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (m_import.mayType(r, c + 1))
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        ListGrid->setItem(r, c + 1, item);
    }
}

// Passes a typed cell on to the import. Changes made by the code, those in an export and those in
// the status column are ignored. When type() reports true, the last check no longer covers the
// data and Start is turned off.
void TfrmInOutVoucher::importCellTyped(QTableWidgetItem* item)
{
    if (m_filling || m_mode != 1 || !item || item->column() < 1)
        return;
    if (m_import.type(item->row(), item->column(), item->text()))
        btnStart->setEnabled(false); // the check runs again first
}

// Double-clicking a field that has a picker opens the selection of base records for it. Columns
// without one give a null letter and are left alone, as are a cancelled selection and an empty
// one.
void TfrmInOutVoucher::pickIntoCheckGrid(int row, int column)
{
    const QChar letter = VoucherImport::pickerOf(column);
    if (m_mode != 1 || letter.isNull() || row < 0 || row >= m_import.lines().size())
        return;
    basedata::TBaseArray picked;
    if (!basedata::SelectBaseByLetter(m_dm, letter, u'0', QString(), QStringLiteral("00000"), QString(), TBaseSelectOptions(), picked, this)
        || picked.isEmpty())
        return;
    const basedata::TBaseRecord& record = picked.first();
    // The account field, column 6, takes the record's code, while the other fields take its full
    // name; the id goes along in both cases. One pick can change several lines, and the "单个修改" box
    // is passed on to influence that.
    const QList<int> changed = m_import.pick(row, column, column == 6 ? record.UserCode : record.FullName, record.TypeID,
                                             cbSingle->isChecked());
    // Only the changed lines are drawn again, which also renews their yellow marks and typing
    // rights.
    for (int r : changed)
        showImportLine(r);
    if (!changed.isEmpty())
        btnStart->setEnabled(false); // the check runs again first
}

// Runs the import's check and shows its outcome. The whole grid is refilled because status, marks
// and editable cells may differ on any line afterwards. For an import this is the one place that
// can turn Start on.
bool TfrmInOutVoucher::checkData()
{
    const bool passed = m_import.check();
    fillImportGrid();
    ErrorList->clear();
    ErrorList->addItems(m_import.failures());
    btnStart->setEnabled(passed);
    return passed;
}

void TfrmInOutVoucher::start()
{
    if (m_mode == 2) {
        // The file goes to the program's directory. An empty path means that nothing was written,
        // and the success message is then left out.
        exportedFile = writeExportFile(m_dm, m_export, GetExeDir());
        if (!exportedFile.isEmpty())
            forms::ShowMsg(QStringLiteral("数据文件成功导出，文件路径：") + exportedFile + QStringLiteral("。"), QStringLiteral("提示"),
                           forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return;
    }
    const VoucherImport::Result r = m_import.run();
    // The errors of the run replace the check's failures in the list, which is visible while
    // "显示导入出错信息" is chosen.
    ErrorList->clear();
    ErrorList->addItems(r.errors);
}

// Opens the wizard as a modal dialog, with mode 1 for import and 2 for export. It is refused while
// the books have not been opened. The wizard lives on the stack, so its lists and settings end
// with the call.
void ShowVoucherImportExport(client::TdmClient& dm, int mode, QWidget* parent)
{
    if (dm.IsNotIniOver()) {
        forms::ShowMsg(QStringLiteral("系统还未开账，不能使用该模块。"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return;
    }
    TfrmInOutVoucher wizard(dm, mode, parent);
    wizard.exec();
}

} // namespace ledra::vouchers
