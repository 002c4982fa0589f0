/*
 * Keeps two bounded last-in, first-out stacks, one of grid positions and one of shortened texts.
 * The command forms turn the command word into an enum value first and then call the same push,
 * pop and init as direct callers. An unknown word throws before the stack or the caller's variable
 * is touched.
 */
#include "common/misc/PositionStacks.h"

#include "common/text/Cp936.h"

namespace ledra {

namespace {

enum class StackCommand { Init, Push, Pop };

StackCommand parseCommand(QStringView command)
{
    if (command.compare(u"INIT", Qt::CaseInsensitive) == 0)
        return StackCommand::Init;
    if (command.compare(u"PUSH", Qt::CaseInsensitive) == 0)
        return StackCommand::Push;
    if (command.compare(u"POP", Qt::CaseInsensitive) == 0)
        return StackCommand::Pop;
    throw StackCommandError();
}

} // namespace

StackCommandError::StackCommandError()
    : std::out_of_range("参数错误。")
{
}

void GridPosStack::push(GridPosition position)
{
    // The oldest entries win: a sixth push is dropped, and the next pop returns the fifth.
    if (m_entries.size() < kCapacity)
        m_entries.append(position);
}

bool GridPosStack::pop(GridPosition& position)
{
    if (m_entries.isEmpty())
        return false;
    position = m_entries.takeLast();
    return true;
}

void GridPosStack::run(QStringView command, GridPosition& position)
{
    switch (parseCommand(command)) {
    case StackCommand::Init:
        init();
        break;
    case StackCommand::Push:
        push(position);
        break;
    case StackCommand::Pop:
        pop(position);
        break;
    }
}

void TextStack::push(const QString& text)
{
    // The limit counts bytes: of 13 Chinese characters (26 bytes) 12 are kept.
    if (m_entries.size() < kCapacity)
        m_entries.append(cp936::leftBytes(text, kMaxBytes));
}

bool TextStack::pop(QString& text)
{
    if (m_entries.isEmpty())
        return false;
    text = m_entries.takeLast();
    return true;
}

void TextStack::run(QStringView command, QString& text)
{
    switch (parseCommand(command)) {
    case StackCommand::Init:
        init();
        break;
    case StackCommand::Push:
        push(text);
        break;
    case StackCommand::Pop:
        // On an empty stack the caller's text stays unchanged.
        pop(text);
        break;
    }
}

} // namespace ledra
