/*
 * Shows a PlainGridCore in a Qt table view and carries changes both ways. The core is the one
 * store of cells, widths and cursor; the item model reads and writes it by reference and holds no
 * copy. Setters change the core first and then bring the view up to date with refresh(),
 * applyWidths(), syncCursor() or a change signal. User actions return through the selection and
 * header signals, and m_syncing stops the view's own updates from being taken for user input.
 */
#include "controls/plain/TSupGrids.h"
#include "controls/message/ControlMessage.h"

#include <QtCore/QAbstractTableModel>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>

namespace ledra::controls {

// The core's cells as an item model; row 0 and the fixed columns are drawn
// as headings.
class PlainGridItemModel : public QAbstractTableModel {
public:
    // Core and colour are kept as references, so later changes to either are seen without telling
    // the model. Both must outlive its use.
    PlainGridItemModel(PlainGridCore& core, const QColor& fixedColor, QObject* parent)
        : QAbstractTableModel(parent)
        , m_core(core)
        , m_fixedColor(fixedColor)
    {
    }

    // A valid parent is a cell, and cells in a table have no children, hence 0.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_core.rowCount(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_core.colCount(); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int c = index.column();
        const int r = index.row();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return m_core.cell(c, r);
        case Qt::TextAlignmentRole: {
            const int a = m_core.format(c, r).alignment;
            // Alignment 0 means unset, so such a cell falls back to left and vertically centred.
            return a != 0 ? QVariant(a) : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
        }
        case Qt::ForegroundRole:
            return m_core.format(c, r).color;
        case Qt::FontRole:
            return m_core.format(c, r).font;
        case Qt::BackgroundRole:
            // Only fixed cells get a background of their own; the others return nothing and leave
            // it to the view.
            if (isFixed(index))
                return m_fixedColor.isValid() ? QVariant(m_fixedColor) : QVariant(QPalette().button());
            return {};
        default:
            return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        m_core.setCell(index.column(), index.row(), value.toString());
        // Views repaint the cell on this signal; writing to the core alone would not reach them.
        emit dataChanged(index, index);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled;
        // Fixed cells stay enabled, so they are not greyed out, but can be neither selected nor
        // edited.
        if (isFixed(index))
            return f;
        f |= Qt::ItemIsSelectable;
        // Row selection overrides goEditing: with both set, no cell is editable.
        if (m_core.options().testFlag(GridOption::goEditing) && !m_core.options().testFlag(GridOption::goRowSelect))
            f |= Qt::ItemIsEditable;
        return f;
    }

    void reset()
    {
        // The core has already changed by now; the empty pair just makes attached views drop what
        // they know and read everything again. This also loses the current index, which refresh()
        // restores.
        beginResetModel();
        endResetModel();
    }

private:
    bool isFixed(const QModelIndex& index) const { return index.row() < m_core.fixedRows() || index.column() < m_core.fixedCols(); }

    PlainGridCore& m_core;
    const QColor& m_fixedColor;
};

TSupGrids::TSupGrids(QWidget* parent)
    : QTableView(parent)
{
    m_model = new PlainGridItemModel(m_core, m_fixedColor, this);
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(m_core.defaultRowHeight());
    horizontalHeader()->setSectionsMovable(false);
    // The core calls this before it changes its rows. Text still in the editor is therefore
    // committed while the indexes match, and not into a row that has since taken the same number.
    m_core.onEndEditing = [this] {
        if (state() == QAbstractItemView::EditingState)
            commitData(indexWidget(currentIndex()));
        closePersistentEditor(currentIndex());
    };
    m_core.onRefusal = [this](const QString& message) {
        showControlMessage(this, message, QStringLiteral("ERROR"), ControlMessageIcon::Warning);
    };
    // The model is never replaced, so neither is its selection model.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // An invalid index means there is no current cell; the core then keeps its last cursor, so
        // it can be restored.
        if (m_syncing || !current.isValid())
            return;
        m_core.setRow(current.row());
        m_core.setCol(current.column());
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // Stores widths the user drags. Without the guard, hiding a column in applyWidths() would
        // report size 0 here and overwrite the -1 that marks it hidden.
        if (!m_syncing)
            m_core.setColWidth(col, size);
    });
    refresh();
}

TSupGrids::~TSupGrids() = default;

