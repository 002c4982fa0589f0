#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>

// Help by topic: the page "<topic>.htm" of the help folder beside the
// program ("help" in the program folder), opened with the desktop's handler.
namespace ledra::forms {

// A blank topic is "welcome".
QString helpTopicOrWelcome(const QString& topic);
// The page of a topic inside the help folder; empty when the topic would
// leave the folder (an absolute path or a ".." step).
QString helpPagePath(const QString& helpFolder, const QString& topic);
// The program's help folder.
QString helpFolder();

// Opens the topic's page; without an installed page the message
// "没有安装帮助：找不到帮助文件 …" is shown and the answer is false. The two
// further texts are not used (callers pass them).
bool ShowHelp(const QString& topic, const QString& = {}, const QString& = {});

// How pages are opened (QDesktopServices::openUrl in the program); tests
// install their own. Returns the previous opener.
using HelpOpener = std::function<bool(const QUrl& page)>;
HelpOpener setHelpOpener(HelpOpener opener);

} // namespace ledra::forms
