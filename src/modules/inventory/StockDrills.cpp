/*
 * Small helpers that link the stock windows to ledgers, pickers and dialogs. The ledger and batch
 * openers do nothing without a goods, so a caller can pass the id of an empty row. The others
 * build pieces for a caller to use: a condition set, a bundle of picker callbacks, the finishing
 * of a query window and a dialog's button row.
 */
#include "modules/inventory/StockDrills.h"

#include "forms/base/TfrmQueryWindow.h"
#include "forms/base/core/Conditions.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/basedata/GoodsPickers.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtWidgets/QDialog>

#include <array>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

namespace ledra::inventory {

void openStockLedger(const QString& goods, const QString& store)
{
    if (goods.isEmpty())
        return;
    client::runAreaRoutine(QStringLiteral("ShowStockDetailLedger"), {QStringLiteral("0"), goods, store, QString(), QString()},
                           QStringLiteral("明细账"));
}

void openWarehouseStockLedger(client::TdmClient& dm, const QString& goods, const QString& store)
{
    if (goods.isEmpty())
        return;
    constexpr int kStockAccountNo = 8;
    // The ledger takes its texts by position; the slots not set below stay empty strings.
    std::array<QString, 13> texts;
    texts[0] = dm.AccountIdByNo(kStockAccountNo);
    texts[1] = goods;
    texts[4] = store;
    texts[5] = QStringLiteral("00000");
    texts[6] = QStringLiteral("00000");
    texts[7] = QString::number(dm.GetAccPeriod());
    forms::drill::openLedger(u'F', 0, 0, texts);
}

forms::TCondition pickAndDatesConditions(int pickKind, TBaseSelectOptions options, int titleNo)
{
    forms::TConditionItem pick;
    pick.BasicType = TBasicType(pickKind);
    pick.ControlType = forms::TCondControl::ButtonEdit;
    pick.DataType = forms::TCondDataType::dtString;
    pick.SelectOptions = options;
    // Both dates are plain date controls, and only their BasicType tells the begin from the end.
    // The item order is the pick, then begin, then end.
    forms::TConditionItem begin, end;
    begin.BasicType = btDateBegin;
    begin.ControlType = forms::TCondControl::Date;
    end.BasicType = btDateEnd;
    end.ControlType = forms::TCondControl::Date;
    forms::TCondition c;
    c.TitleNo = titleNo;
    c.Items = {pick, begin, end};
    return c;
}

// The returned callbacks hold a reference to dm and the bare parent pointer, so both must outlive
// them.
DraftPickers draftPickers(client::TdmClient& dm, QWidget* parent)
{
    // A cancelled or empty pick gives a blank record, so callers see an empty TypeID and need no
    // separate flag.
    auto pick = [&dm, parent](int kind) {
        basedata::PickRequest request;
        request.kind = kind;
        basedata::TBaseArray picked;
        if (!basedata::SelectBase(dm, request, picked, parent) || picked.isEmpty())
            return basedata::TBaseRecord{};
        return picked.first();
    };
    DraftPickers p;
    // pick is captured by value because the local lambda is gone once this function returns.
    p.store = [pick] { return pick(iface::sbtKType).TypeID; };
    p.kind = [&dm, parent] { return basedata::SelectOneOf(dm, QStringLiteral("单据选择："), {1825, 1864}, 1, parent); };
    // On false, id and name keep what they held, so a cancelled choice does not wipe the supplier
    // already entered.
    p.supplier = [pick](QString& id, QString& name) {
        const basedata::TBaseRecord r = pick(iface::sbtSBType);
        if (r.TypeID.isEmpty())
            return false;
        id = r.TypeID;
        name = r.FullName;
        return true;
    };
    // The desktop area's one-line input box: (title, caption, value, data kind) -> the text.
    p.confirmed = [](const QString& current) {
        return client::runAreaRoutine(QStringLiteral("InputBox"), {QStringLiteral("确认数量"), QStringLiteral("确认数量"), current, 4},
                                      QStringLiteral("确认数量"));
    };
    return p;
}

void showStockBatches(client::TdmClient& dm, forms::TConditions& conditions, const QString& goods, QWidget* parent)
{
    if (goods.isEmpty())
        return;
    // The batch dialog reads its goods from the shared conditions. The window's own goods
    // condition is put aside for the call and restored afterwards, so its next query is not
    // narrowed to this goods.
    const QVariant saved = conditions.value(btPtype);
    conditions.set(btPtype, goods);
    basedata::SelectBatchPrice(dm, conditions, u'G', parent);
    conditions.set(btPtype, saved);
}

// Takes over the window: when not confirmed it is deleted here, and the caller must not use the
// pointer again.
void showWhenConfirmed(forms::TfrmQueryWindow* window, bool confirmed)
{
    if (!confirmed) {
        delete window;
        return;
    }
    // The window is shown first, and EndSetup runs on the visible child.
    forms::ShowMdiChild(window);
    window->EndSetup();
}

void addOkCancel(QDialog* dialog, QWidget* bottom, const QString& okName, const std::function<void()>& ok)
{
    // This installs the layout on bottom, which must not have one yet. Bottom also becomes the
    // parent of both buttons and deletes them with itself.
    auto* layout = new QHBoxLayout(bottom);
    auto* okButton = new QPushButton(QStringLiteral("确定"), bottom);
    okButton->setObjectName(okName);
    okButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), bottom);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addStretch();
    layout->addWidget(okButton);
    layout->addWidget(cancel);
    // OK just runs the callback, so the callback has to accept the dialog itself when its input is
    // good. With the dialog as context, the connection ends when the dialog is destroyed.
    QObject::connect(okButton, &QPushButton::clicked, dialog, ok);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace ledra::inventory
