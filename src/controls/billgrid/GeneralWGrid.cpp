/*
 * Shows an editable grid whose cells, current cell and editing rules live in a separate model. A
 * Qt table model presents grid rows 1 and up as table rows 0 and up, and grid row 0 becomes the
 * heading, so code crossing between the two shifts the row by one. Key presses in the view or its
 * open editor go to the grid model before Qt's own handling. Text still in an open editor is
 * stored in its cell before steps such as Enter, a picker or loss of focus. Two flags keep width
 * and selection changes made on the model's behalf from being reported back to it.
 */
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/message/ControlMessage.h"

#include "controls/grid/BtnEditGrid.h"
#include "controls/grid/ColForm.h"
#include "controls/grid/GridPalette.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QTableWidget>

#include <utility>

namespace ledra::billgrid {

using controls::Tcolform;
using controls::toQColor;

// ---- table model --------------------------------------------------------------------

GeneralWGridTableModel::GeneralWGridTableModel(GeneralWGridModel& grid, QObject* parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
{
    // A full reset, since rows and columns may both have changed. It also invalidates persistent
    // indexes, so a remembered editor cell does not survive it.
    connect(&grid, &GeneralWGridModel::viewReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // Takes grid rows, counted from 1, and clamps them to the body. With four body rows, a change
    // of 0 to 9 becomes 1 to 4 and is emitted as table rows 0 to 3. The empty case must return
    // first, because std::clamp needs an upper bound no lower than 1.
    connect(&grid, &GeneralWGridModel::rowsChanged, this, [this](int first, int last) {
        if (rowCount() == 0)
            return;
        first = std::clamp(first, 1, rowCount());
        last = std::clamp(last, 1, rowCount());
        emit dataChanged(index(first - 1, 0), index(last - 1, columnCount() - 1));
    });
}

int GeneralWGridTableModel::rowCount(const QModelIndex& parent) const
{
    // The heading row is not counted, and a grid without rows gives 0 rather than -1. A valid
    // parent has no children, as Qt expects of a table.
    return parent.isValid() ? 0 : std::max(m_grid.RowCount() - 1, 0);
}

int GeneralWGridTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.Rows().columnCount();
}

QVariant GeneralWGridTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row() + 1;
    const int col = index.column();
    switch (role) {
    // Display and edit share the same text, so an editor opens with exactly what the cell shows.
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_grid.ViewText(row, col);
    case Qt::BackgroundRole:
        // Fixed columns take the button colour whatever background their row has.
        if (col < m_grid.FixedCols())
            return toQColor(controls::clBtnFace, m_palette);
        return toQColor(m_grid.ViewBackground(row), m_palette);
    case Qt::ForegroundRole:
        return toQColor(m_grid.ViewFont(row), m_palette);
    case Qt::TextAlignmentRole:
        return controls::toQtAlignment(m_grid.ColumnAlignment(col));
    default:
        return {};
    }
}

bool GeneralWGridTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // The typed text stands in the cell; the grid commits it when the cell
    // is left (the model's commit rules).
    m_grid.SetViewText(index.row() + 1, index.column(), value.toString());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags GeneralWGridTableModel::flags(const QModelIndex& index) const
{
    // Fixed columns get no flags at all, so the user can neither select nor edit them.
    if (!index.isValid() || index.column() < m_grid.FixedCols())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant GeneralWGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Heading captions are ordinary cell texts of grid row 0.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_grid.ViewText(0, section);
    if (orientation == Qt::Horizontal && role == Qt::BackgroundRole)
        return QBrush(toQColor(m_grid.FixedColor(), m_palette));
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---- the in-place editor ----------------------------------------------------------------

class WGridDelegate : public controls::TBtnEditDelegate {
public:
    WGridDelegate(controls::TBtnEditGrid& view, TGeneralWGrid& grid)
        : TBtnEditDelegate(view)
        , m_grid(grid)
    {
    }
    // The base builds the editor; the grid is then told which cell it belongs to, so that it can
    // set the length limit and recognise the key that opened it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = TBtnEditDelegate::createEditor(parent, option, index);
        m_grid.editorCreated(editor, index);
        return editor;
    }
    // The grid sees the editor's keys before the delegate's own Enter and
    // Tab handling.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A true result from the grid ends the key here. Keys it lets through, such as Tab, go on
        // to the base delegate.
        if (event->type() == QEvent::KeyPress && watched == m_grid.InnerGrid()->CurrentEditor()
            && m_grid.editorKey(static_cast<QKeyEvent*>(event)))
            return true;
        return TBtnEditDelegate::eventFilter(watched, event);
    }

private:
    TGeneralWGrid& m_grid;
};

