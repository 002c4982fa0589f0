#pragma once

#include "modules/desktop/Calculator.h"

#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;

namespace ledra::desktop {

// The calculator window ("计算器"): the display and the buttons of the
// Calculator; keys are seen by the form before its buttons.
class TfrmCalc : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalc(double value, QWidget* parent = nullptr);

    Calculator& logic() { return m_calc; }
    QLabel* display() const { return m_display; }
    // The button with that caption ("7", "+", "=", "选入", ...), nullptr for none.
    QPushButton* button(const QString& caption) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    Calculator m_calc;
    QLabel* m_display = nullptr;
    QList<QPushButton*> m_buttons;
};

// Opens the calculator on the value; the value taken with "选入", else the
// starting value.
double ShowCalculator(double value, QWidget* parent = nullptr);

} // namespace ledra::desktop
