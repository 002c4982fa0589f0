#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/desktop/BarChart.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

class QChart;
class QPushButton;
class QTableWidget;
class QLabel;
class QVBoxLayout;

namespace ledra::client {
class TdmClient;
}

namespace ledra::desktop {

// The bar chart window: one combined chart of all series, or one band per
// series with its own bounds and zero line; "显示格栅" switches the grid lines.
class TfrmDraw : public QDialog {
    Q_OBJECT
public:
    TfrmDraw(const BarChartData& data, const QString& title, bool separate, QWidget* parent = nullptr);

    QList<QChart*> charts() const { return m_charts; }
    QPushButton* GridBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

private:
    void draw();

    BarChartData m_data;
    bool m_separate;
    QVBoxLayout* m_plots = nullptr;
    QList<QChart*> m_charts;
};

// Opens the chart of the grid (rows of cells), modally; nothing when the
// grid has fewer than 3 rows or 2 columns.
bool ShowBarChart(const QList<QStringList>& grid, const QString& title, bool separate, QWidget* parent = nullptr);

// The monthly comparison of an account ("图形界面比较框"): its debit and
// credit of the twelve periods from "Pz_HQ_Txbj", and their chart.
class TDrawBarCWForm : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TDrawBarCWForm(client::TdmClient& dm, const QString& acid, int kind, QWidget* parent = nullptr);

    QLabel* Main_Label = nullptr;
    QLabel* Ptype_Label = nullptr;
    QTableWidget* Main_Grid = nullptr;
    QPushButton* btnChart = nullptr;
    QPushButton* btnPrint = nullptr;
    // "打印": the two labels as the head, the grid as the body, the
    // template "图形比较进货"; true when printed.
    bool print();
    // The hidden chart data: names, colours, then one row per month.
    const QList<QStringList>& poolGrid() const { return m_pool; }
    // Reads the figures again; false (after the result-code message) when refused.
    bool load();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    client::TdmClient& m_dm;
    QString m_acid;
    int m_kind;
    QList<QStringList> m_pool;
};

void ShowDrawBarCW(client::TdmClient& dm, const QString& acid, int kind);

} // namespace ledra::desktop
