/*
 * Declares a window that lists purposes by bill type and a dialog that edits one of them. The
 * window keeps the types and purposes it read and works on list positions, while the dialog holds
 * its own copy of a purpose and its own BillPurposes. The two share no members, so the window
 * learns of a change through the result of EditBillTypeAccount() or by reading again.
 */
#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/accounts/BillPurposes.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace ledra::controls {
class TLabelBtnEdit;
}

namespace ledra::accounts {

// "业务类型设置": the bill types that carry business purposes and the
// purposes of the selected one.
class TfrmDiffSet : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmDiffSet(client::TdmClient& dm, QWidget* parent = nullptr);
    void prepare();
    void selectType(int index);
    void loadPurposes();
    void addPurpose();
    void modifyPurpose();
    void deletePurpose();
    int selectedType() const { return m_type; }
    const QList<BillPurpose>& purposes() const { return m_purposes; }

    QTreeWidget* tvVch = nullptr;
    QTableWidget* GeneralGrid1 = nullptr;
    QLabel* lblTitle = nullptr;
    QPushButton *btnNew = nullptr, *btnModify = nullptr, *btnDel = nullptr, *btnExit = nullptr;

private:
    QString typeName() const;
    BillPurposes m_store;
    QList<BillTypeEntry> m_types;
    // In the order of the grid rows; replaced as a whole by loadPurposes().
    QList<BillPurpose> m_purposes;
    // The billstyle of the selected type, not its position; 0 until selectType() accepts an index.
    int m_type = 0;
};

// "业务类型科目设置录入": one purpose of a bill type.
class TfrmDiffAdd : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmDiffAdd(client::TdmClient& dm, const QString& typeName, int billstyle, const BillPurpose& purpose, QWidget* parent = nullptr);
    bool save();
    // True once a save has succeeded, however the dialog is closed.
    bool saved() const { return m_saved; }

    QLineEdit* EdtMemo = nullptr;
    controls::TLabelBtnEdit* EdtAtype = nullptr;
    QCheckBox* CkBAddSuc = nullptr;
    QLabel* lblTitle = nullptr;
    QPushButton *btnSave = nullptr, *btnExit = nullptr;

private:
    BillPurposes m_store;
    int m_billstyle = 0;
    BillPurpose m_purpose;
    bool m_saved = false;
};

void ShowBillTypeAccounts(client::TdmClient& dm, QWidget* parent = nullptr);
bool EditBillTypeAccount(client::TdmClient& dm, const QString& typeName, int billstyle, const BillPurpose& purpose,
                         QWidget* parent = nullptr);

} // namespace ledra::accounts
