#pragma once

#include "session/messages/Messages.h"

#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;
class QWidget;

namespace ledra::forms {

// The message window ShowMsg builds on the fly: the text, a caption by the
// kind of message and a row of the system's buttons with the captions of
// the account set's button table. exec() returns the pressed button's
// result; the close box gives 0, which the presenter reports as mrCancel.
class TfrmMessageBox : public QDialog {
public:
    TfrmMessageBox(const QString& text, const QString& caption, TMsgKind kind, TMsgButtons buttons, QWidget* parent = nullptr);

    QPushButton* button(TMsgButton b) const;
    QLabel* messageLabel() const { return m_message; }
    QWidget* entryPanel() const { return m_entry; }
    QWidget* bottomPanel() const { return m_bottom; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_entry = nullptr;
    QWidget* m_bottom = nullptr;
    QLabel* m_message = nullptr;
    QList<QPair<TMsgButton, QPushButton*>> m_buttons;
    std::optional<TMsgButton> m_default;
    std::optional<TMsgButton> m_cancel;
};

// The presenter of the program: the message window for ShowMsg and the
// platform's message box for the system boxes.
class WidgetMessagePresenter : public MessagePresenter {
public:
    int showMsg(const QString& text, const QString& caption, TMsgKind kind, TMsgButtons buttons) override;
    void systemMessage(const QString& text, const QString& caption, SystemIcon icon) override;
    int systemQuestion(const QString& text, const QString& caption, TMsgButtons buttons) override;
};

} // namespace ledra::forms
