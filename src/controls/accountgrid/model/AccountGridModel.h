#pragma once

#include "controls/accountgrid/model/AccountCellFormat.h"
#include "controls/accountgrid/model/AccountHeadLayout.h"
#include "controls/grid/model/GridTypes.h"
#include "controls/plain/PlainGridCore.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <array>
#include <optional>
#include <vector>

// The account-book grid `TAccountGridNew` without a window: the hidden data
// grid the windows fill by data-column number, the head (mode, variant,
// layout, the head bar's columns) and the body (its columns, rows, scroll
// position and current cell). The body is not a copy of the data: a body
// cell is its data cell formatted when it is shown, so only the rows on
// screen cost anything and a 50,000-line book is held once.
namespace ledra::controls {

// What a window may change of a data cell's font before ApplyHead.
struct TAccountCellFont {
    std::optional<TColor> color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

class AccountGridModel : public QObject {
    Q_OBJECT
public:
    // Data columns 0..249: the 160 of the layout file and the analysis
    // columns 50 + 0..199 of the widest multi-column book.
    static constexpr int kDataColumns = 250;
    static constexpr int kSavedWidthColumns = 160;
    static constexpr int kLineWidth = 1;
    // The bottom of the body's fixed row 0, which lies under the head bar.
    static constexpr int kHeadBottom = 42;

    explicit AccountGridModel(QObject* parent = nullptr);
    ~AccountGridModel() override;

    // ---- data grid (row 0: the captions BuildHead writes) ----
    QString GetCell(int dataCol, int row) const;
    // Outside columns 0..249 or below row 0: ignored.
    void SetCell(int dataCol, int row, const QString& text);
    // The font record of a data cell, created on first use.
    TAccountCellFont& GetCellFont(int dataCol, int row);
    const TAccountCellFont* cellFont(int dataCol, int row) const;
    void SetRowColor(int row, TColor color);
    std::optional<TColor> rowColor(int row) const;
    int DataRowCount() const { return m_dataRowCount; }
    void SetDataRowCount(int rows) { m_dataRowCount = std::max(0, rows); }
    int NeedRowCount() const { return m_needRowCount; }
    void SetNeedRowCount(int rows) { m_needRowCount = rows; }
    // Forgets every data cell, font and row colour.
    void ClearData();

    // ---- head ----
    TAccountGridMode HeadMode() const { return m_mode; }
    void SetHeadMode(TAccountGridMode mode);
    int DuoLanCount() const { return m_duoLanCount; }
    void SetDuoLanCount(int count);
    bool OutMoney() const { return m_outMoney; }
    void SetOutMoney(bool on);
    bool QtyTotal() const { return m_qtyTotal; }
    void SetQtyTotal(bool on);
    // Texts of the head: stored; shown after the next build.
    const QString& OutMoneyStr() const { return m_outMoneyStr; }
    void SetOutMoneyStr(const QString& text) { m_outMoneyStr = text; }
    const QString& DepUsercode() const { return m_depUsercode; }
    void SetDepUsercode(const QString& text) { m_depUsercode = text; }
    const QString& DepFullname() const { return m_depFullname; }
    void SetDepFullname(const QString& text) { m_depFullname = text; }
    const QStringList& FieldCaption() const { return m_fieldCaption; }
    void SetFieldCaption(const QStringList& lines) { m_fieldCaption = lines; }
    const QString& DuoLanLastName() const { return m_duoLanLastName; }
    void SetDuoLanLastName(const QString& text);
    const QString& AccountYear() const { return m_accountYear; }
    void SetAccountYear(const QString& text);
    // Stored for the windows only.
    int SelfColCount() const { return m_selfColCount; }
    void SetSelfColCount(int n);
    int SelfDirection() const { return m_selfDirection; }
    void SetSelfDirection(int n);

    bool HeadApplied() const { return m_headApplied; }
    // Renders the body from the data grid and loads the saved widths; does
    // not rebuild the head.
    void ApplyHead();
    // Nothing to do: the windows call it before a head changes and on close.
    void BeforeHeadChange() {}
    const TAccountHeadLayout& Layout() const { return m_layout; }
    const TAccountHeadLayout& HeadBarLayout() const { return m_barLayout; }

    // ---- saved widths ----
    const QString& NoteFileName() const { return m_noteFileName; }
    void SetNoteFileName(const QString& name) { m_noteFileName = name; }
    // The mode's code, then "O" with OutMoney, "Q" with QtyTotal.
    QString LayoutKey() const;
    // "xtconfig.dat" of the data folder unless set; empty: no file.
    void SetLayoutFile(const QString& path) { m_layoutFile = path; }
    const QString& LayoutFile() const { return m_layoutFile; }
    void LoadColumnWidths();
    int SavedWidth(int dataCol) const;

