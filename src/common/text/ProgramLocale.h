#pragma once

class QCoreApplication;

namespace ledra {

// The programs speak Chinese whatever the operating system's locale says:
// dates, numbers and the calendar follow zh_CN, and Qt's own texts (standard
// dialogs, socket errors) come from Qt's Chinese translations when they are
// installed. Returns false when those translations were not found (the
// program still runs, with Qt's own texts in English).
bool useProgramLocale(QCoreApplication& app);

// Before the application is made: the dates Qt's own widgets write by the
// operating system's locale (the file dialogs' 修改日期) follow zh_CN too.
// The time category is set to zh_CN; a LC_ALL, which would override it,
// is handed on to LANG for the other categories.
void prepareProgramLocale();

} // namespace ledra
