#pragma once

#include "forms/conditions/core/ConditionSets.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

class QDialog;
class QWidget;

namespace ledra::client {
class TdmClient;
}
namespace ledra::forms {
class TConditions;
class TfrmQueryWindow;
} // namespace ledra::forms

// The drill-downs the stock windows share.
namespace ledra::inventory {

// The stock detail ledger of a goods in a store (mode "0", no dates).
void openStockLedger(const QString& goods, const QString& store);
// The warehouse (physical) stock ledger of a goods in a store: the detail
// ledger (code 1038, kind F) of the stock account over the current period.
void openWarehouseStockLedger(client::TdmClient& dm, const QString& goods, const QString& store);
// The stock batches of a goods in the store of the window's slots (the
// goods slot set for the view and restored after).
void showStockBatches(client::TdmClient& dm, forms::TConditions& conditions, const QString& goods, QWidget* parent);
// A list window whose entry routine asks its conditions first: shown as an
// MDI child when they were confirmed, else freed unshown.
void showWhenConfirmed(forms::TfrmQueryWindow* window, bool confirmed);
// A base-record pick (slot `pickKind`, not required) followed by begin
// and end dates, under the title text `titleNo`.
forms::TCondition pickAndDatesConditions(int pickKind, TBaseSelectOptions options, int titleNo);
// The pickers of the windows that draft purchases per supplier: the
// warehouse of the drafts (empty: cancelled), the kind (1 bills, 2 orders;
// else cancelled), a supplier (id and name; false: cancelled) and a
// confirmed quantity typed (invalid: cancelled).
struct DraftPickers {
    std::function<QString()> store;
    std::function<int()> kind;
    std::function<bool(QString& id, QString& name)> supplier;
    std::function<QVariant(const QString& current)> confirmed;
};
DraftPickers draftPickers(client::TdmClient& dm, QWidget* parent);
// The "确定" (named `okName`, the default button, running `ok`) and "取消"
// (rejecting the dialog) buttons at the right of a dialog's bottom panel.
void addOkCancel(QDialog* dialog, QWidget* bottom, const QString& okName, const std::function<void()>& ok);

} // namespace ledra::inventory
