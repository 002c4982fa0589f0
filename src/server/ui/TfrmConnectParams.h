#pragma once

#include <QtWidgets/QDialog>

class QSpinBox;

namespace ledra::server {

// "SQL Server连接参数": the command time-out in seconds, 0 to 2000. The edit
// takes only the digits 0 to 9 as typed keys (not even Backspace); the
// arrows and the up-down buttons step the value.
class TfrmConnectParams : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConnectParams(QWidget* parent = nullptr);

    void setValue(int seconds);
    int value() const;
    QSpinBox* timeoutEdit() const { return m_edit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSpinBox* m_edit;
};

// The time-out dialog with this value; true and the new value on OK.
bool ShowConnectParams(int& seconds, QWidget* parent = nullptr);

// The console's action: COMMANDTIMEOUT (30 when missing or not a number)
// into the dialog, and on OK the dialog's value back.
void editCommandTimeout(QWidget* parent = nullptr);

} // namespace ledra::server
