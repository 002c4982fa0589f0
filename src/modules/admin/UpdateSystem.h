#pragma once

#include <QtCore/QString>

#include <functional>

namespace ledra::client {
class TdmClient;
}

namespace ledra::admin {

// The upgrade and repair dialog `TfrmUpdateSystem` without its window. The
// server runs its upgrade script on the current account set and the
// dialog checks the version the script leaves behind. Modes:
//   1 backup, database step, procedure step   ("系统升级")
//   2 backup, database step                   ("系统升级")
//   3 procedure step (the log-in wizard)      ("系统升级")
//   4 procedure step (repair, "账套修复")      ("账套修复")
// The window shows the state held here and hands its start button to it;
// messages go through the program's message box.
class UpdateSystem {
public:
    static constexpr int kBarMinimum = 0;
    static constexpr int kBarMaximum = 800;

    static bool validMode(int mode) { return mode >= 1 && mode <= 4; }

    // mode: 1..4 (see validMode).
    UpdateSystem(client::TdmClient& dm, int mode);

    // ---- what the window shows ---------------------------------------------------------
    int mode() const { return m_mode; }
    QString title() const;
    QString buttonCaption() const;
    QString contents() const;
    bool contentsVisible() const { return m_mode != 4; }
    // The three texts of the dialog; the third is hidden in repair mode.
    QString firstText() const;
    QString secondText() const;
    QString thirdText() const;
    bool thirdTextVisible() const { return m_mode != 4; }
    bool barVisible() const { return m_barVisible; }
    int barPosition() const { return m_barPosition; }
    // True while a step waits for the server: the progress runs.
    bool stepRunning() const { return m_stepRunning; }
    // Set by a run that went through; the dialog closes then.
    bool success() const { return m_success; }
    bool closeRequested() const { return m_closeRequested; }

    // ---- what the window does -------------------------------------------------------------
    // "开始升级" / "开始修复".
    void btnOKClick();
    // One beat of the progress while a step runs: the bar creeps on, up to
    // ten short of its maximum. False when nothing moved.
    bool advance();

    // A step begins (true: resume the progress) or ends (false: pause it).
    std::function<void(bool)> onStep;
    // The hourglass while the server works.
    std::function<void(bool)> onBusy;

private:
    bool backUp();
    // The database step (modes 1, 2) and the procedure step (1, 3, 4).
    void databaseStep();
    void procedureStep();
    // Runs the upgrade script with the progress going and reads the named
    // system value afterwards. The message to show, empty when the value
    // passed `matches`; `mismatch` makes the message of a wrong value.
    QString runStep(const QString& valueName, const std::function<bool(const QString&)>& matches,
                    const std::function<QString(const QString&)>& mismatch);
    void information(const QString& text) const;

    client::TdmClient& m_dm;
    int m_mode;
    bool m_success = false;
    bool m_closeRequested = false;
    bool m_stepRunning = false;
    bool m_barVisible = false;
    int m_barPosition = kBarMinimum;
    QString m_errorText;
};

} // namespace ledra::admin
