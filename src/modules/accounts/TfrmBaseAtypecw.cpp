#include "modules/accounts/TfrmBaseAtypecw.h"

#include "session/AreaContext.h"
#include "common/error/UserError.h"
#include "common/misc/CellGridRoutines.h"
#include "forms/print/FormPrint.h"

#include "session/messages/Messages.h"
#include "modules/accounts/AccountEditor.h"
#include "modules/accounts/AccountFindCopy.h"
#include "modules/accounts/TfrmSetAtype.h"
#include "forms/help/Help.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::accounts {

using forms::TMsgButton;
using forms::TMsgKind;

namespace {

QList<TfrmBaseAtypecw*>& openWindows()
{
    static QList<TfrmBaseAtypecw*> windows;
    return windows;
}

void notice(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("提示"), TMsgKind::mkInformation, TMsgButton::mbtOK);
}

// The legend's colours of the row states.
QColor stateColour(int state)
{
    switch (state) {
    case kParentState:
        return QColor(0xE8, 0xF0, 0xFF);
    case kAuxiliaryState:
        return QColor(0xFF, 0xF8, 0xE0);
    case kSealedState:
        return QColor(0xD8, 0xD8, 0xD8);
    default:
        return QColor(Qt::white);
    }
}

const QStringList kHeads{QStringLiteral("级次"),     QStringLiteral("科目代码"), QStringLiteral("科目名称"), QStringLiteral("借贷方向"),
                         QStringLiteral("外币币种"), QStringLiteral("项目名称"), QStringLiteral("数量单位"), QStringLiteral("辅助核算")};

} // namespace

// The rows of the page in view as the grid's model (no item per cell: a
// chart of thousands of accounts fills at once).
class TfrmBaseAtypecw::RowsModel : public QAbstractTableModel {
public:
    explicit RowsModel(const ChartOfAccounts& chart, QObject* parent)
        : QAbstractTableModel(parent)
        , m_chart(chart)
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_chart.rows().size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(kHeads.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_chart.rows().size())
            return {};
        const ChartRow& r = m_chart.rows().at(index.row());
        if (role == Qt::BackgroundRole)
            return stateColour(r.state);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0:
            return r.level;
        case 1:
            return r.code;
        case 2:
            return r.name;
        case 3:
            return r.direction;
        case 4:
            return r.currency;
        case 5:
            return r.project;
        case 6:
            return r.unit;
        default:
            return r.auxiliary;
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(kHeads.value(section)) : QVariant();
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const ChartOfAccounts& m_chart;
};

