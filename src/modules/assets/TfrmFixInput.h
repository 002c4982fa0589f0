#pragma once

#include "forms/base/TfrmDialogParent.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ledra::assets {

// What the condition dialog of the asset reports answers: the period (0
// when cancelled), the second value by the mode, the chosen base record's id.
struct FixReportConditions {
    int first = 0;
    int second = 0;
    QString baseId;
};

// The condition dialog of the asset reports. Mode 'D' (depreciation table):
// one period, second value 1 when "包含本期折旧为零的固定资产" is checked;
// 'L' (cumulative workload): a range of periods and a category, the second
// value the end period; 'B' (asset list): a department and "会计期间新增"
// (second value 0, the period list enabled) or "显示全部清单" (1).
class TfrmFixInput : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmFixInput(client::TdmClient& dm, QChar mode, const QString& caption, QWidget* parent = nullptr);
    const FixReportConditions& conditions() const { return m_values; }
    // What the pick button does on a choice: the text shows the name, the
    // base id takes the id.
    void choose(const QString& id, const QString& name);
    void pickBase();
    void bbOkClick();
    void bbNoClick();

    QComboBox *cbxPeriod = nullptr, *cbxPeriod2 = nullptr;
    QLabel *lblTo = nullptr, *lblBase = nullptr;
    QCheckBox* chkZero = nullptr;
    QLineEdit* edtBase = nullptr;
    QPushButton *btnBase = nullptr, *bbOk = nullptr, *bbNo = nullptr;
    QRadioButton *rbPeriodNew = nullptr, *rbAll = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QChar m_mode;
    FixReportConditions m_values;
};

// "AskFixReportConditions": the dialog modally, its values.
FixReportConditions AskFixReportConditions(client::TdmClient& dm, QChar mode, const QString& caption);

} // namespace ledra::assets
