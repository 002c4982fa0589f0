#pragma once

#include "common/misc/CellGridRoutines.h"
#include "controls/dataset/PagedDataSet.h"
#include "controls/grid/ColForm.h"
#include "controls/grid/YtxGrid.h"
#include "controls/grid/model/GeneralGridModel.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QDate>
#include <QtCore/QTimer>

#include <functional>
#include <memory>

class QProgressDialog;

// The list grid `TGeneralGrid` on screen: the windowless GeneralGridModel
// shown through a table model, the two-level header with its sort mark, the
// grids' dialog and the mouse and key handling of the list grid.
namespace ledra::controls {

// The view of a GeneralGridModel as a Qt table: Qt row r is view row r + 1
// (view row 0 is the header).
class GeneralGridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GeneralGridTableModel(GeneralGridModel& grid, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The palette the client's system colours map to.
    void setPalette(const QPalette& palette) { m_palette = palette; }

private:
    GeneralGridModel& m_grid;
    QPalette m_palette;
};

// As a CellGrid the shared grid routines address its view: (view column,
// view row), row 0 the header.
class TGeneralGrid : public TYtxGrid, public CellGrid {
    Q_OBJECT
public:
    explicit TGeneralGrid(QWidget* parent = nullptr);
    ~TGeneralGrid() override;

    GeneralGridModel& Model() { return m_model; }
    const GeneralGridModel& Model() const { return m_model; }
    GeneralGridTableModel& TableModel() { return *m_table; }
    Tcolform& Dialog() { return *m_dialog; }

    // The operations forms call most; the rest are on Model().
    void ApplyFieldList() { m_model.ApplyFieldList(); }
    void LoadFromDataSet(const DataPacket& packet) { m_model.LoadFromDataSet(packet); }
    // Paged mode over an open paged dataset (see GeneralGridModel::AttachPages);
    // the grid keeps the dataset while it shows it.
    void LoadPages(std::shared_ptr<PagedDataSet> rows, int keptPages = GeneralGridModel::kDefaultKeptPages);
    QString GetCell(int kind, int row) const { return m_model.GetCell(kind, row); }
    void SetCell(int kind, int row, const QString& text) { m_model.SetCell(kind, row, text); }
    QString GetCurrentID() const { return m_model.GetCurrentID(); }
    int GetCurrentRow() const { return m_model.GetCurrentRow(); }
    void SetCurrentRow(int row) { m_model.SetCurrentRow(row); }
    bool SaveLayout() { return m_model.SaveLayout(); }
    void SetHeadVisible(bool on) { m_model.SetHeadVisible(on); }

    // The view selects whole rows (on by default) / lets columns be dragged.
    bool RowSelect() const { return m_rowSelect; }
    void SetRowSelect(bool on);
    void SetColMoving(bool on);

    void ShowFilterDialog();
    void ShowLocateDialog();
    void ShowColumnSetup();
    // Puts two dates into the filter dialog's date pickers.
    void SetFilterDateRange(QDate from, QDate to);

    // How the grid shows a plain message, runs its dialog and shows the
    // progress of reading every row of a paged result; tests replace them.
    std::function<void(const QString& text, const QString& caption)> ShowMessage;
    std::function<void(qsizetype done, qsizetype total)> ShowFetchProgress;
    std::function<int(Tcolform& dialog)> ExecDialog;

    // CellGrid
    int rowCount() const override { return m_model.RowCount(); }
    int columnCount() const override { return m_model.ColCount(); }
    QString cell(int column, int row) const override { return m_model.ViewText(row, column); }
    void setCell(int column, int row, const QString& text) override;
    void clearRow(int row) override { m_model.ClearRow(row); }

signals:
    void OnClick();
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void OnSelectCell(int col, int row);
    void OnTopLeftChanged();
    void OnColWidthsChanged();
    void OnMouseMove(int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onViewReset();
    void applyWidths();
    void applyHead();
    void onSectionResized(int column, int oldSize, int newSize);
    void onHeaderDoubleClicked(int column);
    void onCellDoubleClicked(const QModelIndex& index);
    void syncCurrentRow(int row);
    void setDialogTexts();

    GeneralGridModel m_model;
    std::unique_ptr<GeneralGridTableModel> m_table;
    std::unique_ptr<Tcolform> m_dialog;
    std::unique_ptr<QProgressDialog> m_fetchProgress;
    QTimer m_saveTimer;
    std::vector<std::pair<int, int>> m_pendingWidths;
    bool m_applyingWidths = false;
    bool m_rowSelect = true;
};

} // namespace ledra::controls
