#pragma once

#include "session/dispatch/EntryRegistry.h"
#include "session/dispatch/TFunParams.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace ledra::client {

class TdmClient;

// What the dispatcher needs of the main window.
class DispatchHost {
public:
    virtual ~DispatchHost() = default;
    // Module windows open in the frame (the graphic face counts).
    virtual int childWindowCount() const = 0;
    // The face type last applied.
    virtual int currentFaceType() const = 0;
    // The log-in wizard (to change the account set); true when it logged in.
    virtual bool showLogin() = 0;
    virtual void updateStatusBar(int flags) = 0;
    virtual void applyFaceType() = 0;
    // Ends the application at once.
    virtual void quitApplication() = 0;
};

// The one routine through which every module of the client is opened.
class FunctionDispatcher {
public:
    FunctionDispatcher(TdmClient& dm, const EntryRegistry& entries, DispatchHost& host);

    // 0 when the request was refused or cancelled (no right, a precondition
    // message, a cancelled log-in or change of operator, after "退出"),
    // otherwise 1, also for codes and captions that match nothing.
    int DispatchFunction(int code, const TFunParams& params, const QString& caption);

    // Runs an entry routine of an area. When no area of this build has it:
    // with a caption, the message that the function is not part of this
    // build; without one, nothing (the shell's own automatic steps).
    // Returns nullopt then, else the routine's result.
    std::optional<QVariant> runRoutine(const QString& routine, const QVariantList& args, const QString& caption = {});

    // Leaving the program: DisConnect when connected, then the automatic
    // backup check when option 39 is on.
    void leave();

    // The message of a function whose area this build does not contain.
    static QString notBuiltMessage(const QString& caption);
    // Server message 8044 (no right to the function); a plain text of our
    // own when the account set has no such message.
    static QString noRightMessage(TdmClient& dm);

private:
    int dispatchCaption(const QString& caption);
    std::optional<int> specialStep(const QString& caption);
    bool faceTypeUnchanged();
    bool childWindowsClosed(const QString& message);
    void afterAccountSetChange();
    void information(const QString& text);

    TdmClient& m_dm;
    const EntryRegistry& m_entries;
    DispatchHost& m_host;
};

// The system event of one function's use (text 3378 with the caption);
// a refusal by the log shows server message 8016.
// One event of the system log ("Jb_HQ_RZ" mode "I": the computer, the
// operator and the text); false after showing server message 8016 when the
// server refuses it.
bool SysEventLogWrite(TdmClient& dm, const QString& text);
bool LogFunctionUse(TdmClient& dm, const QString& caption);

} // namespace ledra::client
