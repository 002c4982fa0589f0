#pragma once

#include <QtWidgets/QApplication>

namespace ledra::client {

class TExceptionProcess;

// The application object: every exception that escapes an event handler of
// any window (modal dialogs included) reaches the exception handler here.
class LedraApplication : public QApplication {
public:
    LedraApplication(int& argc, char** argv, TExceptionProcess& handler);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    TExceptionProcess& m_handler;
};

} // namespace ledra::client
