#include "controls/grid/QmxGrid.h"
#include "controls/message/ControlMessage.h"

#include "controls/grid/GridPalette.h"
#include "controls/grid/model/HeadBarLayout.h"
#include "protocol/client/ServerConnection.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>

namespace ledra::controls {

QmxGridTableModel::QmxGridTableModel(QmxGridModel& grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid)
{
    connect(&grid, &QmxGridModel::viewReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&grid, &QmxGridModel::rowsChanged, this, [this] {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
}

int QmxGridTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(m_grid.RowCount() - 1, 0);
}

int QmxGridTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.AllColCount() + 1;
}

QVariant QmxGridTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return m_grid.Cell(index.column(), row);
    case Qt::BackgroundRole:
        return toQColor(index.column() < m_grid.FixColColor() ? clBtnFace : m_grid.RowColor(row), QPalette());
    case Qt::ForegroundRole:
        return toQColor(m_grid.RowFont(row), QPalette());
    case Qt::TextAlignmentRole:
        return toQtAlignment(m_grid.ViewAlignment(index.column()));
    default:
        return {};
    }
}

QVariant QmxGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_grid.Cell(section, 0);
    return QAbstractTableModel::headerData(section, orientation, role);
}

TQmxGrid::TQmxGrid(QWidget* parent)
    : QTableView(parent), m_table(std::make_unique<QmxGridTableModel>(m_model)), m_dialog(std::make_unique<Tcolform>(this))
{
    setModel(m_table.get());
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setEditTriggers(NoEditTriggers);
    setMouseTracking(true);
    ShowMessage = [this](const QString& text, const QString& caption) { showControlMessage(this, text, caption); };
    ExecDialog = [](Tcolform& d) { return d.exec(); };
    connect(&m_model, &QmxGridModel::viewReset, this, &TQmxGrid::applyWidths);
    connect(&m_model, &QmxGridModel::message, this, [this](const QString& t, const QString& c) {
        if (ShowMessage)
            ShowMessage(t, c);
    });
    connect(&m_model, &QmxGridModel::currentRowChanged, this, [this](int row) {
        if (row >= 1 && row <= m_table->rowCount())
            setCurrentIndex(m_table->index(row - 1, std::max(currentIndex().column(), 0)));
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (!m_applyingWidths)
            m_model.ViewWidthChanged(col, size);
    });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int col) {
        if (col > 0 && !m_model.CloseSort())
            m_model.SortByColumn(col, 1, -1, -1);
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (i.isValid())
            m_model.SetCurrentRow(i.row() + 1);
    });
}

TQmxGrid::~TQmxGrid()
{
    setModel(nullptr);
    m_table.reset();
}

void TQmxGrid::applyWidths()
{
    m_applyingWidths = true;
    for (int c = 0; c < m_table->columnCount(); ++c) {
        const int w = m_model.ViewWidth(c);
        setColumnHidden(c, w < 0);
        if (w >= 0)
            setColumnWidth(c, w);
    }
    m_applyingWidths = false;
}

void TQmxGrid::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F3)
        m_model.LocateNext();
    QTableView::keyPressEvent(e);
}

void TQmxGrid::mouseMoveEvent(QMouseEvent* e)
{
    m_mouseCol = -1;
    QTableView::mouseMoveEvent(e);
}

void TQmxGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    emit m_model.OnSetBarColWidth();
    emit OnSetAccountBarColWidth();
}

void TQmxGrid::ShowLocateDialog()
{
    Tcolform& d = *m_dialog;
    d.ShowPanel(Tcolform::Panel::Locate);
    d.setWindowTitle(QStringLiteral("定位"));
    const int kept = d.cbxlocate->currentIndex();
    d.cbxlocate->clear();
    d.cbxlocate->addItems(m_model.VisibleCaptions());
    d.cbxlocate->setCurrentIndex(kept >= 0 && kept < d.cbxlocate->count() ? kept : 0);
    d.ResultText = QStringLiteral("CANCEL");
    ExecDialog(d);
    if (d.ResultText == u"OK")
        m_model.ApplyLocateDialog(d.cbxlocate->currentIndex(), d.rgp1->ItemIndex(), d.editlocate->text());
    else if (d.ResultText == u"NEXT")
        m_model.LocateNext();
}

void TQmxGrid::ShowFilterDialog()
{
    if (m_filterOpen)
        return;
    m_filterOpen = true;
    Tcolform& d = *m_dialog;
    d.ShowPanel(Tcolform::Panel::Filter);
    d.setWindowTitle(QStringLiteral("筛选"));
    const int kept = d.cbxfilter->currentIndex();
    d.gridfilter = m_model.FilterTypes();
    {
        const QSignalBlocker block(d.cbxfilter);
        d.cbxfilter->clear();
        d.cbxfilter->addItems(m_model.VisibleCaptions());
        d.cbxfilter->setCurrentIndex(kept >= 0 && kept < d.cbxfilter->count() ? kept : 0);
    }
    d.FilterColumnChanged(d.cbxfilter->currentIndex());
    d.ResultText = QStringLiteral("CANCEL");
    ExecDialog(d);
    m_filterOpen = false;
    if (d.ResultText == u"OK")
        m_model.ApplyFilterDialog(d.cbxfilter->currentIndex(), d.editd->text(), d.Editx->text(), d.rgfilter->ItemIndex() != 0,
                                  d.editfilter->text());
}

