// The record procedures of the base-data kinds: "B_HQ_Base;1" reads one
// record, each kind's insert and update pair writes one, and
// "B_Jc_spxlh;1" changes how a product is tracked. All checks live here
// and answer with the record dialogs' return codes.
#include "db/procedures/basedata/BaseDataAreas.h"
#include "db/procedures/basedata/BaseKinds.h"
#include "db/procedures/basedata/BaseTree.h"

#include "common/numeric/Decimal.h"
#include "common/text/Cp936.h"
#include "common/text/Pinyin.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/PostedGoodsRows.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/DataRights.h"

#include <QtCore/QHash>

#include <limits>

namespace ledra::db {
namespace {

using param::text;

// Return codes of the insert and update procedures.
constexpr int kDbFailure = -1;
// Answered only by insertRecord, when goods that so far have no children and still hold stock
// would become a class. changeTracking also refuses goods with stock, but with a plain -1.
constexpr int kHasStock = -2;
constexpr int kNoParent = -3;
// Answers an update whose id is empty, is the root or has no record. changeTracking gives the same
// code for an unknown product.
constexpr int kDeleted = -5;
constexpr int kUsedCannotBeClass = -8;
// Goes out together with "@nRepeats", which ruleClash fills. The codes from -10 down are not named
// here: they stand in referencesOf and updateCode, and -12 means a different thing for goods than
// for employees.
constexpr int kRuleClash = -9;

// The type decides how columnValues turns the parameter's text into a column value: Text is
// trimmed and measured, Int is a 32-bit whole number, Price and Money become whole units at the
// quantity scale and the money scale.
enum class V { Text, Int, Price, Money };

// One input of a write procedure: the column it fills (nullptr: accepted
// and not stored) with its type and its limit in code-page-936 bytes.
struct Field {
    const char* param;
    // A parameter without a column is still declared by writeParams, so callers may pass it, but
    // columnValues skips it.
    const char* column;
    V type = V::Text;
    // 0 means that columnValues checks no length. Every Text field in the list below sets a limit.
    int bytes = 0;
    // Shown to the user in the message for a text that is too long, so a Text field needs one;
    // number errors name the parameter instead.
    const char* caption = "";
};

// Describes the insert and update pair of one kind as data, so that insertRecord, updateRecord,
// writeParams and writeRight serve all kinds with the same code.
struct KindWrite {
    const char* letter; // the kind; the partners' procedures decide by "@if_KH"
    const char* insertName;
    const char* updateName;
    // May be the same name as idParam: for "R" and "GP" "@dataid" is the parent in an insert and
    // the record itself in an update.
    const char* parentParam; // the parent of an insert
    const char* idParam;     // the record of an update
    QList<Field> fields;
};

// Checks of the records a new or changed record refers to: the code when
// one is deleted or stopped, 0 when all are there.
struct Reference {
    const char* column;
    const char* table;
    // The codes are per kind: -11 is a missing brand for goods but a missing area for partners.
    int code;
};

// The order of the entries matters, because referenceCode stops at the first record that is
// missing or stopped. Goods with both a bad brand and a bad costing method answer -11, not -13.
// Kinds that refer to nothing get an empty list.
QList<Reference> referencesOf(const BaseKind& kind)
{
    const QString table = QString::fromLatin1(kind.table).toLower();
    if (table == u"gtion")
        return {{"Branddataid", "Q_PP", -11}, {"dcid", "ction", -12}, {"GoodsProp", "xb_sp_pro", -13}};
    if (table == u"ction")
        return {{"areacid", "DQ_LX", -11}};
    if (table == u"etion")
        return {{"Department", "department", -11}};
    if (table == u"mtion")
        return {{"FZR", "etion", -11}};
    return {};
}

// The registered procedures keep references to the elements of this list, so it must stay static
// and unchanged once built. A field's place sets the place of its parameter in writeParams.
// Parameter and column names can differ, as with "@Assist", which fills hz_pz, and "@Account",
// which fills YH_ZH for partners but Account for employees.
const QList<KindWrite>& kindWrites()
{
    static const QList<KindWrite> writes = {
        {"P",
         "B_insert_sp;1",
         "B_update_sp;1",
         "@PId",
         "@dataid",
         {{"@dbName", nullptr, V::Text, 10},
          {"@wh_mc", "wh_mc", V::Text, 66, "商品全名"},
          {"@dcid", "dcid", V::Text, 25, "缺省供应商"},
          {"@AQ_DAY", "AQ_DAY", V::Int},
          {"@GoodsProp", "GoodsProp", V::Text, 50, "存货核算方法"},
          {"@Name", "Name", V::Text, 30, "简名"},
          {"@ACode", "ACode", V::Text, 50, "商品编号"},
          {"@GG", "GG", V::Text, 20, "规格"},
          {"@Type", "Type", V::Text, 20, "型号"},
          {"@Area", "Area", V::Text, 30, "产地"},
          {"@unit_mc1", "unit_mc1", V::Text, 8, "基本单位"},
          {"@unit_mc2", "unit_mc2", V::Text, 8, "辅助单位"},
          {"@Unit_pec1", "Unit_pec1", V::Price},
          {"@Unit_pec2", "Unit_pec2", V::Int},
          {"@ysPrice1", "ysPrice1", V::Price},
          {"@ysPrice2", "ysPrice2", V::Price},
          {"@ysPrice3", "ysPrice3", V::Price},
          {"@ysPrice4", "ysPrice4", V::Price},
          {"@LifeMonth", "LifeMonth", V::Int},
          {"@LifeDay", "LifeDay", V::Int},
          {"@cbsf", "cbsf", V::Int},
          {"@Notes", "Notes", V::Text, 256, "备注"},
          {"@mc_py", "mc_py", V::Text, 30, "助记码"},
          {"@BarCode", "BarCode", V::Text, 50, "条码"},
          {"@ysPrice5", "ysPrice5", V::Price},
          {"@ysPrice6", "ysPrice6", V::Price},
          {"@Price9", "Price9", V::Price},
          {"@use_lbbh", "use_lbbh", V::Int},
          {"@Assist", "hz_pz", V::Int},
          {"@Serial", "xlh_pz", V::Int},
          {"@LB2", "LB2", V::Int},
          {"@Q_PP", "Branddataid", V::Text, 25, "品牌"},
          {"@deled", "deled", V::Int},
          {"@ZX_XS_JG", "ZX_XS_JG", V::Price}}},
        {"C",
         "B_insert_DW;1",
         "B_update_DW;1",
         "@PId",
         "@dataid",
         {{"@dbName", nullptr, V::Text, 10},
          {"@wh_mc", "wh_mc", V::Text, 66, "单位全名"},
          {"@Name", "Name", V::Text, 30, "单位简名"},
          {"@ACode", "ACode", V::Text, 50, "单位编号"},
          {"@Area", "Area", V::Text, 50, "单位电话"},
          {"@DH_DZ", "DH_DZ", V::Text, 66, "单位地址"},
          {"@YZBM", "YZBM", V::Text, 50, "邮编"},
          {"@Person", "Person", V::Text, 50, "联系人"},
          {"@NSH", "NSH", V::Text, 50, "税号"},
          {"@Account", "YH_ZH", V::Text, 50, "开户银行"},
          {"@SKTotal00", "SKTotal00", V::Money}, // the supplier's goes to FkTotal00
          {"@FKTotal00", nullptr, V::Money},
          {"@BZ", "Notes", V::Text, 1000, "备注"},
          {"@mc_py", "mc_py", V::Text, 30, "助记码"},
          {"@if_KH", "if_KH", V::Int},
          {"@Areacid", "areacid", V::Text, 25, "地区"},
          {"@CZ", "CZ", V::Text, 50, "传真号"},
          {"@ysprice", "ysPrice", V::Int},
          {"@upperlimit", "SK_LMT", V::Money},
          {"@FK_LMT", "FK_LMT", V::Money},
          {"@Rdate", "RDate", V::Int},
          {"@deled", "deled", V::Int}}},
        {"R",
         "B_insert_dqlx;1",
         "B_update_dqlx;1",
         "@dataid",
         "@dataid",
         {{"@wh_mc", "wh_mc", V::Text, 66, "地区全名"},
          {"@ACode", "ACode", V::Text, 50, "地区编号"},
          {"@Notes", "Notes", V::Text, 256, "备注"},
          {"@mc_py", "mc_py", V::Text, 30, "助记码"},
          {"@deled", "deled", V::Int}}},
        {"K",
         "B_Insert_ck;1",
         "B_update_ck;1",
         "@Pid",
         "@dataid",
         {{"@dbname", nullptr, V::Text, 10},
          {"@wh_mc", "wh_mc", V::Text, 66, "仓库全名"},
          {"@Name", "Name", V::Text, 30, "仓库简名"},
          {"@ACode", "ACode", V::Text, 50, "仓库编号"},
          {"@Notes", "Notes", V::Text, 256, "备注"},
          {"@mc_py", "mc_py", V::Text, 30, "助记码"},
          {"@deled", "deled", V::Int}}},
        {"E",
         "B_Insert_zy;1",
         "B_update_zy;1",
         "@PId",
         "@dataid",
         {{"@dbName", nullptr, V::Text, 10},
          {"@wh_mc", "wh_mc", V::Text, 60, "职员全名"},
          {"@ACode", "aCode", V::Text, 25, "职员编号"},
          {"@Department", "Department", V::Text, 25, "所在部门"},
          {"@DH", "DH", V::Text, 20, "联系电话"},
          {"@DZ", "DZ", V::Text, 66, "住址"},
          {"@Notes", "Notes", V::Text, 256, "备注"},
          {"@mc_py", "mc_py", V::Text, 30, "助记码"},
          {"@YG_SR", "YG_SR", V::Text, 10, "出生日期"},
          {"@UpperLimit", "XY_MAX_LMT", V::Money},
          {"@clk", "clk", V::Int},
          {"@deled", "deled", V::Int},
          {"@ZR_RQ", "ZR_RQ", V::Text, 19, "入职日期"},
          {"@Account", "Account", V::Text, 66, "银行帐号"},
          {"@XB", "XB", V::Text, 2, "性别"}}},
        {"D",
         "B_Insert_Bm;1",
         "B_update_Bm;1",
         "@Pid",
         "@dataId",
         {{"@wh_mc", "wh_mc", V::Text, 66, "部门全名"},
          {"@aCode", "ACode", V::Text, 50, "部门编号"},
          {"@Notes", "Notes", V::Text, 50, "备注"},
          {"@mc_py", "mc_py", V::Text, 30, "助记码"},
          {"@deled", "deled", V::Int}}},
        {"J",
         "B_Insert_j;1",
         "B_update_j;1",
         "@Pid",
         "@dataid",
         {{"@wh_mc", "wh_mc", V::Text, 66, "结算方式全名"},
          {"@ACode", "ACode", V::Text, 50, "结算方式编号"},
          {"@BZ", "REMARK", V::Text, 66, "备注"},
          {"@mc_py", "mc_py", V::Text, 30, "助记码"}}},
        {"M",
         "B_Insert_m;1",
         "B_update_m;1",
         "@Pid",
         "@dataId",
         {{"@wh_mc", "wh_mc", V::Text, 66, "项目全名"},
          {"@ACode", "ACode", V::Text, 50, "项目编号"},
          {"@BZ", "Remark", V::Text, 256, "备注"},
          {"@mc_py", "mc_py", V::Text, 30, "助记码"},
          {"@FzR", "FZR", V::Text, 25, "负责人"},
          {"@ZBLX", "ZBLX", V::Int}}},
        {"GP",
         "B_Insert_xx;1",
         "B_update_xx;1",
         "@dataid",
         "@dataid",
         {{"@wh_mc", "wh_mc", V::Text, 66, "名称"},
          {"@ACode", "ACode", V::Text, 50, "编号"},
          {"@Notes", "Notes", V::Text, 66, "备注"},
          {"@mc_py", "mc_py", V::Text, 30, "助记码"},
          {"@Pacid", "Pacid", V::Text, 50, "属性对应科目"},
          {"@Iacid", "Iacid", V::Text, 50, "收入对应科目"},
          {"@Oacid", "Oacid", V::Text, 50, "支出对应科目"},
          {"@Cacid", "Cacid", V::Text, 50, "成本差异科目"},
          {"@Wacid", "Wacid", V::Text, 50, "委外加工科目"},
          {"@deled", "deled", V::Int}}},
        {"Q",
         "suc_insert_pp;1",
         "suc_update_pp;1",
         "@PId",
         "@dataid",
         {{"@dbname", nullptr, V::Text, 10},
          {"@wh_mc", "wh_mc", V::Text, 66, "品牌全名"},
          {"@ACode", "ACode", V::Text, 50, "品牌编号"},
          {"@Notes", "Notes", V::Text, 256, "备注"},
          {"@mc_py", "mc_py", V::Text, 30, "助记码"},
          {"@deled", "deled", V::Int}}},
        {"A",
         "suc_insert_km;1",
         "suc_update_km;1",
         "@Pid",
         "@dataid",
         {{"@dbname", nullptr, V::Text, 10},
          {"@wh_mc", "wh_mc", V::Text, 60, "科目全名"},
          {"@Name", "Name", V::Text, 30, "科目简名"},
          {"@ACode", "aCode", V::Text, 25, "科目编号"},
          {"@BZ", "Notes", V::Text, 256, "备注"},
          {"@mc_py", "mc_py", V::Text, 255, "助记码"}}},
    };
    return writes;
}

// The kind a write acts on: the partners' procedures serve customers and
// suppliers and tell them by "@if_KH".
const BaseKind& writeKind(const ProcedureCall& call, const KindWrite& w)
{
    // Any value of "@if_KH" other than 1, including a blank that reads as 0, selects the
    // suppliers. The result is dereferenced at once, so every letter in kindWrites must be one
    // that kindByLetter knows.
    if (QLatin1StringView(w.letter) == u"C")
        return *kindByLetter(call.integer(u"@if_KH") == 1 ? QStringLiteral("C") : QStringLiteral("B"));
    return *kindByLetter(QString::fromLatin1(w.letter));
}

// Reads a number that was passed as text and returns it as a whole count of units at the given
// scale, so that no floating point is involved. A blank counts as 0; text that does not parse
// throws and names the parameter.
qint64 numberUnits(const ProcedureCall& call, const Field& f, int scale)
{
    const QString t = call.text(QString::fromLatin1(f.param)).trimmed();
    if (t.isEmpty())
        return 0;
    const auto d = Decimal::parse(t);
    if (!d)
        throw DbError(QStringLiteral("参数 %1 的值 '%2' 不是数字。").arg(QLatin1StringView(f.param), t));
    return d->unitsAt(scale);
}

// The column values of a write, checked against their byte limits.
QList<std::pair<QString, QVariant>> columnValues(const ProcedureCall& call, const KindWrite& w, const BaseKind& kind)
{
    QList<std::pair<QString, QVariant>> values;
    for (const Field& f : w.fields) {
        // Leaving the field out here keeps it out of both the INSERT and the UPDATE, which are
        // built from this list alone.
        if (!f.column)
            continue;
        QString column = QString::fromLatin1(f.column);
        // Both partner lists send their opening balance in "@SKTotal00"; only the target column
        // differs. "@FKTotal00" has no column, so the two can never fill FkTotal00 twice.
        if (kind.partner == 0 && column == u"SKTotal00")
            column = QStringLiteral("FkTotal00"); // a supplier's opening balance is payable
        QVariant v;
        switch (f.type) {
        case V::Text: {
            QString t = call.text(QString::fromLatin1(f.param)).trimmed();
            // The limit counts bytes and not characters: a full name limited to 66 holds 33
            // Chinese characters, and a 34th makes 68 bytes and throws. The text is refused rather
            // than cut, so nothing is lost unnoticed.
            if (f.bytes > 0 && cp936::byteLength(t) > f.bytes)
                throw DbError(QStringLiteral("%1不能超过%2个字节（一个汉字占2个字节）！").arg(QString::fromUtf8(f.caption)).arg(f.bytes));
            // The literal is an empty QString but not a null one, which is why a blank is replaced
            // by it instead of being passed on as it came.
            v = t.isEmpty() ? QStringLiteral("") : t; // never NULL
            break;
        }
        case V::Int: {
            // The columns are 32-bit INTEGERs: a larger number is refused, not
            // left to the engine (PostgreSQL fails the statement).
            const qint64 n = numberUnits(call, f, 0);
            // 2147483647 still passes, 2147483648 throws. The test works on 64 bits, before
            // anything is narrowed.
            if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
                throw DbError(QStringLiteral("参数 %1 的值 %2 超出范围。").arg(QLatin1StringView(f.param)).arg(n));
            v = n;
            break;
        }
        case V::Price:
            // Prices share the quantity scale, and so does the unit relation Unit_pec1, which
            // completeValues later tests as such a count of units.
            v = numberUnits(call, f, Decimal::kQuantityScale);
            break;
        case V::Money:
            v = numberUnits(call, f, Decimal::kMoneyScale);
            break;
        }
        values.append({column, v});
    }
    return values;
}

// Ignores case because the lists spell columns differently, for example "aCode" and "ACode". A
// column that the kind does not write gives an invalid QVariant, which completeValues tells apart
// from a blank one.
QVariant valueOf(const QList<std::pair<QString, QVariant>>& values, const QString& column)
{
    for (const auto& [c, v] : values)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

// Replaces an existing value only. For a column that is not in the list it does nothing, so a
// default can never add a column to the statement.
void setValue(QList<std::pair<QString, QVariant>>& values, QStringView column, const QVariant& value)
{
    for (auto& [c, v] : values)
        if (c.compare(column, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
}

// Completes and checks what every kind shares: the full name is required,
// a blank mnemonic is made from it, goods fall back to the built-in
// costing method and need a unit relation above 0.
void completeValues(const BaseKind& kind, QList<std::pair<QString, QVariant>>& values)
{
    // The texts were trimmed in columnValues, so a name made of spaces alone is refused here too.
    const QString name = valueOf(values, QString::fromLatin1(kind.nameColumn)).toString();
    if (name.isEmpty())
        throw DbError(QStringLiteral("全名不能为空!"));
    // isValid() is false for a kind without the column, which is then left alone. The mnemonic
    // made here is cut to 30 bytes because it comes after the length check in columnValues;
    // without the cut a long name could exceed the column limit that most kinds have.
    if (valueOf(values, QStringLiteral("mc_py")).isValid() && valueOf(values, QStringLiteral("mc_py")).toString().isEmpty())
        setValue(values, u"mc_py", cp936::leftBytes(TextToPinyinInitials(name), 30));
    if (QLatin1StringView(kind.table) == u"gtion") {
        // Must come before referenceCode, which then checks the built-in method like one that the
        // user chose.
        if (valueOf(values, QStringLiteral("GoodsProp")).toString().isEmpty())
            setValue(values, u"GoodsProp", QStringLiteral("00001"));
        // The value is a count of units at the quantity scale, so a blank, a zero and a negative
        // relation all end here.
        if (valueOf(values, QStringLiteral("Unit_pec1")).toLongLong() <= 0)
            throw DbError(QStringLiteral("单位关系不能为零!"));
    }
}

// Returns the code of the first reference that has no row or whose deled is not 0. A reference
// that is empty or names the root counts as not chosen and is skipped.
int referenceCode(Connection& c, const BaseKind& kind, const QList<std::pair<QString, QVariant>>& values)
{
    for (const Reference& r : referencesOf(kind)) {
        const QString id = valueOf(values, QString::fromLatin1(r.column)).toString();
        if (id.isEmpty() || id == kRootId)
            continue;
        SqlQuery q(c, QStringLiteral("SELECT deled FROM %1 WHERE dataid = :id").arg(QLatin1StringView(r.table)));
        q.bind(QStringLiteral("id"), id).exec();
        if (!q.next() || q.value(0).toInt() != 0)
            return r.code;
    }
    return 0;
}

// Whether bills use goods of a costing method.
bool methodHasBills(Connection& c, const QString& method)
{
    // Two kinds of use count for goods of the method: posted rows, tested by the condition from
    // goodsHasPostedRows, and rows in cddraft that name the goods in scid. The search ends at the
    // first hit, since only the existence of a row matters.
    SqlQuery q(c,
               QStringLiteral(
                   "SELECT 1 FROM gtion g WHERE g.GoodsProp = :m AND (%1 OR EXISTS (SELECT 1 FROM cddraft d WHERE d.scid = g.dataid))")
                   .arg(goodsHasPostedRows(QStringLiteral("g.dataid"), QStringLiteral("g.dataid"))));
    q.bind(QStringLiteral("m"), method).exec();
    return q.next();
}

// An employee counts as an operator when B_ZYqx has a row with this id in zcid.
bool isOperator(Connection& c, const QString& employee)
{
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM B_ZYqx WHERE zcid = :z"));
    q.bind(QStringLiteral("z"), employee).exec();
    return q.next();
}

// Codes of a change that only some kinds have (update of an existing
// record): goods that bills use keep their costing method, a costing
// method with bills keeps its accounts, an operator cannot leave.
int updateCode(Connection& c, const BaseKind& kind, const QString& id, const QList<std::pair<QString, QVariant>>& values)
{
    // Compares the new values with those still stored, so it must run before the UPDATE. 0 lets
    // the change through.
    const QString table = QString::fromLatin1(kind.table).toLower();
    if (table == u"gtion") {
        SqlQuery q(c, QStringLiteral("SELECT GoodsProp FROM gtion WHERE dataid = :id"));
        q.bind(QStringLiteral("id"), id).exec();
        // The use is looked up only when the costing method really differs. Saving goods in use
        // with the method unchanged therefore passes, and skips the search through the tables that
        // may use them.
        if (q.next() && q.value(0).toString() != valueOf(values, QStringLiteral("GoodsProp")).toString() && !usedBy(c, kind, id).isEmpty())
            return -10;
    } else if (table == u"xb_sp_pro") {
        SqlQuery q(c, QStringLiteral("SELECT Pacid, Iacid, Oacid, Cacid, Wacid FROM xb_sp_pro WHERE dataid = :id"));
        q.bind(QStringLiteral("id"), id).exec();
        if (q.next()) {
            const char* accounts[] = {"Pacid", "Iacid", "Oacid", "Cacid", "Wacid"};
            bool changed = false;
            // Collects over all five accounts, so one different account is enough; the bills are
            // searched only after that.
            for (int i = 0; i < 5; ++i)
                changed |= q.value(i).toString() != valueOf(values, QString::fromLatin1(accounts[i])).toString();
            if (changed && methodHasBills(c, id))
                return -10;
        }
    } else if (table == u"etion") {
        // Only a stopped state being saved matters here. An operator's other data can be changed
        // freely as long as deled stays 0.
        if (valueOf(values, QStringLiteral("deled")).toLongLong() != 0 && isOperator(c, id))
            return -12;
    }
    return 0;
}

// Whether the record clashes under the base-data rule; "@nRepeats" then
// tells what repeats (1 the code, 2 the full name, 3 both), so that the
// refusal names it.
bool ruleClash(ProcedureCall& call, const BaseKind& kind, const QList<std::pair<QString, QVariant>>& values, const QString& self)
{
    // self is empty for an insert and the record's own id for an update, so that a record saved
    // with its code and name unchanged does not clash with itself.
    const int repeats = clashesWithRule(call.connection(), kind, valueOf(values, QString::fromLatin1(kind.codeColumn)).toString(),
                                        valueOf(values, QString::fromLatin1(kind.nameColumn)).toString(), self);
    // Set without a clash as well, so that the caller reads 0 and not the value it passed in.
    call.setValue(u"@nRepeats", repeats);
    return repeats != 0;
}

// Checks first and writes last: each refusal returns before the new id is taken and before any row
// is written. The order of the checks decides which code the dialog gets when several would apply,
// and bad input throws before the parent is even read.
void insertRecord(ProcedureCall& call, const KindWrite& w)
{
    Connection& c = call.connection();
    const BaseKind& kind = writeKind(call, w);
    auto values = columnValues(call, w, kind);
    completeValues(kind, values);
    // A blank parent means the top level, so from here on the code has to deal with the root id
    // only.
    QString parentId = call.text(QString::fromLatin1(w.parentParam)).trimmed();
    if (parentId.isEmpty())
        parentId = kRootId;
    // The root's row first, then the parent's: concurrent inserts of a
    // kind take their record numbers one after the other.
    if (parentId != kRootId && kind.hasRootRow)
        readTreeRecord(c, kind, kRootId, true);
    const auto parent = readTreeRecord(c, kind, parentId, true);
    // A stopped class takes no new records, but the root is exempt from this test, so the top
    // level stays open whatever its own row says.
    if (!parent || (parent->stopped && parentId != kRootId)) {
        call.setReturnValue(kNoParent);
        return;
    }
    // Depth has no return code of its own; the refusal goes out as an error with its text from
    // depthRefusal.
    if (!mayHaveChildren(kind, parentId))
        throw DbError(depthRefusal(kind));
    // Only a parent without children needs these checks. One that already has some is a class, and
    // a further child does not change what it is.
    if (parentId != kRootId && parent->child == 0) { // the parent becomes a class
        // Stock is tested before use, so goods that have both answer -2 and not -8.
        if (QLatin1StringView(kind.table) == u"gtion" && hasStock(c, parentId)) {
            call.setReturnValue(kHasStock);
            return;
        }
        if (!usedBy(c, kind, parentId).isEmpty()) {
            call.setReturnValue(kUsedCannotBeClass);
            return;
        }
    }
    if (const int code = referenceCode(c, kind, values)) {
        call.setReturnValue(code);
        return;
    }
    // The empty id stands for a record that does not exist yet, so every stored record is
    // compared.
    if (ruleClash(call, kind, values, QString())) {
        call.setReturnValue(kRuleClash);
        return;
    }
    // Derived only now, while the parent's row read above is still the one in force, and directly
    // before the row that takes the id is inserted.
    const QString id = newChildId(c, kind, parentId);
    QStringList columns{QStringLiteral("dataid"), QStringLiteral("Pid"), QStringLiteral("Lel"), QStringLiteral("child")};
    // An id has 5 characters per level. With a root row the root's own 5 are not counted: 10
    // characters give 10 / 5 - 1 = level 1, without a root row 10 / 5 = level 2. child starts at 0
    // because a new record has nothing below it.
    QVariantList binds{id, parentId, int(kind.hasRootRow ? id.size() / 5 - 1 : id.size() / 5), 0};
    // Kinds with autoRec leave Rec out of the INSERT; the others need a number of their own from
    // nextRecordNumber.
    if (!kind.autoRec) {
        columns << QStringLiteral("Rec");
        binds << nextRecordNumber(c, kind);
    } else { // an account: under its parent, on its side
        columns << QStringLiteral("F_jlid") << QStringLiteral("direction");
        // The account takes over its parent's direction, or "d" when the parent has none, and
        // keeps the parent's rec in F_jlid.
        binds << parent->rec << (parent->direction.isEmpty() ? QStringLiteral("d") : parent->direction);
    }
    // columns and binds run in parallel: each name added to one needs its value at the same place
    // in the other.
    for (const auto& [column, value] : values) {
        columns << column;
        binds << value;
    }
    QStringList marks;
    // Markers are numbered by position, so dataid is ":v0", Pid ":v1", Lel ":v2" and child ":v3",
    // and the loop over binds below uses the same numbers.
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral(":v%1").arg(i);
    SqlQuery q(
        c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QString::fromLatin1(kind.table), columns.join(u", "), marks.join(u", ")));
    for (int i = 0; i < binds.size(); ++i)
        q.bind(QStringLiteral("v%1").arg(i), binds[i]);
    q.exec();
    // Keeps the parent's count equal to its rows; a later insert, deleteRecord and writeRight all
    // judge by it whether a record is a class. Where the kind has no root row, the top level has
    // no count to raise. deleteRecord lowers the count under the same condition.
    if (parentId != kRootId || kind.hasRootRow)
        addToChildCount(c, kind, parentId, 1);
    call.setReturnValue(0);
}

// Overwrites all stored columns of the kind, not just the changed ones, so a parameter left blank
// clears its column or sets it to 0. dataid, Pid, Lel and child are not among the fields, so an
// update can never move a record in the tree.
void updateRecord(ProcedureCall& call, const KindWrite& w)
{
    Connection& c = call.connection();
    const BaseKind& kind = writeKind(call, w);
    const QString id = call.text(QString::fromLatin1(w.idParam)).trimmed();
    auto values = columnValues(call, w, kind);
    completeValues(kind, values);
    // The values were built and completed before this, so a blank name throws even when the record
    // is already gone.
    if (id.isEmpty() || id == kRootId || !readTreeRecord(c, kind, id, true)) {
        call.setReturnValue(kDeleted);
        return;
    }
    requireSeenRecord(c, call.caller(), QString::fromLatin1(kind.letter), id);
    // The first check that fails decides the answer. Goods with a stopped brand and a repeated
    // code get -11, and "@nRepeats" is then not set.
    if (const int code = referenceCode(c, kind, values)) {
        call.setReturnValue(code);
        return;
    }
    if (ruleClash(call, kind, values, id)) {
        call.setReturnValue(kRuleClash);
        return;
    }
    // Comes last of the checks and has to stay before the UPDATE, because it reads the old values
    // from the row that is about to be overwritten.
    if (const int code = updateCode(c, kind, id, values)) {
        call.setReturnValue(code);
        return;
    }
    QStringList sets;
    // Names come from the kind's field list and only the values are bound, as ":v0", ":v1" and so
    // on in list order; the id has a marker of its own.
    for (int i = 0; i < values.size(); ++i)
        sets << QStringLiteral("%1 = :v%2").arg(values[i].first).arg(i);
    SqlQuery q(c, QStringLiteral("UPDATE %1 SET %2 WHERE dataid = :id").arg(QString::fromLatin1(kind.table), sets.join(u", ")));
    for (int i = 0; i < values.size(); ++i)
        q.bind(QStringLiteral("v%1").arg(i), values[i].second);
    q.bind(QStringLiteral("id"), id).exec();
    // No changed row, although the record was found above, is reported as a failure instead of a
    // silent success.
    call.setReturnValue(q.rowsAffected() > 0 ? 0 : kDbFailure);
}

// Declares the key first, then every field in list order, including those without a column.
QList<ProcParam> writeParams(const KindWrite& w, const char* key)
{
    QList<ProcParam> params{text(key, 50)};
    // Numbers are declared as text of 30 because numberUnits parses them itself. Short texts get
    // at least 10: "@XB" with its limit of 2 is declared as 10, and the real limit is enforced in
    // columnValues.
    for (const Field& f : w.fields)
        params.append(text(f.param, f.type == V::Text ? qMax(f.bytes, 10) : 30));
    // What a refusal -9 found repeated (1 code, 2 full name, 3 both).
    params.append(param::integer("@nRepeats", param::InOut));
    return params;
}

// The right of a write: the list's add right, its class right when the
// parent is a leaf that becomes a class, its modify right for an update.
CallRightRule writeRight(const KindWrite& w, bool insert)
{
    // The rule runs at each call, long after this function has returned. It holds w by reference,
    // so w must be an element of the static list; insert is copied.
    return [&w, insert](const ProcedureCall& call) {
        const BaseKind& kind = writeKind(call, w);
        CallRight need{.changes = true, .functionRight = kind.functionRight, .detailRight = insert ? kAddDetail : kModifyDetail};
        if (insert) {
            const QString parentId = call.text(QString::fromLatin1(w.parentParam)).trimmed();
            if (!parentId.isEmpty() && parentId != kRootId) {
                // A parent that does not exist leaves the add right in place; insertRecord then
                // answers -3 for it.
                const auto parent = readTreeRecord(call.connection(), kind, parentId);
                // The same test as in insertRecord for a parent that becomes a class. The class
                // right replaces the add right here and is not asked for on top of it.
                if (parent && parent->child == 0)
                    need.detailRight = kClassDetail;
            }
        }
        return need;
    };
}

// "B_HQ_Base;1": "@cBase" the kind's letter, "@szdataid" the id: one row
// with the record's columns and the names of the records it refers to;
// no row when there is none or the caller's data rights leave it out.
void readRecord(ProcedureCall& call)
{
    const BaseKind& kind = requiredKind(call.text(u"@cBase"), "@cBase");
    QList<std::pair<QString, QVariant>> values{{QStringLiteral("id"), call.text(u"@szdataid").trimmed()}};
    // Returns a condition for the WHERE clause and may add its bind values to the list, so it must
    // run before selectRecords receives both.
    const QString rights = andKindDataRights(call, QString::fromLatin1(kind.letter), values);
    call.setResult(selectRecords(call.connection(), kind, QStringLiteral("t.dataid = :id") + rights, values));
    call.setReturnValue(0);
}

// "B_Jc_spxlh;1": "@dataid" a product, "@Assist" its new tracking (0
// none, 1 batches, 2 serial numbers), "@serial" the serial choice. -1 when
// the product has stock (its tracking cannot change), -5 when there is no
// such product, else 0.
void changeTracking(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString id = call.text(u"@dataid").trimmed();
    // The stored tracking is read first because only a real change of it is refused for a product
    // with stock.
    SqlQuery q(c, QStringLiteral("SELECT hz_pz FROM gtion WHERE dataid = :id"));
    q.bind(QStringLiteral("id"), id).exec();
    // The root is refused even when the table has a row for it, since it is no product.
    if (!q.next() || id == kRootId) {
        call.setReturnValue(kDeleted);
        return;
    }
    const qint64 assist = call.integer(u"@Assist");
    if (assist < 0 || assist > 2)
        throw DbError(QStringLiteral("商品管理方式只能是 0、1 或 2。"));
    // With the same tracking as stored the stock does not matter, so the serial choice of a
    // product in stock can still change: stored 2 and asked 2 passes, stored 2 and asked 1 answers
    // -1.
    if (q.value(0).toLongLong() != assist && hasStock(c, id)) {
        call.setReturnValue(-1);
        return;
    }
    // The serial choice has a meaning only for tracking 2; for 0 and 1 it is stored as 0, whatever
    // "@serial" says.
    SqlQuery(c, QStringLiteral("UPDATE gtion SET hz_pz = :a, xlh_pz = :s WHERE dataid = :id"))
        .bind(QStringLiteral("a"), assist)
        .bind(QStringLiteral("s"), assist == 2 ? call.integer(u"@serial") : 0)
        .bind(QStringLiteral("id"), id)
        .exec();
    call.setReturnValue(0);
}

} // namespace

void addBaseRecordProcedures(Catalogues& c)
{
    // Needs no rule for its rights here, because readRecord itself narrows the row by the caller's
    // data rights.
    c.procedures.add({.name = QStringLiteral("B_HQ_Base;1"),
                      .params = {text("@cBase", 2), text("@szdataid", 50)},
                      .body = readRecord,
                      .description = QStringLiteral("one base record of a kind by its id, with the names it refers to"),
                      .readOnly = true});
    // The loop variable has to be a reference: the bodies and right rules below capture it, and a
    // copy would be gone after each pass while the catalogue still holds them.
    for (const KindWrite& w : kindWrites()) {
        c.procedures.add({.name = QString::fromLatin1(w.insertName),
                          .params = writeParams(w, w.parentParam),
                          .body = [&w](ProcedureCall& call) { insertRecord(call, w); },
                          .description = QStringLiteral("adds a base record below a parent"),
                          .readOnly = false,
                          .rightOfCall = writeRight(w, true)});
        // Takes idParam as its key where the insert takes parentParam; the other parameters are
        // the same for both procedures.
        c.procedures.add({.name = QString::fromLatin1(w.updateName),
                          .params = writeParams(w, w.idParam),
                          .body = [&w](ProcedureCall& call) { updateRecord(call, w); },
                          .description = QStringLiteral("changes a base record"),
                          .readOnly = false,
                          .rightOfCall = writeRight(w, false)});
    }
    // Has fixed rights instead of a rule, because the procedure serves goods only and the right
    // does not depend on the call.
    c.procedures.add(
        {.name = QStringLiteral("B_Jc_spxlh;1"),
         .params = {text("@dataid", 50), param::integer("@Assist"), param::integer("@serial")},
         .body = changeTracking,
         .description = QStringLiteral("changes how a product is tracked (none, batches, serial numbers) while it has no stock"),
         .readOnly = false,
         .functionRight = 1023,
         .detailRight = kModifyDetail});
}

} // namespace ledra::db
