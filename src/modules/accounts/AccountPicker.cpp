/*
 * Resolves an account choice without a window: a search text either yields one account at once or
 * leads to a tree of classes and accounts with one node preselected. The constructor settles the
 * search text and the ten-character mask that both ways use. Server rows become records through
 * atypeFromRow, and build hangs them as nodes owned by m_roots. m_common and m_preselected only
 * point into that tree, so a rebuild ends every node pointer held from before. An account taken by
 * quickPick is remembered and seeds a later search that comes without text.
 */
#include "modules/accounts/AccountPicker.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "common/routines/ConfigFile.h"
#include "common/text/Cp936.h"

namespace ledra::accounts {
namespace {

// A column the packet lacks reads as an empty text, so a record can be filled from rows with fewer
// columns.
QString textOf(const DataPacket& rows, qsizetype row, QStringView name)
{
    const int i = rows.fieldIndex(name);
    return i < 0 ? QString() : rows.value(row, i).toString();
}

// A missing column gives 0; for child that reads as a detail account, for a JC_ flag as not set.
int intOf(const DataPacket& rows, qsizetype row, QStringView name)
{
    const int i = rows.fieldIndex(name);
    return i < 0 ? 0 : rows.value(row, i).toInt();
}

// Whether the field, cut to the search text's byte length, is the text.
bool headMatches(const QString& field, const QString& text)
{
    // Lengths count in code page 936, where a Chinese character takes two bytes: 现金 is held
    // against the first 4 bytes of the field. The text must stand at the start, so 10 finds 1001
    // but not 2010.
    const qsizetype bytes = cp936::byteLength(text);
    return cp936::byteLength(field) >= bytes && cp936::leftBytes(field, bytes) == text;
}

} // namespace

TAtypeBase atypeFromRow(const DataPacket& r, qsizetype i)
{
    TAtypeBase a;
    a.dataid = textOf(r, i, u"dataid");
    a.pid = textOf(r, i, u"pid");
    a.aCode = textOf(r, i, u"aCode");
    a.wh_mc = textOf(r, i, u"wh_mc");
    a.PathName = textOf(r, i, u"PathName");
    a.lel = intOf(r, i, u"lel");
    a.child = intOf(r, i, u"child");
    a.mc_py = textOf(r, i, u"mc_py");
    a.direction = textOf(r, i, u"direction");
    a.JC_XJ = intOf(r, i, u"JC_XJ");
    a.JC_BM = intOf(r, i, u"JC_BM");
    a.JC_DW = intOf(r, i, u"JC_DW");
    a.JC_ZY = intOf(r, i, u"JC_ZY");
    a.JC_QTY = intOf(r, i, u"JC_QTY");
    a.JC_KH = intOf(r, i, u"JC_KH");
    a.QtyUnit = textOf(r, i, u"QtyUnit");
    a.JC_mtion = intOf(r, i, u"JC_mtion");
    a.CheckMcID = textOf(r, i, u"CheckMcID");
    a.JC_WB = intOf(r, i, u"JC_WB");
    a.JC_WBid = intOf(r, i, u"JC_WBid");
    a.JC_jtion = intOf(r, i, u"JC_jtion");
    a.CUSSECT = textOf(r, i, u"CUSSECT");
    a.WBLid = intOf(r, i, u"WBLid");
    return a;
}

AccountPicker::AccountPicker(client::TdmClient& dm, PickerOptions options)
    : m_dm(dm)
    , m_options(std::move(options))
{
    m_tradeAtype = m_dm.ReadSysValue(QStringLiteral("TradeAtype")).trimmed();
    // "1001 现金" searches 1001; a text that starts with a blank gives an empty search and falls to
    // the last code below.
    m_search = m_options.searchText.section(u' ', 0, 0);
    m_quick = m_options.quickPick;
    if (m_search.isEmpty()) {
        m_search = lastCode();
        m_quick = false;
    }
    // Padding and cutting to ten keeps the later at(0) to at(7) calls in range whatever length the
    // caller gave: "01" becomes "0100000000".
    m_mask = m_options.filterMask.leftJustified(10, u'0').left(10);
}

DataPacket AccountPicker::select(int mode, const QString& pid, const QString& filter) const
{
    client::ClientDataSet rows;
    m_dm.OpenProcData(QStringLiteral("Pz_AtypeSelect"),
                      {QStringLiteral("@prm_Mode"), QStringLiteral("@prm_Pid"), QStringLiteral("@prm_FiltStr")}, {mode, pid, filter}, rows);
    return rows.data();
}

// Takes an account only when the server's answer is unambiguous. A single row is judged by its
// sub-accounts alone, without the mask; several rows are narrowed by the mask, and with the
// all-zero mask none is taken.
std::optional<TAtypeBase> AccountPicker::quickPick()
{
    if (!m_quick)
        return std::nullopt;
    const DataPacket rows = select(m_options.mode, m_options.parentId, m_search);
    std::optional<TAtypeBase> taken;
    if (rows.rowCount() == 1) {
        TAtypeBase a = atypeFromRow(rows, 0);
        if (m_options.allowParent || a.child == 0)
            taken = a;
    } else if (rows.rowCount() > 1 && m_mask != QLatin1StringView(kNoFilter)) {
        int counted = 0;
        for (qsizetype r = 0; r < rows.rowCount(); ++r) {
            const TAtypeBase a = atypeFromRow(rows, r);
            // The flags follow mask positions 0 to 6 and must agree both ways: mask 0100000000
            // takes a detail account with JC_DW set and the other six clear, while one that also
            // has JC_ZY set drops out.
            const int flags[] = {a.JC_ZY, a.JC_DW, a.JC_KH, a.JC_BM, a.JC_mtion, a.JC_QTY, a.JC_WB};
            bool same = a.child == 0;
            for (int k = 0; k < 7 && same; ++k)
                same = (flags[k] != 0 ? u'1' : u'0') == m_mask.at(k);
            if (same && ++counted == 1)
                taken = a;
        }
        // taken holds the first match; a second match makes the choice ambiguous and drops it.
        if (counted != 1)
            taken.reset();
    }
    if (taken)
        remember(*taken);
    return taken;
}

QList<bool> AccountPicker::boxes() const
{
    QList<bool> out;
    for (int i = 0; i < 8; ++i)
        out.append(m_mask.at(i) != u'0');
    return out;
}

// A set box demands its flag and a clear box demands nothing, unlike the two-way match in
// quickPick: mask 0100000000 passes any account with JC_DW 1, whatever its JC_ZY.
bool AccountPicker::passesBoxes(const TAtypeBase& a) const
{
    const bool has[] = {a.JC_ZY == 1, a.JC_DW == 1, a.JC_KH == 1, a.JC_BM == 1, a.JC_mtion == 1, a.JC_QTY == 1, a.JC_WB == 1, a.child <= 0};
    // Box order: 个人往来, 供应商往来, 客户往来, 部门核算, 项目核算, 数量核算(6), 外币核算(7), 末级科目.
    for (int i = 0; i < 8; ++i)
        if (m_mask.at(i) != u'0' && !has[i])
            return false;
    return true;
}

// The first match wins and m_found closes the search. Since build loads the common accounts before
// the classes, a match there comes before the same account in its class. An empty search takes the
// first node offered.
void AccountPicker::offer(Node* node)
{
    if (m_found)
        return;
    const TAtypeBase& a = node->rec;
    if (m_search.isEmpty() || headMatches(a.wh_mc, m_search) || headMatches(a.aCode, m_search) || headMatches(a.mc_py, m_search)) {
        m_preselected = node;
        m_found = true;
    }
}

AccountPicker::Node* AccountPicker::add(Node* parent, const TAtypeBase& rec, int image)
{
    auto node = std::make_unique<Node>();
    node->rec = rec;
    node->caption = rec.aCode.isEmpty() ? rec.wh_mc : rec.aCode + u' ' + rec.wh_mc;
    node->image = image;
    node->parent = parent;
    // The node lives on the heap, so this pointer stays valid when the owning vector grows.
    Node* raw = node.get();
    if (parent)
        parent->children.push_back(std::move(node));
    else
        m_roots.push_back(std::move(node));
    return raw;
}

void AccountPicker::loadCommon()
{
    // This frees the old child nodes, so a preselection among them must be reset beforehand, as
    // build and setCommon do.
    m_common->children.clear();
    const DataPacket rows = select(-1, m_dm.login().LoginOperatorId, QStringLiteral("%"));
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        const TAtypeBase a = atypeFromRow(rows, r);
        if (passesBoxes(a))
            offer(add(m_common, a, 0));
    }
}

