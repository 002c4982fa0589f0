// The entry routines of the chart of accounts, and the account record
// dialog of the base list under its kind.
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"
#include "modules/accounts/CommonAbstracts.h"
#include "modules/accounts/TfrmACinfoNew.h"
#include "modules/accounts/TFrmBeginData.h"
#include "modules/accounts/TFrmSetWaiBi.h"
#include "modules/accounts/TfrmSelecthzhs.h"
#include "modules/accounts/TfrmCustomItemSetList.h"
#include "modules/accounts/TfrmDiffSet.h"
#include "modules/accounts/TfrmFixSet.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/accounts/TfrmBaseAtypecw.h"
#include "modules/accounts/TfrmSetAtype.h"
#include "modules/accounts/TfrmSubjectSelect.h"
#include "modules/basedata/KindSwitch.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "forms/base/TLedraForm.h"
#include "protocol/interface/ServerInterface.h"

#include <QtWidgets/QApplication>

namespace ledra::client {

void registerAccounts(EntryRegistry& registry)
{
    // Every pick of an account (kind 21) goes to the account tree picker.
    basedata::registerPickerOverride(iface::sbtATypeCW, [](const basedata::PickRequest& request, basedata::TBaseArray& result) {
        TdmClient* dm = areaDataModule();
        accounts::PickedAccount picked;
        if (!dm
            || !accounts::selectAccounts(*dm, request.searchText, request.options.testFlag(TBaseSelectOption::bopSelectClass), picked,
                                         QApplication::activeWindow()))
            return false;
        basedata::TBaseRecord record;
        record.UserCode = picked.code;
        record.FullName = picked.name;
        record.TypeID = picked.id;
        result = {record};
        return true;
    });
    // The account edits of every form: the account picker with the kind the
    // form asked for, no parents, no add buttons, no filter, no quick pick.
    forms::setAccountPicker([](const forms::BasePickRequest& request, forms::BasePickedRecord& picked) {
        TdmClient* dm = areaDataModule();
        accounts::TAtypeBase a;
        if (!dm
            || !accounts::SelectAccount(*dm, QString(), request.searchText, a, request.subjectType, false, false,
                                        QStringLiteral("0000000000"), false, QApplication::activeWindow()))
            return false;
        picked = {a.dataid, a.wh_mc, a.aCode, a.child, 0, 0};
        return true;
    });
    // The base list's finance accounts: mode 'A' below the id, 'M' / 'V' on it.
    basedata::registerRecordDialog(iface::sbtATypeCW, [](QChar mode, const QString& id, const QString&) {
        TdmClient* dm = areaDataModule();
        return dm && accounts::EditAccountRecord(*dm, mode, id, QApplication::activeWindow());
    });
    // ShowChartOfAccounts(): the chart window.
    registry.add(QStringLiteral("ShowChartOfAccounts"), [](const QVariantList&) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && accounts::ShowChartOfAccounts(*dm) != nullptr;
    });
    // SelectCommonAbstract(text) -> the text (replaced by its abstract), null after 取消.
    registry.add(QStringLiteral("SelectCommonAbstract"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        QString text = args.value(0).toString();
        if (!dm || !accounts::SelectCommonAbstract(*dm, text))
            return {};
        return text;
    });
    // ShowAccountAttributes(): the attribute classes of accounts.
    registry.add(QStringLiteral("ShowAccountAttributes"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            accounts::ShowAccountAttributes(*dm, QApplication::activeWindow());
        return {};
    });
    // ShowFinanceOpening(): the finance openings, modal.
    registry.add(QStringLiteral("ShowFinanceOpening"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            accounts::ShowFinanceOpening(*dm, QApplication::activeWindow());
        return {};
    });
    // ShowCurrencies(): the currencies and their monthly rates, modal.
    registry.add(QStringLiteral("ShowCurrencies"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            accounts::ShowCurrencies(*dm, QApplication::activeWindow());
        return {};
    });
    // ShowBillAccountSetup(): the accounts business bills post to, modal.
    registry.add(QStringLiteral("ShowBillAccountSetup"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            accounts::ShowBillAccountSetup(*dm, QApplication::activeWindow());
        return {};
    });
    // ShowBillTypeAccounts(): the business purposes of the bill types, modal.
    registry.add(QStringLiteral("ShowBillTypeAccounts"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            accounts::ShowBillTypeAccounts(*dm, QApplication::activeWindow());
        return {};
    });
    // EditBillTypeAccount(type name, bill type, description, record, account
    // name, account id) -> whether a purpose was saved.
    registry.add(QStringLiteral("EditBillTypeAccount"), [](const QVariantList& a) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm
            && accounts::EditBillTypeAccount(*dm, a.value(0).toString(), a.value(1).toInt(),
                                             {a.value(3).toString(), a.value(2).toString(), a.value(5).toString(), a.value(4).toString()},
                                             QApplication::activeWindow());
    });
    // ShowCustomItems(): the custom items of voucher lines, an MDI child.
    registry.add(QStringLiteral("ShowCustomItems"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            accounts::ShowCustomItems(*dm);
        return {};
    });
    // EditLineProjectItem(dcode) -> whether the projects of the posted
    // bill's voucher lines were stored (nothing asked when none needs one).
    registry.add(QStringLiteral("EditLineProjectItem"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && accounts::EditLineProjectItem(*dm, args.value(0).toLongLong(), QApplication::activeWindow());
    });
    // SelectAccountRecord(search text, allow parent) -> [code, name, id], null when none was chosen.
    registry.add(QStringLiteral("SelectAccountRecord"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        accounts::PickedAccount picked;
        if (!dm || !accounts::selectAccounts(*dm, args.value(0).toString(), args.value(1).toBool(), picked, QApplication::activeWindow()))
            return {};
        return QVariantList{picked.code, picked.name, picked.id};
    });
}

} // namespace ledra::client
