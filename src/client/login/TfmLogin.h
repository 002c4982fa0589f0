#pragma once

#include <QtWidgets/QDialog>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace ledra::controls {
class TSupGrids;
}

namespace ledra::client {

class LoginWizard;

// The window of the log-in wizard: one panel per step, the error label
// and the three buttons. Every action goes to LoginWizard; the window then
// shows the wizard's state again.
class TfmLogin : public QDialog {
public:
    explicit TfmLogin(LoginWizard& wizard, QWidget* parent = nullptr);

    // The window's parts, by their names.
    QWidget* panel(int step) const;
    QLineEdit* serverNameEdit() const { return m_server; }
    QLineEdit* serverPortEdit() const { return m_port; }
    controls::TSupGrids* mainGrid() const { return m_grid; }
    QDateEdit* datePicker() const { return m_date; }
    QComboBox* userBox() const { return m_user; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Shows the wizard's state (after every action).
    void refresh();

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs a wizard action with the window's values handed over first and
    // the state shown afterwards, also when the action throws.
    void act(const std::function<void()>& action);
    void takeInput();
    void finishIfEnded();

    LoginWizard& m_wizard;
    QStackedWidget* m_panels = nullptr;
    QLineEdit* m_server = nullptr;
    QLineEdit* m_port = nullptr;
    controls::TSupGrids* m_grid = nullptr;
    QDateEdit* m_date = nullptr;
    QComboBox* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_delete = nullptr;
    bool m_shown = false;
    bool m_closing = false;
};

} // namespace ledra::client
