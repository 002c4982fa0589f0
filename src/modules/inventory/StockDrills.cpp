#include "modules/inventory/StockDrills.h"

#include "forms/base/TfrmQueryWindow.h"
#include "forms/base/core/Conditions.h"
#include "modules/basedata/GoodsPickers.h"
#include "session/AreaContext.h"

namespace ledra::inventory {

void openStockLedger(const QString& goods, const QString& store)
{
    if (goods.isEmpty())
        return;
    client::runAreaRoutine(QStringLiteral("ShowStockDetailLedger"), {QStringLiteral("0"), goods, store, QString(), QString()},
                           QStringLiteral("明细账"));
}

void showStockBatches(client::TdmClient& dm, forms::TConditions& conditions, const QString& goods, QWidget* parent)
{
    if (goods.isEmpty())
        return;
    const QVariant saved = conditions.value(btPtype);
    conditions.set(btPtype, goods);
    basedata::SelectBatchPrice(dm, conditions, u'G', parent);
    conditions.set(btPtype, saved);
}

void showWhenConfirmed(forms::TfrmQueryWindow* window, bool confirmed)
{
    if (!confirmed) {
        delete window;
        return;
    }
    forms::ShowMdiChild(window);
    window->EndSetup();
}

} // namespace ledra::inventory
