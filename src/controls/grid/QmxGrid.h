#pragma once

#include "controls/grid/ColForm.h"
#include "controls/grid/model/QmxGridModel.h"

#include <QtCore/QAbstractTableModel>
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

class TQmxGrid : public QTableView {
    Q_OBJECT
public:
    explicit TQmxGrid(QWidget* parent = nullptr);
    ~TQmxGrid() override;

    QmxGridModel& Model() { return m_model; }
    Tcolform& Dialog() { return *m_dialog; }
    void ShowLocateDialog();
    void ShowFilterDialog();
    void ShowColumnSetup();
    // The server connection is only asked for the column names ("GetColNames").
    void LoadLayout(ServerConnection* connection = nullptr);
    bool SaveLayout() { return m_model.SaveLayout(); }
    // The heading column under the mouse, -1 when none.
    int CurMouseCol() const { return m_mouseCol; }

    std::function<void(const QString& text, const QString& caption)> ShowMessage;
    std::function<int(Tcolform& dialog)> ExecDialog;

signals:
    void OnSetAccountBarColWidth();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void applyWidths();

    QmxGridModel m_model;
    std::unique_ptr<QmxGridTableModel> m_table;
    std::unique_ptr<Tcolform> m_dialog;
    bool m_applyingWidths = false;
    bool m_filterOpen = false;
    int m_mouseCol = -1;
};

// The body with an optional head bar whose cells span groups of body columns.
class TQmxDoubleGrid : public QWidget {
    Q_OBJECT
public:
    explicit TQmxDoubleGrid(QWidget* parent = nullptr);

    TQmxGrid& Body() { return *m_body; }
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

    void SetCell(int dataCol, int row, const QString& text) { m_body->Model().SetDataCell(dataCol, row, text); }
    QString GetCell(int viewCol, int row) const { return m_body->Model().Cell(viewCol, row); }
    void SetTotalRowCount(int count) { m_body->Model().SetTotalRowCount(count); }
    void LoadLayout(ServerConnection* connection = nullptr);
    void ApplyColumns();
    // Sizes the head bar's cells over the body's columns.
    void SizeHeadBar();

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
    int m_barColCount = 5;
    bool m_headVisible = false;
    bool m_layoutLoaded = false;
};

} // namespace ledra::controls
