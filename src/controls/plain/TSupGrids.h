#pragma once

#include "controls/plain/PlainGridCore.h"

#include <QtWidgets/QTableView>

#include <functional>

namespace ledra::controls {

class PlainGridItemModel;

// The plain editable string grid of the windows that need no column kinds.
// The cells and the cursor rules live in PlainGridCore; this view draws
// them (row 0 and the fixed columns as headings), edits them, and passes
// the left and right arrow keys to the core.
class TSupGrids : public QTableView {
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
    PlainGridItemModel* m_model = nullptr;
    bool m_syncing = false;
};

} // namespace ledra::controls
