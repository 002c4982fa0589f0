#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace ledra::db {

// One prepared SQLite statement, run on the SQLite library directly rather
// than through Qt's driver: a bill posting runs some hundred statements, and
// the driver's per-run work (its bound-value list, a field record rebuilt on
// every run, every cell copied into a row of variants) cost more than SQLite
// itself. Values go in and come out as the driver gave them (integers as
// qlonglong, reals as double, texts as QString, NULL as a null QString), so
// callers see no difference. Bound values stay bound between runs, as they
// did with the driver.
class SqliteStatement {
public:
    // Throws DbError with SQLite's message when the text does not prepare.
    // While *writesRefused is true, a run of a statement that would write
    // fails instead (the connection's read-only transactions).
    SqliteStatement(sqlite3* db, const QString& sql, const bool* writesRefused = nullptr);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* handle() const { return m_stmt; }

    // "name" or ":name"; a name the statement lacks is ignored.
    void bind(const QString& name, const QVariant& value);
    // The same without a variant, for the many values of a posting: a
    // whole number, a text (a null QString binds NULL, as through bind), a
    // real, NULL.
    void bindInteger(const QString& name, qint64 value);
    void bindText(const QString& name, const QString& value);
    void bindReal(const QString& name, double value);
    void bindNull(const QString& name);
    // The same by the parameter's 1-based index, for writers that made the
    // text and so know where each placeholder stands (SQLite numbers named
    // parameters in the order they first appear). The name is the check:
    // at an index whose parameter is not that name the value goes to the
    // name's parameter (found by the name), so a wrong index costs time,
    // never binds the wrong parameter.
    void bindInteger(int index, const QString& name, qint64 value);
    void bindText(int index, const QString& name, const QString& value);
    // Runs the statement up to its first row (or its end); false on failure,
    // with the message in errorText().
    bool exec();
    // Whether the run gave a first row (it stands on it until stepped on).
    bool hasFirstRow() const { return m_firstRow; }
    // Steps to the next row: Row, End, or Failed (message in errorText()).
    enum class Step { Row, End, Failed };
    Step step();
    bool active() const { return m_active; }
    // Ends the run (the statement lets go of what it read).
    void finish();

    int columnCount() const;
    QVariant value(int column) const;
    // The cell as value(column).toLongLong() / .toString() would give it.
    qint64 integer(int column) const;
    QString text(int column) const;
    // The column of that name (case-insensitive, "table.column" allowed), or -1.
    int columnIndex(const QString& name) const;
    // The field types of the result as the driver reported them: by the
    // declared column type, else by the cell of the row the statement stands on.
    QList<ledra::FieldInfo> fields() const;
    int rowsAffected() const;
    QString errorText() const { return m_error; }

private:
    void reset()
    {
        if (m_stepped)
            resetRun();
    }
    void resetRun();
    void failed(const char* what);
    int parameterIndex(const QString& name);
    // The parameter's index made ready for a new value (0: not in the statement).
    int bindable(const QString& name);
    int bindable(int index, const QString& name);
    // The look-ups past the cheap cases: a name not the next one bound, a
    // position not (yet) known to be the name's.
    int bindableByName(const QString& name);
    int bindableByIndex(int index, const QString& name);
    void bindUtf8(int index, const QString& text);
    void bindTextAt(int index, const QString& text);
    void bindIntegerAt(int index, qint64 value);
    void bindIntegerNow(int index, qint64 value);
    void bindNullAt(int index);
    // The cell of the row the statement stands on, or nullptr.
    sqlite3_value* cell(int column) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    const bool* m_writesRefused = nullptr;
    bool m_writes = false; // the statement may change a database (sqlite3_stmt_readonly)
    // The names as the callers bind them, in the order first bound, with
    // their 1-based index (0: not in the statement). Callers bind in the
    // same order every run, so the next name is nearly always the one after
    // the last: no hashing, no text built.
    struct Parameter {
        QString name;
        int index;
    };
    std::vector<Parameter> m_parameters;
    std::size_t m_nextParameter = 0;
    // Per index: the bound text's UTF-8 in a buffer that keeps its
    // capacity between runs (a text costs no allocation once the buffer
    // has grown to it), a bound blob, what the parameter holds (a value
    // bound again unchanged is not handed to SQLite again), and what a bind
    // by index found out.
    struct Slot {
        std::unique_ptr<char[]> utf8;
        qsizetype capacity = 0;
        QByteArray blob;
        enum class Held : char { Other, Integer, Text, Null } held = Held::Other;
        qint64 integer = 0;
        qsizetype bytes = 0; // of the held text
        QString checkedName; // the name last bound at this index, and whether it is the index's
        bool named = false;
    };
    std::vector<Slot> m_slots;
    bool m_stepped = false;
    bool m_active = false;
    bool m_firstRow = false;
    QString m_error;
};

// The binds a posting makes some thousand times a bill are inline down to
// the value's own check (held already?) and SQLite's call: each layer of
// calls cost more than the check itself.

inline int SqliteStatement::bindable(const QString& name)
{
    // The name after the last one bound, as the same string: callers bind
    // in the same order every run.
    if (m_nextParameter < m_parameters.size()) {
        const Parameter& p = m_parameters[m_nextParameter];
        if (p.name.constData() == name.constData() && p.name.size() == name.size()) {
            ++m_nextParameter;
            if (p.index > 0)
                reset(); // a statement takes new values only between runs
            return p.index;
        }
    }
    return bindableByName(name);
}

inline int SqliteStatement::bindable(int index, const QString& name)
{
    // A position known to be this name string's (the kept string shares the
    // caller's characters, so they cannot have changed).
    if (index > 0 && std::size_t(index) < m_slots.size()) {
        const Slot& slot = m_slots[std::size_t(index)];
        if (slot.named && slot.checkedName.constData() == name.constData() && slot.checkedName.size() == name.size()) {
            reset();
            return index;
        }
    }
    return bindableByIndex(index, name);
}

inline void SqliteStatement::bindIntegerAt(int i, qint64 value)
{
    const Slot& slot = m_slots[std::size_t(i)];
    if (slot.held != Slot::Held::Integer || slot.integer != value)
        bindIntegerNow(i, value);
}

inline void SqliteStatement::bindTextAt(int i, const QString& value)
{
    if (value.isNull())
        bindNullAt(i);
    else
        bindUtf8(i, value);
}

inline void SqliteStatement::bindInteger(const QString& name, qint64 value)
{
    if (const int i = bindable(name); i > 0)
        bindIntegerAt(i, value);
}

inline void SqliteStatement::bindInteger(int index, const QString& name, qint64 value)
{
    if (const int i = bindable(index, name); i > 0)
        bindIntegerAt(i, value);
}

inline void SqliteStatement::bindText(const QString& name, const QString& value)
{
    if (const int i = bindable(name); i > 0)
        bindTextAt(i, value);
}

inline void SqliteStatement::bindText(int index, const QString& name, const QString& value)
{
    if (const int i = bindable(index, name); i > 0)
        bindTextAt(i, value);
}

} // namespace ledra::db