// ---- the grid ---------------------------------------------------------------------------------

TGeneralWGrid::TGeneralWGrid(QWidget* parent)
    // The base only keeps the reference; the model is built before it is used.
    : TYtxGrid(m_model, parent)
    , m_table(std::make_unique<GeneralWGridTableModel>(m_model))
    , m_dialog(std::make_unique<Tcolform>(this))
{
    resize(320, 120);
    controls::TBtnEditGrid* view = InnerGrid();
    auto* delegate = new WGridDelegate(*view, *this);
    view->setItemDelegate(delegate);
    m_table->setPalette(palette());
    view->setModel(m_table.get());
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Starts with no triggers; applyEditTriggers sets them again for each cell that becomes
    // current.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(true);
    view->setMouseTracking(true);
    view->setWordWrap(false);
    view->horizontalHeader()->setDefaultSectionSize(GeneralWGridModel::kDefaultColWidth);
    view->horizontalHeader()->setMinimumSectionSize(0);
    // Both filters are needed: key presses arrive at the view itself, mouse moves at its viewport.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    HookInnerGrid();

    ShowMessage = [this](const QString& text, const QString& title) { showControlMessage(this, text, title); };
    ExecDialog = [](Tcolform& dialog) { return dialog.exec(); };
    // Looks up ShowMessage at the time of the call, so a handler assigned later is used, and an
    // empty one drops the message.
    m_model.ShowMessage = [this](const QString& text, const QString& title) {
        if (ShowMessage)
            ShowMessage(text, title);
    };

    // Connected after the table model's own handler for this signal, which was set up in its
    // constructor. Qt calls slots in connection order, so the header already has the new columns
    // when the widths are applied.
    connect(&m_model, &GeneralWGridModel::viewReset, this, &TGeneralWGrid::onViewReset);
    connect(&m_model, &GeneralWGridModel::headGroupsChanged, this, &TGeneralWGrid::applyHead);
    connect(&m_model, &GeneralWGridModel::sortMarkChanged, this, [this] {
        InnerGrid()->SetSortMark(m_model.SortedColumn(), m_model.SortAscending(), toQColor(m_model.SortColor(), palette()));
    });
    connect(&m_model, &GeneralWGridModel::currentChanged, this, &TGeneralWGrid::followModelCurrent);
    // Must follow setModel, which gives the view a new selection model; a connection to the
    // earlier one would hear nothing. Moves made by followModelCurrent are skipped, since the
    // model already knows them.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (m_followingModel || !current.isValid())
            return;
        m_model.CellSelected(current.column(), current.row() + 1);
        applyEditTriggers();
    });
    // Runs for each close, whether by the delegate or by storeEditorText. The cell is taken from
    // the remembered index because the current cell may have moved on by then, and the index is
    // copied before being cleared.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] {
        const QModelIndex edited = m_editorIndex.isValid() ? QModelIndex(m_editorIndex) : InnerGrid()->currentIndex();
        m_editorIndex = QPersistentModelIndex();
        emit OnAfterEdit(edited.column(), edited.row() + 1);
        emit OnAfterCellEditEvent(m_model.VisibleKind(edited.column()), edited.row() + 1);
    });
    // Only widths changed outside onViewReset are reported to the model.
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (m_applyingWidths)
            return;
        m_model.ColumnWidthChanged(col, size);
        applyHead();
        emit OnColWidthsChanged();
    });
    // The typed text goes into its cell before the model acts on the heading.
    connect(view->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int col) {
        storeEditorText();
        m_model.HeaderDoubleClick(col);
    });
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { afterPicker([this] { m_model.CellDoubleClick(false); }); });
    connect(view, &QAbstractItemView::clicked, this, [this] { emit OnClick(); });
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        applyHead();
        emit OnTopLeftChanged();
    });
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit OnTopLeftChanged(); });
    // Watches the whole application, because focus may sit in the view or in an editor inside it;
    // onFocusChanged sorts out real departures.
    connect(qApp, &QApplication::focusChanged, this, &TGeneralWGrid::onFocusChanged);
    onViewReset();
}

