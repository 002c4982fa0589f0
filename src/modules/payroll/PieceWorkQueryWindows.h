#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/PieceWorkQuery.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace ledra::payroll {

// The dialog "部门选择": a leaf department, "其 它" or "全 部".
class TDepSelect : public QDialog {
    Q_OBJECT
public:
    explicit TDepSelect(QWidget* parent = nullptr);
    void btnOkClick();
    QTableWidget* MainGrid = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    QString answer = QStringLiteral("ERROR");
};

// A department's id, "OTHER", "ALL", or "ERROR" when nothing was picked (or
// the departments could not be read).
QString SelectDepartment(forms::FrameworkServices& services, QWidget* parent = nullptr);

// The dialog "可见列选择": which work orders the cross table shows.
class TWorkOId_DisplaySelect : public QDialog {
    Q_OBJECT
public:
    TWorkOId_DisplaySelect(forms::FrameworkServices& services, QWidget* parent = nullptr);
    bool loaded() const { return m_loaded; }
    bool changed() const { return m_changed; }
    void btnOkClick();
    QTableWidget* MainGrid = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

private:
    void fill();
    VisibleWorkOrders m_orders;
    bool m_loaded = false, m_changed = false;
};

// True when a work order's choice was changed.
bool SelectVisibleWorkOrders(forms::FrameworkServices& services, QWidget* parent = nullptr);

// The window "计件工资查询": the cross table of a pay month. The rules are PieceWorkCrossTable's.
class TWorkOIdQuery : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TWorkOIdQuery(client::TdmClient& dm, int year, const PayMonth& month, QWidget* parent = nullptr);
    PieceWorkCrossTable& table() { return m_table; }
    // The shown table rebuilt for a filter (PieceWorkCrossTable::kAll, kOther or a department id).
    void showFor(const QString& filter);

    void btnFilterClick();
    void btnColumnsClick();
    void btnPrintClick();

    QLabel* lblDate = nullptr;
    QTableWidget* MainGrid = nullptr;
    QPushButton *btnFilter = nullptr, *btnColumns = nullptr, *btnPrint = nullptr, *btnHelp = nullptr, *btnExit = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    PieceWorkCrossTable m_table;
};

TWorkOIdQuery* ShowWorkOIdQuery(client::TdmClient& dm);

// The windows "工种工序统计表" (per work kind of a month) and "工种明细表"
// (per work order of one kind), over "Z_HQ_gxtj" and "Z_HQ_gzmxtj" with a totals row.
class TFrmGZWorksCountNew : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TFrmGZWorksCountNew(client::TdmClient& dm, QWidget* parent = nullptr);
    // Shows the month's statistics; a month before the opening period is refused and keeps the shown one.
    bool chooseMonth(int month);
    int month() const { return m_month; }
    void load();
    void btnQueryClick();
    void btnDetailClick();
    void btnPrintClick();

    QLabel* lblMonth = nullptr;
    QTableWidget* MainGrid = nullptr;
    QPushButton *btnQuery = nullptr, *btnDetail = nullptr, *btnPrint = nullptr, *btnHelp = nullptr, *btnExit = nullptr;

private:
    int m_month = 0;
};

class TFrmGZWorkODetailNew : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TFrmGZWorkODetailNew(client::TdmClient& dm, const QString& kind, const QString& kindName, int month, QWidget* parent = nullptr);
    void load();
    void btnPrintClick();

    QLabel *lblMonth = nullptr, *lblKind = nullptr;
    QCheckBox* cbWithoutEmpty = nullptr;
    QTableWidget* MainGrid = nullptr;
    QPushButton *btnPrint = nullptr, *btnExit = nullptr;

private:
    QString m_kind;
    int m_month = 0;
};

TFrmGZWorksCountNew* ShowGZWorksCount(client::TdmClient& dm);
TFrmGZWorkODetailNew* ShowWorkOrderDetail(client::TdmClient& dm, const QString& kind, const QString& kindName, int month);

} // namespace ledra::payroll
