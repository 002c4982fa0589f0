/*
 * Turns failures that nothing else handled into a message box, a log entry or the end of the
 * process. A C++ exception enters through HandleException, where fatalReason decides between a
 * plain warning and fatal, which shows the box, logs and calls the terminate callback. Memory
 * faults take a separate path: installMemoryFaultHandler prepares the log folder, its name in
 * g_logFolder and an alternate stack in advance, and onMemoryFault later works from those static
 * buffers and its own local arrays. Both paths take the end of the log's file name from
 * kLogSuffix.
 */
#include "client/shell/TExceptionProcess.h"

#include "session/TdmClient.h"
#include "common/log/TLogError.h"
#include "session/messages/Messages.h"
#include "protocol/client/ServerConnection.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <csignal>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <typeinfo>
#include <unistd.h>

namespace ledra::client {
namespace {

// __cxa_demangle returns a malloc'd buffer, so the unique_ptr releases it with std::free. A
// nonzero status falls back to the raw type name.
QString demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? QString::fromLatin1(out.get()) : QString::fromLatin1(name);
}

// The cast also accepts classes derived from UserError, unlike the exact match in fatalReason.
QString messageOf(const std::exception& e)
{
    if (const auto* user = dynamic_cast<const UserError*>(&e))
        return user->message();
    return QString::fromUtf8(e.what());
}

// ---- the memory-fault handler: only async-signal-safe calls -----------------------

char g_logFolder[4096];     // "<program folder>/LogError/"
char g_altStack[64 * 1024]; // so that a stack overflow can still be reported

// Carries on after a short write. An error or a zero count ends it silently, so that the fault
// handler cannot loop here forever.
void put(int fd, const char* text)
{
    const std::size_t n = std::strlen(text);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd, text + done, n - done);
        if (w <= 0)
            return;
        done += std::size_t(w);
    }
}

// Appends the decimal digits of v, at least width of them.
char* digits(char* out, long v, int width)
{
    char buf[24];
    int n = 0;
    // Digits come out lowest first, padding zeros go behind them, and the last loop reverses the
    // lot: 7 with width 2 is stored as '7', '0' and written as "07".
    do {
        buf[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 23);
    while (n < width)
        buf[n++] = '0';
    while (n > 0)
        *out++ = buf[--n];
    *out = '\0';
    return out;
}

// Writes leading zeros too, so the buffer needs two characters per byte and one for the
// terminator: 17 for an 8-byte address.
char* hex(char* out, std::uintptr_t v)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (int shift = int(sizeof(v) * 8) - 4; shift >= 0; shift -= 4)
        *out++ = kHex[(v >> shift) & 0xF];
    *out = '\0';
    return out;
}

void onMemoryFault(int sig, siginfo_t* info, void*)
{
    char address[2 * sizeof(std::uintptr_t) + 1];
    hex(address, reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr));
    const char* what = sig == SIGSEGV ? "Access violation"
        : sig == SIGBUS               ? "Bus error"
        : sig == SIGILL               ? "Illegal instruction"
                                      : "Floating point fault";

    // The message of the handler (no window can be shown from here).
    put(2, "提示: 存取地址出现以下错误: \n");
    put(2, what);
    put(2, " at address ");
    put(2, address);
    put(2, "  , 系统将被强制退出。\n");

    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char path[4200];
    char* p = path;
    // Stopping at 4096 leaves room in the 4200 bytes for the 8 date digits, the 21 characters of
    // the suffix and the terminator.
    for (const char* f = g_logFolder; *f && p < path + 4096; ++f)
        *p++ = *f;
    p = digits(p, tm.tm_year + 1900, 4);
    p = digits(p, tm.tm_mon + 1, 2);
    p = digits(p, tm.tm_mday, 2);
    std::memcpy(p, TExceptionProcess::kLogSuffix, std::strlen(TExceptionProcess::kLogSuffix) + 1);

    char stamp[32];
    char* s = digits(stamp, tm.tm_year + 1900, 4);
    *s++ = '-';
    s = digits(s, tm.tm_mon + 1, 2);
    *s++ = '-';
    s = digits(s, tm.tm_mday, 2);
    *s++ = ' ';
    s = digits(s, tm.tm_hour, 2);
    *s++ = ':';
    s = digits(s, tm.tm_min, 2);
    *s++ = ':';
    digits(s, tm.tm_sec, 2);

    // The folder name is still empty when the path did not fit its buffer at installation; then
    // only the standard error gets the message.
    if (g_logFolder[0] != '\0') {
        // O_APPEND puts each write at the end of the file, and the lock keeps the many small
        // writes of one report together against other processes that take the same lock.
        const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            put(fd, "\r\n");
            put(fd, stamp);
            put(fd, "\r\nException EAccessViolation in module LedraEnt2 at ");
            put(fd, address);
            put(fd, ". ");
            put(fd, what);
            put(fd, " at address ");
            put(fd, address);
            put(fd, ".\r\n");
            put(fd, stamp);
            put(fd, "\r\n");
            put(fd, what);
            put(fd, " at address ");
            put(fd, address);
            ::flock(fd, LOCK_UN);
            ::close(fd);
        }
    }
    ::_exit(3);
}

} // namespace

