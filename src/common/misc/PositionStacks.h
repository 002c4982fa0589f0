#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <stdexcept>

// Two small push-down stacks that windows use to come back to where they
// were: grid positions and texts. Each holds at most five entries; a push on a
// full stack and a pop on an empty one change nothing. The client keeps one of
// each. The command forms take "INIT", "PUSH" or "POP" in any case; any other
// command is a programming error and throws StackCommandError ("参数错误。").
namespace ledra {

class StackCommandError : public std::out_of_range {
public:
    StackCommandError();
};

// A grid's top row and current row.
struct GridPosition {
    int topRow = 0;
    int row = 0;
    bool operator==(const GridPosition&) const = default;
};

class GridPosStack {
public:
    static constexpr int kCapacity = 5;

    void init() { m_entries.clear(); }
    void push(GridPosition position);
    // The last position pushed, taken off; false when the stack is empty
    // (position is then left as it was). The caller sets the grid's top row
    // first and then its current row.
    bool pop(GridPosition& position);
    int size() const { return int(m_entries.size()); }

    // "PUSH" stores `position`, "POP" overwrites it, "INIT" empties the stack.
    void run(QStringView command, GridPosition& position);

private:
    QList<GridPosition> m_entries;
};

class TextStack {
public:
    static constexpr int kCapacity = 5;
    static constexpr int kMaxBytes = 25; // code page 936 bytes kept of a pushed text

    void init() { m_entries.clear(); }
    // Stores the head of the text that fits in 25 bytes (never half a character).
    void push(const QString& text);
    bool pop(QString& text);
    int size() const { return int(m_entries.size()); }

    void run(QStringView command, QString& text);

private:
    QList<QString> m_entries;
};

} // namespace ledra
