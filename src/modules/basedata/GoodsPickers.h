#pragma once

#include "forms/base/TfrmDialogParent.h"

#include <functional>

namespace ledra::controls {
class TGBitbtn;
class TGCheckBox;
class TGeneralGrid;
} // namespace ledra::controls
namespace ledra::forms {
class TConditions;
}

// The small pickers a bill row opens on one product: its unit, one of its
// preset prices, a stock batch with its cost, and the prices it was traded
// at before. One window class shows them all; they talk to their caller
// through condition slots (numbered by TBasicType) or plain arguments.
namespace ledra::basedata {

class TfrmRowPicker : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmRowPicker(client::TdmClient& dm, const QString& title, const QStringList& visible, const QStringList& fields,
                  QWidget* parent = nullptr);

    // Loads the rows into the grid (cost kinds masked without the right).
    void showRows(const DataPacket& rows, std::initializer_list<int> costKinds = {});
    int rowCount() const;
    QString cell(const QString& caption, int row) const;
    // A button of the picker's own in the bottom row, before 选中.
    controls::TGBitbtn* addButton(const QString& name, const QString& caption);

    // Choosing a row (选中, a double click or Enter): the picker takes it
    // and closes with OK; empty: rows can only be looked at.
    std::function<void(int row)> onChoose;
    // When set, a row it refuses is not taken (the picker stays open).
    std::function<bool(int row)> canChoose;

    controls::TGeneralGrid* MainGrid = nullptr;
    controls::TGBitbtn *btnSelected = nullptr, *btnCancel = nullptr, *btnHisPrice = nullptr;
    controls::TGCheckBox* chkFilter = nullptr;

private:
    void choose();
};

// Slot 41 the product id in; on true slot 41 the unit, 42 its index (1
// base, 2 auxiliary), 43 the relation. False without showing anything for
// an unknown product.
bool SelectGoodsUnit(client::TdmClient& dm, forms::TConditions& conditions, QWidget* parent = nullptr);
// True with the chosen preset price.
bool SelectPresetPrice(client::TdmClient& dm, double& price, const QString& productId, int billType, QChar mode, const QString& partnerId,
                       QWidget* parent = nullptr);
// Slot 2 the product, 8 the store in; on true slot 34 the cost price, 41
// the batch's row, 96 the batch number, 97 the expiry date. Mode 'S'
// chooses, 'G' only shows, others choose under the title of 'G'.
bool SelectBatchPrice(client::TdmClient& dm, forms::TConditions& conditions, QChar mode, QWidget* parent = nullptr);
void ShowHistoryPrice(client::TdmClient& dm, int billType, const QString& productId, const QString& partnerId, QWidget* parent = nullptr);

// The bill types whose history prices are cost: shown only with right 1519.
bool historyPricesAreCost(int billType);

} // namespace ledra::basedata