TGeneralWGrid::~TGeneralWGrid()
{
    // Comes first, so that focus moving during the teardown cannot call onFocusChanged on a
    // half-destroyed grid.
    disconnect(qApp, nullptr, this, nullptr);
    // The view still exists here and must let go of the table model before that is deleted.
    InnerGrid()->setModel(nullptr);
    m_table.reset();
    m_dialog.reset();
}

void TGeneralWGrid::onViewReset()
{
    // resizeSection emits sectionResized for each changed column. Without the flag, the shown
    // widths would be written back to the model as if the user had dragged them.
    m_applyingWidths = true;
    QHeaderView* header = InnerGrid()->horizontalHeader();
    for (int c = 0; c < m_model.Rows().columnCount(); ++c)
        header->resizeSection(c, shownWidth(c, m_model.ColumnWidth(c)));
    m_applyingWidths = false;
    applyHead();
    followModelCurrent(m_model.GetCurrentCol(), m_model.GetCurrentRow());
}

// Hands the view the current heading groups, or an empty list when the group heading is hidden, so
// that old groups do not stay behind.
void TGeneralWGrid::applyHead()
{
    std::vector<controls::HeadGroupSpan> spans;
    if (m_model.HeadVisible())
        for (const WHeadGroup& g : m_model.HeadGroups())
            spans.push_back({g.first, g.last, g.caption});
    InnerGrid()->SetDoubleHead(m_model.HeadVisible());
    InnerGrid()->SetHeadGroups(std::move(spans));
}

void TGeneralWGrid::applyEditTriggers()
{
    // Editing is decided per column by the model; an invalid current index turns all triggers off.
    const QModelIndex current = InnerGrid()->currentIndex();
    const bool editable = current.isValid() && m_model.CanShowEditor(current.column());
    InnerGrid()->setEditTriggers(editable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                         | QAbstractItemView::SelectedClicked
                                          : QAbstractItemView::NoEditTriggers);
    // A column with the cell button shows its editor, and so the button, as
    // soon as it is selected.
    const controls::TGridColumn* column = Columns().VisibleItem(current.column());
    controls::TBtnInplaceEdit* editor = InnerGrid()->CurrentEditor();
    // Opens the editor only while the grid has the focus, so that a move made by the program does
    // not pull the user in. An editor already showing is left alone.
    if (editable && column && column->ShowButton && InnerGrid()->GridHasFocus() && (!editor || editor->isHidden()))
        static_cast<QAbstractItemView*>(InnerGrid())->edit(current);
}

void TGeneralWGrid::followModelCurrent(int col, int row)
{
    // Ignores positions outside the body, including row 0, the heading. Grid row 3 becomes table
    // row 2.
    if (row < 1 || row > m_table->rowCount() || col < 0 || col >= m_table->columnCount())
        return;
    const QModelIndex target = m_table->index(row - 1, col);
    controls::TBtnEditGrid* view = InnerGrid();
    if (view->currentIndex() != target) {
        // Keeps the selection handler from sending this move back to the model through
        // CellSelected.
        m_followingModel = true;
        view->setCurrentIndex(target);
        m_followingModel = false;
    }
    // Needed here because the selection handler returned early, and also when the cell was already
    // current but its column's rules may have changed.
    applyEditTriggers();
}

// The row comes in counted from 0, hence the +1 for the model. The editor's text is stored before
// the picker opens, so the picker's result is not overwritten by it afterwards.
void TGeneralWGrid::EditButtonClick(int col, int row)
{
    TYtxGrid::EditButtonClick(col, row);
    storeEditorText();
    afterPicker([&] { m_model.SelectBasicRecord(QString(), m_model.VisibleKind(col), row + 1); });
}

// A picker the step opened (a window of its own) took the focus: when it
// closes, the grid has it back with the current cell's editor as the cell
// wants it, so what the user types next goes into the grid (it went nowhere
// until the cell was clicked again). A step that gave the focus elsewhere
// in the window on purpose keeps it there.
template <typename Step> void TGeneralWGrid::afterPicker(Step&& step)
{
    // Must be read before the step, which may move the focus.
    const bool hadFocus = Focused();
    step();
    if (!hadFocus || !isVisible() || Focused())
        return;
    const QWidget* now = QApplication::focusWidget();
    // Focus on another widget of this window stays there. No focus at all, or focus in a different
    // window, is taken back.
    if (now && now->window() == window())
        return;
    // The window the picker came from is active again (not every platform
    // gives it back by itself).
    if (!QApplication::activeWindow())
        window()->activateWindow();
    SetFocus();
    applyEditTriggers();
}

