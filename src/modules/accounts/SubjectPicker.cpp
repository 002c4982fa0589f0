/*
 * Fetches account rows from a stored procedure, arranges them as a tree and decides what OK, Enter
 * and a double click do with the chosen node. A search can run first and leave its rows for load,
 * which either fetches the full list for the picker's kind or builds the tree from the rows at
 * hand. The m_reload flag carries that choice, and load resets it.
 */
#include "modules/accounts/SubjectPicker.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "common/text/Cp936.h"

namespace ledra::accounts {
namespace {

QString cell(const DataPacket& rows, qsizetype r, QStringView name)
{
    const int i = rows.fieldIndex(name);
    return i < 0 ? QString() : rows.value(r, i).toString().trimmed();
}

} // namespace

QString subjectLimit(int kind)
{
    // The position is the kind, so entries must not be reordered. Kind 3 gives two ids joined by a
    // comma; a kind outside 0 to 14 falls back to "00000".
    static const char* const kLimits[] = {"00000",
                                          "0000100003",
                                          "0000100004",
                                          "0000100003,0000100004",
                                          "0000400006,0000400007,0000400008",
                                          "0000400006",
                                          "0000400007",
                                          "0000400008",
                                          "00001",
                                          "00002",
                                          "00003",
                                          "00004",
                                          "00003,00004",
                                          "00005",
                                          "00006"};
    return kind >= 0 && kind < int(std::size(kLimits)) ? QString::fromLatin1(kLimits[kind]) : QStringLiteral("00000");
}

int SubjectPicker::run(const QString& limit)
{
    client::ClientDataSet rows;
    const int result = m_dm.OpenProcData(QStringLiteral("X_KM_XZ"),
                                         {QStringLiteral("@SubjectLimit"), QStringLiteral("@HaveChild"), QStringLiteral("@Oper_id")},
                                         {limit, 1, m_dm.login().LoginOperatorId}, rows);
    // The rows are replaced whatever the result says.
    m_rows = rows.data();
    return result;
}

int SubjectPicker::search(const QString& text, bool firstOfOneSubject)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        // An empty search calls no procedure; the next load fetches the full list instead.
        m_reload = true;
        return 0;
    }
    QString request = QStringLiteral("@;") + t;
    // Adds as many blanks as the request has bytes in code page 936, where a Chinese character
    // takes two: "@;现金" gets 6, not 4.
    request += QString(cp936::byteLength(request), u' ');
    const int result = run(request);
    // With result 0 and firstOfOneSubject set, the next load replaces the found rows with the full
    // list; otherwise it shows them.
    m_reload = result == 0 && firstOfOneSubject;
    return result;
}

void SubjectPicker::load()
{
    if (m_reload)
        run(subjectLimit(m_kind));
    m_reload = false;
    // This destroys the old nodes, so Node pointers kept from an earlier load are no longer valid.
    m_roots.clear();
    qsizetype row = 0;
    while (row < m_rows.rowCount())
        build(nullptr, QString(), row);
}

// One level: the rows from `row` on whose PID is the parent's id; at the
// top every row not taken by a deeper level.
void SubjectPicker::build(Node* parent, const QString& parentId, qsizetype& row)
{
    while (row < m_rows.rowCount()) {
        if (parent && cell(m_rows, row, u"PID") != parentId)
            return;
        auto node = std::make_unique<Node>();
        node->dataid = cell(m_rows, row, u"dataid");
        node->aCode = cell(m_rows, row, u"aCode");
        node->wh_mc = cell(m_rows, row, u"wh_mc");
        node->child = cell(m_rows, row, u"child").toInt();
        node->parent = parent;
        // The node stays where it is on the heap when its owner moves, so raw and the children's
        // parent pointers remain valid.
        Node* raw = node.get();
        (parent ? parent->children : m_roots).push_back(std::move(node));
        ++row;
        // The row index is shared by reference, so this level resumes after the whole branch. Rows
        // must come depth first: A, then A1 with PID A, then B.
        if (raw->child > 0)
            build(raw, raw->dataid, row);
        if (!parent)
            return;
    }
}

SubjectPicker::Choice SubjectPicker::onOk(const Node* node) const
{
    if (!node)
        return Choice::Nothing;
    if (!node->children.empty() && !m_allowParent)
        return Choice::Expand;
    // Ids under six characters, such as the class "00001", cannot be taken, even where parents are
    // allowed.
    if (node->dataid.size() < 6)
        return Choice::Nothing;
    return Choice::Take;
}

// A node with children expands here even when parents may be taken; the rest is left to onOk.
SubjectPicker::Choice SubjectPicker::onEnter(const Node* node) const
{
    if (node && !node->children.empty())
        return Choice::Expand;
    return onOk(node);
}

// Unlike in onOk, a parent that may not be taken gives Nothing, not Expand.
SubjectPicker::Choice SubjectPicker::onDoubleClick(const Node* node) const
{
    if (!node || node->dataid.size() < 6)
        return Choice::Nothing;
    if (!node->children.empty() && !m_allowParent)
        return Choice::Nothing;
    return Choice::Take;
}

} // namespace ledra::accounts
