#pragma once

#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>

namespace ledra::admin {

// The beat of the upgrade dialog's progress bar while a step waits for the
// server: every 50 ms it emits tick(), which reaches the dialog through a
// queued connection, so the bar is only ever moved on the window's thread.
// Created suspended; resume() starts it (the first time) or lets it go on,
// suspend() holds it at its next beat, stop() asks it to end and waits.
class TProgressThread : public QThread {
    Q_OBJECT

public:
    explicit TProgressThread(QObject* parent = nullptr);
    // Stops and joins the thread.
    ~TProgressThread() override;

    void resume();
    void suspend();
    // Asks the loop to end, wakes it and waits for it.
    void stop();
    bool suspended() const;

    static constexpr int kBeatMs = 50;

signals:
    void tick();

protected:
    void run() override;

private:
    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_suspended = true;
    bool m_stopRequested = false;
};

} // namespace ledra::admin
