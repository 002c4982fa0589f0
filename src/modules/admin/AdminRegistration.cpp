// The entry routines of the administration area.
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"
#include "modules/admin/BackupWindows.h"
#include "modules/admin/GiftWindows.h"
#include "modules/admin/OperatorWindows.h"
#include "modules/admin/RunSystemUpdate.h"
#include "modules/admin/TFrmUserRightSetup.h"
#include "modules/admin/TfrmSysConfig.h"
#include "modules/admin/TfrmAccountSets.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiSubWindow>

namespace ledra::client {

void registerAdmin(EntryRegistry& registry)
{
    // RunSystemUpdate(mode 1..4) -> true when the upgrade or repair went through.
    registry.add(QStringLiteral("RunSystemUpdate"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return false;
        return admin::RunSystemUpdate(*dm, args.value(0).toInt(), QApplication::activeWindow());
    });
    // The log-in wizard's 创建 and 删除: ShowCreateAccountSet() and
    // ShowDeleteAccountSet(order number, name) -> true when done.
    registry.add(QStringLiteral("ShowCreateAccountSet"), [](const QVariantList&) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && admin::ShowCreateAccountSet(*dm, QApplication::activeWindow());
    });
    registry.add(QStringLiteral("ShowDeleteAccountSet"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && admin::ShowDeleteAccountSet(*dm, args.value(0).toLongLong(), args.value(1).toString(), QApplication::activeWindow());
    });

    // Operators and rights: ShowOperatorSetup(), ShowRightGroups(),
    // ShowGroupRights(mode, group ids), ShowChangePassword(),
    // ShowChangeOperator() -> mrOk after a change of operator, else mrCancel.
    const auto withDm = [&](const char* name, std::function<QVariant(TdmClient&, const QVariantList&)> body) {
        registry.add(QString::fromLatin1(name), [body](const QVariantList& args) -> QVariant {
            TdmClient* dm = areaDataModule();
            return dm ? body(*dm, args) : QVariant();
        });
    };
    withDm("ShowOperatorSetup", [](TdmClient& dm, const QVariantList&) {
        admin::ShowOperatorSetup(dm, QApplication::activeWindow());
        return QVariant();
    });
    withDm("ShowRightGroups", [](TdmClient& dm, const QVariantList&) {
        admin::ShowRightGroups(dm, QApplication::activeWindow());
        return QVariant();
    });
    withDm("ShowGroupRights", [](TdmClient& dm, const QVariantList& args) {
        const QString mode = args.value(0).toString();
        admin::ShowGroupRights(dm, mode.isEmpty() ? QChar(u'R') : mode.at(0), args.value(1).toString(), QApplication::activeWindow());
        return QVariant();
    });
    withDm("ShowDataRights", [](TdmClient& dm, const QVariantList&) {
        admin::ShowDataRights(dm, QApplication::activeWindow());
        return QVariant();
    });
    // ShowSysConfig(mode): 1 账套选项, 5 财务控制.
    withDm("ShowSysConfig", [](TdmClient& dm, const QVariantList& args) {
        admin::ShowSysConfig(dm, args.value(0, 1).toInt(), QApplication::activeWindow());
        return QVariant();
    });
    withDm("ShowGiftConfig", [](TdmClient& dm, const QVariantList&) {
        admin::ShowGiftConfig(dm, QApplication::activeWindow());
        return QVariant();
    });
    // ShowChangePassword() -> true when the password was changed.
    withDm("ShowChangePassword",
           [](TdmClient& dm, const QVariantList&) { return QVariant(admin::ShowChangePassword(dm, QApplication::activeWindow())); });
    // ShowBackup(), ShowRestore(status) -> true when restored (the program
    // then ends), CheckAutoBackup() -> true when none was due or it was made.
    withDm("ShowBackup", [](TdmClient& dm, const QVariantList&) {
        admin::ShowBackup(dm, QApplication::activeWindow());
        return QVariant();
    });
    withDm("ShowRestore", [](TdmClient& dm, const QVariantList&) {
        int open = 0; // the module windows open in the main window
        for (QWidget* top : QApplication::topLevelWidgets())
            open += int(top->findChildren<QMdiSubWindow*>().size());
        const bool restored = admin::ShowRestore(dm, open, QApplication::activeWindow());
        if (restored)
            QApplication::quit(); // the user starts the program again
        return QVariant(restored);
    });
    withDm("CheckAutoBackup", [](TdmClient& dm, const QVariantList&) { return QVariant(admin::CheckAutoBackup(dm, nullptr)); });
    withDm("ShowChangeOperator",
           [](TdmClient& dm, const QVariantList&) { return QVariant(admin::ShowChangeOperator(dm, QApplication::activeWindow())); });
}

} // namespace ledra::client