// The tree comes from the order and level of the rows, not from pid: a row hangs under the latest
// node one level up. Levels 2, 3, 2, 3 put the last row under the second level 2 node, so parents
// must arrive before their children. Flat mode hangs the passing rows directly under the class.
void AccountPicker::loadClass(Node* classNode, const QString& classId, bool flat)
{
    const DataPacket rows = select(m_options.mode, classId, QStringLiteral("%"));
    std::vector<Node*> latest(11, nullptr); // latest node of each level
    latest[1] = classNode;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        const TAtypeBase a = atypeFromRow(rows, r);
        Node* parent = nullptr;
        if (flat) {
            if (!passesBoxes(a))
                continue;
            parent = classNode;
        } else {
            if (a.lel < 2 || a.lel > 10 || !latest[a.lel - 1])
                continue;
            parent = latest[a.lel - 1];
        }
        Node* n = add(parent, a, a.child > 0 ? 1 : 0);
        if (!flat) {
            latest[a.lel] = n;
            // Forgetting deeper levels keeps a row out of an earlier branch: after levels 2, 3, 2,
            // a level 4 row finds no level 3 node and is skipped.
            for (int l = a.lel + 1; l <= 10; ++l)
                latest[l] = nullptr;
        }
        // The first class account is the fallback; m_found stays false, so a later match still
        // replaces it.
        if (!m_preselected)
            m_preselected = n;
        offer(n);
    }
}

