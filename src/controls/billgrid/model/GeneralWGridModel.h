#pragma once

// The windowless editable grid `TGeneralWGrid`: column definitions with their
// kind records and saved layout, the rows (one BillRows store that the line
// calculation shares), the view built from the data rows, display formats,
// computed columns, row operations, cell access, and what the user does in
// it: committing typed cells, picking base records, Enter and F3, double
// clicks, sorting, the double header, column set-up and locate. The widget
// (controls/billgrid/GeneralWGrid.h) paints it and routes keys and mouse.
//
// Map of the sources:
//   GeneralWGridModel.cpp    properties, definitions, loading, the view,
//                            formats, computed columns, rows, cells
//   GeneralWGridActions.cpp  selection and commit, picks, keys, double
//                            click, sorting, head groups, set-up, locate
//   GeneralWGridLayout.cpp   the grid's slot of "xtconfig.dat"

#include "controls/billgrid/model/BillLineCalc.h"
#include "controls/billgrid/model/BillRows.h"
#include "common/grid/ColumnKindCatalogue.h"
#include "controls/grid/model/YtxGridCore.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

namespace ledra {
class DataPacket;
}

namespace ledra::billgrid {

using controls::TColor;

// One kind's record.
struct WKindRecord {
    QString caption;        // the catalogue caption the definition used
    QString definedDisplay; // the heading as defined
    QString display;        // the heading now shown
    int width = 0;          // > 0: applied to a visible column
    bool fixed = false;
    int headGroup = 0; // the number after "#"
};

// One double-header cell: visible columns first..last under a caption.
struct WHeadGroup {
    int first = 0;
    int last = 0;
    QString caption;
    QString line() const { return QStringLiteral("%1,%2;%3").arg(first).arg(last).arg(caption); }
};

// One row of the column set-up list (the dialog's cells 1 to 6).
struct WColumnSetupRow {
    QString definedDisplay;
    QString display;
    bool fixed = false;
    bool visible = true;
    QString caption;
    int group = 0;
};

// How a locate search runs from its start row.
enum class LocateDirection { Down, Up };

class GeneralWGridModel : public controls::YtxGridCore {
    Q_OBJECT
public:
    static constexpr int kMaxLayoutCount = 200;
    static constexpr int kDefaultColWidth = 64;

    explicit GeneralWGridModel(QObject* parent = nullptr);
    ~GeneralWGridModel() override;

    BillRows& Rows() { return m_rows; }
    const BillRows& Rows() const { return m_rows; }
    BillLineCalc& Calc() { return m_calc; }

    // ---- properties --------------------------------------------------------
    static QString AVersion() { return QStringLiteral("GeneralGrid 1.0 2004-12-31"); }
    LineBasicType BasicType() const { return m_calc.BasicType; }
    void SetBasicType(LineBasicType v) { m_calc.BasicType = v; }
    int Vchtype() const { return m_calc.Vchtype; }
    void SetVchtype(int v) { m_calc.Vchtype = v; }
    bool ReadOnly() const { return m_calc.ReadOnly; }
    void SetReadOnly(bool v) { m_calc.ReadOnly = v; }
    bool CloseSort() const { return m_closeSort; }
    void SetCloseSort(bool v) { m_closeSort = v; }
    bool MesFieldNoDefine() const { return m_mesFieldNoDefine; }
    void SetMesFieldNoDefine(bool v) { m_mesFieldNoDefine = v; }
    int NeedRowCount() const { return m_needRowCount; }
    void SetNeedRowCount(int v) { m_needRowCount = std::max(v, 0); }
    bool NeedTotalRow() const { return m_needTotalRow; }
    void SetNeedTotalRow(bool v) { m_needTotalRow = v; }
    int TotalCol() const { return m_totalCol; }
    void SetTotalCol(int v) { m_totalCol = v; }
    bool HeadVisible() const { return m_headVisible; }
    void SetHeadVisible(bool v);
    int HeadHeight() const { return m_headHeight; }
    void SetHeadHeight(int v);
    const QString& NoteFileName() const { return m_noteFileName; }
    void SetNoteFileName(const QString& v) { m_noteFileName = v; }
    bool RedWord() const { return m_redWord; }
    void SetRedWord(bool v) { m_redWord = v; }
    TColor SortColor() const { return m_sortColor; }
    void SetSortColor(TColor v) { m_sortColor = v; }
    TColor BackColor() const { return m_backColor; }
    void SetBackColor(TColor v) { m_backColor = v; }
    bool LimitMaxLength() const { return m_limitMaxLength; }
    void SetLimitMaxLength(bool v) { m_limitMaxLength = v; }
    bool ShowZero() const { return m_showZero; }
    void SetShowZero(bool v) { m_showZero = v; }
    bool UseAudtoCalcQty() const { return m_useAudtoCalcQty; }
    void SetUseAudtoCalcQty(bool v) { m_useAudtoCalcQty = v; }

