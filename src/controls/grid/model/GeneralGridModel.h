#pragma once

// The windowless list grid `TGeneralGrid`: column definitions, the data rows
// kept as text by column kind, the computed columns, the view built from the
// data rows (row links, totals, filler rows, zero-row removal), sorting,
// filtering, locating, column set-up, header groups, colours and the saved
// layout. The widget (controls/grid/GeneralGrid.h) only shows it.
//
// Map of the sources:
//   GeneralGridModel.cpp   definitions, loading, cell access, interface texts
//   GeneralGridView.cpp    cell formatting, computed columns, rendering,
//                          zero-row removal, totals, row colours
//   GeneralGridActions.cpp sorting, filter, locate, column set-up, column
//                          dragging, header groups, double-click
//   GeneralGridLayout.cpp  the grid's slot of "xtconfig.dat"
//   GeneralGridPaged.cpp   the paged mode: pages held, the view by row
//                          number, totals from the source

#include "common/grid/ColumnKindCatalogue.h"
#include "controls/grid/model/DataGridStore.h"
#include "controls/grid/model/GridPageSource.h"
#include "controls/grid/model/YtxGridCore.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace ledra {
class DataPacket;
}

namespace ledra::controls {

// One kind's record: captions, width and the values of a running column.
struct KindRecord {
    QString caption;        // the catalogue caption the definition used
    QString definedDisplay; // the display text the definition gave
    QString display;        // the header text now shown
    int width = 0;          // 0: the view's default width
    bool fixed = false;
    bool masked = false;
    int headGroup = 0;
    double runStart = 0;
    double runEnd = 0;
};

// A header group of the view: columns first..last under a caption.
struct HeadGroupLine {
    int first = 0;
    int last = 0;
    QString caption;
    QString line() const { return QStringLiteral("%1,%2;%3").arg(first).arg(last).arg(caption); }
};

// One row of the column set-up list.
struct ColumnSetupRow {
    QString definedDisplay; // column 1
    QString display;        // column 2 (the dialog may rename it)
    bool fixed = false;     // column 3 "*"
    bool visible = true;    // column 4 "*"
    QString caption;        // column 5
    int group = 0;          // column 6
};

// One column the filter dialog offers: its view column, caption and the
// dialog's value type "1" numbers, "2" dates, "3" texts and booleans.
struct FilterColumn {
    int viewColumn = 0;
    QString caption;
    QString type;
};

class GeneralGridModel : public YtxGridCore {
    Q_OBJECT
public:
    static constexpr int kAscending = 7;
    static constexpr int kDescending = 4;
    static constexpr int kMaxLayoutCount = 200;

    explicit GeneralGridModel(QObject* parent = nullptr);
    ~GeneralGridModel() override;

    // ---- properties ------------------------------------------------------
    bool CloseSort() const { return m_closeSort; }
    void SetCloseSort(bool v) { m_closeSort = v; }
    bool DisplayZeroData() const { return m_displayZeroData; }
    void SetDisplayZeroData(bool v);
    bool DisplayZeroDataUse() const { return m_displayZeroDataUse; }
    void SetDisplayZeroDataUse(bool v) { m_displayZeroDataUse = v; }
    bool DisplayRedWord() const { return m_displayRedWord; }
    void SetDisplayRedWord(bool v);
    bool DisplayRedWordUse() const { return m_displayRedWordUse; }
    void SetDisplayRedWordUse(bool v) { m_displayRedWordUse = v; }
    bool MesFieldNoDefine() const { return m_mesFieldNoDefine; }
    void SetMesFieldNoDefine(bool v) { m_mesFieldNoDefine = v; }
    int NeedRowCount() const { return m_needRowCount; }
    void SetNeedRowCount(int v) { m_needRowCount = v; }
    bool NeedTotalRow() const { return m_needTotalRow; }
    void SetNeedTotalRow(bool v) { m_needTotalRow = v; }
    bool HeadVisible() const { return m_headVisible; }
    // Stores the flag; the widget passes it to the view's double header.
    void SetHeadVisible(bool v);
    int HeadHeight() const { return m_headHeight; }
    void SetHeadHeight(int v) { m_headHeight = v; }
    bool GridDataClass() const { return m_gridDataClass; }
    void SetGridDataClass(bool v) { m_gridDataClass = v; }
    TGridDataType GridDataType() const { return m_gridDataType; }
    void SetGridDataType(TGridDataType v) { m_gridDataType = v; }
    const QString& NoteFileName() const { return m_noteFileName; }
    void SetNoteFileName(const QString& v) { m_noteFileName = v; }
    bool PrintTotal() const { return m_printTotal; }
    void SetPrintTotal(bool v) { m_printTotal = v; }
    TColor SortColor() const { return m_sortColor; }
    void SetSortColor(TColor v) { m_sortColor = v; }
    TColor TotalColor() const { return m_totalColor; }
    void SetTotalColor(TColor v) { m_totalColor = v; }
    TColor TotalFontColor() const { return m_totalFontColor; }
    void SetTotalFontColor(TColor v) { m_totalFontColor = v; }
    TColor BackColor() const { return m_backColor; }
    void SetBackColor(TColor v) { m_backColor = v; }
    int TotalCol() const { return m_totalCol; }
    void SetTotalCol(int v) { m_totalCol = v; }
    int QtyDigits() const { return m_qtyDigits; }
    void SetQtyDigits(int v) { m_qtyDigits = v; }
    int PriceDigits() const { return m_priceDigits; }
    void SetPriceDigits(int v) { m_priceDigits = v; }
    int TaxPriceDigits() const { return m_taxPriceDigits; }
    void SetTaxPriceDigits(int v) { m_taxPriceDigits = v; }
    int TotalDigits() const { return m_totalDigits; }
    void SetTotalDigits(int v) { m_totalDigits = v; }
    bool NoSortSpace() const { return m_noSortSpace; }
    void SetNoSortSpace(bool v) { m_noSortSpace = v; }
    bool ShowZero() const { return m_showZero; }
    void SetShowZero(bool v) { m_showZero = v; }
    bool SetUseNewRed() const { return m_useNewRed; }
    void SetSetUseNewRed(bool v) { m_useNewRed = v; }
    int DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(int v) { m_defaultColWidth = v; }
    static QString AVersion() { return QStringLiteral("GeneralGrid 1.0 2004-12-31"); }

