#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/assets/AssetCard.h"

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QKeyEvent;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra::assets {

class FixBaseField;
class SubEquipmentGrid;

// The asset card window: its fields over AssetCard, the monthly rate and
// amount kept in step with what is typed, "确定" saving through the card.
class TfrmFixAddEdit : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmFixAddEdit(client::TdmClient& dm, qint64 id, bool readOnly, bool opening, QWidget* parent = nullptr);
    AssetCard& card() { return m_card; }
    void bbYesClick();
    // The depreciation account chosen (chooseDepreciationAccount), shown.
    bool chooseAccount(const QString& id, const QString& text);
    // The account chosen by Enter in its field (chooseDepreciationAccountByEnter), shown.
    bool chooseAccountByEnter(const QString& id, const QString& text);

    QLineEdit *mkUserCode = nullptr, *mkfullName = nullptr, *mkGG = nullptr, *mkHW = nullptr;
    QComboBox *cbxDept = nullptr, *cbxDeptype = nullptr;
    FixBaseField *mkTypeName = nullptr, *mkAddMinus = nullptr, *mkState = nullptr;
    QLineEdit *mkOriTotal = nullptr, *mkHisdep = nullptr, *REditLess = nullptr, *mkNetValue = nullptr, *mkPvalrate = nullptr,
              *mkPvalue = nullptr, *mkPMonth = nullptr, *mkAMonth = nullptr, *mkAccount = nullptr;
    QDateEdit* dtpDate = nullptr;
    QCheckBox* chkNoDepreciation = nullptr;
    QLabel *mkMonthrate = nullptr, *mkMonthdep = nullptr;
    QPushButton *btnAccount = nullptr, *bbYes = nullptr, *bbCancel = nullptr, *BitBtn2 = nullptr, *btnVoucher = nullptr;
    SubEquipmentGrid* subGrid = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The life rule of the declining methods on the life field.
    void lifeLeftField();
    void toFields();
    void fromFields();
    void recalc();
    AssetCard m_card;
};

// A combo box of the departments a card may name (their record numbers as
// the items' data), the department `chosen` selected.
void fillDepartmentCombo(QComboBox* box, client::TdmClient& dm, qint64 chosen);
// The sub-equipment grid of a card, its rows from the finance value "billrow".
SubEquipmentGrid* makeSubEquipmentGrid(client::TdmClient& dm, forms::FrameworkServices& services, bool readOnly, QWidget* parent);

// The account picker over the chart from a card field's text (searching
// from it when `search`, else listing it): the chosen account's id and its
// shown text (code, a blank, name); nothing when none was chosen.
std::optional<std::pair<QString, QString>> pickChartAccount(client::TdmClient& dm, const QString& text, bool search, QWidget* parent);

// The keys of an editing card: Enter moves to the next field, Escape asks
// "是否保存才编辑的基本信息？" (OK runs `save`, Cancel closes the card); true
// when the key was taken.
bool cardKeyTaken(QDialog& card, QKeyEvent* e, bool enterMoves, const std::function<void()>& save);

// "OpenFixAssetCard": the card modally; what it saved.
TFixCardResult OpenFixAssetCard(client::TdmClient& dm, qint64 id, bool readOnly, bool opening);

} // namespace ledra::assets
