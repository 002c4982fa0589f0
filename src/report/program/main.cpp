// LedraReport: started by the client with ten values, by a double-clicked
// report file with its path, or by hand.
#include "report/program/ReportStartup.h"
#include "report/program/ui/TfmReportMain.h"

#include "session/TdmClient.h"
#include "client/login/ShowLogin.h"
#include "common/error/UserError.h"
#include "common/text/ProgramLocale.h"
#include "forms/messagebox/TfrmMessageBox.h"
#include "report/engine/file/ExcelFileWriter.h"

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtCore/QDir>
#include <QtCore/QTimer>

#include <cstdio>
#include <cstring>

using namespace ledra;

namespace {

// --help and -h print the usage and end without a window.
bool printedUsage(int argc, char* argv[])
{
    // Works on the raw argv, since no application object exists yet; argument 0 is the program
    // itself.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("Usage: LedraReport [report.exl]\n"
                       "LedraReport: the report program of the Ledra business suite. Started by hand it asks for\n"
                       "the log-in (server name or IP, port, account set, date, operator) and then opens the report\n"
                       "file given, if any; \"打开\" in the \"文件\" menu opens another one. The port typed is kept in\n"
                       "CONFIG.INI [SERVER] PORT beside the program. LedraEnt2 starts it with ten values (server,\n"
                       "mode, alias, one-time token, account-set name, database, operator name and id, log-in date,\n"
                       "report file) and a one-time log-in from the client's session.\n"
                       "Options:\n  -h, --help  Show this help and exit.\n",
                       stdout);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // Comes before QApplication, so the usage can be printed where no display is available.
    if (printedUsage(argc, argv))
        return 0;
    prepareProgramLocale();
    QApplication app(argc, argv);
    useProgramLocale(app);
    forms::WidgetMessagePresenter presenter;
    // The presenter is a local object registered by address, so it is taken back after the event
    // loop, before it goes out of scope.
    forms::setMessagePresenter(&presenter);
    QApplication::setApplicationDisplayName(QStringLiteral("Ledra 报表"));
    // 96 dots per inch counts as scale 1, so a screen with 120 gives 1.25. Without a primary
    // screen the writer's scale is left as it was.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        report::TcxExcelFileWriter::setScreenScale(screen->logicalDotsPerInchY() / 96.0);

    const report::ReportArguments args = report::ReportArguments::fromCommandLine(app.arguments().mid(1));
    // Declared before the window and so destroyed after it; the window's log-in callback refers to
    // this object.
    client::TdmClient dm(args.settingsFolder(QDir::currentPath(), QCoreApplication::applicationDirPath()));
    report::TfmReportMain window(dm);
    // The log-in asks for a runner of routines; this one runs nothing and answers with no value.
    const client::LoginWizard::RoutineRunner noRoutines = [](const QString&, const QVariantList&, const QString&) {
        return std::optional<QVariant>();
    };
    window.setLoginAgain([&] { return client::ShowLogin(dm, noRoutines, nullptr, 0, &window); });
    window.show();

    // -1 means no exit code was chosen, and the event loop's own code is returned.
    int exitCode = -1;
    // The zero timer runs this once the event loop has started: quit() has no effect before
    // exec(), and the log-in can show over the window. Capturing by reference is possible because
    // the locals live until exec() returns.
    QTimer::singleShot(0, &window, [&] {
        try {
            // Needs values 1 to 9; the tenth, the report file, may be empty. With fewer, the
            // program counts as started by hand or by a file.
            if (args.fromClient()) {
                report::StartupUi ui;
                ui.message = [&](const QString& text, int icon) {
                    if (icon == 1)
                        QMessageBox::critical(&window, QStringLiteral("提示"), text);
                    else
                        QMessageBox::warning(&window, QStringLiteral("提示"), text);
                };
                // The relay look-up belongs to the client's connection layer, which comes later.
                ui.lookupServerAddress = [](const QString&, const QString&, const QString&) { return QString(); };
                window.startFromClient(args, ui);
            } else {
                // Without a log-in the program ends with code 0, and the return skips the status
                // bar.
                if (!client::ShowLogin(dm, noRoutines, nullptr, 0, &window)) {
                    exitCode = 0;
                    QApplication::quit();
                    return;
                }
                // In this branch value 1 is not a server but the first argument, the path of a
                // report file.
                if (!args.value(1).isEmpty())
                    window.openBook(args.value(1), true); // a double-clicked report file
            }
        } catch (const UserError& e) {
            // Caught here because an exception must not pass through Qt's event loop; the window
            // stays open after the message.
            window.ShowAppError(e.message());
        }
        // Reached after a failed start too, so the status bar shows the state in either case.
        window.UpdateStatusBar();
    });
    const int code = app.exec();
    forms::setMessagePresenter(nullptr);
    return exitCode >= 0 ? exitCode : code;
}
