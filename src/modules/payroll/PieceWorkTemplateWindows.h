#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/PieceWorkTemplates.h"
#include "modules/payroll/WorkCatalogues.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ledra::payroll {

// The head dialog "模板类型": code, name, the tick 禁用.
class TfrmAddNdx : public QDialog {
    Q_OBJECT
public:
    TfrmAddNdx(const TemplateHead& head, QWidget* parent = nullptr);
    void done(int result) override;
    TemplateHead head() const;
    QLineEdit *edtUserCode = nullptr, *edtName = nullptr;
    QCheckBox* cbDisabled = nullptr;

private:
    TemplateHead m_head;
};

// The line dialog "增加模板明细": employee, work kind and order, quantity
// and the amount at the order's unit price; the tick 禁用 hidden when entering.
class TfrmAddDetail : public QDialog {
    Q_OBJECT
public:
    TfrmAddDetail(client::TdmClient& dm, const QString& headName, const TemplateLine& line, const QList<WorkOrder>& orders, bool entering,
                  QWidget* parent = nullptr);
    void done(int result) override;
    void pickEmployee();
    const TemplateLine& line() const { return m_line; }
    QLineEdit *edtEmployee = nullptr, *edtCost = nullptr, *edtQty = nullptr, *edtTotal = nullptr;
    QComboBox *cobKind = nullptr, *cobOrder = nullptr;
    QCheckBox* cbDisabled = nullptr;

private:
    void kindChosen();
    void orderChosen();
    void showAmount();
    client::TdmClient& m_dm;
    QList<WorkOrder> m_orders;
    TemplateLine m_line;
};

// The MDI window "计件工资模板维护": the heads on the left, the chosen head's lines on the right.
class TfrmWorkOrderTemplate : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfrmWorkOrderTemplate(client::TdmClient& dm, QWidget* parent = nullptr);
    PieceWorkTemplates& templates() { return m_templates; }
    void loadHeads(qint64 select = 0);
    void loadLines(qint64 select = 0);
    void addHead();
    void modifyHead();
    void deleteHead();
    void addLine();
    void modifyLine();
    void deleteLine();
    void printLines();

    QTableWidget *HeadGrid = nullptr, *LineGrid = nullptr;
    QPushButton *btnAddHead = nullptr, *btnModifyHead = nullptr, *btnDeleteHead = nullptr, *btnAdd = nullptr, *btnModify = nullptr,
                *btnDelete = nullptr, *btnPrint = nullptr, *btnHelp = nullptr, *btnExit = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    const TemplateHead* currentHead() const;
    bool editLine(TemplateLine& line);
    PieceWorkTemplates m_templates;
    WorkOrderList m_orders;
};

// The modal window "计件工资模板查询": a template's lines adjusted for one
// occasion and entered as piece-work records of one production date.
class TfrmWorkOrderTemplateQuery : public QDialog {
    Q_OBJECT
public:
    TfrmWorkOrderTemplateQuery(client::TdmClient& dm, const QString& date, const QString& first, const QString& last,
                               QWidget* parent = nullptr);
    bool hasHeads() const { return !m_templates.heads().isEmpty(); }
    PieceWorkTemplates& templates() { return m_templates; }
    void showHead(int row);
    void addLine();
    void modifyLine();
    void deleteLine();
    void btnOkClick();

    QTableWidget *HeadGrid = nullptr, *LineGrid = nullptr;
    QDateEdit* dtDate = nullptr;
    QPushButton *btnAdd = nullptr, *btnModify = nullptr, *btnDelete = nullptr, *btnOK = nullptr, *btnCancel = nullptr;

private:
    void fillLines();
    void quantityEdited(int row, int column);
    client::TdmClient& m_dm;
    forms::FrameworkServices m_services;
    PieceWorkTemplates m_templates;
    WorkOrderList m_orders;
    QString m_first, m_last;
    int m_head = -1;
    bool m_filling = false;
};

TfrmWorkOrderTemplate* ShowWorkOrderTemplate(client::TdmClient& dm);
// True when records were saved.
bool EnterPieceWorkFromTemplate(client::TdmClient& dm, const QString& date, const QString& first, const QString& last,
                                QWidget* parent = nullptr);

} // namespace ledra::payroll
