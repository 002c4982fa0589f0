/*
 * Holds the assignment of accounts to attribute classes in memory and writes it back as a whole.
 * load() reads the classes, the accounts and the stored assignments into a matrix keyed by group
 * and then by account rec, so an account has at most one class per group. available() and
 * assigned() read that matrix for the current class, assign() and unassign() change only the
 * matrix, and save() clears the stored assignments, stores the matrix again and reloads. The lists
 * stay empty until load() has run.
 */
#include "modules/accounts/AccountAttributes.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <algorithm>

namespace ledra::accounts {
namespace {

// A column the rows lack reads as an empty text, so toInt() on it gives 0. Only the column is
// checked; the row must exist.
QString cell(const DataPacket& rows, qsizetype r, QStringView name)
{
    const int i = rows.fieldIndex(name);
    return i < 0 ? QString() : rows.value(r, i).toString().trimmed();
}

QList<AttributeAccount> sorted(QList<AttributeAccount> list)
{
    // The caption begins with the code and is compared as text, not as a number: "1001 x" comes
    // before "101 x".
    std::sort(list.begin(), list.end(), [](const AttributeAccount& a, const AttributeAccount& b) { return a.caption() < b.caption(); });
    return list;
}

} // namespace

void AccountAttributes::load()
{
    client::ClientDataSet classes, accounts, held;
    m_dm.OpenProcNoParams(QStringLiteral("Pz_HQ_SetAtypeType"), classes);
    m_classes.clear();
    m_highestGroup = 0;
    for (qsizetype r = 0; r < classes.data().rowCount(); ++r) {
        const DataPacket& d = classes.data();
        AttributeClass c{cell(d, r, u"sx_ID").toInt(), cell(d, r, u"TypeName"), cell(d, r, u"MutexGroup").toInt(), cell(d, r, u"Direction"),
                         cell(d, r, u"PID")};
        // save() walks the groups from 0 up to this number, so a group above it would not be
        // stored.
        m_highestGroup = std::max(m_highestGroup, c.group);
        m_classes.append(c);
    }
    m_current = 0;
    m_dm.OpenProcNoParams(QStringLiteral("Pz_HQ_AtypeLb"), accounts);
    m_accounts.clear();
    for (qsizetype r = 0; r < accounts.data().rowCount(); ++r) {
        const DataPacket& d = accounts.data();
        m_accounts.append({cell(d, r, u"rec").toInt(), cell(d, r, u"Acid"), cell(d, r, u"direction"), cell(d, r, u"PId"),
                           cell(d, r, u"aCode"), cell(d, r, u"wh_mc"), cell(d, r, u"isUse") == u"1"});
    }
    m_dm.OpenProcData(QStringLiteral("Pz_HQ_SetAtypeLb"), {QStringLiteral("@sx_ID")}, {0}, held);
    m_matrix.clear();
    for (qsizetype r = 0; r < held.data().rowCount(); ++r) {
        const DataPacket& d = held.data();
        m_matrix[cell(d, r, u"MutexGroup").toInt()][cell(d, r, u"rec").toInt()] = cell(d, r, u"sx_ID");
    }
}

const AttributeClass* AccountAttributes::currentClass() const
{
    // setCurrent() accepts any index; one outside the list ends here as no class, and the callers
    // then return empty lists or change nothing.
    return m_current >= 0 && m_current < m_classes.size() ? &m_classes.at(m_current) : nullptr;
}

QList<AttributeAccount> AccountAttributes::available() const
{
    QList<AttributeAccount> out;
    const AttributeClass* c = currentClass();
    if (!c)
        return out;
    for (const AttributeAccount& a : m_accounts) {
        // A class held in the same group blocks the account, even if it is another class; one held
        // in a different group does not.
        if (a.id.isEmpty() || !held(c->group, a.rec).isEmpty() || a.used)
            continue;
        // An empty parent or direction of the class sets no condition.
        if ((!c->parent.isEmpty() && a.parent != c->parent)
            || (!c->direction.isEmpty() && a.direction.compare(c->direction, Qt::CaseInsensitive) != 0))
            continue;
        out.append(a);
    }
    return sorted(out);
}

QList<AttributeAccount> AccountAttributes::assigned() const
{
    QList<AttributeAccount> out;
    const AttributeClass* c = currentClass();
    if (!c)
        return out;
    for (const AttributeAccount& a : m_accounts)
        if (!a.id.isEmpty() && held(c->group, a.rec) == QString::number(c->id))
            out.append(a);
    return sorted(out);
}

void AccountAttributes::assign(const QList<int>& recs)
{
    const AttributeClass* c = currentClass();
    if (!c)
        return;
    // Writing the entry replaces whatever class of this group the account held before.
    for (const AttributeAccount& a : m_accounts)
        if (recs.contains(a.rec) && !a.used)
            m_matrix[c->group][a.rec] = QString::number(c->id);
}

void AccountAttributes::unassign(const QList<int>& recs)
{
    const AttributeClass* c = currentClass();
    if (!c)
        return;
    for (const AttributeAccount& a : m_accounts)
        if (recs.contains(a.rec) && !a.used)
            m_matrix[c->group].remove(a.rec);
}

QString AccountAttributes::save()
{
    m_dm.ExecProcNoParams(QStringLiteral("Pz_SetAtypeLbclear"));
    QStringList refused;
    for (int g = 0; g <= m_highestGroup; ++g) {
        for (const AttributeAccount& a : m_accounts) {
            const QString sx = held(g, a.rec);
            if (sx.isEmpty() || a.used || a.id.isEmpty())
                continue;
            if (m_dm.ExecProc(QStringLiteral("Pz_UpSetAtypeLb"), {QStringLiteral("@AcId"), QStringLiteral("@sx_ID")}, {a.id, sx.toInt()})
                < 0)
                refused.append(a.code + u' ' + a.name + u' ');
        }
    }
    // load() sets the current class back to 0, so the selection is put back afterwards.
    const int kept = m_current;
    load();
    m_current = kept;
    if (refused.isEmpty())
        return QStringLiteral("保存完成。");
    return QStringLiteral("保存完成，但下面科目被使用不能保存修改。\n") + refused.join(u'\n');
}

} // namespace ledra::accounts
