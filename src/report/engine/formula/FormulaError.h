#pragma once

#include "common/error/UserError.h"

namespace ledra::report {

// The one kind of error of the formula language; its message is what the
// formula's cell shows.
class FormulaError : public UserError {
public:
    using UserError::UserError;
};

} // namespace ledra::report
