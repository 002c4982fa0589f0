/*
 * Shows a QmxGridModel as a Qt table view, and pairs that view with a second heading bar laid over
 * its top. The model holds cells, widths, sort state and the current row; the table model
 * translates them for Qt, while the view sends clicks, keys, resizes and dialog results back to
 * the model. Model rows count the heading as row 0, so Qt row r is model row r + 1 throughout.
 * Model signals drive the way back: a reset rebuilds the table and reapplies widths, and a scroll
 * signal makes the double grid lay out its heading bar again. Widths travel both ways, so a flag
 * keeps the view from echoing those it has just received.
 */
#include "controls/grid/QmxGrid.h"

#include "controls/grid/DbHeadGrid.h"
#include "controls/grid/GridPalette.h"
#include "controls/grid/model/HeadBarLayout.h"
#include "controls/message/ControlMessage.h"
#include "protocol/client/ServerConnection.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

namespace ledra::controls {

QmxGridTableModel::QmxGridTableModel(QmxGridModel& grid, QObject* parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
{
    // Qt runs slots in the order they were connected. This connection is made while the view is
    // still being constructed, ahead of the view's own one to applyWidths, so the column count is
    // already new when the widths are applied.
    connect(&grid, &QmxGridModel::viewReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // With no data rows the last index would be row -1, hence the check. The signal covers the
    // whole table, because rowsChanged does not say which rows changed.
    connect(&grid, &QmxGridModel::rowsChanged, this, [this] {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
}

int QmxGridTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table has no children, so a valid parent gives 0. The heading row is taken off: 5
    // model rows make 4 Qt rows, and a model without rows gives 0 rather than -1.
    return parent.isValid() ? 0 : std::max(m_grid.RowCount() - 1, 0);
}

int QmxGridTableModel::columnCount(const QModelIndex& parent) const
{
    // Column 0 comes on top of AllColCount(), so valid columns run from 0 to AllColCount()
    // inclusive; clearRow loops over the same range.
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
        // Columns left of FixColColor() take the fixed colour whatever their row: with a value of
        // 2, columns 0 and 1 do, and from column 2 on the row's own colour shows.
        return toQColor(index.column() < m_grid.FixColColor() ? m_grid.FixedColor() : m_grid.RowColor(row), QPalette());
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
    // Heading texts are row 0 of the model's cells, so writing to that row changes the header.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_grid.Cell(section, 0);
    if (orientation == Qt::Horizontal && role == Qt::BackgroundRole)
        return toQColor(section == m_grid.SortColumn() ? m_grid.SortColor() : m_grid.FixedColor(), QPalette());
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Builds the table model on m_model, then wires both directions: model signals move and repaint
// the view, header and selection signals report to the model. ShowMessage and ExecDialog get
// defaults here that can be replaced afterwards.
TQmxGrid::TQmxGrid(QWidget* parent)
    : QTableView(parent)
    , m_table(std::make_unique<QmxGridTableModel>(m_model))
    , m_dialog(std::make_unique<Tcolform>(this))
    , m_glyphUp(arrowPixmap(true))
    , m_glyphDown(arrowPixmap(false))
{
    setModel(m_table.get());
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollMode(ScrollPerItem); // LeftCol counts whole columns
    setMouseTracking(true);
    horizontalHeader()->setMouseTracking(true);
    horizontalHeader()->viewport()->installEventFilter(this);
    // These flags are only stored here; the view's selection and header modes change when
    // SetOptions is called. SetGridLineWidth reads the stored flags too.
    m_options = GridOption::goFixedVertLine | GridOption::goFixedHorzLine | GridOption::goVertLine | GridOption::goHorzLine
        | GridOption::goRangeSelect | GridOption::goColSizing;
    // The marks are children of the header's viewport, so they are placed in its coordinates and
    // deleted with it. They let mouse events through, otherwise a double click on a mark would not
    // reach the heading below and would not sort.
    for (QLabel** mark : {&m_markUp, &m_markDown}) {
        *mark = new QLabel(horizontalHeader()->viewport());
        (*mark)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*mark)->hide();
    }
    m_markUp->setPixmap(m_glyphUp);
    m_markDown->setPixmap(m_glyphDown);
    ShowMessage = [this](const QString& text, const QString& caption) { showControlMessage(this, text, caption); };
    ExecDialog = [](Tcolform& d) { return d.exec(); };
    connect(&m_model, &QmxGridModel::viewReset, this, &TQmxGrid::applyWidths);
    connect(&m_model, &QmxGridModel::sortMarkChanged, this, [this] {
        horizontalHeader()->viewport()->update();
        placeSortMark();
    });
    connect(&m_model, &QmxGridModel::message, this, [this](const QString& t, const QString& c) {
        if (ShowMessage)
            ShowMessage(t, c);
    });
    // Moving the current cell here comes back through currentChanged to SetCurrentRow with the
    // same number: model row 3 selects Qt row 2, which reports 3. Qt emits nothing when the index
    // stays the same, which ends the round. Rows outside the table are ignored, and the current
    // column is kept.
    connect(&m_model, &QmxGridModel::currentRowChanged, this, [this](int row) {
        if (row >= 1 && row <= m_table->rowCount())
            setCurrentIndex(m_table->index(row - 1, std::max(currentIndex().column(), 0)));
    });
    // Only widths changed from the view's side go to the model; while applyWidths runs they come
    // from the model already. The mark is moved in both cases, since any resize can shift the
    // sorted column's right edge.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (!m_applyingWidths)
            m_model.ViewWidthChanged(col, size);
        placeSortMark();
    });
    // A double click on a heading sorts by the column under the mouse;
    // column 0 and the sizing edges never sort.
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int) {
        if (m_mouseCol > 0 && !m_model.CloseSort())
            m_model.SortByColumn(m_mouseCol, 1, -1, -1);
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (!i.isValid())
            return;
        // The model learns the new row before OnSelectCell goes out, so a receiver that asks the
        // model sees the row it was told about.
        m_model.SetCurrentRow(i.row() + 1);
        emit OnSelectCell(this, i.column(), i.row() + 1);
    });
}

