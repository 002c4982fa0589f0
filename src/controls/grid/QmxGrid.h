#pragma once

#include "common/misc/CellGridRoutines.h"
#include "controls/accountgrid/model/AccountHeadLayout.h"
#include "controls/grid/ColForm.h"
#include "controls/grid/model/QmxGridGeometry.h"
#include "controls/grid/model/QmxGridModel.h"
#include "controls/plain/PlainGridCore.h"

#include <QtCore/QAbstractTableModel>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>

#include <functional>
#include <memory>

namespace ledra {
class ServerConnection;
}

// The string grid `TQmxGrid` and the two-part grid `TQmxDoubleGrid` (a head
// bar of group captions over the body) on screen.
namespace ledra::controls {

class QmxGridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QmxGridTableModel(QmxGridModel& grid, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QmxGridModel& m_grid;
};

// As a CellGrid the shared grid routines address its view: view columns 0
// to AllColCount (the last holds each row's master row number), row 0 the
// headings.
class TQmxGrid : public QTableView, public CellGrid {
    Q_OBJECT
public:
    explicit TQmxGrid(QWidget* parent = nullptr);
    ~TQmxGrid() override;

    QmxGridModel& Model() { return m_model; }
    const QmxGridModel& Model() const { return m_model; }
    Tcolform& Dialog() { return *m_dialog; }
    void ShowLocateDialog();
    void ShowFilterDialog();
    void ShowColumnSetup();
    // The server connection is only asked for the column names ("GetColNames").
    void LoadLayout(ServerConnection* connection = nullptr);
    bool SaveLayout() { return m_model.SaveLayout(); }

    // The heading column under the mouse (-1 when none), from the last
    // mouse position over the headings.
    int CurMouseCol() const { return m_mouseCol; }
    // The first scrollable column shown (the fixed columns stay left of it).
    int LeftCol() const;
    void SetLeftCol(int col);

    // The sorted column's heading cell takes SortColor; the sort mark (the
    // down glyph for an ascending sort, the up glyph for a descending one)
    // sits 16 pixels left of its right edge, hidden while it is scrolled away.
    QColor SortColor() const;
    void SetSortColor(const QColor& color);
    QPixmap SortGlyphUp() const { return m_glyphUp; }
    void SetSortGlyphUp(const QPixmap& glyph);
    QPixmap SortGlyphDown() const { return m_glyphDown; }
    void SetSortGlyphDown(const QPixmap& glyph);
    // The mark on show, null while none is.
    const QLabel* VisibleSortMark() const;

    // The raised 3-D lines of the account columns: the first three columns,
    // two when HeadMode is agmDepZhong or agmDepZhongNoQty.
    bool FixLineAccount() const { return m_fixLineAccount; }
    void SetFixLineAccount(bool on);
    TAccountGridMode HeadMode() const { return m_headMode; }
    void SetHeadMode(TAccountGridMode mode);
    int FixLineColumns() const;

    int GridLineWidth() const { return m_gridLineWidth; }
    void SetGridLineWidth(int width);
    GridOptions Options() const { return m_options; }
    void SetOptions(GridOptions options);
    // The cell rectangle selected: columns left..right, rows top..bottom
    // (row 0 the headings); the current cell when nothing is selected.
    QRect GetSelection() const;

    std::function<void(const QString& text, const QString& caption)> ShowMessage;
    std::function<int(Tcolform& dialog)> ExecDialog;

    // CellGrid
    int rowCount() const override { return m_model.RowCount(); }
    int columnCount() const override { return m_model.AllColCount() + 1; }
    QString cell(int column, int row) const override { return m_model.Cell(column, row); }
    void setCell(int column, int row, const QString& text) override;
    void clearRow(int row) override;

signals:
    void OnSetAccountBarColWidth();
    // The grid's events; the two-part grid passes them on as its own.
    void OnClick(QObject* sender);
    void OnDblClick(QObject* sender);
    void OnEnter(QObject* sender);
    void OnExit(QObject* sender);
    void OnKeyDown(QObject* sender, int key, Qt::KeyboardModifiers modifiers);
    void OnSelectCell(QObject* sender, int col, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void applyWidths();
    void placeSortMark();
    QmxColumnsView columnsView() const;

    QmxGridModel m_model;
    std::unique_ptr<QmxGridTableModel> m_table;
    std::unique_ptr<Tcolform> m_dialog;
    QLabel* m_markUp = nullptr;
    QLabel* m_markDown = nullptr;
    QPixmap m_glyphUp;
    QPixmap m_glyphDown;
    bool m_applyingWidths = false;
    bool m_filterOpen = false;
    bool m_fixLineAccount = false;
    TAccountGridMode m_headMode = TAccountGridMode::agmQtyAndTotal;
    int m_gridLineWidth = 1;
    GridOptions m_options;
    int m_mouseCol = -1;
};

// The body with an optional head bar whose cells span groups of body columns.
// The body's events come out of it with the two-part grid as their sender.
class TQmxDoubleGrid : public QWidget {
    Q_OBJECT
public:
    explicit TQmxDoubleGrid(QWidget* parent = nullptr);
    ~TQmxDoubleGrid() override;

