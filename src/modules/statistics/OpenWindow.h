#pragma once

#include "forms/base/TfrmDialogParent.h"

namespace ledra::statistics {

// An entry routine's opening of a window whose conditions are asked first:
// the window shown, its dialog (`ask`, which queries on OK) run, a cancel
// closing it (nullptr), else the set-up ended.
template <class Window> Window* showAfterConditions(Window* window, bool (Window::*ask)())
{
    forms::ShowMdiChild(window);
    if (!(window->*ask)()) {
        window->close();
        return nullptr;
    }
    window->EndSetup();
    return window;
}

} // namespace ledra::statistics
