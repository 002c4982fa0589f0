#pragma once

#include "controls/billgrid/model/GeneralWGridModel.h"
#include "controls/grid/YtxGrid.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QDate>
#include <QtCore/QPersistentModelIndex>
#include <QtGui/QPalette>

#include <functional>
#include <memory>

class QKeyEvent;

// The editable grid `TGeneralWGrid` on screen: the windowless
// GeneralWGridModel shown through a table model, its in-place editor with
// the cell button and length limit, and the routing of keys, mouse and focus
// to the model's commit, pick, Enter/F3, double-click and sort rules.
namespace ledra::controls {
class Tcolform;
}

namespace ledra::billgrid {

// The visible grid of a GeneralWGridModel as a Qt table: Qt row r is grid
// row r + 1 (row 0 is the heading). Column 0 is the fixed column when the
// grid has more than one column: it cannot be selected.
class GeneralWGridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GeneralWGridTableModel(GeneralWGridModel& grid, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void setPalette(const QPalette& palette) { m_palette = palette; }

private:
    GeneralWGridModel& m_grid;
    QPalette m_palette;
};

class TGeneralWGrid : public controls::TYtxGrid {
    Q_OBJECT
public:
    explicit TGeneralWGrid(QWidget* parent = nullptr);
    ~TGeneralWGrid() override;

    GeneralWGridModel& Model() { return m_model; }
    const GeneralWGridModel& Model() const { return m_model; }
    GeneralWGridTableModel& TableModel() { return *m_table; }
    controls::Tcolform& Dialog() { return *m_dialog; }

    // The operations forms call most; the rest are on Model().
    void ApplyFieldList() { m_model.ApplyFieldList(); }
    void LoadFromDataSet(const DataPacket& packet) { m_model.LoadFromDataSet(packet); }
    QString GetCell(int kind, int row) const { return m_model.GetCell(kind, row); }
    void SetCell(int kind, int row, const QString& text) { m_model.SetCell(kind, row, text); }
    bool SaveLayout() { return m_model.SaveLayout(); }
    void SetHeadVisible(bool on) { m_model.SetHeadVisible(on); }
    // The line calculation of a cell; an open editor's text is in its cell first.
    EditOutcome RecalcCell(int kind, int row);
    EditOutcome ApplyEditText(int kind, int row);

    void ShowColumnSetup();
    void ShowLocateDialog();
    // The two dates of the dialog's date filter.
    void SetFilterDateRange(QDate from, QDate to);
    // The control and then its visible grid take the focus.
    void SetFocus();
    bool Focused() const;

    // How the grid shows a plain message and runs its dialog; tests replace them.
    std::function<void(const QString& text, const QString& title)> ShowMessage;
    std::function<int(controls::Tcolform& dialog)> ExecDialog;

signals:
    void OnClick();
    void OnExit();
    void OnTopLeftChanged();
    void OnColWidthsChanged();
    void OnMouseMove(int x, int y);
    // An in-place edit ended: visible column and row, then kind and row.
    void OnAfterEdit(int col, int row);
    void OnAfterCellEditEvent(int kind, int row);

protected:
    void EditButtonClick(int col, int row) override;
    void CanShowEditor(int col, int row, bool& canShow) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class WGridDelegate;
    void editorCreated(QWidget* editor, const QModelIndex& index);
    bool editorKey(QKeyEvent* event);
    bool handleKey(QKeyEvent* event, QWidget* editor);
    template <typename Step> void afterPicker(Step&& step);
    void onViewReset();
    void applyHead();
    void applyEditTriggers();
    void followModelCurrent(int col, int row);
    void onFocusChanged(QWidget* old, QWidget* now);
    bool inGrid(const QWidget* w) const;
    void storeEditorText();

    GeneralWGridModel m_model;
    std::unique_ptr<GeneralWGridTableModel> m_table;
    std::unique_ptr<controls::Tcolform> m_dialog;
    bool m_followingModel = false;
    bool m_applyingWidths = false;
    // A key press of the visible grid, and the one that opened the editor,
    // which the view forwards to it.
    const QEvent* m_lastViewKey = nullptr;
    const QEvent* m_editorOpenedBy = nullptr;
    // The cell of the open editor: Tab moves the cursor on before the end of
    // the edit is reported.
    QPersistentModelIndex m_editorIndex;
};

} // namespace ledra::billgrid