void AccountPicker::build()
{
    m_roots.clear();
    m_common = nullptr;
    m_preselected = nullptr;
    m_found = false;
    if (m_options.mode == 0) {
        TAtypeBase common;
        common.dataid = kCommonId;
        common.wh_mc = QStringLiteral("常用");
        common.child = 10;
        m_common = add(nullptr, common, 1);
        loadCommon();
    }
    client::ClientDataSet classes;
    m_dm.OpenSQLData(QStringLiteral("AccountClassNodes"), classes);
    const DataPacket& rows = classes.data();
    const bool flat = m_options.mode != 0 || m_mask != QLatin1StringView(kNoFilter);
    const bool standard2006 = m_tradeAtype == u"5";
    // Two classes share one node: 00006 with 00007 when TradeAtype is 5, else 00003 with 00004.
    // The node stands where mergedFirst comes in the list, and mergedOther is skipped so that its
    // accounts do not appear twice.
    const QString mergedFirst = standard2006 ? QStringLiteral("00006") : QStringLiteral("00004");
    const QString mergedOther = standard2006 ? QStringLiteral("00007") : QStringLiteral("00003");
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        TAtypeBase cls;
        cls.dataid = textOf(rows, r, u"dataid");
        cls.wh_mc = textOf(rows, r, u"wh_mc");
        cls.child = intOf(rows, r, u"child");
        if (cls.dataid == mergedOther)
            continue;
        QStringList ids{cls.dataid};
        if (cls.dataid == mergedFirst) {
            ids = standard2006 ? QStringList{QStringLiteral("00006"), QStringLiteral("00007")}
                               : QStringList{QStringLiteral("00003"), QStringLiteral("00004")};
            cls.dataid = ids.join(u'&');
            cls.wh_mc = QStringLiteral("损益类");
        }
        Node* node = add(nullptr, cls, 1);
        node->caption = cls.wh_mc;
        for (const QString& id : ids)
            loadClass(node, id, flat);
    }
}

void AccountPicker::filter(const QList<bool>& boxes, const Node* selected)
{
    QString mask;
    for (int i = 0; i < 8; ++i)
        mask += boxes.value(i) ? u'1' : u'0';
    m_mask = mask + QStringLiteral("00");
    const QString kept = m_search;
    // The code is copied before build destroys the old nodes, selected among them. A class node
    // has no code, so the search goes empty and the first account offered is preselected.
    if (selected)
        m_search = selected->rec.aCode;
    build();
    m_search = kept;
}

// A negative child count fails both tests below, so such a node is refused even with allowParent.
bool AccountPicker::accepts(const Node* node) const
{
    if (!node || node->isTop() || node->rec.dataid == kCommonId)
        return false;
    return node->rec.child == 0 || (node->rec.child > 0 && m_options.allowParent);
}

QString AccountPicker::lastCode() const
{
    return ReadConfig(m_dm.programFolder(), QString(m_dm.login().CurrentDbName + QStringLiteral("atypecw")));
}

void AccountPicker::remember(const TAtypeBase& account)
{
    WriteConfig(m_dm.programFolder(), QString(m_dm.login().CurrentDbName + QStringLiteral("atypecw")), account.aCode);
}

// One parent up is enough, since loadCommon hangs its accounts directly under the common node.
bool AccountPicker::underCommon(const Node* node) const
{
    return node && (node->rec.dataid == kCommonId || (node->parent && node->parent->rec.dataid == kCommonId));
}

QString AccountPicker::commonCaption(const Node* node) const
{
    return underCommon(node) ? QStringLiteral("删除(&D)") : QStringLiteral("常用(&Y)");
}

void AccountPicker::setCommon(const Node* node, bool remove)
{
    // Copied first because node may itself be a child of the common node, which loadCommon frees.
    const QString code = node->rec.aCode;
    m_dm.ExecProc(QStringLiteral("Pz_Set_CommonAtype"),
                  {QStringLiteral("@prm_AcId"), QStringLiteral("@prm_zcID"), QStringLiteral("@prm_IsDel")},
                  {node->rec.dataid, m_dm.login().LoginOperatorId, remove ? 1 : 0});
    if (!m_common)
        return;
    const QString kept = m_search;
    // The account's code serves as the search during the reload, so that offer preselects it; this
    // works only with m_found cleared. After a removal the preselection stays null unless another
    // common account matches that code.
    m_search = code;
    m_found = false;
    m_preselected = nullptr;
    loadCommon();
    if (!m_found)
        m_preselected = nullptr;
    m_search = kept;
}

bool FindAccountByText(client::TdmClient& dm, const QString& text, TAtypeBase& account, bool classLevel)
{
    client::ClientDataSet rows;
    dm.OpenProcData(QStringLiteral("Pz_AtypeSelect"),
                    {QStringLiteral("@prm_Mode"), QStringLiteral("@prm_Pid"), QStringLiteral("@prm_FiltStr")},
                    {QStringLiteral("-2"), classLevel ? QStringLiteral("CLASS") : QString(), text}, rows);
    // No row and several rows both count as unresolved and leave account untouched.
    if (rows.recordCount() != 1)
        return false;
    account = atypeFromRow(rows.data(), 0);
    return true;
}

} // namespace ledra::accounts
