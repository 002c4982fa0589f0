#pragma once

#include "forms/base/TextListGrid.h"
#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/WorkCatalogues.h"

#include <QtWidgets/QDialog>

class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace ledra::payroll {

// The dialog of a work kind: "增加工种" / "修改工种信息".
class TAddWorkKform : public QDialog {
    Q_OBJECT
public:
    TAddWorkKform(QChar mode, const WorkKind& kind, QWidget* parent = nullptr);
    WorkKind kind() const;
    void done(int result) override;
    QLineEdit *edtWorkID = nullptr, *edtname = nullptr, *edtmemo = nullptr;

private:
    WorkKind m_kind;
};

// The dialog of a work order: "增加工序" / "修改工序信息", the kind chosen
// from the kinds' list.
class TAddWorkOform : public QDialog {
    Q_OBJECT
public:
    TAddWorkOform(QChar mode, const WorkOrder& order, const QList<WorkKind>& kinds, QWidget* parent = nullptr);
    WorkOrder order() const;
    void done(int result) override;
    QLineEdit *edtID = nullptr, *edtname = nullptr, *edtcost = nullptr;
    QComboBox* cobWorkK = nullptr;

private:
    WorkOrder m_order;
};

// The list windows "工资工种" and "工资工序": the rows with add (again after
// each saved one until the dialog is cancelled), change and delete of the
// record of the row chosen (whatever the filter or a sort shows), the
// grid's "配置" (filter, locate, column set-up; the layout kept) and the
// print button with its menu: "打   印" the template designer and "打印预览"
// the preview of the window's caption, "模板编辑" and the button AcPrint.
class TFrmGZWorkList : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    // printName: the template and the head's 表名 of AcPrint.
    TFrmGZWorkList(client::TdmClient& dm, const QString& caption, const QStringList& captions, const QString& printName,
                   QWidget* parent = nullptr);
    forms::TextListGrid* MainGrid = nullptr;
    QToolButton *btnConfig = nullptr, *btnPrint = nullptr;
    QAction *AcAdd = nullptr, *AcUpd = nullptr, *AcDel = nullptr, *AcPrint = nullptr, *AcHelp = nullptr, *AcExit = nullptr;
    virtual void fill() = 0;
    // AcPrint: the head's 表名, the grid's rows and columns as shown, printed at once.
    void AcPrintExecute();
    void TemplatePrint(const QString& title) override;

protected:
    virtual bool addOne() = 0; // true when saved
    virtual void updateRow(int row) = 0;
    virtual void deleteRow(int row) = 0;
    void fillRows(const QList<QStringList>& rows);
    int recordRow() const; // the chosen row's record, else -1

private:
    QString m_printName;
};

class TFrmGZWorkKNew : public TFrmGZWorkList {
    Q_OBJECT
public:
    explicit TFrmGZWorkKNew(client::TdmClient& dm, QWidget* parent = nullptr);
    WorkKindList& list() { return m_list; }
    void fill() override;

protected:
    bool addOne() override;
    void updateRow(int row) override;
    void deleteRow(int row) override;

private:
    WorkKindList m_list;
};

class TFrmGZWorkONew : public TFrmGZWorkList {
    Q_OBJECT
public:
    explicit TFrmGZWorkONew(client::TdmClient& dm, QWidget* parent = nullptr);
    WorkOrderList& list() { return m_list; }
    void fill() override;

protected:
    bool addOne() override;
    void updateRow(int row) override;
    void deleteRow(int row) override;

private:
    WorkOrderList m_list;
};

// "ShowGZWorkK" / "ShowGZWorkO": the windows in the program's MDI area.
TFrmGZWorkKNew* ShowGZWorkK(client::TdmClient& dm);
TFrmGZWorkONew* ShowGZWorkO(client::TdmClient& dm);

} // namespace ledra::payroll