    // ---- head bar ----
    int headColCount() const { return int(m_headWidths.size()); }
    int headColWidth(int col) const;
    const std::vector<int>& headWidths() const { return m_headWidths; }
    // The bar's column width changed (the user dragged it or a caption
    // widened it): the body follows, then barColWidthChanged.
    void setHeadColWidth(int col, int width);
    int headFixedCols() const { return m_headFixed; }
    int headLeftCol() const { return m_headLeftCol; }

    // ---- body ----
    int bodyColCount() const { return int(m_bodyWidths.size()); }
    int bodyColWidth(int col) const;
    void setBodyColWidth(int col, int width);
    int bodyFixedCols() const { return m_bodyFixed; }
    int bodyFixedRows() const { return m_bodyRowCount > 1 ? 1 : 0; }
    int RowCount() const { return m_bodyRowCount; }
    void SetRowCount(int rows);
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int height);
    // Where the body starts below the top of the control.
    int bodyTop() const { return kHeadBottom - m_defaultRowHeight; }
    int bodyLeftCol() const { return m_bodyLeftCol; }
    // Scrolls the body; the head bar follows.
    void setBodyLeftCol(int col);
    int bodyTopRow() const { return m_bodyTopRow; }
    void setBodyTopRow(int row);
    // The data column shown by a body column (0 outside the layout).
    int bodyDataCol(int col) const;
    AccountCellAlign bodyAlign(int col) const;
    // The data cell formatted by its column; every cell of a row that holds
    // nothing (the row between two accounts) empty, its balances too.
    QString bodyText(int col, int row) const;
    bool rowHoldsData(int row) const;
    const TAccountCellFont* bodyFont(int col, int row) const;
    // The number of data rows the last render showed.
    int renderedRows() const { return m_renderedRows; }
    GridOptions Options() const { return m_options; }
    void SetOptions(GridOptions options);
    GridOptions bodyOptions() const { return m_bodyOptions; }

    // The current cell and the selection's other corner.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    int anchorRow() const { return m_anchorRow; }
    int anchorCol() const { return m_anchorCol; }
    // Moves the current cell (clamped to the scrollable cells); with
    // extend and range select the anchor stays.
    void setCurrentCell(int col, int row, bool extend = false);

signals:
    void headChanged();
    void bodyChanged();
    // The head bar's OnSetBarColWidth.
    void barColWidthChanged();

private:
    void buildHead();
    void applyBodyLayout();
    void renderBody();
    void syncBodyWidths();
    void syncHeadScroll();
    void clampCurrent();

    // Column-major: a column holds a vector only once a cell of it is set.
    std::array<std::vector<QString>, kDataColumns> m_data;
    QHash<quint64, TAccountCellFont> m_fonts;
    QHash<int, TColor> m_rowColors;
    int m_dataRowCount = 0;
    int m_needRowCount = 0;

    TAccountGridMode m_mode = TAccountGridMode::agmQtyAndTotal;
    int m_duoLanCount = 0;
    bool m_outMoney = false;
    bool m_qtyTotal = false;
    QString m_outMoneyStr;
    QString m_depUsercode;
    QString m_depFullname;
    QStringList m_fieldCaption;
    QString m_duoLanLastName = QStringLiteral("借方");
    QString m_accountYear = QStringLiteral("2001年");
    int m_selfColCount = 3;
    int m_selfDirection = -1;
    bool m_headApplied = false;
    TAccountHeadLayout m_layout;
    TAccountHeadLayout m_barLayout;

    QString m_noteFileName;
    QString m_layoutFile;
    std::array<qint32, kSavedWidthColumns + 1> m_savedWidths{}; // index = data column

    std::vector<int> m_headWidths;
    int m_headFixed = 2;
    int m_headLeftCol = 2;

    std::vector<int> m_bodyWidths;
    int m_bodyFixed = 3;
    int m_bodyRowCount = 5;
    int m_defaultRowHeight = 20;
    int m_bodyLeftCol = 3;
    int m_bodyTopRow = 1;
    int m_renderedRows = 0;
    GridOptions m_options;
    GridOptions m_bodyOptions;
    int m_row = 1;
    int m_col = 3;
    int m_anchorRow = 1;
    int m_anchorCol = 3;
};

} // namespace ledra::controls
