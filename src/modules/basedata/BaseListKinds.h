#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

// What the base list window knows of each kind it lists: title, base
// letter, the saved layout's suffix, the tables its delete, stopped and
// used checks name, whether its add dialogs take a template, its function
// caption, its grid columns and the column that names an entered class.
// Qt Core only.
namespace ledra::basedata {

// A text that is either a text-library number or a literal.
struct LibText {
    int number = 0; // 0: the literal
    const char16_t* literal = u"";
    // The library's text of the number (the literal when the library has
    // none); the literal for number 0.
    QString resolve(const std::function<QString(int)>& library) const;
};

struct BaseListColumn {
    const char16_t* caption; // catalogue caption
    LibText display{};       // empty: the catalogue's header
};

struct BaseListKind {
    int kind = -1;
    LibText title;
    const char16_t* letter = u""; // "@cMode" of the list procedures
    const char16_t* layoutSuffix = u"";
    const char16_t* deleteTable = u"";  // "@DbName" of B_Base_del
    const char16_t* stoppedTable = u""; // empty: no stopped check
    const char16_t* usedTable = u"";
    bool withTemplate = false;
    const char16_t* functionCaption = u"";
    const char16_t* nameCaption = u""; // the column that names a class
    int maxIdLength = 25;              // a class at this length gets no children
    QStringList fields;                // dataset fields: "caption;field"
    QList<BaseListColumn> columns;     // visible columns after 行号
};

// The kinds the list serves: 0, 1, 3, 4, 9, 10, 11, 13, 14, 15, 18, 19, 21, 22.
const QList<BaseListKind>& baseListKinds();
// nullptr for a kind without a list.
const BaseListKind* baseListKind(int kind);

inline constexpr int kTreeLevelWidth = 5;
inline constexpr int kMaxLevels = 10; // path names by level (id length / 5) up to 9

} // namespace ledra::basedata
