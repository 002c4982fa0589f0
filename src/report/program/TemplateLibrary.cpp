/*
 * Keeps the report templates on disk and their list file in step, and answers look-ups from that
 * list. The object stores just the program folder; each look-up reads the list file through a new
 * IniFile. edit is the way to change anything: it checks the names, lets editFolders do the work
 * on folders and files, and then updates the list. Errors leave as UserError, so a failed step on
 * disk ends the edit before the list is written.
 */
#include "report/program/TemplateLibrary.h"

#include "common/config/IniFile.h"
#include "common/error/UserError.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace ledra::report {
namespace {

const QString kTrade = QStringLiteral("TRADE");

// Puts the code behind the message, as in "...(-1001)". Being noreturn, it ends the operation at
// the failed step, so the callers need no return after it.
[[noreturn]] void fail(const QString& text, int code)
{
    throw UserError(QStringLiteral("%1(%2)").arg(text).arg(code));
}

// "a" becomes "a.exl", while "a.EXL" stays as it is. Adding uses this for the file and again for
// the list entry, so the two agree.
QString withExtension(const QString& name)
{
    return name.contains(u".exl", Qt::CaseInsensitive) ? name : name + QStringLiteral(".exl");
}

} // namespace

TemplateLibrary::TemplateLibrary(QString programFolder)
    : m_folder(std::move(programFolder))
{
}

QString TemplateLibrary::listFile() const
{
    return QDir(m_folder).filePath(QStringLiteral("ldrTemplate.ini"));
}

QString TemplateLibrary::baseFolder() const
{
    return QDir(m_folder).filePath(QStringLiteral("mouldboard")) + u'/';
}

bool TemplateLibrary::isPlainName(const QString& name)
{
    // Refusing a leading dot covers "." and ".." too; the colon is refused because it marks a
    // drive on Windows.
    if (name.trimmed().isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\') || name.contains(u':'))
        return false;
    // Names also become sections and keys of the list file, where a line break would split the
    // entry.
    for (const QChar ch : name)
        if (ch.category() == QChar::Other_Control)
            return false;
    return true;
}

QStringList TemplateLibrary::industries() const
{
    QStringList out = IniFile(listFile()).sections();
    out.removeIf([](const QString& s) { return s.compare(kTrade, Qt::CaseInsensitive) == 0; });
    return out;
}

QStringList TemplateLibrary::templates(const QString& industry) const
{
    return IniFile(listFile()).sectionKeys(industry);
}

QString TemplateLibrary::templateFile(const QString& industry, const QString& name) const
{
    return IniFile(listFile()).readString(industry, name);
}

std::optional<QString> TemplateLibrary::industryOf(const QString& industryId) const
{
    if (industryId.trimmed().isEmpty())
        return std::nullopt;
    return IniFile(listFile()).readString(kTrade, industryId.trimmed());
}

QString TemplateLibrary::templatePath(const QString& industry, const QString& name) const
{
    // A template without a file name in the list gives an empty path as well, since an empty name
    // is not plain.
    const QString file = templateFile(industry, name);
    if (!isPlainName(industry) || !isPlainName(file))
        return {};
    return baseFolder() + industry + u'/' + file;
}

void TemplateLibrary::editFolders(Operation op, const QString& industry, const QString& sourcePath, const QString& fileName,
                                  const QString& oldName)
{
    const QString base = baseFolder();
    if (!QFileInfo(base).isDir())
        fail(QStringLiteral("不能打开目录 %1， 请检查目录是否被删除。").arg(base), -1001);
    // An empty file name means the operation is on the industry itself, so callers must never pass
    // one by accident for a template.
    const bool onTemplate = !fileName.isEmpty();
    const QString folder = base + industry + u'/';
    if (op == Operation::Add && !onTemplate) {
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("创建目录 %1 出现错误。").arg(base), -1002);
    } else if (op == Operation::Add) {
        const QString target = folder + withExtension(fileName);
        // QFile::copy does not overwrite, so an earlier file of that name has to go first. Its
        // absence is no error, hence the result is not looked at; if it could not be removed, the
        // copy fails and reports.
        QFile::remove(target);
        if (!QFile::copy(sourcePath, target))
            fail(QStringLiteral("复制文件错误，可能是找不到源文件 %1 。").arg(sourcePath), -1101);
    } else if (op == Operation::Rename && !onTemplate) {
        const QString oldFolder = base + oldName + u'/';
        // With the name unchanged, old and new folder are the same, and moving files onto
        // themselves would fail.
        if (oldFolder == folder)
            return;
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("创建目录 %1 出现错误。").arg(base), -1002);
        QDir old(oldFolder);
        if (!old.exists())
            fail(QStringLiteral("查找目录 %1 出现错误， 请检查目录是否被删除。").arg(oldFolder), -1003);
        // QFile::rename does not overwrite either: a file of the same name already in the new
        // folder ends the move with -1103.
        for (const QString& f : old.entryList(QDir::Files))
            if (!QFile::rename(old.filePath(f), folder + f))
                fail(QStringLiteral("移动文件错误，可能是找不到源文件 %1 。").arg(old.filePath(f)), -1103);
        // rmdir removes empty folders only. The listing above leaves out subfolders and hidden
        // files, so if the old folder holds one, this step fails with -1004.
        if (!QDir().rmdir(oldFolder))
            fail(QStringLiteral("删除目录 %1 出现错误， 请检查目录是否被删除。").arg(oldFolder), -1004);
    } else if (op == Operation::Delete && !onTemplate) {
        QDir dir(folder);
        if (!dir.exists())
            fail(QStringLiteral("查找目录 %1 出现错误， 请检查目录是否被删除。").arg(folder), -1003);
        // Files in the folder are deleted whether or not the list names them; the folder must be
        // empty for rmdir.
        for (const QString& f : dir.entryList(QDir::Files))
            if (!QFile::remove(dir.filePath(f)))
                fail(QStringLiteral("删除文件错误，可能是找不到文件 %1 。").arg(dir.filePath(f)), -1102);
        if (!QDir().rmdir(folder))
            fail(QStringLiteral("删除目录 %1 出现错误， 请检查目录是否被删除。").arg(folder), -1004);
    } else if (op == Operation::Delete) {
        const QString file = folder + withExtension(fileName);
        if (!QFile::remove(file))
            fail(QStringLiteral("删除文件错误，可能是找不到文件 %1 。").arg(file), -1);
    }
}

