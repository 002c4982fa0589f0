#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace ledra::client {

// One line of the dispatcher's caption table: a function caption (as the
// function table's ONCLICK gives it, blanks included) and the entry
// routine it opens with its arguments. area names the business area that
// provides the routine (the folder under src/modules).
struct CaptionEntry {
    QString caption;
    QString routine;
    QVariantList args;
    QString area;
};

// The captions in the dispatcher's order of comparison; the first match wins.
const QList<CaptionEntry>& captionTable();
// The first entry of the caption (compared exactly); nullptr when none.
const CaptionEntry* findCaption(QStringView caption);

} // namespace ledra::client
