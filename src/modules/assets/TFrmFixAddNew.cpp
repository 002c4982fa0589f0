/*
 * Shows assets in a list window over one of two models, DepreciationList in mode 'Z' and AssetList
 * in the other modes, and holds the dialog that reverses depreciation. The constructor chooses
 * columns and buttons from the mode and ends in reload(), which loads the model in use and copies
 * its rows to the grid as text. Actions find their record by grid index, so grid and model must
 * keep the same row order. After the model changes, fill() or fillRecords() redraws from memory,
 * while reload() reads the data again first.
 */
#include "modules/assets/TFrmFixAddNew.h"

#include "session/TdmClient.h"
#include "modules/assets/AssetMessages.h"
#include "modules/assets/TfrmFixAddEdit.h"
#include "modules/assets/TfrmFixDecEdit.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::assets {
namespace {

// The right that AcUnZheJiuExecute asks HasRight for before the reversal window opens.
constexpr int kReversalFunction = 3420; // 反计提折旧

// The order is tied to fill(), which appends twelve cells per row in this sequence, the mark
// first. A column added or moved here has to be added or moved there too.
const QStringList kColumns = {QStringLiteral("折旧选择"), QStringLiteral("编号"),     QStringLiteral("名称"),
                              QStringLiteral("规格型号"), QStringLiteral("入账日期"), QStringLiteral("使用月份(工作量)"),
                              QStringLiteral("入账原值"), QStringLiteral("累计折旧"), QStringLiteral("残值率%"),
                              QStringLiteral("残值额"),   QStringLiteral("净值额"),   QStringLiteral("当期折旧额")};

// These eight captions and the five for decreases match the two branches in fillRecords() by
// position, so each list changes together with its branch.
const QStringList kAdditionColumns = {QStringLiteral("编号"),
                                      QStringLiteral("名称"),
                                      QStringLiteral("规格型号"),
                                      QStringLiteral("入账日期"),
                                      QStringLiteral("使用月份(工作量)"),
                                      QStringLiteral("入账原值"),
                                      QStringLiteral("累计折旧"),
                                      QStringLiteral("残值率%")};
const QStringList kDecreaseColumns = {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("减少方式"),
                                      QStringLiteral("清理日期"), QStringLiteral("清理原因")};

// Formats for display only: the row in the model keeps its full precision. The salvage rate goes
// through here as well as the amounts.
QString money(const Decimal& d)
{
    return d.rescaled(2).toString();
}

} // namespace

TFrmFixAddNew::TFrmFixAddNew(client::TdmClient& dm, QChar mode, bool opening, QWidget* parent)
    : PrintedAssetWindow(dm, parent)
    , m_list(services())
    , m_records(services(), mode, opening)
{
    // Both models are constructed in every mode, and mode() reads m_records even in 'Z'; only the
    // loading differs.
    const bool depreciation = mode == u'Z';
    // One window class, three column sets: each mode keeps its own layout.
    LayoutSuffix = QString(mode);
    MainGrid = new AssetListGrid(depreciation ? kColumns : mode == u'D' ? kDecreaseColumns : kAdditionColumns, pnlEntry);
    btnConfig = makeConfigButton(pnlEntry, MainGrid);
    btnSearch = new QPushButton(QStringLiteral("查看(&S)"), pnlEntry);
    btnAdd = new QPushButton(QStringLiteral("添加(&A)"), pnlEntry);
    btnUpdate = new QPushButton(QStringLiteral("修改(&U)"), pnlEntry);
    btnDelete = new QPushButton(QStringLiteral("删除(&D)"), pnlEntry);
    btnSelectAll = new QPushButton(QStringLiteral("全选(&Q)"), pnlEntry);
    btnRun = new QPushButton(QStringLiteral("折旧(&Z)"), pnlEntry);
    btnReverse = new QPushButton(QStringLiteral("反折旧(&F)"), pnlEntry);
    btnRange = new QPushButton(mode == u'D' ? QStringLiteral("清理日期(&R)") : QStringLiteral("入账日期(&R)"), pnlEntry);
    btnExit = new QPushButton(QStringLiteral("退出(&E)"), pnlEntry);
    setUpAssetList(*this, QStringLiteral("FrmFixAddNew"), depreciation ? QStringLiteral("固定资产计提折旧") : m_records.caption(),
                   {btnSearch, btnAdd, btnUpdate, btnDelete, btnSelectAll, btnRun, btnReverse, btnRange, btnPrint, btnExit, btnConfig},
                   MainGrid);
    // Which buttons the mode shows; the opening list after the books are
    // opened only shows its cards.
    const bool editing = !depreciation && !m_records.viewOnly();
    // An editable 'A' list shows add, change and delete; a view-only one shows 查看 in their place.
    // Mode 'Z' hides the three editing buttons and shows the three depreciation ones instead, and
    // 'D' adds the date range.
    btnSearch->setVisible(depreciation || m_records.viewOnly());
    for (QPushButton* b : {btnAdd, btnUpdate, btnDelete})
        b->setVisible(editing);
    for (QPushButton* b : {btnSelectAll, btnRun, btnReverse})
        b->setVisible(depreciation);
    btnRange->setVisible(mode == u'D');
    connect(btnSearch, &QPushButton::clicked, this, &TFrmFixAddNew::AcSearchExecute);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmFixAddNew::AcAddExecute);
    connect(btnUpdate, &QPushButton::clicked, this, &TFrmFixAddNew::AcUpdExecute);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmFixAddNew::AcDelExecute);
    connect(btnSelectAll, &QPushButton::clicked, this, &TFrmFixAddNew::AcSelectAllExecute);
    connect(btnRun, &QPushButton::clicked, this, &TFrmFixAddNew::AcZheJiuExecute);
    connect(btnReverse, &QPushButton::clicked, this, &TFrmFixAddNew::AcUnZheJiuExecute);
    connect(btnRange, &QPushButton::clicked, this, [this] {
        QDialog ask(this);
        ask.setWindowTitle(QStringLiteral("请输入日期段"));
        auto* form = new QFormLayout(&ask);
        // Both ends start at the login date. The dialog is on the stack and owns its widgets, so
        // they go with it; Cancel leaves the list as it was.
        auto* from = new QDateEdit(services().GetLoginDate(), &ask);
        auto* to = new QDateEdit(services().GetLoginDate(), &ask);
        form->addRow(QStringLiteral("开始日期:"), from);
        form->addRow(QStringLiteral("结束日期:"), to);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
        if (ask.exec() == QDialog::Accepted)
            loadRange(from->date().toString(Qt::ISODate), to->date().toString(Qt::ISODate));
    });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(MainGrid, &AssetListGrid::activated, this, &TFrmFixAddNew::MainGridDblClick);
    // This comes last because loading writes into MainGrid, which has to exist by then.
    reload();
}

