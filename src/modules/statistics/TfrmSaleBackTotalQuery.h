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

// One employee's collections per customer; 明细账 the ledger of a customer.
class TfrmListEHKByCustom : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmListEHKByCustom(client::TdmClient& dm, const QString& employee, const QString& begin, const QString& end,
                        QWidget* parent = nullptr);
    void OpenLedger();

private:
    QString m_employee;
};

void ShowCollectionStat(client::TdmClient& dm, QChar mode);
TfrmListEHKByCustom* ShowEmployeeCollectionsByCustomer(client::TdmClient& dm, const QString& employee, const QString& begin,
                                                       const QString& end);

} // namespace ledra::statistics
