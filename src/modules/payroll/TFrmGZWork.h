#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/payroll/WorkCatalogues.h"

#include <QtWidgets/QDialog>

class QAction;
class QComboBox;
class QLineEdit;
class QTableWidget;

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
// each saved one until the dialog is cancelled), change and delete.
class TFrmGZWorkList : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    TFrmGZWorkList(client::TdmClient& dm, const QString& caption, QWidget* parent = nullptr);
    QTableWidget* MainGrid = nullptr;
    QAction *AcAdd = nullptr, *AcUpd = nullptr, *AcDel = nullptr, *AcExit = nullptr;
    virtual void fill() = 0;

protected:
    virtual bool addOne() = 0; // true when saved
    virtual void updateRow(int row) = 0;
    virtual void deleteRow(int row) = 0;
    void fillRows(const QStringList& headings, const QList<QStringList>& rows);
    int recordRow() const; // the current row when it holds a record, else -1
    int m_records = 0;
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
