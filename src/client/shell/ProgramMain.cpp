/*
 * Carries the client from its command line to its exit code. Help, version and errors end before
 * any application object exists; otherwise the handler, application, splash, data module and main
 * window are built in turn. Callbacks and pointers to these locals are handed to program-wide
 * setters, which lets forms and areas reach the data module and the dispatcher. After the message
 * loop they are withdrawn, while the locals still live.
 */
#include "client/shell/ProgramMain.h"

#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/dispatch/EntryRegistry.h"
#include "client/login/ShowLogin.h"
#include "client/main/TfrmMain.h"
#include "client/shell/CallProgressDialog.h"
#include "client/shell/CommandLine.h"
#include "client/shell/LedraApplication.h"
#include "client/shell/TExceptionProcess.h"
#include "client/shell/TfrmSplash.h"
#include "common/format/FileRoutines.h"
#include "common/text/ProgramLocale.h"
#include "common/format/ButtonCaptions.h"
#include "controls/edits/model/ButtonKinds.h"
#include "controls/message/ControlMessage.h"
#include "controls/panels/TdmImageList.h"
#include "forms/base/TLedraForm.h"
#include "forms/conditions/core/ConditionSets.h"
#include "forms/help/Help.h"
#include "forms/messagebox/TfrmMessageBox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <cstdio>
#include <memory>

namespace ledra::client {

ShellContext& shellContext()
{
    // Made on the first call; ProgramMain fills it with addresses of its locals and empties it
    // before they go.
    static ShellContext context;
    return context;
}

QString dataDirArgument(const QStringList& args)
{
    // Also empty when the arguments are wrong or ask for help or version, because parsing returns
    // before the folder is read.
    return parseClientCommandLine(args).dataDir;
}

int ProgramMain(int argc, char** argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Ledra"));
    QCoreApplication::setApplicationName(QStringLiteral("LedraEnt2"));
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const ClientCommandLine command = parseClientCommandLine(args);
    switch (command.action) {
    case ClientCommandLine::Action::Help:
    case ClientCommandLine::Action::Version:
        std::fputs(command.text.toLocal8Bit().constData(), stdout);
        return 0;
    case ClientCommandLine::Action::Error:
        std::fputs(command.text.toLocal8Bit().constData(), stderr);
        return 2;
    case ClientCommandLine::Action::Run:
        break;
    }
    // Done ahead of the objects below, which are given the folder from GetExeDir(). A relative
    // path is fixed against the current directory: "data" started in /srv becomes /srv/data.
    if (!command.dataDir.isEmpty())
        setProgramFolder(QDir(command.dataDir).absolutePath());

    // 1. The exception handler, before anything can raise.
    TExceptionProcess handler(GetExeDir(), [] { QCoreApplication::exit(1); });
    // 2. The application.
    prepareProgramLocale();
    // app keeps a reference to handler, so handler is declared first and destroyed after it.
    LedraApplication app(argc, argv, handler);
    useProgramLocale(app);
    QDir().mkpath(GetExeDir());
    TExceptionProcess::installMemoryFaultHandler(GetExeDir());
    forms::WidgetMessagePresenter presenter;
    forms::setMessagePresenter(&presenter);
    // The controls' messages go through the program's own box too.
    controls::setControlMessageHandler([](QWidget*, const QString& text, const QString& caption, controls::ControlMessageIcon icon) {
        forms::ShowMsg(text, caption,
                       icon == controls::ControlMessageIcon::Warning ? forms::TMsgKind::mkWarning : forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
    });

    // 3, 4. The splash.
    auto splash = std::make_unique<TfrmSplash>(GetExeDir());
    splash->show();
    // The message loop is not running yet, so the painting is asked for directly.
    splash->repaint();
    splash->ShowStatus(QStringLiteral("正在装入系统，请稍后..."));

    // 5. The data module (its creation connects nothing), the shared image
    // lists, and the entry routines of the areas built in.
    TdmClient dm(GetExeDir());
    // Declared after dm and so destroyed before it, which is why dm is given a null pointer at the
    // end.
    CallProgressDialog callProgress;
    dm.setCallProgress(&callProgress);
    forms::setMessageTexts(&dm.tables());
    // Buttons take their captions from the account set's button table once
    // it is loaded, the fixed captions until then.
    controls::setButtonCaptionSource([&dm](int kind) {
        // Looked up on each request, so captions loaded later are picked up without registering
        // again.
        const QString caption = dm.tables().buttonType(kind).Caption;
        return caption.isEmpty() ? ButtonCaption(kind) : caption;
    });
    controls::TdmImageList dmImageList;
    // The condition sets of the common queries, built once for the run.
    forms::conditionSets();
    // The forms' help buttons open the topic's page of the help folder.
    forms::setHelpHandler([](const QString& topic) { forms::ShowHelp(topic); });
    EntryRegistry entries;
    registerAllEntries(entries);

    // 6. The splash goes.
    splash->hide();
    splash.reset();

    // 7. The main window.
    TfrmMain::Options options;
    options.login = [&dm](TfrmMain& frame) {
        // The frame comes as a parameter because frmMain does not exist yet when this is set.
        FunctionDispatcher& dispatcher = frame.dispatcher();
        LoginWizard::RoutineRunner runner = [&dispatcher](const QString& routine, const QVariantList& a, const QString& caption) {
            return dispatcher.runRoutine(routine, a, caption);
        };
        return ShowLogin(dm, runner, nullptr, 0, &frame);
    };
    TfrmMain frmMain(dm, entries, std::move(options));
    shellContext() = {&dmImageList, &frmMain};
    setAreaDataModule(&dm);
    // Opens by caption alone, with empty parameters; the code dispatcher below goes by code
    // instead and passes no caption.
    setAreaFunctionOpener([&frmMain](const QString& caption) { frmMain.dispatcher().DispatchFunction(dcFunction, TFunParams{}, caption); });
    setAreaCodeDispatcher(
        [&frmMain](int code, const TFunParams& params) { frmMain.dispatcher().DispatchFunction(code, params, QString()); });
    setAreaRoutineRunner([&frmMain](const QString& routine, const QVariantList& args, const QString& caption) {
        // A routine that yields no result gives an invalid QVariant.
        return frmMain.dispatcher().runRoutine(routine, args, caption).value_or(QVariant());
    });
    setAreaStatusRefresher([&frmMain](int flags) { frmMain.updateStatusBar(flags); });
    frmMain.showAsLastTime();

    // 8. The message loop.
    const int code = app.exec();
    // The setters would otherwise keep references to locals that are destroyed on return.
    dm.setCallProgress(nullptr);
    setAreaDataModule(nullptr);
    setAreaFunctionOpener({});
    setAreaCodeDispatcher({});
    setAreaRoutineRunner({});
    setAreaStatusRefresher({});
    shellContext() = {};
    controls::setButtonCaptionSource({});
    controls::setControlMessageHandler({});
    forms::setHelpHandler({});
    forms::setMessageTexts(nullptr);
    forms::setMessagePresenter(nullptr);
    return code;
}

} // namespace ledra::client