    QStringList& FieldListNameVs() { return m_fieldListNameVs; }
    QStringList& FieldListCalc() { return m_fieldListCalc; }
    QStringList& FieldColToCol() { return m_fieldColToCol; }
    QStringList& BlankZeroKinds() { return m_blankZeroCaptions; }

    // ---- events (the grid is the sender) ---------------------------------
    // A stored code of kind 98 or 190..196 to its display text.
    std::function<void(int kind, QString& value)> OnFieldNoForText;
    std::function<void(int kind, QString& value)> OnFieldNoForTextBase;
    // OnFieldDisNameForLanguage (interface texts, kind names): YtxGridCore.
    // Whether kind takes part in the zero-row test (starts true).
    std::function<void(int kind, bool& include)> OnGetZeroFieldEvent;
    // Whether a double-click may flip boolean kind (starts false).
    std::function<void(int kind, bool& allow)> OnChangeYesNoFieldEvent;
    // Double-click on a data cell: the kind of the column and the view row.
    std::function<void(int kind, int row)> DblClickColEvent;

    // ---- definitions and loading ------------------------------------------
    // Parses FieldListAll when it changed, applies the saved layout, builds
    // the header groups, computes the computed columns and renders. A
    // repeated caption throws GridError (the columns before it remain).
    void ApplyFieldList();
    void ParseFieldList();
    // Clears the data and fills the data rows from the packet; renders nothing.
    void LoadFromDataSet(const DataPacket& packet);
    void ClearData();
    int DataRowCount() const { return m_dataRowCount; }
    // For forms that fill the data rows themselves with SetDataCell.
    void SetDataRowCount(int rows) { m_dataRowCount = std::max(0, rows); }
    bool DefinitionsApplied() const { return m_definitionsApplied; }

    // ---- paged mode (GeneralGridPaged.cpp) ---------------------------------
    // Shows the rows of a long result a page at a time: the first page at
    // once, the others as the view asks for their rows, never more than
    // keptPages pages held. Totals come from the source. A grid whose
    // definitions need every row (zero-row removal, hidden red-reversed
    // rows, a tree, ratio or running columns) reads them all at once
    // instead. Sorting, filtering and marking every row read all the rows
    // first (OnFetchProgress reports it); locating reads the pages it passes.
    static constexpr int kDefaultKeptPages = 6;
    void AttachPages(std::shared_ptr<GridPageSource> source, int keptPages = kDefaultKeptPages);
    bool Paged() const { return m_paged != nullptr; }
    // Reads every row into the grid and leaves paged mode (nothing when not
    // paged); false when the reading failed (the grid stays paged).
    bool FetchAllRows();
    // Rows read, called after every page of FetchAllRows: done of total.
    std::function<void(qsizetype done, qsizetype total)> OnFetchProgress;
    // Data rows the grid holds now (all of them unless paged) and the pages
    // read since the source was attached.
    int HeldRowCount() const;
    int PagesRead() const;

