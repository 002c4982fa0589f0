#pragma once

#include "forms/base/ToolButtons.h"

// The base-data list windows' tool bar is the forms' own.
namespace ledra::basedata {

using forms::attachPrintMenu;
using forms::runPrint;
using forms::ToolPanel;

} // namespace ledra::basedata
