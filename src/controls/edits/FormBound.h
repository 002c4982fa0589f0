#pragma once

#include "controls/binding/FormBinding.h"

// The form-binding values of a control, reachable from any control of this
// folder by a cast to FormBound, so that the base form reads them without
// knowing the control's class.
namespace ledra::controls {

class FormBound {
public:
    TFormBinding& Binding() { return m_binding; }
    const TFormBinding& Binding() const { return m_binding; }

protected:
    FormBound() = default;
    ~FormBound() = default;

private:
    TFormBinding m_binding;
};

} // namespace ledra::controls
