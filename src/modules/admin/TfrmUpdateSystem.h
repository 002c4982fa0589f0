#pragma once

#include <QtWidgets/QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ledra::admin {

class TProgressThread;
class UpdateSystem;

// The window of the upgrade and repair dialog: the title, lblContents, the
// three texts, the progress bar (0..800, hidden until a step starts) and
// the buttons "开始升级" / "开始修复" and "取消". The start button goes to
// UpdateSystem; while a step runs the progress thread's beats move the bar.
class TfrmUpdateSystem : public QDialog {
    Q_OBJECT

public:
    // The thread is the dialog's beat; it must outlive the dialog's use
    // and is resumed and suspended as steps begin and end.
    TfrmUpdateSystem(UpdateSystem& logic, TProgressThread& thread, QWidget* parent = nullptr);
    ~TfrmUpdateSystem() override;

    QLabel* contentsLabel() const { return m_contents; }
    QLabel* textLabel(int index) const;
    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Shows the logic's state.
    void refresh();

private:
    void btnOKClick();
    void beat();

    UpdateSystem& m_logic;
    TProgressThread& m_thread;
    QLabel* m_contents = nullptr;
    QLabel* m_texts[3] = {};
    QProgressBar* m_bar = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace ledra::admin
