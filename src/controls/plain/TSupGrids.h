#pragma once

#include "common/misc/CellGridRoutines.h"
#include "controls/plain/PlainGridCore.h"

#include <QtGui/QColor>
#include <QtWidgets/QTableView>

#include <functional>

namespace ledra::controls {

class PlainGridItemModel;

// The plain editable string grid of the windows that need no column kinds.
// The cells and the cursor rules live in PlainGridCore; this view draws
// them (row 0 and the fixed columns as headings), edits them, and passes
// the left and right arrow keys to the core. The shared grid routines
// (clearing, searching, amount formats) work on it as a CellGrid.
class TSupGrids : public QTableView, public CellGrid {
public:
    explicit TSupGrids(QWidget* parent = nullptr);
    ~TSupGrids() override;

    PlainGridCore& core() { return m_core; }
    const PlainGridCore& core() const { return m_core; }

    int RowCount() const { return m_core.rowCount(); }
    void SetRowCount(int rows);
    int ColCount() const { return m_core.colCount(); }
    void SetColCount(int cols);
    QString Cells(int col, int row) const { return m_core.cell(col, row); }
    void SetCell(int col, int row, const QString& text);
    void SetColWidth(int col, int width);
    // The colour of the fixed cells; invalid: the palette's button colour.
    QColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(const QColor& color);
    GridOptions Options() const { return m_core.options(); }
    void SetOptions(GridOptions options);
    int Row() const { return m_core.row(); }
    void SetRow(int row);
    int Col() const { return m_core.col(); }
    void SetCol(int col);
    int LeftCol() const { return m_core.leftCol(); }
    int Steps() const { return m_core.steps(); }
    // A value outside 5..100 is refused with a message box; the old stays.
    void SetSteps(int steps) { m_core.setSteps(steps); }

    void DeleteRow(int row);
    void InsertRow(int row);
    void ClearRow(int row);
    void ClearRows();

    // CellGrid
    int rowCount() const override { return RowCount(); }
    int columnCount() const override { return ColCount(); }
    QString cell(int column, int row) const override { return Cells(column, row); }
    void setCell(int column, int row, const QString& text) override { SetCell(column, row, text); }
    void clearRow(int row) override { ClearRow(row); }

    // The window's own key handling, asked first; true swallows the key.
    std::function<bool(QKeyEvent*)> onKeyDown;

    // Re-reads the core after a change made to it directly.
    void refresh();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncCursor();
    void applyWidths();

    PlainGridCore m_core;
    QColor m_fixedColor;
    PlainGridItemModel* m_model = nullptr;
    bool m_syncing = false;
};

} // namespace ledra::controls
