#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace ledra::db {

// A named SQL statement. Clients never send SQL text: they name a statement
// of this catalogue and send its parameter values, which are bound.
//
// A statement whose shape varies has optional parts written
// "[[ ... :param ... ]]": the part is kept only when every ":param" inside it
// has a value that is not null, and dropped otherwise. Nothing from the
// caller is ever pasted into the text.
struct StatementDef {
    QString name;
    QString sql;
    QString description;
    bool readOnly = true;
    bool beforeLogin = false; // only reading statements may run before log-in
    int functionRight = 0;    // function number whose right the caller needs (0: none)
    int detailRight = 0;      // detail right of functionRight the caller needs too (0: none)
    bool anyOperator = false; // changing, and every logged-in operator may run it
    QStringList costColumns;  // result columns the cost-view right protects
};

class StatementCatalogue {
public:
    void add(StatementDef def);
    const StatementDef* find(QStringView name) const; // ignoring case
    QList<const StatementDef*> all() const;

    // The text to run for the given values (names without ":", compared
    // ignoring case) and the placeholders that remain in it.
    static QString expand(const QString& sql, const QVariantHash& values, QStringList* placeholders = nullptr);
    // Placeholder names (without ":") in a text, in order of appearance.
    static QStringList placeholdersOf(const QString& sql);

private:
    QHash<QString, StatementDef> m_defs;
};

} // namespace ledra::db