    // Kind of a caption; reports a caption outside the catalogue when
    // MesFieldNoDefine is on.
    int KindOfCaption(QStringView text) const;
    const KindRecord& Kind(int kind) const { return m_kinds[std::size_t(clampKind(kind))]; }
    void SetKindWidth(int kind, int width);

    // ---- cells (rows are view rows) --------------------------------------
    QString GetCell(int kind, int row) const;
    void SetCell(int kind, int row, const QString& text);
    void SetCellByCaption(QStringView caption, int row, const QString& text);
    QString GetDataCell(int kind, int dataRow) const;
    void SetDataCell(int kind, int dataRow, const QString& text);
    QString GetCurrentID() const;
    int GetCurrentSonNum() const;
    int GetCurrentInnerNo() const;
    int GetCurrentBillType() const;
    int GetCurrentKind() const;
    int GetMouseKind() const;
    int GetCurrentRow() const { return m_currentRow; }
    void SetCurrentRow(int row);
    int GetCurrentCol() const { return m_currentCol; }
    void SetCurrentCol(int col) { m_currentCol = col; }
    // The view column under the mouse, kept by the widget (-1: none).
    void SetMouseColumn(int col) { m_mouseCol = col; }
    int FindDataRow(int kind, QStringView text) const;
    double GetColumnTotal(int kind) const;
    QString GetDisplayText(int defIndex, int row) const;
    void ClearRow(int row);
    void SetDataRowColor(int dataRow, TColor color);
    void SetDataRowRed(int dataRow, bool red);
    void SetBooleanTexts(const QString& trueText, const QString& falseText);
    void SetAllRowsFlag(int kind, bool value);
    void MaskKinds(std::initializer_list<int> kinds);
    void ResetMaskedKinds(std::initializer_list<int> kinds);
    void ClearMaskedKinds();
    void SetRunningStart(int kind, double value);
    double GetRunningEnd(int kind) const;
    // The data row a view row shows (-1 none): the row link.
    int DataRowOf(int viewRow) const;

    // ---- formatting, computed columns and the view -----------------------
    QString FormatCell(QStringView text, int kind, int row = 0, const TFormatCellInfo* info = nullptr, TGridCell* cell = nullptr) const;
    void ApplyCalcColumns();
    void CalcRatioColumn(int kind, QStringView baseCaption);
    void CalcRunning(int kind, int sourceKind, QStringView suffix);
    // Builds the view from all data rows; filterColumn -1: no filter.
    void RenderView(int filterColumn = -1, const QString& filterText = QString());
    void SnapshotView();
    void RebuildView();
    void RefreshKindTotal(int kind);
    TColor RowColor(int viewRow, int dataRow, TColor color) const;

    // The view as the widget shows it: rows and columns include the header
    // row 0; column 0 is fixed when the view has more than one column.
    int RowCount() const { return m_paged ? pagedRowCount() : int(m_view.size()); }
    int ColCount() const { return std::max(int(m_visibleKinds.size()), 2); }
    int FixedCols() const { return ColCount() > 1 ? 1 : 0; }
    int TotalRowIndex() const { return m_totalRow; }
    int VisibleKind(int viewColumn) const;
    int ViewColumnOfKind(int kind) const;
    const std::vector<int>& VisibleKinds() const { return m_visibleKinds; }
    QString ViewText(int viewRow, int viewColumn) const { return viewText(viewRow, viewColumn); }
    TColor ViewRowBackground(int viewRow) const;
    TColor ViewCellFont(int viewRow, int viewColumn) const;
    grid::TMyAlign ViewColumnAlignment(int viewColumn) const;
    int ViewColumnWidth(int viewColumn) const;
    // A view column was resized (by the user or the widget); saves the layout
    // once the definitions are applied.
    void ColumnWidthChanged(int viewColumn, int width);
    // Copies the view widths into the kind records (all others become 0).
    void CaptureWidths();

    // ---- sorting, filter, locate -----------------------------------------
    void SortByColumn(int column, int firstRow, int direction);
    int SortedColumn() const { return m_sortColumn; }
    int SortDirection() const { return m_sortDirection; }
    void ClearSort() { m_sortColumn = -1; }
    void ApplyFilter(int column, const QString& mode, double max, double min, const QString& text);
    void SetFilterDates(int fromDay, int toDay);
    std::vector<FilterColumn> FilterColumns() const;
    // The filter dialog's confirmed values: upper and lower bounds as typed
    // (blank: no bound), the dates, the mode and the text.
    void ApplyFilterDialog(int viewColumn, const QString& maxText, const QString& minText, int fromDay, int toDay, bool fromCurrent,
                           const QString& text);
    void Locate(int column, int startRow, const QString& text, int direction);
    void LocateFrom(int startRow);
    void LocateNext();
    int LocateColumn() const { return m_locateColumn; }

