#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::controls {
class TdmImageList;
} // namespace ledra::controls

namespace ledra::client {

class TfrmMain;

// The program's entry: exception handler, application, splash, data
// module, main window, message loop. Returns the process's exit code.
int ProgramMain(int argc, char** argv);

// The program folder the command line names ("--data-dir <folder>" or
// "--data-dir=<folder>"); empty for the default (the user's data folder).
QString dataDirArgument(const QStringList& args);

// The program's image lists and main window while the message loop runs (nullptr
// before and after): what the shell's own entry routines use; the data module
// is areaDataModule().
struct ShellContext {
    controls::TdmImageList* imageList = nullptr;
    TfrmMain* frame = nullptr;
};
ShellContext& shellContext();

} // namespace ledra::client