TQmxGrid::~TQmxGrid()
{
    // Taking the model away moves the current cell: no event may leave a
    // grid that is going.
    blockSignals(true);
    // blockSignals silences only the grid's own signals. The selection model is a separate object
    // and has to be cut off itself, or the handler writing to m_model could still run. The event
    // filter goes for a similar reason: it reaches m_table through columnsView.
    selectionModel()->disconnect(this);
    horizontalHeader()->viewport()->removeEventFilter(this);
    setModel(nullptr);
    // The view holds a plain pointer to the table model, so it must let go of it before the model
    // is destroyed.
    m_table.reset();
}

void TQmxGrid::setCell(int column, int row, const QString& text)
{
    m_model.SetCell(column, row, text);
    emit m_model.rowsChanged();
}

// Empties the cells but keeps the row. Row 0 passes the check, so the headings can be cleared as
// well; a row outside the model is ignored. One rowsChanged after the loop repaints once instead
// of once per cell.
void TQmxGrid::clearRow(int row)
{
    if (row < 0 || row >= m_model.RowCount())
        return;
    if (state() == EditingState)
        closePersistentEditor(currentIndex());
    for (int c = 0; c <= m_model.AllColCount(); ++c)
        m_model.SetCell(c, row, QString());
    emit m_model.rowsChanged();
}

// A negative model width means a hidden column, while 0 or more is a real width. Hiding a section
// makes Qt report a resize to 0, so the flag has to cover setColumnHidden too; without it the
// model would record 0 for hidden columns.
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
    placeSortMark();
}

// The first scrolled column, counted past the fixed ones: with 1 fixed column and the scroll bar
// at 3 it is 4. This holds only because the view scrolls per item, which makes the bar count
// columns and not pixels.
int TQmxGrid::LeftCol() const
{
    return m_model.FixedCols() + horizontalScrollBar()->value();
}

