#pragma once

class QCoreApplication;

namespace ledra {

// The programs speak Chinese whatever the operating system's locale says:
// dates, numbers and the calendar follow zh_CN, and Qt's own texts (standard
// dialogs, socket errors) come from Qt's Chinese translations when they are
// installed. Returns false when those translations were not found (the
// program still runs, with Qt's own texts in English).
bool useProgramLocale(QCoreApplication& app);

} // namespace ledra