void TQmxGrid::ShowColumnSetup()
{
    Tcolform& d = *m_dialog;
    d.ShowPanel(Tcolform::Panel::Columns);
    d.setWindowTitle(QStringLiteral("列调整"));
    d.SetColumnRows(m_model.ColumnSetupRows());
    d.ResultText = QStringLiteral("CANCEL");
    ExecDialog(d);
    if (d.ResultText == u"OK")
        m_model.ApplyColumnSetup(d.ColumnRows());
}

void TQmxGrid::LoadLayout(ServerConnection* connection)
{
    if (!connection) {
        m_model.LoadLayout();
        return;
    }
    m_model.LoadLayout([connection](const QString& key) {
        try {
            return connection->call(u"GetColNames", {key}).result.toString();
        } catch (const UserError& e) {
            qCWarning(lcGrid) << "column names of" << key << "not read:" << e.text();
            return QString();
        }
    });
}

TQmxDoubleGrid::TQmxDoubleGrid(QWidget* parent)
    : QWidget(parent), m_headBar(new QTableWidget(2, 5, this)), m_body(new TQmxGrid(this))
{
    resize(320, 120);
    m_headBar->horizontalHeader()->hide();
    m_headBar->verticalHeader()->hide();
    m_headBar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_headBar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_headBar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_headBar->setGeometry(0, 0, width(), 25);
    connect(&m_body->Model(), &QmxGridModel::OnSetBarColWidth, this, &TQmxDoubleGrid::SizeHeadBar);
    layoutParts();
}

void TQmxDoubleGrid::SetHeadVisible(bool on)
{
    m_headVisible = on;
    layoutParts();
}

void TQmxDoubleGrid::SetBarColCount(int count)
{
    m_barColCount = std::max(0, count);
    m_headBar->setColumnCount(m_barColCount + 1);
}

void TQmxDoubleGrid::SetColToCol(const QStringList& entries)
{
    m_colToCol = entries;
    SizeHeadBar();
    m_body->Model().SetColOrders(m_colOrders);
}

void TQmxDoubleGrid::SetFieldName(const QStringList& names)
{
    m_fieldName = names;
    m_body->Model().SetFieldName(names);
    applyHeadings();
}

void TQmxDoubleGrid::SetVisibleColCount(int count)
{
    m_body->Model().SetVisibleColCount(count);
    m_body->Model().SetColOrders(m_colOrders);
}

void TQmxDoubleGrid::SetColOrders(const QStringList& orders)
{
    m_colOrders = orders;
    m_body->Model().SetColOrders(orders);
}

void TQmxDoubleGrid::applyHeadings()
{
    m_body->Model().SetFieldName(m_fieldName);
    for (int i = 0; i < m_fieldName.size(); ++i) {
        const qsizetype at = m_fieldName[i].indexOf(u"##");
        m_body->Model().SetDataCell(i, 0, at < 0 ? m_fieldName[i] : m_fieldName[i].left(at));
    }
}

void TQmxDoubleGrid::LoadLayout(ServerConnection* connection)
{
    m_layoutLoaded = true;
    applyHeadings();
    m_body->LoadLayout(connection);
}

void TQmxDoubleGrid::ApplyColumns()
{
    if (!m_layoutLoaded)
        applyHeadings();
    m_body->Model().RenderColumns();
    SizeHeadBar();
}

void TQmxDoubleGrid::SizeHeadBar()
{
    HeadBarInput in;
    in.colToCol = m_colToCol;
    for (int c = 0; c < m_body->Model().RenderedColCount(); ++c)
        in.bodyWidths.push_back(m_body->columnWidth(c));
    in.rendered = m_body->Model().RenderedColCount();
    in.fixedCols = m_body->Model().FixedCols();
    in.leftCol = m_body->columnAt(0) < 0 ? 0 : m_body->columnAt(0);
    in.lineWidth = 1;
    in.barColCount = m_barColCount;
    const std::vector<HeadBarCell> cells = layoutHeadBar(in);
    m_headBar->setColumnCount(int(cells.size()));
    for (int i = 0; i < int(cells.size()); ++i) {
        m_headBar->setColumnHidden(i, cells[std::size_t(i)].width < 0);
        if (cells[std::size_t(i)].width >= 0)
            m_headBar->setColumnWidth(i, cells[std::size_t(i)].width);
        if (cells[std::size_t(i)].hasCaption)
            m_headBar->setItem(0, i, new QTableWidgetItem(cells[std::size_t(i)].caption));
    }
}

void TQmxDoubleGrid::layoutParts()
{
    const int rowHeight = m_body->verticalHeader()->defaultSectionSize();
    if (m_headVisible) {
        m_headBar->show();
        m_headBar->setGeometry(0, 0, width(), rowHeight + 10);
        m_body->setGeometry(0, rowHeight + 1, width(), std::max(0, height() - rowHeight - 1));
    } else {
        m_headBar->hide();
        m_body->setGeometry(0, 0, width(), height());
    }
    m_body->raise();
}

void TQmxDoubleGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutParts();
}

} // namespace ledra::controls