// The reverse of LeftCol: column 4 with 1 fixed column sets the bar to 3. A column among the fixed
// ones scrolls to the start, and the bar caps values beyond its maximum, so LeftCol may afterwards
// return less than was asked for.
void TQmxGrid::SetLeftCol(int col)
{
    horizontalScrollBar()->setValue(std::max(0, col - m_model.FixedCols()));
}

// A snapshot of the columns for the mouse and arrow key routines, which work on plain numbers and
// not on the widget. Hidden columns stay in the list with width 0, so that positions in it remain
// view column numbers.
QmxColumnsView TQmxGrid::columnsView() const
{
    QmxColumnsView v;
    for (int c = 0; c < m_table->columnCount(); ++c)
        v.widths.push_back(isColumnHidden(c) ? 0 : columnWidth(c));
    v.fixedCols = m_model.FixedCols();
    v.leftCol = LeftCol();
    v.lineWidth = 0; // a section's width already holds its grid line
    v.gridWidth = viewport()->width();
    v.rendered = m_model.RenderedColCount();
    return v;
}

QColor TQmxGrid::SortColor() const
{
    return toQColor(m_model.SortColor(), palette());
}

void TQmxGrid::SetSortColor(const QColor& color)
{
    m_model.SetSortColor(rgbColor(color.red(), color.green(), color.blue()));
}

// The mark is placed again because placeSortMark is also where the label takes the size of its new
// picture.
void TQmxGrid::SetSortGlyphUp(const QPixmap& glyph)
{
    m_glyphUp = glyph;
    m_markUp->setPixmap(glyph);
    placeSortMark();
}

void TQmxGrid::SetSortGlyphDown(const QPixmap& glyph)
{
    m_glyphDown = glyph;
    m_markDown->setPixmap(glyph);
    placeSortMark();
}

// isHidden tells whether the label was hidden explicitly, so the answer is right even while the
// grid itself is not yet on screen; isVisible would be false then.
const QLabel* TQmxGrid::VisibleSortMark() const
{
    if (!m_markUp->isHidden())
        return m_markUp;
    return m_markDown->isHidden() ? nullptr : m_markDown;
}

// Hides both marks first, so at most one shows afterwards. None shows when no column is sorted,
// the sorted one is hidden, or either of its edges lies outside the header. Ascending order uses
// the down glyph. The mark starts 16 pixels left of the column's right edge: a column at 40 with
// width 80 ends at 120 and gets its mark at 104.
void TQmxGrid::placeSortMark()
{
    m_markUp->hide();
    m_markDown->hide();
    const int col = m_model.SortColumn();
    if (col < 0 || col >= m_table->columnCount() || isColumnHidden(col))
        return;
    QHeaderView* head = horizontalHeader();
    const int right = head->sectionViewportPosition(col) + head->sectionSize(col);
    // Scrolled out of view: no mark.
    if (head->sectionViewportPosition(col) < 0 || right > head->viewport()->width())
        return;
    QLabel* mark = m_model.SortDirection() == QmxGridModel::kAscending ? m_markDown : m_markUp;
    mark->adjustSize();
    mark->move(right - 16, 5);
    mark->show();
    mark->raise();
}

void TQmxGrid::SetFixLineAccount(bool on)
{
    m_fixLineAccount = on;
    viewport()->update();
}

void TQmxGrid::SetHeadMode(TAccountGridMode mode)
{
    m_headMode = mode;
    viewport()->update();
}

// How many leading columns paintEvent draws raised: 2 in the two modes named here, 3 in every
// other mode.
int TQmxGrid::FixLineColumns() const
{
    return m_headMode == TAccountGridMode::agmDepZhong || m_headMode == TAccountGridMode::agmDepZhongNoQty ? 2 : 3;
}

