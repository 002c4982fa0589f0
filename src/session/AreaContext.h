#pragma once

#include "session/dispatch/TFunParams.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace ledra::client {

class TdmClient;

// The data module the business areas' entry routines work on: the
// program's one TdmClient while its message loop runs, nullptr before and
// after. Entry routines receive only their arguments, so an area reaches
// the connection through this.
TdmClient* areaDataModule();
void setAreaDataModule(TdmClient* dm);

// Opens a function by its caption through the program's dispatcher (code
// 2003, as a menu item does): how an area's window opens another area's.
// Does nothing while no dispatcher is set.
using AreaFunctionOpener = std::function<void(const QString& caption)>;
void setAreaFunctionOpener(AreaFunctionOpener opener);
void openAreaFunction(const QString& caption);

// Runs a numeric code of the program's dispatcher with its parameters (a
// window drilling down to another area's document: 2000 the voucher of a
// bill). Does nothing while no dispatcher is set.
using AreaCodeDispatcher = std::function<void(int code, const TFunParams& params)>;
void setAreaCodeDispatcher(AreaCodeDispatcher dispatcher);
void dispatchAreaCode(int code, const TFunParams& params);

// Runs another area's entry routine by its name ("ShowStockDetailLedger"),
// as the dispatcher does: a routine this build lacks is reported as not
// part of it, naming `caption`. The routine's result; null when none ran.
using AreaRoutineRunner = std::function<QVariant(const QString& routine, const QVariantList& args, const QString& caption)>;
void setAreaRoutineRunner(AreaRoutineRunner runner);
QVariant runAreaRoutine(const QString& routine, const QVariantList& args, const QString& caption);

// Refreshes panels of the main window's status bar (1 every panel, 8 the
// accounting period's): how a window that moved a period shows it. Does
// nothing while no main window is set.
using AreaStatusRefresher = std::function<void(int flags)>;
void setAreaStatusRefresher(AreaStatusRefresher refresher);
void refreshAreaStatusBar(int flags);

} // namespace ledra::client