void TGeneralWGrid::CanShowEditor(int col, int, bool& canShow)
{
    canShow = m_model.CanShowEditor(col);
}

void TGeneralWGrid::editorCreated(QWidget* editor, const QModelIndex& index)
{
    m_editorIndex = index;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // A limit of 0 or less means none, and 32767 is QLineEdit's own default. It is set in both
        // cases, so no earlier limit remains on the editor.
        const int limit = m_model.EditorMaxLength(index.column());
        line->setMaxLength(limit > 0 ? limit : 32767);
    }
    // Takes over the key the view saw last, if any, and clears it, so that it is matched against
    // one editor only.
    m_editorOpenedBy = std::exchange(m_lastViewKey, nullptr);
}

// Typing a letter on a selected cell sends it to the view, which opens the editor and passes the
// same event on to it. The pointer comparison spots that second arrival, so the model does not get
// the key twice. The mark is cleared by the first key, whether it matches or not.
bool TGeneralWGrid::editorKey(QKeyEvent* event)
{
    // The key that opened the editor reached the grid already.
    if (std::exchange(m_editorOpenedBy, nullptr) == event)
        return false;
    return handleKey(event, InnerGrid()->CurrentEditor());
}

// The open editor's text goes into its cell, and the editor closes without
// committing again: the model decides what the text does.
void TGeneralWGrid::storeEditorText()
{
    controls::TBtnInplaceEdit* editor = InnerGrid()->CurrentEditor();
    if (!editor || editor->isHidden())
        return;
    const QModelIndex current = InnerGrid()->currentIndex();
    if (current.isValid())
        m_table->setData(current, editor->text(), Qt::EditRole);
    // Closes through the delegate's signal without commitData, so the text is written once, and
    // NoHint keeps the current cell in place. The signal also triggers the after-edit events.
    emit InnerGrid()->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Stores the open editor's text first, so the model works from what the user sees.
EditOutcome TGeneralWGrid::RecalcCell(int kind, int row)
{
    storeEditorText();
    return m_model.RecalcCell(kind, row);
}

EditOutcome TGeneralWGrid::ApplyEditText(int kind, int row)
{
    storeEditorText();
    return m_model.ApplyEditText(kind, row);
}

// Gives the key to the model and returns true if it ends there. Enter and F3 are consumed, after
// storing the editor's text, and run inside afterPicker because they may open a window. Other keys
// are reported but return false, so the editor or view still handles them. The editor is null when
// the key came from the view.
bool TGeneralWGrid::handleKey(QKeyEvent* event, QWidget* editor)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter || key == Qt::Key_F3) {
        if (editor)
            storeEditorText();
        afterPicker([&] { m_model.KeyDown(key, event->modifiers()); });
        return true;
    }
    m_model.KeyDown(key, event->modifiers());
    return false;
}

bool TGeneralWGrid::eventFilter(QObject* watched, QEvent* event)
{
    controls::TBtnEditGrid* view = InnerGrid();
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (watched == view) {
            // Remembered so that an editor opened by this key can recognise it; the pointer is
            // only compared, not followed.
            m_lastViewKey = event;
            return handleKey(e, nullptr);
        }
    } else if (event->type() == QEvent::KeyRelease && watched == view) {
        // Forgotten on release, since a later event could reuse the same address.
        m_lastViewKey = nullptr;
    } else if (watched == view->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        emit OnMouseMove(p.x(), p.y());
    }
    return TYtxGrid::eventFilter(watched, event);
}

bool TGeneralWGrid::inGrid(const QWidget* w) const
{
    const QWidget* view = InnerGrid();
    return w && (w == view || view->isAncestorOf(w));
}

void TGeneralWGrid::onFocusChanged(QWidget* old, QWidget* now)
{
    // Moves between the view and its editor do not count as leaving. Focus going to another window
    // or application does, because the new widget is then outside the grid or null.
    if (!inGrid(old) || inGrid(now))
        return;
    // Stored before FocusLost, so the model has the typed text when it is told, and OnExit
    // listeners come last.
    storeEditorText();
    m_model.FocusLost();
    emit OnExit();
}