// Qt's grid is either on or off, so the width only decides whether lines show, and only if the
// options ask for vertical or horizontal ones. A negative width counts as 0.
void TQmxGrid::SetGridLineWidth(int width)
{
    m_gridLineWidth = std::max(0, width);
    setShowGrid(m_gridLineWidth > 0 && m_options.testAnyFlags(GridOption::goVertLine | GridOption::goHorzLine));
}

// Translates the option flags into Qt settings. Qt has one switch for both line directions, so
// either line flag turns on both. The fixed-line flags are kept but change nothing here.
void TQmxGrid::SetOptions(GridOptions options)
{
    m_options = options;
    setShowGrid(m_gridLineWidth > 0 && options.testAnyFlags(GridOption::goVertLine | GridOption::goHorzLine));
    setSelectionBehavior(options.testFlag(GridOption::goRowSelect) ? SelectRows : SelectItems);
    setSelectionMode(options.testFlag(GridOption::goRangeSelect) ? ContiguousSelection : SingleSelection);
    horizontalHeader()->setSectionResizeMode(options.testFlag(GridOption::goColSizing) ? QHeaderView::Interactive : QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(options.testFlag(GridOption::goColMoving));
}

// The selection as columns (x) and model rows (y), both ends included. Several cells give the
// rectangle around them all: Qt cells at row 0, column 1 and row 2, column 3 give columns 1 to 3
// and rows 1 to 3. With nothing selected it is the current cell, and without one column 0, row 1.
QRect TQmxGrid::GetSelection() const
{
    const QModelIndexList picked = selectionModel()->selectedIndexes();
    if (picked.isEmpty()) {
        const QModelIndex c = currentIndex();
        const int col = c.isValid() ? c.column() : 0;
        const int row = c.isValid() ? c.row() + 1 : 1;
        return QRect(QPoint(col, row), QPoint(col, row));
    }
    QRect r(QPoint(picked.first().column(), picked.first().row() + 1), QSize(1, 1));
    for (const QModelIndex& i : picked)
        r = r.united(QRect(QPoint(i.column(), i.row() + 1), QSize(1, 1)));
    return r;
}

// Keeps m_mouseCol up to date from the header's mouse events. A filter runs before the header
// handles the event, so on a double click the column is already set when sectionDoubleClicked asks
// for it. The events are passed on, so resizing and pressing headings still work.
bool TQmxGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick) {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            // The view scrolls its fixed columns away with the others: the
            // columns left of the first one shown take no room.
            QmxColumnsView v = columnsView();
            // If column 3 is the first one shown, columns 0 to 2 get width 0. When no column lies
            // at the left edge, columnAt gives -1 and the loop does nothing. Setting leftCol to
            // the fixed count then keeps the scroll position from being counted twice.
            for (int c = 0; c < std::min(columnAt(0), int(v.widths.size())); ++c)
                v.widths[std::size_t(c)] = 0;
            v.leftCol = v.fixedCols;
            m_mouseCol = qmxMouseColumn(v, p.x() + 1, p.y(), horizontalHeader()->height());
        } else if (event->type() == QEvent::Leave) {
            m_mouseCol = -1;
        }
    }
    return QTableView::eventFilter(watched, event);
}

// OnKeyDown goes out before the grid acts on the key. Plain Left and Right are worked out by
// qmxArrowKey instead of Qt, with whole-row selection taken into account; with a modifier they
// fall through to the view. F3 finds the next match and is still passed on.
void TQmxGrid::keyPressEvent(QKeyEvent* e)
{
    emit OnKeyDown(this, e->key(), e->modifiers());
    if (e->key() == Qt::Key_F3)
        m_model.LocateNext();
    if ((e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) && e->modifiers() == Qt::NoModifier) {
        const QModelIndex cur = currentIndex();
        const int col = cur.isValid() ? cur.column() : 0;
        const QmxArrowMove m = qmxArrowKey(columnsView(), e->key() == Qt::Key_Right, selectionBehavior() == SelectRows, col,
                                           m_table->columnCount());
        // Scrolling comes first, then the cell moves if its column changed. Without a current cell
        // the move starts from column 0 and lands in the first row.
        SetLeftCol(m.leftCol);
        if (m.col != col)
            setCurrentIndex(m_table->index(cur.isValid() ? cur.row() : 0, m.col));
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void TQmxGrid::mouseMoveEvent(QMouseEvent* e)
{
    m_mouseCol = -1; // over the cells, not the headings
    QTableView::mouseMoveEvent(e);
}

void TQmxGrid::mousePressEvent(QMouseEvent* e)
{
    // The base class moves the current cell first, so the model's row and OnSelectCell are up to
    // date before OnClick reaches its receivers.
    QTableView::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        emit OnClick(this);
}

void TQmxGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    emit OnDblClick(this);
}

void TQmxGrid::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    emit OnEnter(this);
}

