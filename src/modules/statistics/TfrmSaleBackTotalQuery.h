#pragma once

#include "modules/statistics/TreeStatWindow.h"

class QCheckBox;

namespace ledra::statistics {

// The collection statistics: the money collected per node of the customer,
// employee or department tree; in the employee mode 自定义1 lists a leaf
// employee's collections per customer.
class TfrmSaleBackTotalQuery : public TreeStatWindow {
    Q_OBJECT
public:
    TfrmSaleBackTotalQuery(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);

    // 自定义1: the per-customer list of the current leaf employee (message 2102 on a class).
    class TfrmListEHKByCustom* OpenEmployeeCustomers();

    QCheckBox* chkFilterZero = nullptr;
    controls::TGSpeedBtn* btnView = nullptr;

private:
    client::TdmClient& m_dm;
};

// The collections of one employee per customer or of one customer per
// employee; 明细账 the ledger of the employee's collections from the customer.
class CollectionsOfOne : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    void OpenLedger();

protected:
    // `ofEmployee`: `one` is the employee and the rows are customers, else the reverse.
    CollectionsOfOne(client::TdmClient& dm, forms::QueryDescription description, bool ofEmployee, const QString& one, QWidget* parent);

private:
    bool m_ofEmployee;
    QString m_one;
};

class TfrmListEHKByCustom : public CollectionsOfOne {
    Q_OBJECT
public:
    TfrmListEHKByCustom(client::TdmClient& dm, const QString& employee, const QString& begin, const QString& end,
                        QWidget* parent = nullptr);
};

class TfrmListCHKByEmployee : public CollectionsOfOne {
    Q_OBJECT
public:
    TfrmListCHKByEmployee(client::TdmClient& dm, const QString& customer, const QString& begin, const QString& end,
                          QWidget* parent = nullptr);
};

void ShowCollectionStat(client::TdmClient& dm, QChar mode);
TfrmListEHKByCustom* ShowEmployeeCollectionsByCustomer(client::TdmClient& dm, const QString& employee, const QString& begin,
                                                       const QString& end);
// The per-employee list of one customer (the entry routine
// "ShowCustomerCollectionsByEmployee" for the windows that open it).
TfrmListCHKByEmployee* ShowCustomerCollectionsByEmployee(client::TdmClient& dm, const QString& customer, const QString& begin,
                                                         const QString& end);

} // namespace ledra::statistics
