/*
 * Delivers each event inside a try block, since Qt does not support exceptions thrown through its
 * event loop.
 */
#include "client/shell/LedraApplication.h"

#include "client/shell/TExceptionProcess.h"

namespace ledra::client {

LedraApplication::LedraApplication(int& argc, char** argv, TExceptionProcess& handler)
    : QApplication(argc, argv)
    , m_handler(handler)
{
}

bool LedraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        m_handler.HandleException(e);
    } catch (...) {
        m_handler.HandleUnknownException();
    }
    // An event whose handler threw counts as not handled.
    return false;
}

} // namespace ledra::client
