#pragma once

#include "common/grid/ColumnKindCatalogue.h"
#include "controls/grid/model/ColumnSetupList.h"
#include "controls/grid/model/GridTypes.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>
#include <vector>

// The windowless string grid `TQmxGrid`: a master copy of every cell written
// into it and a view of it (the columns the user chose and ordered, filtered
// and sorted rows, a totals row, a numbered first column), with its slot of
// "xtconfig.dat". Headings carry options after "@@": "NUM" numeric, then "Y"
// summed, "RIGHT"/"MID" alignment, "ACCOUNT" money format; "F" fixed.
namespace ledra::controls {

struct QmxColumn {
    int width = 64;
    bool number = false;
    bool sum = false;
    QString display;
    bool fixed = false;
    grid::TMyAlign align = grid::TMyAlign::alLeft;
    bool money = false;
};

class QmxGridModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kAscending = 7;
    static constexpr int kDescending = 4;
    static constexpr int kMaxColumns = 256;
    // The server's names of the columns of a form ("GetColNames"), when asked.
    using ColumnNamesFn = std::function<QString(const QString& noteFileName)>;

    explicit QmxGridModel(QObject* parent = nullptr);

    int AllColCount() const { return m_allColCount; }
    // Moves the master data to the new column count (the first columns
    // survive, new ones are empty).
    void SetAllColCount(int count);
    int VisibleColCount() const { return m_visibleColCount; }
    void SetVisibleColCount(int count) { m_visibleColCount = std::clamp(count, 0, m_allColCount); }
    const QStringList& ColOrders() const { return m_colOrders; }
    void SetColOrders(const QStringList& orders);
    const QStringList& FieldName() const { return m_fieldName; }
    void SetFieldName(const QStringList& names) { m_fieldName = names; }
    int SortFirstCol() const { return m_sortFirstCol; }
    void SetSortFirstCol(int col) { m_sortFirstCol = col; }
    // The colour of the headings and of the fixed columns' cells.
    TColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(TColor color)
    {
        m_fixedColor = color;
        emit rowsChanged();
    }
    // The colour of the sorted column's heading cell.
    TColor SortColor() const { return m_sortColor; }
    void SetSortColor(TColor color)
    {
        m_sortColor = color;
        emit sortMarkChanged();
    }
    bool CloseSort() const { return m_closeSort; }
    void SetCloseSort(bool v) { m_closeSort = v; }
    bool NeedTotalRow() const { return m_needTotalRow; }
    void SetNeedTotalRow(bool v) { m_needTotalRow = v; }
    int TotalCol() const { return m_totalCol; }
    void SetTotalCol(int v) { m_totalCol = v; }
    int TotalRowCount() const { return m_totalRowCount; }
    void SetTotalRowCount(int v) { m_totalRowCount = std::max(0, v); }
    int FixRowNeed() const { return m_fixRowNeed; }
    void SetFixRowNeed(int v) { m_fixRowNeed = v; }
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int v);
    int FixColColor() const { return m_fixColColor; }
    void SetFixColColor(int v) { m_fixColColor = std::min(v, m_fixedCols); }
    const QString& NoteFileName() const { return m_noteFileName; }
    void SetNoteFileName(const QString& name) { m_noteFileName = name.left(255); }
    void SetLayoutFile(const QString& path) { m_layoutFile = path; }
    const QString& LayoutFile() const { return m_layoutFile; }
    const QmxColumn& Column(int dataCol) const { return m_columns.at(std::size_t(dataCol)); }

    // Stores the text in the master cell (row 0: the heading and its
    // options) and, when the data column is shown, in the view too.
    void SetDataCell(int dataCol, int masterRow, const QString& text);
    QString MasterCell(int dataCol, int masterRow) const;
    void RenderColumns(int filterCol = -1, const QString& filterText = QString());
    void SortByColumn(int viewCol, int firstRow, int direction, int firstMovedCol);
    void FilterRows(int viewCol, const QString& mode, double upper, double lower, const QString& text);
    void Locate(int viewCol, int startRow, const QString& text, int direction);
    void LocateNext();

    int ColOfField(QStringView text) const;
    int ViewColOfDataCol(int dataCol) const;
    int DataColOfViewCol(int viewCol) const;
    QStringList VisibleCaptions() const;

    // The view: row 0 the headings; columns 0..AllColCount-1 the cells and
    // column AllColCount the master row of each view row.
    int RowCount() const { return int(m_view.size()); }
    int ColCount() const { return 2 * m_allColCount + 1; }
    int RenderedColCount() const { return m_rendered; }
    QString Cell(int viewCol, int row) const;
    void SetCell(int viewCol, int row, const QString& text);
    int ViewWidth(int viewCol) const;
    grid::TMyAlign ViewAlignment(int viewCol) const;
    TColor RowColor(int row) const;
    void SetRowColor(int row, TColor color);
    TColor RowFont(int row) const;
    void SetRowFont(int row, TColor color);
    int TotalRow() const { return m_totalRow; }
    int SortColumn() const { return m_sortCol; }
    int SortDirection() const { return m_sortDir; }
    int CurrentRow() const { return m_currentRow; }
    void SetCurrentRow(int row);

    // Width changes of the rendered view columns go into their data columns.
    void ViewWidthChanged(int viewCol, int width);
    void StoreWidths();

    // The dialog's lists and the application of its results.
    std::vector<ColumnSetupList::Row> ColumnSetupRows();
    void ApplyColumnSetup(const std::vector<ColumnSetupList::Row>& rows);
    QStringList FilterTypes() const; // "1" numeric, "0" text, per rendered column
    void ApplyFilterDialog(int viewCol, const QString& upperText, const QString& lowerText, bool fromCurrent, const QString& text);
    void ApplyLocateDialog(int viewCol, int range, const QString& text);

    bool SaveLayout(QString* error = nullptr);
    void LoadLayout(const ColumnNamesFn& names = {});