void TSupGrids::refresh()
{
    // The reset comes first because the width and cursor steps need the new row and column counts.
    // The cursor comes last, as the reset clears it.
    m_model->reset();
    verticalHeader()->setDefaultSectionSize(m_core.defaultRowHeight());
    setSelectionBehavior(m_core.options().testFlag(GridOption::goRowSelect) ? QAbstractItemView::SelectRows
                                                                            : QAbstractItemView::SelectItems);
    setEditTriggers(m_core.options().testFlag(GridOption::goEditing)
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
    applyWidths();
    syncCursor();
}

void TSupGrids::applyWidths()
{
    m_syncing = true;
    for (int c = 0; c < m_core.colCount(); ++c) {
        const int w = m_core.colWidth(c);
        // A column is shown or hidden before its width is set, so one that was hidden gets its
        // width back when the core holds 0 or more again.
        setColumnHidden(c, w < 0);
        if (w >= 0)
            setColumnWidth(c, w);
    }
    m_syncing = false;
}

void TSupGrids::syncCursor()
{
    m_syncing = true;
    // The model takes row then column, while the core's cell methods take column then row.
    const QModelIndex index = m_model->index(m_core.row(), m_core.col());
    // Making a cell current can scroll the view by itself, so the scroll bar is set afterwards to
    // let the core's LeftCol decide. With LeftCol 3 and one fixed column the value is 2.
    if (index.isValid())
        setCurrentIndex(index);
    // Scrolling by whole columns: the scroll bar counts the scrolled columns.
    horizontalScrollBar()->setValue(std::max(0, m_core.leftCol() - m_core.fixedCols()));
    m_syncing = false;
}

void TSupGrids::SetFixedColor(const QColor& color)
{
    m_fixedColor = color;
    // The model refers to m_fixedColor itself, so a repaint is enough and no reset is needed.
    viewport()->update();
}

void TSupGrids::SetRowCount(int rows)
{
    m_core.setRowCount(rows);
    refresh();
}

void TSupGrids::SetColCount(int cols)
{
    m_core.setColCount(cols);
    refresh();
}

void TSupGrids::SetCell(int col, int row, const QString& text)
{
    m_core.setCell(col, row, text);
    const QModelIndex index = m_model->index(row, col);
    // A single cell needs only this signal; a full refresh() would reset the model for each text
    // written.
    emit m_model->dataChanged(index, index);
}

void TSupGrids::SetColWidth(int col, int width)
{
    m_core.setColWidth(col, width);
    applyWidths();
}

void TSupGrids::SetOptions(GridOptions options)
{
    m_core.setOptions(options);
    refresh();
}

void TSupGrids::SetRow(int row)
{
    // The core clamps the number, and syncCursor() then shows the row it settled on, which may
    // differ from the one asked for.
    m_core.setRow(row);
    syncCursor();
}

void TSupGrids::SetCol(int col)
{
    m_core.setCol(col);
    syncCursor();
}

void TSupGrids::DeleteRow(int row)
{
    m_core.DeleteRow(row);
    // Every row below has shifted, so the whole view is read again rather than single cells.
    refresh();
}

void TSupGrids::InsertRow(int row)
{
    m_core.InsertRow(row);
    refresh();
}

void TSupGrids::ClearRow(int row)
{
    m_core.ClearRow(row);
    refresh();
}

void TSupGrids::ClearRows()
{
    m_core.ClearRows();
    refresh();
}

void TSupGrids::keyPressEvent(QKeyEvent* event)
{
    // The window's handler comes before the grid's own keys, so it can replace even the arrow
    // handling.
    if (onKeyDown && onKeyDown(event)) {
        event->accept();
        return;
    }
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left)) {
        // The arrow rules decide on scrolling from this width, so it is taken fresh before each
        // step.
        m_core.setGridWidth(viewport()->width());
        if (event->key() == Qt::Key_Right)
            m_core.arrowRight();
        else
            m_core.arrowLeft();
        // The arrows change only the core; this moves the visible cursor and scroll position to
        // match.
        syncCursor();
        event->accept();
        return;
    }
    // Other keys, and arrows with a modifier, get Qt's usual handling; a cursor move made there
    // reaches the core through currentChanged.
    QTableView::keyPressEvent(event);
}

void TSupGrids::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // The viewport's width is used, not the widget's, since frame and scroll bar take space from
    // the columns.
    m_core.setGridWidth(viewport()->width());
}

} // namespace ledra::controls
