#pragma once

// The formula wizard's account function dialog ("财务函数"): the account,
// the period, the direction, the unposted flag and the four auxiliary
// codes, each code with its picker; OK writes the complete call.

#include "report/program/FormulaWizard.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ledra::client {
class TdmClient;
}

namespace ledra::report {

class TFormExpCw : public QDialog {
public:
    TFormExpCw(client::TdmClient& dm, int kind, QWidget* parent = nullptr);

    QLineEdit* accountBox() const { return m_boxes[0]; }
    // 0 account, 1 department, 2 employee, 3 partner, 4 item.
    QLineEdit* codeBox(int index) const { return m_boxes[index]; }
    QComboBox* periodBox() const { return m_period; }
    QComboBox* directionBox() const { return m_direction; }
    QCheckBox* unpostedBox() const { return m_unposted; }
    // The picker of a code box (also Enter in it): the account picker for
    // the account, the base-record picker by letter for the others; the
    // chosen record's code goes into the box.
    void pick(int index);
    // The call the boxes make (what OK returns).
    QString call() const;

private:
    client::TdmClient& m_dm;
    int m_kind;
    QLineEdit* m_boxes[5] = {};
    QComboBox* m_period = nullptr;
    QComboBox* m_direction = nullptr;
    QLabel* m_directionLabel = nullptr;
    QCheckBox* m_unposted = nullptr;
};

// The dialog shown modally for a function kind: the call, empty when
// cancelled or when the kind has no account dialog.
QString RunAccountFunctionDialog(client::TdmClient& dm, int kind, QWidget* parent = nullptr);

} // namespace ledra::report
