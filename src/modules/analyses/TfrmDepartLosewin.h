#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/analyses/DepartmentProfitLoss.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ledra::analyses {

// What the department profit and loss is asked for: the department (its
// id empty for the whole company), the month (0 for none: the openings)
// and whether unposted vouchers count.
struct DepartmentPLConditions {
    QString departmentId, departmentName;
    int month = 0;
    bool withUnposted = false;
};

// "损益查询": the department picked through the department picker (Enter in
// the edit picks too; a cleared edit drops the department), the month and
// "包含未记账凭证".
class TfrmDepartSearch : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDepartSearch(client::TdmClient& dm, QWidget* parent = nullptr);
    DepartmentPLConditions conditions() const;
    // The pick button: the department picker on the edit's text.
    void pickDepartment();

    QLineEdit* edtDepartment = nullptr;
    QPushButton* btnPick = nullptr;
    QComboBox* cbPeriod = nullptr;
    QCheckBox* cbRecord = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    client::TdmClient& m_dm;
    QString m_departmentId;
};

// The conditions dialog; false when cancelled.
bool AskDepartmentCondition(client::TdmClient& dm, DepartmentPLConditions& conditions, QWidget* parent = nullptr);

// "部门损益表": the first-level income and expense accounts with the income
// and expense totals and the profit, the department's and the company's
// amounts of the month and of the year to it after each query.
class TfrmDepartLosewin : public forms::TfrmMDIParent {
    Q_OBJECT
public:
    explicit TfrmDepartLosewin(client::TdmClient& dm, QWidget* parent = nullptr);

    // "查找": the conditions, then the values; false when cancelled.
    bool AskAndQuery();
    void query(const DepartmentPLConditions& c);
    // "打  印" under "部门损益表" (choice as the print menu's letters; with a
    // file: a PDF into it).
    bool print(QChar choice, const QString& outputFile = {});

    QLabel *LDName = nullptr, *LPeriod = nullptr;
    QTableWidget* MainGrid = nullptr;

private:
    void showRows(const QList<ProfitLossRow>& rows);
    client::TdmClient& m_dm;
    QChar m_lastPrint;
};

TfrmDepartLosewin* ShowDepartmentPL(client::TdmClient& dm);

} // namespace ledra::analyses