TExceptionProcess::TExceptionProcess(QString dataFolder, std::function<void()> terminate, Clock clock)
    : m_dataFolder(std::move(dataFolder))
    , m_terminate(std::move(terminate))
    , m_clock(std::move(clock))
{
}

QString TExceptionProcess::className(const std::exception& e)
{
    return demangled(typeid(e).name());
}

// typeid gives the dynamic type only through a reference to the original object, so callers must
// catch by reference; a sliced copy would no longer match.
std::optional<QString> TExceptionProcess::fatalReason(const std::exception& e)
{
    // Exact classes: a class derived from one of these is only shown.
    if (typeid(e) == typeid(ConnectionError))
        return QStringLiteral("不能读取数据，可能Socket服务器已被关闭");
    if (typeid(e) == typeid(NotConnectedError))
        return QStringLiteral("不能读取数据，可能服务器已被关闭");
    return std::nullopt;
}

QByteArray TExceptionProcess::description(const QString& className, const QString& message)
{
    QByteArray text = QStringLiteral("Exception %1 in module LedraEnt2. %2").arg(className, message).toUtf8();
    if (text.size() >= kDescriptionBuffer) {
        // One byte of the buffer is kept for the terminator. If a three-byte character fills bytes
        // 1021 to 1023, cut moves from 1023 back to its lead byte at 1021, and the whole character
        // is dropped.
        qsizetype cut = kDescriptionBuffer - 1;
        while (cut > 0 && (quint8(text[cut]) & 0xC0) == 0x80) // never half a character
            --cut;
        text.truncate(cut);
    }
    return text;
}

void TExceptionProcess::HandleException(const std::exception& e)
{
    const QString message = messageOf(e);
    if (const std::optional<QString> reason = fatalReason(e)) {
        fatal(*reason, className(e), message);
        return;
    }
    forms::SystemMessageBox(QStringLiteral("错误: %1").arg(message), QStringLiteral("提示"), forms::SystemIcon::Warning);
}

void TExceptionProcess::HandleUnknownException()
{
    forms::SystemMessageBox(QStringLiteral("错误: %1").arg(QStringLiteral("未知的异常。")), QStringLiteral("提示"),
                            forms::SystemIcon::Warning);
}

// The callback comes last, so the log entries are written before the application is asked to end.
// It may be empty, and control then simply returns to the caller.
void TExceptionProcess::fatal(const QString& reason, const QString& className, const QString& message)
{
    forms::SystemMessageBox(QStringLiteral(" %1 , 系统将被强制退出。").arg(reason), QStringLiteral("提示"), forms::SystemIcon::Error);
    try {
        TLogError log(m_dataFolder, QString::fromLatin1(kLogSuffix), true, m_clock);
        log.WriteLine(QString::fromUtf8(description(className, message)));
        log.WriteLine(message);
    } catch (const LogFolderError&) {
        // The program ends all the same; there is nowhere to write.
    }
    if (m_terminate)
        m_terminate();
}

void TExceptionProcess::installMemoryFaultHandler(const QString& dataFolder)
{
    const QString folder = dataFolder + QStringLiteral("/LogError/");
    // The folder is made here, in normal running, because the fault handler only opens the file
    // and does not create folders.
    QDir().mkpath(folder);
    const QByteArray path = QFile::encodeName(folder);
    if (path.size() < qsizetype(sizeof(g_logFolder)))
        std::memcpy(g_logFolder, path.constData(), std::size_t(path.size()) + 1);

    // An alternate signal stack belongs to the calling thread alone, so the thread that installs
    // the handler is the one whose stack overflow it can report.
    stack_t alt{};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof(g_altStack);
    ::sigaltstack(&alt, nullptr);
    struct sigaction action {};
    action.sa_sigaction = onMemoryFault;
    // SA_ONSTACK selects the alternate stack, and SA_RESETHAND restores the default action on
    // entry, so a second fault of the same kind ends the process instead of entering the handler
    // again.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE})
        ::sigaction(sig, &action, nullptr);
}

} // namespace ledra::client
