/*
 * Keeps named SQL statements and works out the text to run for a given set of values. Registration
 * checks the optional-part marks; expand then keeps or drops each part by its placeholders and
 * reports the names left in the result. The same pattern finds names in a part and in the finished
 * text.
 */
#include "db/catalogue/StatementCatalogue.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace ledra::db {
namespace {

const QRegularExpression& placeholderPattern()
{
    // ":name" but not "::" casts; names are identifiers.
    static const QRegularExpression re(QStringLiteral("(?<![:\\w]):([A-Za-z_][A-Za-z0-9_]*)"));
    return re;
}

bool hasValue(const QVariantHash& values, const QString& name)
{
    // The keys keep the caller's spelling, so a direct hash look-up could miss one that differs in
    // case. A name present with a null value counts as having none.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return !it.value().isNull();
    return false;
}

} // namespace

void StatementCatalogue::add(StatementDef def)
{
    const QString key = def.name.toLower();
    if (m_defs.contains(key))
        throw std::logic_error(("statement registered twice: " + def.name).toStdString());
    if (def.sql.count(QStringLiteral("[[")) != def.sql.count(QStringLiteral("]]")))
        throw std::logic_error(("unbalanced optional part in statement " + def.name).toStdString());
    m_defs.insert(key, std::move(def));
}

const StatementDef* StatementCatalogue::find(QStringView name) const
{
    auto it = m_defs.constFind(name.toString().toLower());
    return it == m_defs.constEnd() ? nullptr : &it.value();
}

QList<const StatementDef*> StatementCatalogue::all() const
{
    QList<const StatementDef*> out;
    for (const StatementDef& d : m_defs)
        out.append(&d);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name.compare(b->name, Qt::CaseInsensitive) < 0; });
    return out;
}

QStringList StatementCatalogue::placeholdersOf(const QString& sql)
{
    QStringList out;
    auto it = placeholderPattern().globalMatch(sql);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        // A name repeated in another case is listed once, in the spelling that came first.
        if (!out.contains(name, Qt::CaseInsensitive))
            out.append(name);
    }
    return out;
}

QString StatementCatalogue::expand(const QString& sql, const QVariantHash& values, QStringList* placeholders)
{
    QString out;
    qsizetype pos = 0;
    while (pos < sql.size()) {
        const qsizetype open = sql.indexOf(QStringLiteral("[["), pos);
        if (open < 0) {
            out += sql.mid(pos);
            break;
        }
        // The first "]]" after the opening ends the part, so parts cannot be nested.
        const qsizetype close = sql.indexOf(QStringLiteral("]]"), open + 2);
        if (close < 0)
            throw std::logic_error("unbalanced optional part");
        out += sql.mid(pos, open - pos);
        const QString part = sql.mid(open + 2, close - open - 2);
        const QStringList names = placeholdersOf(part);
        // A part without placeholders is dropped, as all_of alone would be true for an empty list.
        // With only a set, "x[[ AND a=:a]][[ AND b=:b]]" becomes "x AND a=:a".
        const bool keep = !names.isEmpty()
            && std::all_of(names.begin(), names.end(), [&](const QString& n) { return hasValue(values, n); });
        if (keep)
            out += part;
        pos = close + 2;
    }
    // Names are collected from the expanded text, so one that occurs only in a dropped part is not
    // reported.
    if (placeholders)
        *placeholders = placeholdersOf(out);
    return out;
}

} // namespace ledra::db
