/*
 * Turns the flat rows of the menu data set into a tree of MenuNode, and looks up what a clicked
 * number opens. Builder first reads the rows and indexes them by parent number; top() then walks
 * down from the top-level number, with fill() calling itself for rows flagged as having sub-rows.
 * During the descent m_path holds the numbers being expanded, which keeps rows that lead back to
 * themselves from recursing for ever. The click lookup reads the data set directly and needs no
 * built tree.
 */
#include "client/main/UserMenu.h"

#include "common/error/UserError.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

namespace ledra::client {
namespace {

constexpr int kTopLevel = 1000;

struct Row {
    int parent;
    int fucNo;
    QString caption;
    bool hasChildren;
};

class Builder {
public:
    explicit Builder(const DataPacket& p)
    {
        const int parent = column(p, u"F_idNO");
        const int number = column(p, u"Fuc_no");
        const int caption = column(p, u"CAPTION");
        const int child = column(p, u"child");
        m_rows.reserve(p.rowCount());
        for (qsizetype r = 0; r < p.rowCount(); ++r) {
            // "child" greater than "0" in text order marks a row with sub-rows.
            const bool children = p.value(r, child).toString().compare(u"0") > 0;
            m_rows.push_back(
                {int(p.value(r, parent).toLongLong()), int(p.value(r, number).toLongLong()), p.value(r, caption).toString(), children});
            m_byParent[m_rows.back().parent].append(int(m_rows.size() - 1));
        }
    }

    QList<MenuNode> top()
    {
        QList<MenuNode> items;
        for (int i : m_byParent.value(kTopLevel)) {
            MenuNode n;
            n.caption = m_rows[i].caption;
            n.fucNo = m_rows[i].fucNo;
            items.append(n);
        }
        for (qsizetype i = items.size() - 1; i >= 0; --i) {
            // Starting afresh for each top item lets the same entry appear under two of them; a
            // row numbered 1000 cannot reopen the top level.
            m_path.clear();
            m_path.insert(kTopLevel);
            // onlySeparators is still needed after fill succeeds: with rows "-" and "A", where A
            // is flagged but has no sub-rows, A is dropped and just the separator remains.
            if (!fill(items[i]) || onlySeparators(items[i]))
                items[i].visible = false;
        }
        return items;
    }

private:
    static int column(const DataPacket& p, QStringView name)
    {
        const int c = p.fieldIndex(name);
        if (c < 0)
            throw UserError(QStringLiteral("菜单数据没有字段 %1。").arg(name));
        return c;
    }

    static bool onlySeparators(const MenuNode& n)
    {
        for (const MenuNode& c : n.children)
            if (!c.separator)
                return false;
        return true;
    }

    // Fills the sub-menu of an item; false when the item's rows give nothing.
    bool fill(MenuNode& item)
    {
        const QList<int> rows = m_byParent.value(item.fucNo);
        bool any = false;
        for (int i : rows)
            any = any || m_rows[i].caption != u"-";
        if (!any)
            return false;
        // A number that leads back to an entry above is not followed again.
        if (m_path.contains(item.fucNo))
            return false;
        m_path.insert(item.fucNo);
        for (int i : rows) {
            const Row& r = m_rows[i];
            MenuNode n;
            n.separator = r.caption == u"-";
            n.caption = n.separator ? r.caption : r.caption + QStringLiteral("   ");
            n.fucNo = r.fucNo;
            n.clickable = !n.separator;
            if (r.hasChildren) {
                n.clickable = false;
                if (!fill(n))
                    continue; // a branch that yields nothing is dropped
            }
            item.children.append(std::move(n));
        }
        // Taken off again on the way up, so a number is refused below itself (10, 20, 10) but may
        // recur in a sibling branch.
        m_path.remove(item.fucNo);
        return true;
    }

    std::vector<Row> m_rows;
    QHash<int, QList<int>> m_byParent;
    QSet<int> m_path;
};

} // namespace

QList<MenuNode> BuildUserMenu(const ClientDataSet& rows)
{
    if (!rows.active())
        return {};
    return Builder(rows.data()).top();
}

QString MenuClickCaption(const ClientDataSet& rows, int fucNo)
{
    const DataPacket& p = rows.data();
    const int number = p.fieldIndex(u"Fuc_no");
    const int version = p.fieldIndex(u"VERSION");
    const int onClick = p.fieldIndex(u"ONCLICK");
    // Unlike Builder, which throws UserError on an absent column, this answers empty; VERSION may
    // be absent altogether.
    if (number < 0 || onClick < 0)
        return {};
    for (qsizetype r = 0; r < p.rowCount(); ++r) {
        // The first row with the number decides, even if a later duplicate has other text.
        if (p.value(r, number).toLongLong() != fucNo)
            continue;
        if (version >= 0 && p.value(r, version).toString().trimmed().toLower() == u"m")
            return {};
        return p.value(r, onClick).toString();
    }
    return {};
}

} // namespace ledra::client
