#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <exception>
#include <functional>
#include <optional>

namespace ledra::client {

// The handler of every exception that no window caught. A lost connection
// to the server (ledra::ConnectionError), a server call made without a
// connection (NotConnectedError, the failed automation call) and a memory
// fault end the program after a message box and two entries in the day's
// error log "LogError/<yyyyMMdd>UnhandleException.log"; every other
// exception is shown with "错误: %s" and the program goes on. Classes match
// exactly: a class derived from one of them only is shown.
class TExceptionProcess {
public:
    using Clock = std::function<QDateTime()>;

    // dataFolder: the program folder whose "LogError" takes the entries;
    // terminate: asks the application to end after the current message.
    TExceptionProcess(QString dataFolder, std::function<void()> terminate, Clock clock = {});

    void HandleException(const std::exception& e);
    // An exception that is no std::exception.
    void HandleUnknownException();

    // The reason text of a fatal exception; nullopt for one that is only shown.
    static std::optional<QString> fatalReason(const std::exception& e);
    // The runtime's description of an exception (class, module, message),
    // cut to 1023 bytes of UTF-8 as the fixed buffer holds it.
    static QByteArray description(const QString& className, const QString& message);
    static QString className(const std::exception& e);

    static constexpr const char* kLogSuffix = "UnhandleException.log";
    static constexpr int kDescriptionBuffer = 1024;

    // The memory-fault case: writes the message to the standard error and
    // the two entries straight to the day's log, then ends the process. It
    // is installed for SIGSEGV, SIGBUS, SIGILL and SIGFPE.
    static void installMemoryFaultHandler(const QString& dataFolder);

private:
    void fatal(const QString& reason, const QString& className, const QString& message);

    QString m_dataFolder;
    std::function<void()> m_terminate;
    Clock m_clock;
};

} // namespace ledra::client
