#pragma once

#include "controls/grid/model/ColumnSetupList.h"

#include <QtWidgets/QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The grids' dialog for locate, filter and column set-up. The calling grid
// shows one of its three panels, fills its lists, shows it modally and reads
// the controls and ResultText ("OK", "NEXT" or "CANCEL"). The dialog's own
// logic is the editing of the column list and the switch of the filter
// value fields by the column's type.
namespace ledra::controls {

// A radio group with an item index, as the dialog's choice groups read.
class RadioChoice : public QWidget {
    Q_OBJECT
public:
    RadioChoice(const QStringList& items, QWidget* parent);
    int ItemIndex() const;
    void SetItemIndex(int index);
    void SetTitle(const QString& title);
    void SetItems(const QStringList& items);

private:
    QGroupBox* m_box;
    std::vector<QRadioButton*> m_buttons;
};

class Tcolform : public QDialog {
    Q_OBJECT
public:
    enum class Panel { Locate, Filter, Columns };

    explicit Tcolform(QWidget* parent = nullptr);

    // Shows one panel, hides the others and sizes the dialog by its marker.
    void ShowPanel(Panel panel);
    Panel CurrentPanel() const { return m_panel; }
    QString ResultText = QStringLiteral("CANCEL");

    // Locate panel.
    QWidget* Panellocate;
    QComboBox* cbxlocate;
    QLineEdit* editlocate;
    RadioChoice* rgp1;
    QPushButton* bbFind;
    QPushButton* bbAgain;
    QPushButton* bbCancel;
    QLabel* Label1;
    QLabel* Label2;
    // Filter panel.
    QWidget* PanelFilter;
    QComboBox* cbxfilter;
    QLineEdit* editfilter;
    QWidget* Panelqty;
    QLineEdit* Editx; // lower bound "数值>="
    QLineEdit* editd; // upper bound "数据<="
    QWidget* Paneldate;
    QDateEdit* Datebegin;
    QDateEdit* Dateend;
    RadioChoice* rgfilter;
    QPushButton* bbfilter;
    QPushButton* BitBtn5;
    QLabel* Label3;
    QLabel* Label4;
    // Per item of cbxfilter: "1" numbers, "2" dates, anything else text.
    QStringList gridfilter;
    // Column panel.
    QWidget* PanelCol;
    QTableWidget* Gridcol;
    QPushButton* btnup;
    QPushButton* btndown;
    QPushButton* btnchange;
    QPushButton* BitBtn4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The column list behind Gridcol.
    void SetColumnRows(std::vector<ColumnSetupList::Row> rows);
    std::vector<ColumnSetupList::Row> ColumnRows() const { return m_list.rows(); }
    void SetColumnHeadings(const QStringList& headings);
    // The background of a row by its header group (fixed rows take the button face).
    std::function<QColor(int group)> GroupColor;
    // The filter value fields for the chosen column's type.
    void FilterColumnChanged(int index);
    // Asks for a new display name of the current row (the small input box).
    std::function<bool(QString& name)> AskName;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void close(const QString& result);
    void refreshGrid();
    int currentRow() const;
    void setCurrentRow(int row);

    Panel m_panel = Panel::Locate;
    ColumnSetupList m_list;
};

} // namespace ledra::controls