    // ---- column set-up, dragging, header groups, colours -------------------
    std::vector<ColumnSetupRow> ColumnSetupRows() const;
    void ApplyColumnSetup(const std::vector<ColumnSetupRow>& rows);
    void MoveViewColumn(int from, int to);
    const QStringList& VisibleOrder() const { return m_visibleOrder; }
    const QStringList& AllColumns() const { return m_allColumns; }
    void BuildHeadGroups();
    const std::vector<HeadGroupLine>& HeadGroups() const { return m_headGroups; }
    int HeadColCount() const { return int(m_headGroups.size()); }
    // Widths of the header grid's columns: one per group (-1 when none of its
    // columns is on screen) and the last 1000 wide.
    std::vector<int> LayoutHeadGroups(int leftCol, int lineWidth) const;
    void SetRowColors(TColor color1, TColor color2, bool useTwo);
    TColor SubtotalColor() const { return m_subtotalColor; }
    static TColor GroupColor(int group);
    // Steps 2 and 3 of a double-click that did not sort: the boolean flip and
    // DblClickColEvent. rowSelect: the view selects whole rows.
    void DataDoubleClick(bool rowSelect);
    // The view selected a cell (remembered for double-clicks).
    void CellSelected(int col, int row);
    // Flips the boolean kind's data cell of the view row.
    void ToggleBooleanCell(int kind, int viewRow);

    // ---- layout file ---------------------------------------------------------
    // Writes the grid's slot; false (with the reason logged and in `error`)
    // when the file cannot be written or the layout does not fit its slot.
    bool SaveLayout(QString* error = nullptr);
    void LoadLayout();
    void SetLayoutFile(const QString& path) { m_layoutFile = path; }
    const QString& LayoutFile() const { return m_layoutFile; }

    // ---- texts (the interface texts: UiText, LoadUiTexts of YtxGridCore) --------
    const QString& TrueText() const { return m_trueText; }
    const QString& FalseText() const { return m_falseText; }

    // Heap bytes of the data rows and the view (for benchmarks).
    std::size_t storageBytes() const;

signals:
    // The columns, their widths or the rows of the view were rebuilt.
    void viewReset();
    // Texts of view rows first..last changed.
    void rowsChanged(int first, int last);
    void currentRowChanged(int row);
    void sortMarkChanged();
    void headGroupsChanged();
    // A plain message for the user (text, caption).
    void message(const QString& text, const QString& caption);

protected:
    void ColumnChanged(TGridColumn& column, int code) override;
    int viewRowCount() const override { return RowCount(); }
    int viewColumnCount() const override { return ColCount(); }
    QString viewText(int viewRow, int viewColumn) const override;

private:
    // One row of the view: the data row it shows (-1: the total row or a
    // filler row), its row number and mark, its tree indentation and, for
    // rows whose cells were written directly, an index into m_extras.
    struct ViewRow {
        int link = -1;
        int number = 0;
        bool dots = false;
        qint16 indent = 0;
        int extra = -1;
    };

    struct PagedRows;