    QStringList& FieldListCalc() { return m_fieldListCalc; }
    QStringList& FieldListNameVs() { return m_fieldListNameVs; }
    QStringList& FieldColToCol() { return m_fieldColToCol; }

    // ---- events (the grid is the sender) -----------------------------------
    // Pick a base record into a line: filter text, kind, visible row, whether
    // the line changed (false on entry).
    std::function<void(const QString& filter, int kind, int row, bool& modified)> SelectBasicEvent;
    std::function<void(int kind, int row, bool& modified)> DblClickColEvent;
    std::function<void()> CalcHejiEvent;
    std::function<void(int kind, bool& allow)> OnChangeYesNoFieldEvent;
    // OnFieldDisNameForLanguage (interface texts, kind names): YtxGridCore.
    std::function<void()> OnDataModifyed;
    std::function<void()> OnAfterCalcOneRow;
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void()> OnDblClick;
    // A plain message box (text, title).
    std::function<void(const QString& text, const QString& title)> ShowMessage;

    // ---- definitions, loading, the view ------------------------------------
    // Parses a changed FieldListAll, restores the layout, builds the head
    // groups, computes the computed columns and renders. A repeated caption
    // throws GridError (the columns before it remain).
    void ApplyFieldList();
    void ParseFieldList();
    bool DefinitionsApplied() const { return m_definitionsApplied; }
    int KindOfCaption(QStringView caption) const;
    const WKindRecord& Kind(int kind) const;
    const QStringList& VisibleOrder() const { return m_visibleOrder; }
    const QStringList& AllColumns() const { return m_allColumns; }
    const std::vector<int>& DefinitionKinds() const { return m_defKinds; }

    // Fills the data rows from the packet's records; the caller then calls
    // ApplyFieldList.
    void LoadFromDataSet(const DataPacket& packet);
    int UsedRowCount() const { return m_usedRowCount; }
    void RenderView();
    void NumberRows();
    QString FormatCell(QStringView value, int kind) const { return m_rows.formatCell(value, kind); }
    void ApplyCalcColumns();
    void CalcRatioColumn(int kind, QStringView sourceCaption);
    QString EvalFormula(QStringView expression, int dataRow) const;

    // The visible grid: rows include the heading row 0.
    int RowCount() const { return m_rows.rowCount(); }
    // Never fewer rows than the lines that hold data.
    void SetRowCount(int count);
    int ColCount() const { return std::max(m_rows.columnCount(), 1); }
    int FixedCols() const { return ColCount() > 1 ? 1 : 0; }
    int VisibleKind(int col) const { return m_rows.kindAt(col); }
    int ColumnOfKind(int kind) const { return m_rows.columnOf(kind); }
    QString ViewText(int row, int col) const;
    // The typed text of a visible cell (the in-place editor's), no commit.
    void SetViewText(int row, int col, const QString& text);
    TColor ViewFont(int row) const;
    TColor ViewBackground(int row) const { return m_rows.rowBackground(row); }
    grid::TMyAlign ColumnAlignment(int col) const;
    int ColumnWidth(int col) const;
    // The view resized a column.
    void ColumnWidthChanged(int col, int width);
    void CaptureWidths();
    int TotalRowIndex() const { return m_totalRow; }

    // ---- rows ----------------------------------------------------------------
    void ClearData();
    void ClearRow(int row);
    void DeleteRow(int row);
    void DeleteCurrentRow();
    void RefreshRow(int row) { m_rows.refreshRow(row); }

    // ---- cells (rows are visible rows unless named data rows) -----------------
    QString GetCell(int kind, int row) const;
    void SetCell(int kind, int row, const QString& text);
    QString GetDataCell(int kind, int row) const { return m_rows.cell(kind, row); }
    void SetDataCell(int kind, int row, const QString& text) { m_rows.setCell(kind, row, text); }
    QString GetDisplayText(int defIndex, int row) const;
    QString GetCurrentID() const;
    int GetCurrentKind() const { return VisibleKind(m_currentCol); }
    void FocusKind(int kind);
    int GetCurrentRow() const { return m_currentRow; }
    void SetCurrentRow(int row);
    int GetCurrentCol() const { return m_currentCol; }
    void SetCurrentCell(int col, int row);
    int FindDataRow(int kind, QStringView text) const;
    int CountFilledRows(int kind) const;
    void MaskKinds(std::initializer_list<int> kinds);
    void ClearMaskedKinds();
    void SetKindDigits(int kind, int digits) { m_calc.SetKindDigits(kind, digits); }
    void SetDataRowColor(int dataRow, TColor color);
    // The goods' tracking settings of a line, kept apart from kinds 339/340.
    void SetLineTracking(int row, LineTracking tracking) { m_rows.setTracking(m_rows.linkedRow(row), tracking); }
    LineTracking GetLineTracking(int row) const { return m_rows.tracking(m_rows.linkedRow(row)); }