void TQmxGrid::focusOutEvent(QFocusEvent* e)
{
    QTableView::focusOutEvent(e);
    emit OnExit(this);
}

// Draws the raised account columns over the cells the base class has just painted, so that call
// must come first.
void TQmxGrid::paintEvent(QPaintEvent* e)
{
    QTableView::paintEvent(e);
    if (!m_fixLineAccount || m_table->rowCount() == 0)
        return;
    // The raised look of the account columns: a white line left of a black
    // one at each right edge, a white line over a black one below each row.
    QPainter p(viewport());
    const int columns = std::min(FixLineColumns(), m_table->columnCount());
    int right = 0;
    // Lines start at the first row in view, or at row 0 if none lies at the top edge, and end with
    // the last row, leaving the empty area below it unmarked.
    const int top = rowViewportPosition(rowAt(0) < 0 ? 0 : rowAt(0));
    const int lastRow = m_table->rowCount() - 1;
    const int bottom = rowViewportPosition(lastRow) + rowHeight(lastRow);
    for (int c = 0; c < columns; ++c) {
        if (isColumnHidden(c))
            continue;
        // A column at 0 with width 50 gets its black line at 49 and the white one at 48. After the
        // loop, right holds the edge of the last shown column, which is where the row lines end.
        right = columnViewportPosition(c) + columnWidth(c) - 1;
        p.setPen(Qt::white);
        p.drawLine(right - 1, top, right - 1, bottom - 1);
        p.setPen(Qt::black);
        p.drawLine(right, top, right, bottom - 1);
    }
    const int left = columnViewportPosition(0);
    for (int r = std::max(rowAt(0), 0); r <= lastRow; ++r) {
        const int y = rowViewportPosition(r) + rowHeight(r) - 1;
        // Rows further down are out of sight, so a long table costs no more than the rows in view.
        if (y > viewport()->height())
            break;
        p.setPen(Qt::white);
        p.drawLine(left, y - 1, right, y - 1);
        p.setPen(Qt::black);
        p.drawLine(left, y, right, y);
    }
}

// Runs after the base class has moved the header, since both the mark and the heading bar are
// placed from the new position. OnSetBarColWidth is what makes TQmxDoubleGrid call SizeHeadBar.
void TQmxGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    placeSortMark();
    emit m_model.OnSetBarColWidth();
    emit OnSetAccountBarColWidth();
}

void TQmxGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    placeSortMark();
}

void TQmxGrid::ShowLocateDialog()
{
    Tcolform& d = *m_dialog;
    d.ShowPanel(Tcolform::Panel::Locate);
    d.setWindowTitle(QStringLiteral("定位"));
    // The last chosen column is kept by position, not by caption, and falls back to the first when
    // the list has become shorter.
    const int kept = d.cbxlocate->currentIndex();
    d.cbxlocate->clear();
    d.cbxlocate->addItems(m_model.VisibleCaptions());
    d.cbxlocate->setCurrentIndex(kept >= 0 && kept < d.cbxlocate->count() ? kept : 0);
    // Set before the dialog runs, so closing it without a button counts as cancel and does not
    // repeat the previous result; the one dialog object serves all three panels.
    d.ResultText = QStringLiteral("CANCEL");
    ExecDialog(d);
    if (d.ResultText == u"OK")
        m_model.ApplyLocateDialog(d.cbxlocate->currentIndex(), d.rgp1->ItemIndex(), d.editlocate->text());
    else if (d.ResultText == u"NEXT")
        m_model.LocateNext();
}

