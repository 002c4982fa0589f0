/*
 * Keeps the named system values of two tables as one store. Reads and writes try the caller's side
 * first and the other side second, through the same small helpers, and an insert happens only
 * after both updates matched nothing. Beside the store stands a fixed list that ties each
 * client-writable name to the functions allowed to change it; the store itself does not consult
 * it, so callers must check the right beforehand.
 */
#include "db/procedures/system/SysValues.h"

#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"

namespace ledra::db {
namespace {

// The result is put into SQL text as a table name, which cannot be bound; it comes only from these
// two constants.
const QString& tableOf(SysValueSide side)
{
    static const QString trade = QStringLiteral("SysData");
    static const QString finance = QStringLiteral("Xb_xtdata_cw");
    return side == SysValueSide::Trade ? trade : finance;
}

SysValueSide other(SysValueSide side)
{
    return side == SysValueSide::Trade ? SysValueSide::Finance : SysValueSide::Trade;
}

// Leaves value untouched when the name is absent. An existing row counts as found even if its text
// is empty, so an empty value on the own side hides one on the other side.
bool readFrom(Connection& c, SysValueSide side, const QString& name, QString& value)
{
    // Several rows may differ only in letter case; the ordering settles which one is read.
    SqlQuery q(c, QStringLiteral("SELECT SubValue FROM %1 WHERE lower(SubName) = lower(:n) ORDER BY SubName").arg(tableOf(side)));
    q.bind(QStringLiteral("n"), name).exec();
    if (!q.next())
        return false;
    value = q.value(0).toString();
    return true;
}

// Changes each row whose name matches ignoring case, and reports whether there was one.
// writeSysValue relies on that answer to decide whether to go on to the other table or to insert.
bool updateIn(Connection& c, SysValueSide side, const QString& name, const QString& value)
{
    SqlQuery q(c, QStringLiteral("UPDATE %1 SET SubValue = :v WHERE lower(SubName) = lower(:n)").arg(tableOf(side)));
    q.bind(QStringLiteral("v"), value).bind(QStringLiteral("n"), name).exec();
    return q.rowsAffected() > 0;
}

// Function numbers are the rights that permit writing the value; 0 in otherFunction means there is
// no second one.
struct WritableValue {
    const char* name;
    int function;
    int otherFunction = 0; // a second window that maintains it
};

// Names as the windows spell them; matched ignoring case.
constexpr WritableValue kWritable[] = {
    {"SNLex1", 3096},
    {"SNLex2", 3096},
    {"SNLex3", 3096},
    {"SNMax", 3096}, // 单据编号格式设置
    {"FormulaPrice1", 3047},
    {"FormulaPrice2", 3047},
    {"FormulaPrice3", 3047}, // 设置商品价格
    {"FormulaPrice4", 3047},
    {"FormulaPrice5", 3047},
    {"FormulaPrice6", 3047},
    {"FULLSALENAME", 3212},
    {"FULLSALEPERCENT", 3212}, // 畅销商品表
    {"UNSALENAME", 3213},
    {"UNSALEPERCENT", 3213},  // 滞销商品表
    {"iniover", 3002},        // 启用账套
    {"period", 3007, 3002},   // 会计期间, 启用账套
    {"AutoBackupdays", 3014}, // 备份
    {"CurrentYear", 3007},
    {"OpenPeriod", 3007}, // 会计期间
    {"JxcPeriod", 3447},  // 进销存期末结账
    {"RPOpenMonth", 3391},
    {"RPInitOver", 3394},
    {"RPSettleDate", 3407},    // 出纳
    {"PZSubjectRPHint", 3287}, // 凭证录入
    {"TaxIniJe", 3426},        // 个人所得税设置
    // 工资分配设置, 分配设置
    {"PayAllotSetup", 3438, 3437},
    {"InitSetup", 3457, 3001},
    {"usesamecostmode", 3457},
    {"mendatabase", 3457},
    {"remoteserver", 3457}, // 接收总公司数据
    // 账套初始设置: the company, the links of stock and fixed assets with the
    // books, the industry, the account code lengths, currency and manager.
    {"companyfullname", 3001},
    {"companyname", 3001},
    {"ADDRESS", 3001},
    {"TEL", 3001},
    {"FaxNo", 3001},
    {"LEGALMAN", 3001},
    {"POSTCODE", 3001},
    {"TAXNO", 3001},
    {"BANKANDTAXNO", 3001},
    {"UNITMEMO", 3001},
    {"JXCAndCW", 3001},
    {"FixAndCW", 3001},
    {"TradeAtype", 3001},
    {"vtGroupNo", 3001, 3005},
    {"AcIDLength2", 3001, 3005},
    {"AcIDLength3", 3001, 3005},
    {"AcIDLength4", 3001, 3005},
    {"AcIDLength5", 3001, 3005},
    {"AcIDLength6", 3001, 3005},
    {"AcIDLength7", 3001, 3005},
    {"AcIDLength8", 3001, 3005},
    {"AcIDLength9", 3001, 3005},
    {"CurrencyCode", 3001},
    {"CurrencyName", 3001},
    {"EnterpriseType", 3001},
    {"EnterCharacter", 3001},
    {"AdminName", 3001},
    {"AdminID", 3001},
};

} // namespace

// The main function comes first in the list; writeRight names that one when the operator holds
// none of them. "vtgroupno" gives 3001 and 3005.
QList<int> sysValueWriteRights(const QString& name)
{
    const QString key = name.trimmed();
    for (const WritableValue& v : kWritable)
        if (key.compare(QLatin1StringView(v.name), Qt::CaseInsensitive) == 0)
            return v.otherFunction ? QList<int>{v.function, v.otherFunction} : QList<int>{v.function};
    return {};
}

QStringList clientWritableSysValues()
{
    QStringList out;
    for (const WritableValue& v : kWritable)
        out.append(QString::fromLatin1(v.name));
    return out;
}

// A name found in neither table and a value stored empty both come back as empty text, so callers
// cannot tell them apart.
QString readSysValue(Connection& c, const QString& name, SysValueSide side)
{
    const QString key = name.trimmed();
    QString value;
    if (readFrom(c, side, key, value) || readFrom(c, other(side), key, value))
        return value;
    return {};
}

// Checks the name and length before touching a table. The name is trimmed, the value is stored as
// given.
void writeSysValue(Connection& c, const QString& name, const QString& value, SysValueSide side)
{
    const QString key = name.trimmed();
    if (key.isEmpty())
        throw DbError(QStringLiteral("系统值的名称不能为空。"));
    if (value.size() > 255)
        throw DbError(QStringLiteral("系统值 %1 的内容超过 255 个字符。").arg(key));
    // The second update runs only if the first matched no row: a finance write of a name held only
    // in SysData changes SysData and adds nothing to Xb_xtdata_cw.
    if (updateIn(c, side, key, value) || updateIn(c, other(side), key, value))
        return;
    SqlQuery q(c, QStringLiteral("INSERT INTO %1 (SubName, SubValue) VALUES (:n, :v)").arg(tableOf(side)));
    q.bind(QStringLiteral("n"), key).bind(QStringLiteral("v"), value).exec();
}

// Accepts one sign before the digits and stops at the first other character: " -7abc" gives -7,
// while "-" and "abc" give 0.
int leadingInteger(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    const qsizetype digits = i;
    // At most nine digits are taken, so the number fits an int: "12345678901" gives 123456789.
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9' && i - digits < 9)
        ++i;
    if (i == digits)
        return 0;
    return t.left(i).toInt();
}

} // namespace ledra::db