    TQmxGrid& Body() { return *m_body; }
    const TQmxGrid& Body() const { return *m_body; }
    QTableWidget& HeadBar() { return *m_headBar; }
    bool HeadVisible() const { return m_headVisible; }
    void SetHeadVisible(bool on);
    // "first,last#caption" per head bar column.
    void SetColToCol(const QStringList& entries);
    int BarColCount() const { return m_barColCount; }
    void SetBarColCount(int count);
    void SetFieldName(const QStringList& names);
    void SetAllColCount(int count) { m_body->Model().SetAllColCount(count); }
    void SetVisibleColCount(int count);
    void SetColOrders(const QStringList& orders);

    // Settings passed through to the body.
    GridOptions Options() const { return m_options; }
    void SetOptions(GridOptions options);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    int DefaultColWidth() const;
    void SetDefaultColWidth(int width);
    int GridLineWidth() const { return m_body->GridLineWidth(); }
    void SetGridLineWidth(int width);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int rows);
    TColor FixedColor() const { return m_body->Model().FixedColor(); }
    void SetFixedColor(TColor color) { m_body->Model().SetFixedColor(color); }

    void SetCell(int dataCol, int row, const QString& text) { m_body->Model().SetDataCell(dataCol, row, text); }
    QString GetCell(int viewCol, int row) const { return m_body->Model().Cell(viewCol, row); }
    int ColOfField(QStringView text) const { return m_body->Model().ColOfField(text); }
    int GetColCount() const { return m_body->Model().ColCount(); }
    int GetRowCount() const { return m_body->Model().RowCount(); }
    int GetCol() const;
    int GetRow() const { return m_body->Model().CurrentRow(); }
    int GetLeftCol() const { return m_body->LeftCol(); }
    int GetColWidth(int viewCol) const { return m_body->columnWidth(viewCol); }
    // Also stores the widths into the column records.
    void SetColWidth(int viewCol, int width);
    TColor GetRowFont(int row) const { return m_body->Model().RowFont(row); }
    void SetRowColor(int row, TColor color);
    QRect GetSelection() const { return m_body->GetSelection(); }
    void SetTotalRowCount(int count) { m_body->Model().SetTotalRowCount(count); }
    void LoadLayout(ServerConnection* connection = nullptr);
    bool SaveLayout() { return m_body->SaveLayout(); }
    void ApplyColumns();
    void ShowColumnSetup() { m_body->ShowColumnSetup(); }
    void ShowFilterDialog() { m_body->ShowFilterDialog(); }
    void ShowLocateDialog() { m_body->ShowLocateDialog(); }
    // Sizes the head bar's cells over the body's columns.
    void SizeHeadBar();

signals:
    void OnClick(QObject* sender);
    void OnDblClick(QObject* sender);
    void OnEnter(QObject* sender);
    void OnExit(QObject* sender);
    void OnKeyDown(QObject* sender, int key, Qt::KeyboardModifiers modifiers);
    void OnSelectCell(QObject* sender, int col, int row);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void applyHeadings();
    void layoutParts();

    QTableWidget* m_headBar;
    TQmxGrid* m_body;
    QStringList m_colOrders;
    QStringList m_fieldName;
    QStringList m_colToCol;
    GridOptions m_options;
    int m_barColCount = 5;
    int m_fixedRows = 1;
    bool m_headVisible = false;
    bool m_layoutLoaded = false;
};

} // namespace ledra::controls