void TemplateLibrary::edit(Operation op, const QString& industry, const QString& sourcePath, const QString& name, const QString& oldName,
                           const QString& industryId)
{
    const bool onTemplate = !name.isEmpty();
    // Names become folders, files and list keys: only plain names.
    if (!isPlainName(industry) || (onTemplate && !isPlainName(name)) || (op == Operation::Rename && !isPlainName(oldName)))
        throw UserError(QStringLiteral("名称“%1”不能用作模板或行业的名称。").arg(onTemplate ? name : industry));
    IniFile list(listFile());
    QString fileName;
    // Deleting takes the file name from the list because it can differ from the template's name:
    // after renaming "A" to "B" the entry reads B = A.exl, and A.exl is the file to remove.
    if (onTemplate)
        fileName = op == Operation::Delete ? list.readString(industry, name) : name;
    // This also stops an empty file name, which editFolders would take for the industry and so
    // delete its whole folder.
    if (onTemplate && op == Operation::Delete && !isPlainName(fileName))
        throw UserError(QStringLiteral("名称“%1”不能用作模板或行业的名称。").arg(fileName));
    // Renaming a template changes its list key alone; the file keeps its name on disk.
    if (!(op == Operation::Rename && onTemplate))
        editFolders(op, industry, sourcePath, fileName, oldName);
    switch (op) {
    case Operation::Add:
        if (onTemplate) {
            list.writeString(industry, name, withExtension(name));
        } else {
            list.writeString(kTrade, industryId, industry);
            // industries() lists sections, so a new industry needs one even before it has a
            // template.
            list.writeString(industry, QStringLiteral("~"), {}); // the section, then without the key
            list.deleteKey(industry, QStringLiteral("~"));
        }
        break;
    case Operation::Rename:
        if (onTemplate) {
            // The value must be read before its key is deleted; it moves unchanged to the new key.
            const QString value = list.readString(industry, oldName);
            list.deleteKey(industry, oldName);
            list.writeString(industry, name, value);
        } else if (oldName != industry) {
            // Writing under the same id replaces the old industry name in "TRADE", so the id then
            // leads to the new section.
            list.writeString(kTrade, industryId, industry);
            // The entries are copied to the new section before the old one is deleted, as they are
            // read from it one by one.
            for (const QString& key : list.sectionKeys(oldName))
                list.writeString(industry, key, list.readString(oldName, key));
            list.deleteSection(oldName);
        }
        break;
    case Operation::Delete:
        if (onTemplate) {
            list.deleteKey(industry, name);
        } else {
            list.deleteKey(kTrade, industryId);
            list.deleteSection(industry);
        }
        break;
    }
}

} // namespace ledra::report
