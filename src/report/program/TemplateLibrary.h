#pragma once

// The report templates by industry: report files in "mouldboard/<industry>/"
// under the program's folder, listed in "ldrTemplate.ini" there (section
// "TRADE": industry id = industry name; one section per industry: template
// name = file name). Every name that becomes part of a path is checked to be
// one plain path component, so a list file or a user's entry can never
// reach outside the template folder.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace ledra::report {

class TemplateLibrary {
public:
    explicit TemplateLibrary(QString programFolder);

    QString listFile() const;
    QString baseFolder() const; // ".../mouldboard/"

    // The industries (every section but "TRADE", in file order); the
    // templates of an industry; one template's file name.
    QStringList industries() const;
    QStringList templates(const QString& industry) const;
    QString templateFile(const QString& industry, const QString& name) const;
    // The industry named for the id in "TRADE" (empty when unknown);
    // nothing for an empty id.
    std::optional<QString> industryOf(const QString& industryId) const;
    // The full path of a template's file; empty when a name is no plain
    // path component.
    QString templatePath(const QString& industry, const QString& name) const;

    enum class Operation { Add = 0, Rename = 1, Delete = 2 };
    // Adds, renames or deletes an industry (no template name) or a template,
    // folders first and then the list; throws UserError with the message
    // and the code in parentheses.
    void edit(Operation op, const QString& industry, const QString& sourcePath, const QString& name, const QString& oldName,
              const QString& industryId);

    // One plain path component: not empty, not "." or "..", no separator,
    // no control character, not starting with a dot.
    static bool isPlainName(const QString& name);

private:
    void editFolders(Operation op, const QString& industry, const QString& sourcePath, const QString& fileName, const QString& oldName);
    QString m_folder;
};

} // namespace ledra::report
