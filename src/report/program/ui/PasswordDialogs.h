#pragma once

// The report program's small dialogs share one base (a group box, "确定"
// and "取消", Escape cancels); the password dialogs: setting a file or
// format password (new and confirmation) and entering one.

#include "report/engine/workbook/ReportPasswords.h"

#include <QtWidgets/QDialog>

#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace ledra::report {

class TfmlcDialogParent : public QDialog {
public:
    explicit TfmlcDialogParent(QWidget* parent = nullptr);
    QGroupBox* groupBox() const { return m_group; }
    QVBoxLayout* body() const { return m_body; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    // OK pressed: accept() unless the dialog keeps itself open.
    virtual void okClicked() { accept(); }

private:
    QGroupBox* m_group = nullptr;
    QVBoxLayout* m_body = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// "设置文件口令" / "设置报表文件格式口令".
class TfmlcSetFilePassword : public TfmlcDialogParent {
public:
    TfmlcSetFilePassword(ReportPassword kind, bool hasPassword, QWidget* parent = nullptr);
    QLineEdit* current() const { return m_current; }
    QLineEdit* newPassword() const { return m_new; }
    QLineEdit* confirmation() const { return m_confirm; }
    QString password() const;

protected:
    void okClicked() override;

private:
    QLineEdit* m_current = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
};

// "请输入文件口令" / "请输入格式口令" with the file's path.
class TfmlcCheckFilePassword : public TfmlcDialogParent {
public:
    TfmlcCheckFilePassword(ReportPassword kind, const QString& fileName, QWidget* parent = nullptr);
    QLineEdit* passwordBox() const { return m_password; }

private:
    QLineEdit* m_password = nullptr;
};

// The dialogs shown modally: the new password (nothing on Cancel), the
// entered password (nothing on Cancel).
std::optional<QString> SetPasswordDialog(QWidget* parent, ReportPassword kind, bool hasPassword);
std::optional<QString> EnterPasswordDialog(QWidget* parent, ReportPassword kind, const QString& fileName);

} // namespace ledra::report