    // ---- line calculation ------------------------------------------------------
    bool CanModifyKind(int kind) const { return m_calc.CanModifyKind(kind); }
    EditOutcome CellEdited(int kind, int row, const QString& text) { return m_calc.CellEdited(kind, row, text); }
    EditOutcome ApplyEditText(int kind, int row);
    EditOutcome RecalcCell(int kind, int row) { return m_calc.RecalcCell(kind, row); }
    double GetColumnTotal(int kind) const { return m_calc.GetColumnTotal(kind); }
    void RecalcAll() { FireCalcHeji(); }
    void FireCalcHeji();

    // ---- interaction ---------------------------------------------------------
    // The visible grid selected a cell; false: the cell is not editable.
    bool CellSelected(int col, int row);
    // The visible grid lost the focus.
    void FocusLost();
    // Whether the in-place editor may show in a column.
    bool CanShowEditor(int col) const;
    // Characters the editor accepts in a column; 0: no limit.
    int EditorMaxLength(int col) const;
    void SelectBasicRecord(const QString& filter, int kind, int row);
    // A key on the visible grid; the view's in-place text is in the cells.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void MoveToNextEditable(int col);
    // A double click on heading `col`.
    void HeaderDoubleClick(int col);
    // A double click on a cell; rowSelect: the view selects whole rows.
    void CellDoubleClick(bool rowSelect);
    void ToggleBooleanCell();
    int LastSelectedCol() const { return m_lastSelectedCol; }

    // direction: +1 ascending, -1 descending, 0 toggle.
    void SortByColumn(int col, int firstRow, int direction = 0);
    int SortedColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_sortAscending; }

    void BuildHeadGroups();
    const std::vector<WHeadGroup>& HeadGroups() const { return m_headGroups; }
    // Widths of the head grid's columns for the view's column widths and the
    // first scrolled-in column: one per group (-1 hidden) and 1000 at the end.
    std::vector<int> LayoutHeadGroups(const std::vector<int>& widths, int leftCol, int lineWidth) const;

    // False (with the message) when the double header forbids the set-up.
    bool CanSetupColumns();
    std::vector<WColumnSetupRow> ColumnSetupRows() const;
    void ApplyColumnSetup(const std::vector<WColumnSetupRow>& rows);

    void Locate(int col, const QString& text, LocateDirection direction, int startRow);
    void LocateFrom(int startRow);
    void LocateNext();
    int LocateColumn() const { return m_locateColumn; }

    // ---- layout file -------------------------------------------------------------
    bool SaveLayout(QString* error = nullptr);
    void LoadLayout();
    void SetLayoutFile(const QString& path) { m_layoutFile = path; }

signals:
    // Columns, widths or rows of the view were rebuilt.
    void viewReset();
    // Texts of visible rows first..last changed.
    void rowsChanged(int first, int last);
    // The current cell moved (the view follows).
    void currentChanged(int col, int row);
    void sortMarkChanged();
    void headGroupsChanged();
    // The edit cell's text was set back (an editor shows it again).
    void editTextChanged(int col, int row);

protected:
    int viewRowCount() const override { return RowCount(); }
    int viewColumnCount() const override { return ColCount(); }
    QString viewText(int viewRow, int viewColumn) const override { return ViewText(viewRow, viewColumn); }

private:
    WKindRecord& kindRecord(int kind);
    void refreshVisibleKinds(bool refresh);
    void refreshTotalRow();
    void rowRefreshed(int row);
    int lastFilledDataRow() const;
    void rememberEditText();
    bool commitEditCell(bool compareStored);
    bool isPickKind(int kind) const;
    void renumberAfterSort();
    void emitRows(int first, int last);

    // properties
    bool m_closeSort = false;
    bool m_mesFieldNoDefine = false;
    int m_needRowCount = 0;
    bool m_needTotalRow = false;
    int m_totalCol = 0;
    bool m_headVisible = false;
    int m_headHeight = 24;
    QString m_noteFileName;
    bool m_redWord = false;
    TColor m_sortColor = controls::clTeal;
    TColor m_backColor = controls::clBlack;
    bool m_limitMaxLength = false;
    bool m_showZero = true;
    bool m_useAudtoCalcQty = false;
    QStringList m_fieldListCalc;
    QStringList m_fieldListNameVs;
    QStringList m_fieldColToCol;

    // definitions
    std::array<WKindRecord, grid::kKindCount> m_kinds;
    QStringList m_visibleOrder;
    QStringList m_allColumns;
    std::vector<int> m_defKinds;
    bool m_definitionsApplied = false;
    std::vector<int> m_viewWidths;

    // rows
    BillRows m_rows;
    BillLineCalc m_calc;
    int m_usedRowCount = 0;
    int m_totalRow = 0;

    // interaction
    int m_currentRow = 1;
    int m_currentCol = 0;
    int m_editCol = 0;
    int m_lastSelectedCol = 0;
    int m_sortColumn = -1;
    bool m_sortAscending = false;
    bool m_sorted = false;
    std::vector<WHeadGroup> m_headGroups;
    int m_locateColumn = -1;
    QString m_locateText;
    LocateDirection m_locateDirection = LocateDirection::Down;

    QString m_layoutFile;
};

} // namespace ledra::billgrid