void TGeneralWGrid::SetFocus()
{
    setFocus();
    InnerGrid()->setFocus();
}

bool TGeneralWGrid::Focused() const
{
    return inGrid(QApplication::focusWidget());
}

// ---- the dialogs ----------------------------------------------------------------------------

void TGeneralWGrid::ShowColumnSetup()
{
    if (!m_model.CanSetupColumns())
        return;
    Tcolform& d = *m_dialog;
    d.ShowPanel(Tcolform::Panel::Columns);
    d.setWindowTitle(QStringLiteral("列调整"));
    d.SetColumnHeadings(
        {QStringLiteral("行号"), QStringLiteral("列名"), QStringLiteral("显示名称"), QStringLiteral("固定"), QStringLiteral("显示")});
    std::vector<controls::ColumnSetupList::Row> rows;
    int n = 0;
    // Each row carries seven values for five headings: the caption and group have no heading but
    // must travel along to be read back afterwards.
    for (const WColumnSetupRow& r : m_model.ColumnSetupRows())
        rows.push_back({QString::number(++n), r.definedDisplay, r.display, r.fixed ? QStringLiteral("*") : QString(),
                        r.visible ? QStringLiteral("*") : QString(), r.caption, QString::number(r.group)});
    d.SetColumnRows(std::move(rows));
    QPalette p = d.palette();
    p.setColor(QPalette::Window, toQColor(m_model.BackColor(), palette()));
    d.PanelCol->setAutoFillBackground(true);
    d.PanelCol->setPalette(p);
    // The dialog object is reused, so the result is preset; otherwise an earlier OK would count
    // again when the window is simply closed.
    d.ResultText = QStringLiteral("CANCEL");
    ExecDialog(d);
    if (d.ResultText != u"OK")
        return;
    std::vector<WColumnSetupRow> result;
    // Reads the values back by position, dropping the running number at 0. A row of "2", "A", "B",
    // "*", "", "C", "1" comes back fixed, not visible and in group 1.
    for (const controls::ColumnSetupList::Row& r : d.ColumnRows())
        result.push_back({r[1], r[2], r[3] == u"*", r[4] == u"*", r[5], r[6].toInt()});
    m_model.ApplyColumnSetup(result);
}

void TGeneralWGrid::ShowLocateDialog()
{
    Tcolform& d = *m_dialog;
    d.ShowPanel(Tcolform::Panel::Locate);
    d.setWindowTitle(QStringLiteral("定位"));
    // Refilling the list loses the selection, so it is kept and restored. If column 5 was chosen
    // and only three remain, the first is selected instead.
    const int kept = d.cbxlocate->currentIndex();
    d.cbxlocate->clear();
    // One item per column in order, so the item index is also the column number passed to Locate.
    for (int c = 0; c < m_model.Rows().columnCount(); ++c)
        d.cbxlocate->addItem(m_model.ViewText(0, c));
    d.cbxlocate->setCurrentIndex(kept >= 0 && kept < d.cbxlocate->count() ? kept : 0);
    QPalette p = d.palette();
    p.setColor(QPalette::Window, toQColor(m_model.BackColor(), palette()));
    d.Panellocate->setAutoFillBackground(true);
    d.Panellocate->setPalette(p);
    d.ResultText = QStringLiteral("CANCEL");
    ExecDialog(d);
    if (d.ResultText == u"NEXT") {
        m_model.LocateNext();
        return;
    }
    if (d.ResultText != u"OK")
        return;
    const int col = d.cbxlocate->currentIndex();
    const int current = m_model.GetCurrentRow();
    // With row 4 current, choice 1 searches down from row 5, choice 2 searches up from row 3, and
    // anything else searches down from row 1, the first below the heading.
    switch (d.rgp1->ItemIndex()) {
    case 1:
        m_model.Locate(col, d.editlocate->text(), LocateDirection::Down, current + 1);
        break;
    case 2:
        m_model.Locate(col, d.editlocate->text(), LocateDirection::Up, current - 1);
        break;
    default:
        m_model.Locate(col, d.editlocate->text(), LocateDirection::Down, 1);
        break;
    }
}

// The dialog exists from construction on, so the range can be set before it is first shown.
void TGeneralWGrid::SetFilterDateRange(QDate from, QDate to)
{
    m_dialog->Datebegin->setDate(from);
    m_dialog->Dateend->setDate(to);
}

} // namespace ledra::billgrid
