#pragma once

#include "session/TdmClient.h"

#include <memory>

class QProgressDialog;

namespace ledra::client {

// The client's busy indicator for server calls: a wait cursor once a call
// has waited kCursorAfterMs, a progress window with the time waited once
// it has waited kDialogAfterMs. The window keeps painting (events other
// than the user's input are served meanwhile) and goes when the call ends.
class CallProgressDialog : public CallProgress {
public:
    static constexpr qint64 kCursorAfterMs = 300;
    static constexpr qint64 kDialogAfterMs = 1500;

    CallProgressDialog();
    ~CallProgressDialog() override;

    void waiting(QStringView method, qint64 waitedMs) override;
    void finished() override;

    // The window while it is shown (for tests).
    QProgressDialog* dialog() const { return m_dialog.get(); }
    bool cursorShown() const { return m_cursor; }
    static QString waitText(qint64 waitedMs);

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cursor = false;
};

} // namespace ledra::client