signals:
    void viewReset();
    void rowsChanged();
    void currentRowChanged(int row);
    void sortMarkChanged();
    // Column widths or the scroll position changed: a head bar follows.
    void OnSetBarColWidth();
    void message(const QString& text, const QString& caption);

private:
    void ensureMaster(int rows);
    void ensureView(int rows);
    bool rowHasText(int row) const;
    int lastTextRow() const;
    void renumber();
    bool passes(int dataCol, QStringView cell, double lower, double upper, const QString& text) const;
    void writeTotals(int row, bool moneyFormat);
    void finishRows(int used);

    int m_allColCount = 5;
    int m_visibleColCount = 5;
    QStringList m_colOrders;
    QStringList m_renderedOrders;
    QStringList m_fieldName;
    int m_sortFirstCol = 0;
    bool m_closeSort = false;
    TColor m_sortColor = clTeal;
    TColor m_fixedColor = clBtnFace;
    bool m_needTotalRow = false;
    int m_totalCol = 1;
    int m_totalRowCount = 0;
    int m_fixRowNeed = 0;
    int m_fixedCols = 1;
    int m_fixColColor = 1;
    QString m_noteFileName;
    QString m_layoutFile;

    std::vector<QmxColumn> m_columns;
    std::vector<std::vector<QString>> m_master; // [row][data column]
    std::vector<std::vector<QString>> m_view;   // [row][view column 0..A]
    std::vector<TColor> m_rowColor;
    std::vector<TColor> m_rowFont;
    std::vector<int> m_viewWidths;
    int m_rendered = 5;
    bool m_renderedOnce = false;
    int m_totalRow = 0;
    int m_sortCol = -1;
    int m_sortDir = 0;
    int m_currentRow = 1;
    int m_locateCol = 0;
    QString m_locateText;
    int m_locateDir = kAscending;
    double m_lower = -1e10;
    double m_upper = 1e10;
};

// The width a text takes in the account grids: its bytes / 2 x 10.
int EstimateTextWidth(QStringView text);

} // namespace ledra::controls
