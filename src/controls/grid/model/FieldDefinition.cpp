/*
 * Turns column definition lines into FieldDefinition records. parseFieldDefinitions cuts the group
 * mark off a line, lets parseFieldDefinition read caption, display text and flags from what is
 * left, and then numbers the group by comparing the mark with that of the line before. No line is
 * rejected: an unknown caption still yields a record, so results and lines match index by index.
 */
#include "controls/grid/model/FieldDefinition.h"

#include "common/format/NumberRead.h"
#include "common/routines/TrimText.h"

#include <optional>

namespace ledra::controls {
namespace {

// An empty mark means a line without '#', which is not the same as a mark of 0.
struct Marked {
    QStringView text;
    std::optional<int> mark;
};

Marked splitGroupMark(QStringView line)
{
    const qsizetype hash = line.indexOf(u'#');
    if (hash < 0)
        return {line, std::nullopt};
    // Everything from the first '#' on leaves the text: "数量;FIX#2" gives "数量;FIX" and mark 2.
    return {line.left(hash), StrToIntSafe(line.mid(hash + 1))};
}

} // namespace

FieldDefinition parseFieldDefinition(QStringView line, grid::CatalogueGrid catalogue, const LanguageNameFn& languageName)
{
    FieldDefinition d;
    const QStringView text = trimRightText(line);
    const qsizetype first = text.indexOf(u';');
    d.caption = (first < 0 ? text : text.left(first)).toString();
    d.kind = grid::KindOfCaption(line, catalogue); // the whole line: "数量 ;FIX" names no kind
    bool fromLanguage = false;
    if (first < 0) {
        fromLanguage = true;
    } else {
        const QStringView rest = text.mid(first + 1);
        const qsizetype second = rest.indexOf(u';');
        if (second >= 0) {
            d.display = rest.left(second).toString();
            const QStringView flags = rest.mid(second + 1);
            // Flags are searched as substrings here, so "数量;Qty;NOFIX" both hides and fixes the
            // column. With a single semicolon the word must match exactly, or it is taken as
            // display text.
            d.visible = !flags.contains(u"NO");
            d.fixed = flags.contains(u"FIX");
            d.totalCol = flags.contains(u"TOTALCOL");
            d.interestRate = flags.contains(u"INTERESTRATE");
        } else if (rest == u"NO") {
            d.visible = false;
            fromLanguage = true;
        } else if (rest == u"NOFIX" || rest == u"FIXNO") {
            d.visible = false;
            d.fixed = true;
            fromLanguage = true;
        } else if (rest == u"FIX") {
            d.fixed = true;
            fromLanguage = true;
        } else if (rest == u"TOTALCOL") {
            d.totalCol = true;
            fromLanguage = true;
        } else if (rest == u"INTERESTRATE") {
            d.interestRate = true;
            fromLanguage = true;
        } else {
            d.display = rest.toString();
        }
    }
    if (fromLanguage && languageName)
        d.display = languageName(d.kind);
    if (d.display.isEmpty())
        d.display = d.caption;
    return d;
}

std::vector<FieldDefinition> parseFieldDefinitions(const QStringList& lines, grid::CatalogueGrid catalogue,
                                                   const LanguageNameFn& languageName)
{
    std::vector<FieldDefinition> out;
    out.reserve(std::size_t(lines.size()));
    int group = 0;
    std::optional<int> previousMark;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Marked m = splitGroupMark(lines[i]);
        if (i > 0) {
            // Marks 1, 1, none, none, 2 give groups 0, 0, 1, 1, 2. A mark that returns after
            // another one starts a new group.
            const bool sameGroup = m.mark.has_value() ? previousMark.has_value() && *previousMark == *m.mark : !previousMark.has_value();
            if (!sameGroup)
                ++group;
        }
        FieldDefinition d = parseFieldDefinition(m.text, catalogue, languageName);
        d.group = group;
        out.push_back(std::move(d));
        previousMark = m.mark;
    }
    return out;
}

} // namespace ledra::controls
