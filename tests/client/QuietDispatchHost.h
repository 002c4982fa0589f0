#pragma once

#include "session/dispatch/FunctionDispatcher.h"

namespace ledra::test {

// A main window for the dispatcher in window tests: no children, the
// classic face, no log-in, and nothing to refresh or quit.
struct QuietDispatchHost : client::DispatchHost {
    int childWindowCount() const override { return 0; }
    int currentFaceType() const override { return 1; }
    bool showLogin() override { return false; }
    void updateStatusBar(int) override {}
    void applyFaceType() override {}
    void quitApplication() override {}
};

} // namespace ledra::test
