#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/admin/AccountBackup.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QTableWidget;

namespace ledra::admin {

// The backup, restore and automatic-backup windows, thin over
// AccountBackup.h; each moves a progress bar while the server works.

class TfrmBackUp : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmBackUp(client::TdmClient& dm, QWidget* parent = nullptr);
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* daysEdit() const { return m_days; }
    QCheckBox* autoBackupBox() const { return m_auto; }
    QProgressBar* progressBar() const { return m_progress; }
    int beats() const { return m_beats; }
    void btnOKClick();

protected:
    void done(int result) override;

private:
    AccountBackup m_logic;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_days = nullptr;
    QCheckBox* m_auto = nullptr;
    QProgressBar* m_progress = nullptr;
    int m_beats = 0;
};

class TfrmRestore : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmRestore(client::TdmClient& dm, QWidget* parent = nullptr);
    QTableWidget* grid() const { return m_grid; }
    QLineEdit* nameEdit() const { return m_name; }
    QProgressBar* progressBar() const { return m_progress; }
    int beats() const { return m_beats; }
    void fillGrid();
    void btnRestoreServerClick();
    void btnDeleteClick();
    // Whether the restore went through (the program then ends).
    bool restored() const { return m_restored; }

private:
    AccountRestore m_logic;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_name = nullptr;
    QProgressBar* m_progress = nullptr;
    int m_beats = 0;
    bool m_restored = false;
};

// The small window of the automatic backup on exit.
class TFrmAutobackup : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAutobackup(client::TdmClient& dm, QWidget* parent = nullptr);
    bool succeeded() const { return m_succeeded; }

private:
    void tick();
    client::TdmClient& m_dm;
    QProgressBar* m_progress = nullptr;
    bool m_started = false;
    bool m_succeeded = false;
};

void ShowBackup(client::TdmClient& dm, QWidget* parent);
// True when the account set was restored.
bool ShowRestore(client::TdmClient& dm, int openWindows, QWidget* parent);
bool CheckAutoBackup(client::TdmClient& dm, QWidget* parent);

} // namespace ledra::admin
