/*
 * Sets up Chinese conventions in two steps: environment variables before the application object
 * exists, then Qt's default locale and translations once it does.
 */
#include "common/text/ProgramLocale.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>

namespace ledra {

void prepareProgramLocale()
{
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        qputenv("LANG", all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "zh_CN.UTF-8");
}

bool useProgramLocale(QCoreApplication& app)
{
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    // Set ahead of the load, so dates and numbers follow this locale even when the translations
    // are missing and false is returned.
    QLocale::setDefault(chinese);
    // Owned by the application: translators live as long as it does.
    auto* translator = new QTranslator(&app);
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace ledra
