/*
 * Maps base-data letters and client table names to one static table of kinds, and reads rows of
 * those kinds as typed packets. Each kind's columns are written as a compact text spec, which is
 * parsed once into a SELECT list, field descriptions and joins, and then cached by letter. A read
 * takes the cached set, pastes it with the caller's condition into one statement, settles the
 * case-blind operator for the engine, binds the values and fetches. Everything hangs on the alias
 * t for the kind's own table, which specs, joins, filters and conditions share.
 */
#include "db/procedures/basedata/BaseKinds.h"

#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"

#include <QtCore/QHash>

namespace ledra::db {
namespace {

// Letters must differ, since lookup and the column cache go by letter, while tables may repeat: C
// and B both read ction and are told apart by partner alone, and A and AC differ in nothing but
// the letter.
const BaseKind kKinds[] = {
    {.letter = "A",
     .table = "ation_pz",
     .caption = "会计科目",
     .maxIdLength = 50,
     .ruleLetter = u'A',
     .functionRight = 3039,
     .codeColumn = "aCode",
     .hasRootRow = false,
     .autoRec = true},
    {.letter = "AC",
     .table = "ation_pz",
     .caption = "会计科目",
     .maxIdLength = 50,
     .ruleLetter = u'A',
     .functionRight = 3039,
     .codeColumn = "aCode",
     .hasRootRow = false,
     .autoRec = true},
    {.letter = "P", .table = "gtion", .caption = "商品", .maxIdLength = 50, .ruleLetter = u'P', .functionRight = 1023},
    {.letter = "C", .table = "ction", .caption = "客户", .maxIdLength = 25, .ruleLetter = u'B', .functionRight = 1020, .partner = 1},
    {.letter = "B", .table = "ction", .caption = "供应商", .maxIdLength = 25, .ruleLetter = u'B', .functionRight = 1021, .partner = 0},
    {.letter = "R", .table = "DQ_LX", .caption = "地区", .maxIdLength = 25, .ruleLetter = u'Z', .functionRight = 1019},
    {.letter = "K", .table = "stion", .caption = "仓库", .maxIdLength = 25, .ruleLetter = u'K', .functionRight = 1022},
    {.letter = "E",
     .table = "etion",
     .caption = "职员",
     .maxIdLength = 25,
     .ruleLetter = u'E',
     .functionRight = 1018,
     .codeColumn = "aCode"},
    {.letter = "D", .table = "department", .caption = "部门", .maxIdLength = 25, .ruleLetter = u'D', .functionRight = 1017},
    {.letter = "J", .table = "jtion", .caption = "结算方式", .maxIdLength = 25, .ruleLetter = u'J', .functionRight = 1025},
    {.letter = "M", .table = "Mtion", .caption = "项目", .maxIdLength = 25, .ruleLetter = u'M', .functionRight = 1026},
    {.letter = "GP", .table = "xb_sp_pro", .caption = "存货核算方法", .maxIdLength = 50, .ruleLetter = u'\0', .functionRight = 1027},
    {.letter = "DW",
     .table = "SC_T_JLDW",
     .caption = "计量单位",
     .maxIdLength = 25,
     .ruleLetter = u'\0',
     .functionRight = 1028,
     .codeColumn = "BM",
     .nameColumn = "MC"},
    {.letter = "Q", .table = "Q_PP", .caption = "品牌", .maxIdLength = 25, .ruleLetter = u'Q', .functionRight = 1565},
};

// The table names the base list sends, lower case and trimmed, with the
// letter of the kind they stand for.
const QHash<QString, QString>& clientTables()
{
    // Keys must be lower case because the lookup lowers the client's name first, and each value
    // must be a letter present in kKinds because the result is dereferenced without a check. ction
    // stands for C here, so the supplier kind B is reached by letter and not by table name.
    static const QHash<QString, QString> names{
        {QStringLiteral("atype"), QStringLiteral("A")},      {QStringLiteral("ation_pz"), QStringLiteral("AC")},
        {QStringLiteral("gtion"), QStringLiteral("P")},      {QStringLiteral("ptype"), QStringLiteral("P")},
        {QStringLiteral("ction"), QStringLiteral("C")},      {QStringLiteral("dq_lx"), QStringLiteral("R")},
        {QStringLiteral("stion"), QStringLiteral("K")},      {QStringLiteral("etion"), QStringLiteral("E")},
        {QStringLiteral("department"), QStringLiteral("D")}, {QStringLiteral("jtion"), QStringLiteral("J")},
        {QStringLiteral("mtion"), QStringLiteral("M")},      {QStringLiteral("xb_sp_pro"), QStringLiteral("GP")},
        {QStringLiteral("sc_t_jldw"), QStringLiteral("DW")}, {QStringLiteral("sc_t_jldwfz"), QStringLiteral("DW")},
        {QStringLiteral("q_pp"), QStringLiteral("Q")},
    };
    return names;
}

// The trailing comma lets a spec append its own columns directly.
const char* const kTree = "dataid:s50,Pid:s50,Lel:i,child:i,deled:i,Rec:i,";

// Returns the column spec of the kind's table and hands back the joins its expressions need.
// `joins` must come in empty: one branch appends to it, and the branches without references leave
// it untouched.
QString specOf(const BaseKind& kind, QString& joins)
{
    // kKinds spells tables in mixed case, so the name is lowered once and the comparisons below
    // use lower-case literals.
    const QString table = QString::fromLatin1(kind.table).toLower();
    const QString tree = QString::fromLatin1(kTree);
    if (table == u"gtion") {
        // LEFT JOIN keeps goods whose supplier, brand or costing method is not found; the COALESCE
        // expressions in the spec then give an empty name instead of null.
        joins = QStringLiteral("LEFT JOIN ction sup ON sup.dataid = t.dcid LEFT JOIN Q_PP br ON br.dataid = t.Branddataid "
                               "LEFT JOIN xb_sp_pro gp ON gp.dataid = t.GoodsProp");
        return tree
            + QStringLiteral(
                   "ACode:s50,wh_mc:s66,Name:s30,mc_py:s30,Type:s20,GG:s20,Area:s30,unit_mc1:s8,unit_mc2:s8,Unit_pec1:p,Unit_pec2:i,"
                   "BarCode:s50,Branddataid:s25,GoodsProp:s50,dcid:s25,AQ_DAY:i,ysPrice1:p,ysPrice2:p,ysPrice3:p,ysPrice4:p,"
                   "ysPrice5:p,ysPrice6:p,Price7:p,Price8:p,Price9:p,zjPrice:p,agizj_price:p,JG_90:p,ZX_XS_JG:p,LifeMonth:i,LifeDay:i,"
                   "cbsf:i,use_lbbh:i,hz_pz:i,xlh_pz:i,LB2:i,Notes:s256,Bwh_mc:s66=COALESCE(sup.wh_mc; ''),"
                   "Brwh_mc:s66=COALESCE(br.wh_mc; ''),GPwh_mc:s66=COALESCE(gp.wh_mc; ''),ifallday:i=t.LifeDay");
    }
    if (table == u"ction") {
        joins = QStringLiteral("LEFT JOIN DQ_LX ar ON ar.dataid = t.areacid");
        return tree
            + QStringLiteral(
                   "ACode:s50,wh_mc:s66,Name:s30,mc_py:s30,if_KH:i,Area:s50,DH_DZ:s66,YZBM:s50,Person:s50,NSH:s50,YH_ZH:s50,CZ:s50,"
                   "areacid:s25,ysPrice:i,SKTotal00:m,FkTotal00:m,SKTOTAL:m,FC_SPJ:m,SK_LMT:m,FK_LMT:m,RDate:i,Notes:s1000,"
                   "Rwh_mc:s66=COALESCE(ar.wh_mc; ''),areaName:s66=COALESCE(ar.wh_mc; '')");
    }
    if (table == u"stion")
        return tree + QStringLiteral("ACode:s50,wh_mc:s66,Name:s30,mc_py:s30,Notes:s256");
    if (table == u"department")
        return tree + QStringLiteral("ACode:s50,wh_mc:s66,mc_py:s30,Notes:s50,CostType:i");
    if (table == u"q_pp" || table == u"dq_lx" || table == u"fkc_lx")
        return tree + QStringLiteral("ACode:s50,wh_mc:s66,mc_py:s30,Notes:s256");
    if (table == u"jtion")
        return tree + QStringLiteral("ACode:s50,wh_mc:s66,mc_py:s30,REMARK:s66");
    if (table == u"mtion") {
        joins = QStringLiteral("LEFT JOIN etion fz ON fz.dataid = t.FZR");
        return tree
            + QStringLiteral("ACode:s50,wh_mc:s66,mc_py:s30,Remark:s256,FZR:s25,ZBLX:i,trans_bh:i,FZRName:s60=COALESCE(fz.wh_mc; '')");
    }
    if (table == u"xb_sp_pro") {
        QString spec = tree + QStringLiteral("ACode:s50,wh_mc:s66,mc_py:s30,Notes:s66,BZ:s66=t.Notes");
        // Five account references point at the same table, so each join gets its own alias. For
        // "P" the join is "ation_pz aP ON aP.dataid = t.Pacid", and the columns are Pacid, PAwh_mc
        // and PacidN, the last two both holding the account's name.
        for (const char* a : {"P", "I", "O", "C", "W"}) {
            const QString l = QString::fromLatin1(a);
            joins += QStringLiteral(" LEFT JOIN ation_pz a%1 ON a%1.dataid = t.%1acid").arg(l);
            spec += QStringLiteral(",%1acid:s50,%1Awh_mc:s60=COALESCE(a%1.wh_mc; ''),%1acidN:s60=COALESCE(a%1.wh_mc; '')").arg(l);
        }
        return spec;
    }
    if (table == u"sc_t_jldw")
        return QStringLiteral("ID:i,") + tree
            + QStringLiteral("BM:s26,MC:s30,HSL:p,JBDW:i,acode:s26=t.BM,wh_mc:s30=t.MC"); // the pickers' names
    if (table == u"etion") {
        joins = QStringLiteral("LEFT JOIN department dp ON dp.dataid = t.Department");
        return QStringLiteral("dataid:s25,Pid:s25,Lel:i,child:i,deled:i,Rec:i,aCode:s25,wh_mc:s60,mc_py:s30,Notes:s256,Department:s25,"
                              "DH:s20,DZ:s66,YG_SR:s10,ZR_RQ:s19,Account:s66,XB:s2,XY_MAX_LMT:m,YH_MAX_LMT:m,clk:i,Gc_lx:s1,ICBY:i,"
                              "Edept:s66=COALESCE(dp.wh_mc; '')");
    }
    // ation_pz
    joins = QStringLiteral("LEFT JOIN Mtion mt ON mt.dataid = t.Checkmcid LEFT JOIN Pz_Wb wb ON wb.Wbid = t.JC_WBid");
    // Reached by falling through every test above, so a new kind whose table has no branch of its
    // own would be read with the account columns and joins.
    return QStringLiteral("dataid:s50,pid:s50,lel:i,child:i,deled:i,Rec:i,F_jlid:i,aCode:s25,wh_mc:s60,Name:s30,mc_py:s255,Notes:s256,"
                          "direction:s1,SYSROW:i,SUK:i,JF_PR00:m,DF_PR00:m,JC_XJ:i,JC_BM:i,JC_ZY:i,JC_QTY:i,JC_KH:i,JC_DW:i,"
                          "JC_Mtion:i,JC_WB:i,JC_jtion:i,QtyUnit:s26,Checkmcid:s25,JC_WBid:i,"
                          "MtypeName:s66=COALESCE(mt.wh_mc; ''),WaibiName:s30=COALESCE(wb.Name; '')");
}

} // namespace

// Fields and SELECT items are added in the same pass, so the nth field describes the nth selected
// expression. For "Bwh_mc:s66=COALESCE(sup.wh_mc; '')" the field is Bwh_mc, text of size 66, and
// the item is "COALESCE(sup.wh_mc, '') AS Bwh_mc"; a plain "Lel:i" becomes "t.Lel AS Lel".
ColumnSet parseColumns(const QString& spec, const QString& joins)
{
    ColumnSet set;
    set.joins = joins;
    // The split takes every comma as the end of a column, even inside parentheses, which is why
    // expressions must write theirs as ';'.
    for (const QString& item : spec.split(u',', Qt::SkipEmptyParts)) {
        // Only the first '=' separates, so an expression may itself contain further ones.
        const qsizetype eq = item.indexOf(u'=');
        const QString head = eq < 0 ? item : item.left(eq);
        QString expr = eq < 0 ? QStringLiteral("t.") + head.section(u':', 0, 0) : item.mid(eq + 1);
        expr.replace(u';', u','); // commas inside an expression are written as ';'
        const QString name = head.section(u':', 0, 0);
        const QString type = head.section(u':', 1, 1);
        // Text of size 0 is the fallback: an item with a missing or unknown type keeps it.
        FieldInfo f{name, FieldType::String, 0, 0, 0};
        if (type.startsWith(u's'))
            f.size = type.mid(1).toInt();
        else if (type == u"i")
            f.type = FieldType::Integer;
        else if (type == u"p" || type == u"m")
            f = {name, FieldType::Decimal, 0, 18, type == u"p" ? 8 : 4};
        set.fields.append(f);
        set.select += (set.select.isEmpty() ? QString() : QStringLiteral(", ")) + expr + QStringLiteral(" AS ") + name;
    }
    return set;
}

// Compares the whole trimmed letter, so "ac " finds AC and never A; an empty letter finds nothing.
// The pointer leads into the static table and stays valid for the whole run.
const BaseKind* kindByLetter(const QString& letter)
{
    const QString l = letter.trimmed();
    for (const BaseKind& k : kKinds)
        if (l.compare(QLatin1StringView(k.letter), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

const BaseKind& requiredKind(const QString& letter, const char* parameter)
{
    if (const BaseKind* k = kindByLetter(letter))
        return *k;
    throw DbError(QStringLiteral("参数 %1 的值 '%2' 不是基本信息的类别。").arg(QLatin1StringView(parameter), letter.trimmed()));
}

const BaseKind& kindByClientTable(const QString& name)
{
    const auto it = clientTables().constFind(name.trimmed().toLower());
    if (it == clientTables().constEnd())
        throw DbError(QStringLiteral("'%1' 不是基本信息表，不能在此操作。").arg(name.trimmed()));
    return *kindByLetter(it.value());
}

// The sets are built for all kinds on the first call and not changed afterwards, so the returned
// reference stays valid. The lookup is by exact letter and unchecked: pass a kind taken from
// kKinds, not one put together elsewhere.
const ColumnSet& recordColumns(const BaseKind& kind)
{
    static const QHash<QString, ColumnSet> sets = [] {
        QHash<QString, ColumnSet> s;
        for (const BaseKind& k : kKinds) {
            QString joins;
            const QString spec = specOf(k, joins);
            s.insert(QString::fromLatin1(k.letter), parseColumns(spec, joins));
        }
        return s;
    }();
    return *sets.constFind(QString::fromLatin1(kind.letter));
}

// The marker is matched in upper case with a blank on both sides; written otherwise, it would
// reach the engine unchanged. PostgreSQL needs ILIKE because its LIKE respects case.
QString caseless(const Connection& c, QString sql)
{
    // SQLite's LIKE ignores the case of ASCII letters already.
    return sql.replace(QStringLiteral(" LIKEI "), c.kind() == EngineKind::Postgres ? QStringLiteral(" ILIKE ") : QStringLiteral(" LIKE "));
}

// Always yields a complete condition, so callers can join it with AND without testing the kind:
// "t.if_KH = 0" for suppliers, "1 = 1" for tables that need no restriction.
QString kindFilter(const BaseKind& kind, const QString& alias)
{
    if (kind.partner < 0)
        return QStringLiteral("1 = 1");
    return QStringLiteral("%1.if_KH = %2").arg(alias).arg(kind.partner);
}

// Does not add kindFilter itself, so a condition without it returns customers and suppliers
// together for C or B. `where` must not be empty, as the WHERE keyword is always written; `where`
// and `order` enter the statement as text, and only `values` are bound.
DataPacket selectRecords(Connection& c, const BaseKind& kind, const QString& where, const QList<std::pair<QString, QVariant>>& values,
                         const QString& order)
{
    const ColumnSet& cols = recordColumns(kind);
    // All five parts go into a single arg call, which does not rescan inserted text, so a '%'
    // pattern in `where` is not mistaken for a placeholder. caseless runs on the finished
    // statement and so covers the caller's condition too.
    SqlQuery q(c,
               caseless(c,
                        QStringLiteral("SELECT %1 FROM %2 t %3 WHERE %4 ORDER BY %5")
                            .arg(cols.select, QString::fromLatin1(kind.table), cols.joins, where, order)));
    for (const auto& [name, value] : values)
        q.bind(name, value);
    q.exec();
    return q.fetchPacket(cols.fields);
}

} // namespace ledra::db