void TQmxGrid::ShowFilterDialog()
{
    // The dialog runs its own event loop, in which another call can arrive; it returns at once
    // instead of refilling the open dialog.
    if (m_filterOpen)
        return;
    m_filterOpen = true;
    Tcolform& d = *m_dialog;
    d.ShowPanel(Tcolform::Panel::Filter);
    d.setWindowTitle(QStringLiteral("筛选"));
    const int kept = d.cbxfilter->currentIndex();
    d.gridfilter = m_model.FilterTypes();
    {
        // Refilling the list would signal column changes halfway through. They are blocked, and
        // FilterColumnChanged is called once below, when both gridfilter and the list are
        // complete.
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

// The dialog edits its own rows, and they go to the model only on OK, so a cancelled setup leaves
// the columns as they were.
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

// With a connection, the model gets a function that asks the server for the column names of a key.
// A UserError is logged and answered with an empty string, so one failed read does not break off
// the layout; other exceptions pass through.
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
    : QWidget(parent)
    , m_headBar(new QTableWidget(2, 5, this))
    , m_body(new TQmxGrid(this))
{
    resize(320, 120);
    m_headBar->horizontalHeader()->hide();
    m_headBar->verticalHeader()->hide();
    m_headBar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_headBar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_headBar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_headBar->setGeometry(0, 0, width(), 25);
    // The signal comes from the body's model, not from the body, so the other handlers' source
    // does not cover it.
    connect(&m_body->Model(), &QmxGridModel::OnSetBarColWidth, this, &TQmxDoubleGrid::SizeHeadBar);
    // The body's events are this control's, with this control as sender.
    connect(m_body, &TQmxGrid::OnClick, this, [this](QObject*) { emit OnClick(this); });
    connect(m_body, &TQmxGrid::OnDblClick, this, [this](QObject*) { emit OnDblClick(this); });
    connect(m_body, &TQmxGrid::OnEnter, this, [this](QObject*) { emit OnEnter(this); });
    connect(m_body, &TQmxGrid::OnExit, this, [this](QObject*) { emit OnExit(this); });
    connect(m_body, &TQmxGrid::OnKeyDown, this,
            [this](QObject*, int key, Qt::KeyboardModifiers modifiers) { emit OnKeyDown(this, key, modifiers); });
    connect(m_body, &TQmxGrid::OnSelectCell, this, [this](QObject*, int col, int row) { emit OnSelectCell(this, col, row); });
    // The stored options; the body keeps its own until they are written.
    m_options = GridOption::goFixedVertLine | GridOption::goFixedHorzLine | GridOption::goVertLine | GridOption::goHorzLine
        | GridOption::goRangeSelect | GridOption::goColSizing;
    layoutParts();
}

TQmxDoubleGrid::~TQmxDoubleGrid()
{
    m_body->disconnect(this); // the body goes after this control
}

void TQmxDoubleGrid::SetOptions(GridOptions options)
{
    m_options = options;
    m_body->SetOptions(options);
}

int TQmxDoubleGrid::DefaultRowHeight() const
{
    return m_body->verticalHeader()->defaultSectionSize();
}

void TQmxDoubleGrid::SetDefaultRowHeight(int height)
{
    m_headBar->verticalHeader()->setDefaultSectionSize(height);
    m_body->verticalHeader()->setDefaultSectionSize(height);
    layoutParts();
}

int TQmxDoubleGrid::DefaultColWidth() const
{
    return m_body->horizontalHeader()->defaultSectionSize();
}

void TQmxDoubleGrid::SetDefaultColWidth(int width)
{
    m_body->horizontalHeader()->setDefaultSectionSize(width);
    m_body->Model().StoreWidths();
}

void TQmxDoubleGrid::SetGridLineWidth(int width)
{
    m_headBar->setShowGrid(width > 0);
    m_body->SetGridLineWidth(width);
}

// Like the other setters that end this way, it hands the stored column orders to the model again
// after the change.
void TQmxDoubleGrid::SetFixedRows(int rows)
{
    m_fixedRows = std::max(0, rows);
    m_body->Model().SetColOrders(m_colOrders);
}

int TQmxDoubleGrid::GetCol() const
{
    const QModelIndex i = m_body->currentIndex();
    return i.isValid() ? i.column() : 0;
}

// setColumnWidth reaches the model through the header's resize signal, so it must come before
// StoreWidths.
void TQmxDoubleGrid::SetColWidth(int viewCol, int width)
{
    m_body->setColumnWidth(viewCol, width); // the header reports it to the model
    m_body->Model().StoreWidths();
}

void TQmxDoubleGrid::SetRowColor(int row, TColor color)
{
    m_body->Model().SetRowColor(row, color);
    emit m_body->Model().rowsChanged();
}

void TQmxDoubleGrid::SetHeadVisible(bool on)
{
    m_headVisible = on;
    layoutParts();
}

// The bar has one column more than the count, so 4 gives 5. SizeHeadBar later sets the number from
// the computed cells.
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

// An entry's heading is the part before its first "##": "Qty##x" shows "Qty", and an entry without
// the mark shows whole. The model still gets the full entries through SetFieldName.
void TQmxDoubleGrid::applyHeadings()
{
    m_body->Model().SetFieldName(m_fieldName);
    for (int i = 0; i < m_fieldName.size(); ++i) {
        const qsizetype at = m_fieldName[i].indexOf(u"##");
        m_body->Model().SetDataCell(i, 0, at < 0 ? m_fieldName[i] : m_fieldName[i].left(at));
    }
}

// Headings from the field names go in first and the layout is read over them. The flag then stops
// ApplyColumns from writing them again on top of the layout.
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
    // Columns are rendered before the bar is sized, because SizeHeadBar reads the rendered count
    // and the body's widths.
    m_body->Model().RenderColumns();
    SizeHeadBar();
}

// Collects the body's widths and scroll position, lets layoutHeadBar compute the cells and applies
// them to the bar. Needed after every change of columns or scrolling, or the upper headings no
// longer stand over their columns.
void TQmxDoubleGrid::SizeHeadBar()
{
    HeadBarInput in;
    in.colToCol = m_colToCol;
    for (int c = 0; c < m_body->Model().RenderedColCount(); ++c)
        in.bodyWidths.push_back(m_body->columnWidth(c));
    in.rendered = m_body->Model().RenderedColCount();
    in.fixedCols = m_body->Model().FixedCols();
    in.leftCol = m_body->columnAt(0) < 0 ? 0 : m_body->columnAt(0);
    in.lineWidth = m_body->GridLineWidth();
    in.barColCount = m_barColCount;
    const std::vector<HeadBarCell> cells = layoutHeadBar(in);
    m_headBar->setColumnCount(int(cells.size()));
    for (int i = 0; i < int(cells.size()); ++i) {
        // A negative width hides the cell, as in applyWidths. The table widget owns its items and
        // deletes the one setItem replaces; a cell without a caption keeps the item it had.
        m_headBar->setColumnHidden(i, cells[std::size_t(i)].width < 0);
        if (cells[std::size_t(i)].width >= 0)
            m_headBar->setColumnWidth(i, cells[std::size_t(i)].width);
        if (cells[std::size_t(i)].hasCaption)
            m_headBar->setItem(0, i, new QTableWidgetItem(cells[std::size_t(i)].caption));
    }
}

// The bar is 10 pixels higher than a row, but the body starts 1 pixel below row height and covers
// the rest. With rows of 20 in a control 120 high, the bar takes 30 and the body starts at 21 with
// height 99. The body must therefore be raised above the bar.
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
