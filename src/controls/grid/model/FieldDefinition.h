#pragma once

#include "common/grid/ColumnKindCatalogue.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <vector>

// The column definition lines of the grids: "caption", "caption;flag",
// "caption;display" or "caption;display;flags", each with an optional header
// group mark "#n" anywhere in the line.
namespace ledra::controls {

struct FieldDefinition {
    QString caption; // the catalogue caption that names the column
    QString display; // the display text (never empty: the caption at least)
    int kind = grid::kUnknownCaptionKind;
    bool visible = true;
    bool fixed = false;
    bool totalCol = false;
    bool interestRate = false;
    int group = 0; // header group number, counted from 0 in line order
};

// The display name of a kind when a definition gives none (the answer of the
// grid's language event, usually empty).
using LanguageNameFn = std::function<QString(int kind)>;

// One line without its group mark.
FieldDefinition parseFieldDefinition(QStringView line, grid::CatalogueGrid catalogue, const LanguageNameFn& languageName);

// All lines with their header groups: consecutive lines with the same mark,
// and consecutive lines without a mark, form one group each.
std::vector<FieldDefinition> parseFieldDefinitions(const QStringList& lines, grid::CatalogueGrid catalogue,
                                                   const LanguageNameFn& languageName);

} // namespace ledra::controls