    static int clampKind(int kind) { return kind < 0 || kind > grid::kLastKind ? grid::kUnknownCaptionKind : kind; }
    // The column kind of each field of a result (FieldListNameVs names them).
    std::vector<int> fieldKinds(const QList<FieldInfo>& fields) const;
    // Stores the packet's rows as data rows from firstRow on (masked kinds
    // left empty when blankMasked: the paged rows, which no later step masks).
    void storePacketRows(const DataPacket& packet, const std::vector<int>& kinds, int firstRow, bool blankMasked);
    // The row of the store that holds data row d: d itself, or in paged mode
    // its place in the page held (read when not held); -1 past the rows.
    int storeRowOf(int dataRow) const;
    // Whole-row rules the paged view cannot keep (see AttachPages).
    bool needsEveryRow() const;
    int pagedRowCount() const;
    // Reads the page into the least recently used block; its block, -1 when
    // the source failed (the rows then show empty).
    int loadPage(qsizetype page);
    // Every row of the source into the store, leaving paged mode; false
    // (still paged) when the source failed.
    bool readAllRows();
    // The visible kinds, widths and header groups a render starts from.
    void prepareViewColumns();
    void renderPaged();
    // The sums of the visible columns (0 where not summed) from the source.
    std::vector<double> pagedColumnTotals() const;
    ViewRow viewRowAt(int viewRow) const;
    // The view row's own record (extras), nullptr for a paged data row.
    ViewRow* storedViewRow(int viewRow);
    // The computed columns of store rows first..last; with wholeRows false
    // only the row formulas (ratio and running columns need every row).
    void applyCalcLines(int first, int last, bool wholeRows);
    KindRecord& kindRecord(int kind) { return m_kinds[std::size_t(clampKind(kind))]; }
    int dataRowOfLink(int viewRow) const;
    QString rowText(const ViewRow& row, int viewColumn) const;
    QString dataCellText(int kind, int dataRow) const;
    bool negatedRed(int kind, int dataRow) const;
    QString* extraCell(ViewRow& row, int viewColumn, bool create);
    void setExtra(int viewRow, int viewColumn, const QString& text);
    void refreshVisibleKinds();
    void prepareBlankZeroKinds();
    bool isSummed(int kind) const;
    bool isClassRow(int dataRow) const;
    void fillTotalRow(ViewRow& row, const std::vector<double>& totals);
    // Appends the total row after the rows of the view; its row number.
    int appendTotalRow(const std::vector<double>& totals);
    void finishRowCount(int lastUsed);
    void renumberRows();
    bool firstColumnIsRowNumber() const;
    int rowNumberColumn() const;
    void emitReset();
    void applyLanguage();
    QString noForText(int kind, QString text) const;

    // properties
    bool m_closeSort = false;
    bool m_displayZeroData = false;
    bool m_displayZeroDataUse = false;
    bool m_displayRedWord = false;
    bool m_displayRedWordUse = false;
    bool m_mesFieldNoDefine = false;
    int m_needRowCount = 0;
    bool m_needTotalRow = false;
    bool m_headVisible = false;
    int m_headHeight = 24;
    bool m_gridDataClass = false;
    TGridDataType m_gridDataType = TGridDataType::gdtList;
    QString m_noteFileName;
    bool m_printTotal = false;
    TColor m_sortColor = clTeal;
    TColor m_totalColor = clBtnFace;
    TColor m_totalFontColor = clBlack;
    TColor m_backColor = clBtnFace;
    int m_totalCol = 1;
    int m_qtyDigits = 0;
    int m_priceDigits = 0;
    int m_taxPriceDigits = 0;
    int m_totalDigits = 0;
    bool m_noSortSpace = false;
    bool m_showZero = true;
    bool m_useNewRed = false;
    int m_defaultColWidth = 64;

    QStringList m_fieldListNameVs;
    QStringList m_fieldListCalc;
    QStringList m_fieldColToCol;
    QStringList m_blankZeroCaptions;

    // definitions
    std::vector<KindRecord> m_kinds;
    QStringList m_visibleOrder;
    QStringList m_allColumns;
    std::vector<int> m_defKinds;
    std::vector<int> m_visibleKinds;
    std::vector<int> m_blankZeroKinds;
    std::vector<HeadGroupLine> m_headGroups;
    bool m_definitionsApplied = false;
    int m_ignoreWidthChanges = 0;

    // data
    DataGridStore m_store;
    int m_dataRowCount = 0;
    std::unique_ptr<PagedRows> m_paged; // set in paged mode

    // view
    std::vector<ViewRow> m_view;
    std::vector<QHash<int, QString>> m_extras;
    std::vector<int> m_viewWidths;
    int m_totalRow = 0;
    std::vector<ViewRow> m_snapshot;
    bool m_hasSnapshot = false;

    // interaction state
    int m_currentRow = 1;
    int m_currentCol = 0;
    int m_mouseCol = -1;
    int m_lastSelectedCol = 0;
    int m_sortColumn = -1;
    int m_sortDirection = 0;
    double m_filterMin = -1e10;
    double m_filterMax = 1e10;
    int m_filterFrom = 0;
    int m_filterTo = 0;
    int m_locateColumn = -1;
    QString m_locateText;
    int m_locateDirection = kAscending;

    // colours
    TColor m_defaultRowColor = clWindow;
    TColor m_color1 = 15655372;
    TColor m_color2 = 14213344;
    bool m_useTwoColors = false;
    TColor m_subtotalColor = clWhite;

    // texts
    QString m_trueText = QStringLiteral("√");
    QString m_falseText;
    QString m_maskText = QStringLiteral("****");
    QString m_percent = QStringLiteral("%");

    QString m_layoutFile;
};

} // namespace ledra::controls