void TFrmFixAddNew::reload()
{
    if (mode() != u'Z') {
        m_records.load();
        fillRecords();
        return;
    }
    m_list.load();
    fill();
}

void TFrmFixAddNew::loadRange(const QString& from, const QString& to)
{
    // Differs from reload() only in passing the dates. A later reload(), for example after an
    // addition, calls load() without them.
    m_records.load(from, to);
    fillRecords();
}

void TFrmFixAddNew::fillRecords()
{
    QList<QStringList> cells;
    // The cells follow kDecreaseColumns in 'D' and kAdditionColumns otherwise.
    for (const AssetList::Row& r : m_records.rows())
        cells.append(mode() == u'D' ? QStringList{r.code, r.name, r.modeName, r.date, r.reason}
                                    : QStringList{r.code, r.name, r.model, r.date, r.life, r.initial, r.accumulated, r.salvageRate});
    MainGrid->setRows(cells);
}

int TFrmFixAddNew::currentRow() const
{
    const int row = MainGrid->currentIndex();
    // Gives -1 when nothing is selected or the index lies outside the records, so callers test the
    // sign once and may then use at(). With 3 records, 0 to 2 pass and 3 becomes -1.
    return row >= 0 && row < m_records.rows().size() ? row : -1;
}

bool TFrmFixAddNew::openRecord(qint64 id, bool readOnly)
{
    // The two windows report a save differently: the decrease by a non-zero recordId, the card by
    // a non-empty code. An id of 0 opens a new record.
    if (mode() == u'D')
        return ShowFixDecrease(services().dataModule(), id, readOnly).recordId != 0;
    return !OpenFixAssetCard(services().dataModule(), id, readOnly, m_records.opening()).code.isEmpty();
}

void TFrmFixAddNew::AcSearchExecute()
{
    const int row = currentRow();
    if (mode() == u'Z' || row < 0)
        return;
    const qint64 id = m_records.rows().at(row).id;
    // A record needs a positive id to be opened; otherwise the user is asked to select again.
    if (id <= 0) {
        inform(QStringLiteral("选择记录出错,请重新选择！"));
        return;
    }
    openRecord(id, true);
}

void TFrmFixAddNew::AcAddExecute()
{
    // When mayAdd() refuses, the short circuit keeps the window from opening. A window closed
    // without saving causes no reload.
    if (m_records.mayAdd() && openRecord(0, false))
        reload();
}

void TFrmFixAddNew::AcUpdExecute()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // There are three outcomes: an empty optional stops here with no window, true opens the record
    // read-only, and false opens it for editing.
    const std::optional<bool> readOnly = m_records.openForChange(row);
    if (!readOnly)
        return;
    // openRecord() stands first so that it runs in both modes. In 'D' the list is reloaded even if
    // nothing was saved, in 'A' only after a save.
    if (openRecord(m_records.rows().at(row).id, *readOnly) || mode() == u'D')
        reload();
}

