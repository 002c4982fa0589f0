// The entry routines of the shell's desktop windows: the calculator, the
// calendar, the report program, the version and welcome windows.
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"
#include "modules/desktop/ReportLauncher.h"
#include "modules/desktop/TFrmCalendar.h"
#include "modules/desktop/TfrmCalc.h"
#include "modules/desktop/TfrmDraw.h"
#include "modules/desktop/TfrmGraphFace.h"
#include "modules/desktop/TfrmIniConfig.h"
#include "modules/desktop/TfrmInputBoxes.h"
#include "modules/desktop/TfrmSysEnventLog.h"
#include "modules/desktop/TfrmWarnList.h"
#include "session/dispatch/FunctionDispatcher.h"
#include "modules/desktop/TfrmShellDialogs.h"

#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtWidgets/QApplication>

namespace ledra::client {
namespace {

QPointer<desktop::TfrmGraphFace>& graphFace()
{
    static QPointer<desktop::TfrmGraphFace> face;
    return face;
}

} // namespace

void registerDesktop(EntryRegistry& registry)
{
    // RunCalculator() -> null: the program's own calculator.
    registry.add(QStringLiteral("RunCalculator"), [](const QVariantList&) -> QVariant {
        desktop::ShowCalculator(0, QApplication::activeWindow());
        return {};
    });
    // ShowCalculator(value) -> the value taken, else the value given.
    registry.add(QStringLiteral("ShowCalculator"), [](const QVariantList& args) -> QVariant {
        return desktop::ShowCalculator(args.value(0).toDouble(), QApplication::activeWindow());
    });
    registry.add(QStringLiteral("ShowCalendar"), [](const QVariantList&) -> QVariant {
        desktop::ShowCalendar(QApplication::activeWindow());
        return {};
    });
    // OpenReportProgram(report file name, empty for none) -> true when started.
    registry.add(QStringLiteral("OpenReportProgram"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return false;
        return desktop::OpenReportProgram(*dm, args.value(0).toString(),
                                          [](const QString& program, const QStringList& arguments, const QString& folder) {
                                              // An argument list: no value is ever read by a shell.
                                              return QProcess::startDetached(program, arguments, folder);
                                          });
    });
    // SelectDateRange(title) -> [begin, end] as "yyyy-mm-dd", null when cancelled or wrong.
    registry.add(QStringLiteral("SelectDateRange"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        QString begin;
        QString end;
        if (!dm || !desktop::SelectDateRange(*dm, args.value(0).toString(), begin, end, QApplication::activeWindow()))
            return {};
        return QVariantList{begin, end};
    });
    // InputBox(title, caption, value, data kind) -> the text, null when cancelled.
    registry.add(QStringLiteral("InputBox"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        QString value = args.value(2).toString();
        if (!dm
            || !desktop::InputBox(*dm, args.value(0).toString(), args.value(1).toString(), value,
                                  controls::TDataType(args.value(3).toInt()), QApplication::activeWindow()))
            return {};
        return value;
    });
    // ShowReconcileResult(automatic, journal debit, journal credit, statement debit, statement credit).
    registry.add(QStringLiteral("ShowReconcileResult"), [](const QVariantList& args) -> QVariant {
        desktop::ShowReconcileResult(args.value(0).toBool(), args.value(1).toDouble(), args.value(2).toDouble(), args.value(3).toDouble(),
                                     args.value(4).toDouble(), QApplication::activeWindow());
        return {};
    });
    // SysEventLog(kind, text): "I" writes the event, any other kind opens the window.
    registry.add(QStringLiteral("SysEventLog"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return false;
        const QString text = args.value(1).toInt() == 0 && args.value(1).typeId() != QMetaType::QString ? QString()
                                                                                                        : args.value(1).toString();
        if (args.value(0).toString() == u"I")
            return SysEventLogWrite(*dm, text);
        desktop::ShowSysEventLog(*dm, text);
        return true;
    });
    // ShowGraphFace(): the navigator, one window at a time; CloseGraphFace() closes it.
    registry.add(QStringLiteral("ShowGraphFace"), [](const QVariantList&) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return false;
        if (!graphFace()) {
            graphFace() = new desktop::TfrmGraphFace(*dm, [](const QString& caption) { openAreaFunction(caption); });
            forms::ShowMdiChild(graphFace());
        }
        graphFace()->showMaximized();
        graphFace()->raise();
        return true;
    });
    registry.add(QStringLiteral("CloseGraphFace"), [](const QVariantList&) -> QVariant {
        if (graphFace())
            graphFace()->close();
        return true;
    });
    // ShowDrawBarCW(account id, kind): the account's monthly comparison.
    registry.add(QStringLiteral("ShowDrawBarCW"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            desktop::ShowDrawBarCW(*dm, args.value(0).toString(), args.value(1).toInt());
        return {};
    });
    // ShowIniConfig(mode) -> true when the set-up was shown (mode 0, after
    // the log-in, shows it only on an account set never set up).
    registry.add(QStringLiteral("ShowIniConfig"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && desktop::ShowIniConfig(*dm, args.value(0).toInt(), QApplication::activeWindow());
    });
    // ShowWarnList() -> true when shown (false while the set is not opened).
    registry.add(QStringLiteral("ShowWarnList"), [](const QVariantList&) -> QVariant {
        TdmClient* dm = areaDataModule();
        return dm && desktop::ShowWarnList(*dm, QApplication::activeWindow());
    });
    registry.add(QStringLiteral("ShowAbout"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            desktop::ShowAbout(*dm, QApplication::activeWindow());
        return {};
    });
    registry.add(QStringLiteral("ShowWelcome"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            desktop::ShowWelcome(*dm, QApplication::activeWindow());
        return {};
    });
}

} // namespace ledra::client
