#include "forms/help/Help.h"

#include "common/format/FileRoutines.h"
#include "session/messages/Messages.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QDesktopServices>

namespace ledra::forms {
namespace {

HelpOpener& opener()
{
    static HelpOpener o = [](const QUrl& page) { return QDesktopServices::openUrl(page); };
    return o;
}

} // namespace

QString helpTopicOrWelcome(const QString& topic)
{
    const QString t = topic.trimmed();
    return t.isEmpty() ? QStringLiteral("welcome") : t;
}

QString helpPagePath(const QString& folder, const QString& topic)
{
    QString relative = helpTopicOrWelcome(topic);
    relative.replace(u'\\', u'/');
    // Topics come from the function table of the account set: they name a
    // page of the help folder and never a file outside it.
    if (QDir::isAbsolutePath(relative) || relative.split(u'/').contains(QStringLiteral("..")))
        return {};
    return QDir(folder).filePath(relative + QStringLiteral(".htm"));
}

QString helpFolder()
{
    return GetExeDir() + QStringLiteral("/help");
}

bool ShowHelp(const QString& topic, const QString&, const QString&)
{
    const QString page = helpPagePath(helpFolder(), topic);
    if (page.isEmpty() || !QFileInfo(page).isFile()) {
        // Where the help belongs, so that it can be put there (the run command does).
        ShowMsg(QStringLiteral("没有安装帮助：找不到帮助文件 %1。帮助页应在文件夹 %2 中（scripts/run-demo 安装它们）。")
                    .arg(page.isEmpty() ? helpTopicOrWelcome(topic) : QDir::toNativeSeparators(page),
                         QDir::toNativeSeparators(helpFolder())),
                QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
        return false;
    }
    return opener() && opener()(QUrl::fromLocalFile(page));
}

HelpOpener setHelpOpener(HelpOpener o)
{
    return std::exchange(opener(), std::move(o));
}

} // namespace ledra::forms