void TFrmFixAddNew::AcDelExecute()
{
    const int row = currentRow();
    // After a removal the grid is redrawn from the rows m_records holds, with no new load. A
    // refused removal leaves the grid untouched.
    if (row >= 0 && m_records.remove(row))
        fillRecords();
}

void TFrmFixAddNew::fill()
{
    // The marks change the rows: they are shown again, the current one kept.
    const int current = MainGrid->currentIndex();
    QList<QStringList> cells;
    for (const DepreciationList::Row& r : m_list.rows())
        cells.append({r.mark, r.code, r.name, r.model, r.date, QString::number(r.life), money(r.initial), money(r.accumulated),
                      money(r.salvageRate), money(r.salvage), money(r.net), r.amountText});
    MainGrid->setRows(cells);
    // setRows() replaces the whole content, so the index taken before it is put back; marking
    // several assets in turn keeps the user's place.
    MainGrid->setCurrentIndex(current);
}

void TFrmFixAddNew::AcSelectAllExecute()
{
    m_list.selectAll();
    fill();
}

void TFrmFixAddNew::MainGridDblClick(int row)
{
    if (mode() != u'Z') {
        // AcUpdExecute() takes no row and reads the grid's current one, so the clicked row must be
        // made current first.
        MainGrid->setCurrentIndex(row);
        AcUpdExecute();
        return;
    }
    m_list.toggle(row);
    fill();
}

void TFrmFixAddNew::AcZheJiuExecute()
{
    // Only a positive result redraws the amounts; with zero or less the grid stays as it is.
    if (m_list.run() > 0)
        fill();
}

void TFrmFixAddNew::AcUnZheJiuExecute()
{
    if (!services().HasRight(kReversalFunction)) {
        inform(QStringLiteral("你没有这个使用反计提折旧功能的权限。"));
        return;
    }
    ShowDepreciationRun(services().dataModule(), u'F');
    // The reversal works through a static call and not through m_list, so the list must be read
    // again. This happens after a cancel too, because ShowDepreciationRun() returns true either
    // way.
    reload();
}

TFrmFixAddNew* ShowFixDepreciation(client::TdmClient& dm)
{
    auto* window = new TFrmFixAddNew(dm);
    forms::ShowMdiChild(window);
    return window;
}

TFrmFixAddNew* ShowFixAddNew(client::TdmClient& dm, QChar mode, bool opening)
{
    // The entry window comes before the list is constructed, so the constructor's reload() runs
    // after it. Its result is ignored: the list opens even if the entry was cancelled. Opening
    // cards in 'A' go straight to the list.
    if (mode == u'A' && !opening)
        OpenFixAssetCard(dm, 0, false, false);
    else if (mode == u'D')
        ShowFixDecrease(dm, 0, false);
    auto* window = new TFrmFixAddNew(dm, mode, opening);
    forms::ShowMdiChild(window);
    return window;
}

TFCW_W_DEP::TFCW_W_DEP(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("FCW_W_DEP"));
    const QString title = QStringLiteral("固定资产反计提折旧");
    setWindowTitle(title);
    SetTitle(title);
    auto* notes = new QVBoxLayout(pnlEntry);
    lblNote1 = new QLabel(QStringLiteral("只有本期已经作了计提折旧，才能进行反计提折旧。"), pnlEntry);
    lblNote2 = new QLabel(QStringLiteral("只能对本期进行反计提折旧，未计提折旧的不能进行反提。"), pnlEntry);
    notes->addWidget(lblNote1);
    notes->addWidget(lblNote2);
    auto* row = new QHBoxLayout(pnlBottom);
    row->addStretch();
    btnOK = new QPushButton(QStringLiteral("确认"), pnlBottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    btnOK->setDefault(true);
    btnOK->setFocus();
    // The lambda drops the returned code and calls neither accept() nor reject(), which is what
    // keeps the window open for the user.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TFCW_W_DEP::btnOKClick()
{
    return DepreciationList::reverse(services());
}

bool ShowDepreciationRun(client::TdmClient& dm, QChar)
{
    // The active window becomes the parent, so the modal dialog stays above it; with no active
    // window the parent is null, which Qt accepts.
    TFCW_W_DEP window(dm, QApplication::activeWindow());
    window.exec();
    return true;
}

void TFrmFixAddNew::printGrid(QChar mode)
{
    // The window title serves both as the template name and as the printed head.
    printAssetGrid(windowTitle(), captionHead(windowTitle()), *MainGrid, mode);
}

} // namespace ledra::assets
