#pragma once

#include "common/bills/CustomBillPatternRules.h"
#include "forms/base/TfrmDialogParent.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QGroupBox;
class QLabel;

namespace ledra::bills {

// The pattern as stored, in the dialog's direction (another letter than "D"
// is "L"), with the usage marks.
CustomPattern loadCustomPattern(client::TdmClient& dm, int billstyle, const QString& direction);
CustomPatternKeys customPatternKeys(client::TdmClient& dm);
// Writes it (rows replaced, direction and main account on the type) and
// tells the server it was saved ("Suc_Savext_dj_zdy" 'O').
void storeCustomPattern(client::TdmClient& dm, const CustomPattern& p);

// 自定义单据设置 (单据配置): the direction, the main account and the items.
class TfrmVchSelfDetail : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmVchSelfDetail(client::TdmClient& dm, int billstyle, const QString& name, const QString& direction, QWidget* parent = nullptr);

    void SetDirection(const QString& direction);
    // The main account picked: refused (told, the previous kept) when an item has it.
    void PickMainAccount();
    // An item's account picked for the grid row (1-based, as the grid numbers them).
    void PickItemAccount(int row);
    // 清空 of the grid row.
    void ClearRow(int row);
    // 确定: the checks, then the store; false (told) when a check stops it.
    bool Save();
    // How an account is picked (replaceable for tests): id and name, none when cancelled.
    std::function<std::optional<std::pair<QString, QString>>()> pickAccount;

    CustomPattern Pattern; // the grid's rows read back by Save
    QLabel* lblDJMC = nullptr;
    QRadioButton *rbL = nullptr, *rbD = nullptr;
    QLineEdit* lbeAtype = nullptr;
    QPushButton* btnAtype = nullptr;
    QGroupBox* gb1 = nullptr;
    QTableWidget* grdMain = nullptr;
    QPushButton *btnClear = nullptr, *btnOK = nullptr, *btnCancel = nullptr;

private:
    void showPattern();
    void readGrid();
    int itemWithAccount(const QString& acid, int except) const;
};

bool EditCustomBillAccounts(client::TdmClient& dm, int billstyle, const QString& name, const QString& direction, QWidget* parent = nullptr);

} // namespace ledra::bills