TfrmBaseAtypecw::TfrmBaseAtypecw(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_chart(dm)
{
    setObjectName(QStringLiteral("frmBaseAtypecw"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The rights and the help topic are read under it when the window shows.
    FunctionCaption = QStringLiteral("会计科目设置");
    SetTitle(QStringLiteral("会计科目设置"));
    setWindowTitle(QStringLiteral("会计科目设置"));
    auto* layout = new QVBoxLayout(pnlEntry);
    lblLevels = new QLabel(pnlEntry);
    lblLevels->setObjectName(QStringLiteral("lblLevels"));
    lblCount = new QLabel(pnlEntry);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    auto* info = new QHBoxLayout;
    info->addWidget(lblLevels);
    info->addStretch();
    info->addWidget(lblCount);
    layout->addLayout(info);
    tabClasses = new QTabBar(pnlEntry);
    tabClasses->setObjectName(QStringLiteral("tabClasses"));
    layout->addWidget(tabClasses);
    grid = new QTableView(pnlEntry);
    grid->setObjectName(QStringLiteral("grid"));
    m_model = new RowsModel(m_chart, this);
    grid->setModel(m_model);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 40);
    grid->setColumnWidth(1, 100);
    grid->setColumnWidth(2, 220);
    layout->addWidget(grid, 1);
    lblPath = new QLabel(pnlEntry);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    layout->addWidget(lblPath);

    if (ToolBar) {
        const auto act = [&](const QString& caption, const QKeySequence& key, auto fn) {
            QAction* a = ToolBar->addAction(caption);
            a->setShortcut(key);
            connect(a, &QAction::triggered, this, fn);
            return a;
        };
        act(QStringLiteral("新增"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { newAccount(u'A'); });
        act(QStringLiteral("删除"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { deleteAccount(); });
        act(QStringLiteral("修改"), QKeySequence(Qt::CTRL | Qt::Key_U), [this] { newAccount(u'M'); });
        act(QStringLiteral("新增下一级"), QKeySequence(), [this] { newAccount(u'N'); });
        act(QStringLiteral("查找"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { findAccount(); });
        act(QStringLiteral("复制"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { newAccount(u'C'); });
        act(QStringLiteral("批复制"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] { copyChildren(); });
        // The definitions button is not shown: the action answers its
        // shortcut alone, through the dispatcher (right, use log, or the
        // message that the function is not part of this build).
        actDefine = new QAction(QStringLiteral("定义"), this);
        actDefine->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
        actDefine->setShortcutContext(Qt::WindowShortcut);
        addAction(actDefine);
        connect(actDefine, &QAction::triggered, this, [] { client::openAreaFunction(QStringLiteral("科目自定义项")); });
        act(QStringLiteral("指定"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { ShowAccountAttributes(services().dataModule(), this); });
        act(QStringLiteral("打印"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { printChart(); });
        act(QStringLiteral("帮助"), QKeySequence(Qt::CTRL | Qt::Key_H),
            [this] { forms::ShowHelp(services().GetFunctionHelp(QStringLiteral("会计科目"))); });
        act(QStringLiteral("关闭"), QKeySequence(Qt::CTRL | Qt::Key_E), [this] { close(); });
    }
    connect(tabClasses, &QTabBar::currentChanged, this, [this](int tab) {
        if (tab < 0 || tab >= m_pageOfTab.size())
            return;
        LocateCode.clear();
        m_chart.setPage(m_pageOfTab.at(tab));
        fill();
    });
    connect(grid, &QTableView::doubleClicked, this, [this] { newAccount(u'V'); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (const ChartRow* r = selectedRow())
            lblPath->setText(ChartOfAccounts::pathText(*r));
    });
    openWindows().append(this);
    resize(860, 560);
}

TfrmBaseAtypecw::~TfrmBaseAtypecw()
{
    openWindows().removeAll(this);
}

bool TfrmBaseAtypecw::initChart()
{
    if (!m_chart.loadClasses()) {
        notice(QStringLiteral("没有您要查找的数据！"));
        return false;
    }
    {
        const QSignalBlocker block(tabClasses);
        while (tabClasses->count() > 0)
            tabClasses->removeTab(0);
        m_pageOfTab.clear();
        for (int i = 0; i < m_chart.pages().size(); ++i) {
            const ChartPage& p = m_chart.pages().at(i);
            if (!p.visible)
                continue;
            tabClasses->addTab(p.caption);
            m_pageOfTab.append(i);
        }
    }
    lblLevels->setText(m_chart.levelText());
    return true;
}

void TfrmBaseAtypecw::ReloadAccounts()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_chart.reload();
        fill();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (m_chart.loadedEmpty())
        notice(QStringLiteral("没有您要查找的数据！"));
}

void TfrmBaseAtypecw::fill()
{
    const int kept = currentRow();
    grid->setColumnHidden(4, !m_chart.showsCurrency());
    m_model->reset();
    lblCount->setText(m_chart.countText());
    if (rowCount() > 0)
        selectRow(kept >= 0 && kept < rowCount() ? kept : 0);
    lblPath->setText(selectedRow() ? ChartOfAccounts::pathText(*selectedRow()) : QStringLiteral("    科目路径："));
}

int TfrmBaseAtypecw::rowCount() const
{
    return m_model->rowCount();
}

int TfrmBaseAtypecw::currentRow() const
{
    return grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
}

const ChartRow* TfrmBaseAtypecw::selectedRow() const
{
    const int r = currentRow();
    return r >= 0 && r < m_chart.rows().size() ? &m_chart.rows().at(r) : nullptr;
}

void TfrmBaseAtypecw::selectRow(int row)
{
    if (row >= 0 && row < rowCount())
        grid->setCurrentIndex(m_model->index(row, 1));
}

void TfrmBaseAtypecw::LocateSavedCode()
{
    selectRow(m_chart.rowOfCode(LocateCode));
}

void TfrmBaseAtypecw::newAccount(QChar mode)
{
    const ChartRow* row = selectedRow();
    if (!row || row->code.isEmpty())
        return;
    const int recNo = currentRow() + 1;
    AccountEditor editor(services().dataModule(), mode);
    // The record set of the page in view: its rows are the grid's.
    DataPacket rows({{QStringLiteral("dataid"), FieldType::String, 50, 0, 0},
                     {QStringLiteral("pid"), FieldType::String, 50, 0, 0},
                     {QStringLiteral("ACode"), FieldType::String, 25, 0, 0}});
    for (const ChartRow& r : m_chart.rows())
        rows.appendRow({r.dataid, r.pid, r.code});
    editor.setRecordSet(rows, recNo);
    if ((mode == u'A' || mode == u'C') && ChartOfAccounts::warnsOfReports(*row))
        notice(QStringLiteral("请同时在资产负债表，利润表等财务报表公式中添加该科目，否则可能造成报表数据不准确！"));
    if (mode == u'N' && !editor.confirmSubAccounts(row->dataid, row->bareName))
        return;
    QString saved;
    if (EditAccount(services().dataModule(), editor, saved, this)) {
        LocateCode = saved;
        ReloadAccounts();
        LocateSavedCode();
    }
}

void TfrmBaseAtypecw::deleteAccount()
{
    const ChartRow* row = selectedRow();
    if (!row || row->dataid.isEmpty())
        return;
    if (forms::ShowMsg(ChartOfAccounts::deleteQuestion(*row), QStringLiteral("提示"), TMsgKind::mkInformation,
                       TMsgButton::mbtOK | TMsgButton::mbtCancel)
        != forms::mrOk)
        return;
    const ChartRow copy = *row;
    bool deleted = false;
    notice(m_chart.deleteAccount(copy, deleted));
    if (deleted)
        ReloadAccounts();
}

void TfrmBaseAtypecw::findAccount()
{
    QStringList names;
    for (const ChartRow& r : m_chart.rows())
        names.append(r.bareName);
    int found = 0;
    AskAccountByName(found, names, this);
    if (found > 0)
        selectRow(found - 1);
}

void TfrmBaseAtypecw::copyChildren()
{
    if (CopyAccountChildren(services().dataModule(), this))
        ReloadAccounts();
}

void RelocateChartWindows(const QString& code)
{
    for (TfrmBaseAtypecw* w : openWindows()) {
        w->LocateCode = code;
        w->ReloadAccounts();
        w->LocateSavedCode();
    }
}

TfrmBaseAtypecw* ShowChartOfAccounts(client::TdmClient& dm)
{
    auto* window = new TfrmBaseAtypecw(dm);
    forms::ShowMdiChild(window);
    if (window->initChart())
        window->ReloadAccounts();
    return window;
}

void TfrmBaseAtypecw::printChart()
{
    try {
        forms::PrintBodyFromSupGrid(RowsCellGrid(m_chart.printRows()), false);
        forms::SetPrintHead(1, {{QStringLiteral("表名"), 40, QStringLiteral("会计科目")}});
        forms::PrintReport(QStringLiteral("会计科目设置"));
    } catch (const UserError& e) {
        forms::ShowMsg(e.message(), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    }
}

} // namespace ledra::accounts
