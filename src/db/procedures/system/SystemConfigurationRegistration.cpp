// The account set's configuration window: the option switches of a mode
// ("账套选项" 1, "财务控制" 5) with the guards of the switches that data
// depends on, the company data and the bill options.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int kOptionsRight = 3005; // 账套选项
constexpr int kFinanceRight = 3006; // 财务控制
constexpr int kFinanceMode = 5;
constexpr int kMaxBillRows = 5000;

// "X_HQ_syscon" (@lMode): the options of the mode, CONID, NAME, STATS,
// TEAMID, RENZHEN, SYSCONNAME.
void optionRows(ProcedureCall& call)
{
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT conid, Name, Stats, TeamID, RenZhen, Syscon_mc FROM Xb_syscon WHERE lMode = :m ORDER BY conid"));
    q.bind(QStringLiteral("m"), call.integer(u"@lMode", 1)).exec();
    call.setResult(q.fetchPacket({{QStringLiteral("CONID"), FieldType::Integer, 0, 0, 0},
                                  {QStringLiteral("NAME"), FieldType::String, 200, 0, 0},
                                  {QStringLiteral("STATS"), FieldType::Integer, 0, 0, 0},
                                  {QStringLiteral("TEAMID"), FieldType::Integer, 0, 0, 0},
                                  {QStringLiteral("RENZHEN"), FieldType::Integer, 0, 0, 0},
                                  {QStringLiteral("SYSCONNAME"), FieldType::String, 60, 0, 0}}));
    call.setReturnValue(0);
}

// The name (else the id) of the first row of a query of id and name; empty
// when there is none.
QString firstOf(Connection& c, const QString& sql)
{
    SqlQuery q(c, sql);
    q.exec();
    if (!q.next())
        return {};
    const QString name = q.value(1).toString().trimmed();
    return name.isEmpty() ? q.value(0).toString().trimmed() : name;
}

// "X_Savesyscon" (@lMode, @zdy1 the option, @zdy2 1 on / 0 off). Foreign
// currency accounting (88) stays on while an account is kept in a foreign
// currency, batch and serial numbers (64) while a product is tracked so.
void saveOption(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 mode = call.integer(u"@lMode", 1);
    const qint64 option = call.text(u"@zdy1").trimmed().toLongLong();
    const QString state = call.text(u"@zdy2").trimmed();
    if (state != u"0" && state != u"1")
        throw DbError(QStringLiteral("选项的状态只能是 1 或 0。"));
    SqlQuery known(c, QStringLiteral("SELECT 1 FROM Xb_syscon WHERE conid = :o AND lMode = :m"));
    known.bind(QStringLiteral("o"), option).bind(QStringLiteral("m"), mode).exec();
    if (!known.next())
        throw DbError(QStringLiteral("没有选项 %1。").arg(option));
    if (state == u"0" && option == 88) {
        const QString account =
            firstOf(c, QStringLiteral("SELECT dataid, wh_mc FROM ation_pz WHERE JC_WB = 1 AND deled = 0 ORDER BY aCode, dataid"));
        if (!account.isEmpty())
            throw DbError(QStringLiteral("会计科目 \"%1\" 已经核算了外币，不能取消配置。").arg(account));
    }
    if (state == u"0" && option == 64) {
        const QString goods = firstOf(c, QStringLiteral("SELECT dataid, wh_mc FROM gtion WHERE hz_pz <> 0 AND deled = 0 ORDER BY dataid"));
        if (!goods.isEmpty())
            throw DbError(QStringLiteral("商品 \"%1\" 已经使用了批号序列号管理，不能取消配置。").arg(goods));
    }
    SqlQuery u(c, QStringLiteral("UPDATE Xb_syscon SET Stats = :s WHERE conid = :o"));
    u.bind(QStringLiteral("s"), state.toInt()).bind(QStringLiteral("o"), option).exec();
    call.setReturnValue(0);
}

CallRight optionRight(const ProcedureCall& call)
{
    return CallRight{.changes = true, .functionRight = call.integer(u"@lMode", 1) == kFinanceMode ? kFinanceRight : kOptionsRight};
}

// "X_Savesysdata" (@szOrder1..@szOrder17): group "0" (@szOrder17) stores
// the company data, group "1" the bill options (the most rows of a bill,
// at most 5000, the default VAT rate, the purchase price difference
// warning).
void saveSystemData(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString group = call.text(u"@szOrder17").trimmed();
    const auto store = [&](const char* name, const char* param) {
        writeSysValue(c, QString::fromLatin1(name), QStringLiteral("") + call.text(QString::fromLatin1(param)).trimmed(),
                      SysValueSide::Finance); // an absent value stored empty
    };
    if (group == u"0") {
        static const std::pair<const char*, const char*> kCompany[] =
            {{"companyfullname", "@szOrder5"}, {"companyname", "@szOrder3"},    {"LegalMan", "@szOrder14"}, {"address", "@szOrder6"},
             {"taxno", "@szOrder7"},           {"bankandtaxno", "@szOrder8"},   {"tel", "@szOrder4"},       {"FaxNo", "@szOrder15"},
             {"menstock", "@szOrder13"},       {"AdjustTaxTotal", "@szOrder16"}};
        for (const auto& [name, param] : kCompany)
            store(name, param);
    } else if (group == u"1") {
        bool ok = false;
        const int rows = call.text(u"@szOrder9").trimmed().toInt(&ok);
        if (!ok || rows <= 0)
            throw DbError(QStringLiteral("请录入正确的单据最大行数。"));
        if (rows > kMaxBillRows)
            throw DbError(QStringLiteral("单据最大行数不能高于5000。"));
        for (const char* param : {"@szOrder11", "@szOrder12"}) {
            const QString v = call.text(QString::fromLatin1(param)).trimmed();
            bool number = v.isEmpty();
            v.toDouble(&number);
            if (!v.isEmpty() && !number)
                throw DbError(QStringLiteral("“%1”不是数值。").arg(v.left(20)));
        }
        writeSysValue(c, QStringLiteral("billrow"), QString::number(rows), SysValueSide::Finance);
        store("allrate", "@szOrder11");
        store("BuyPriceDiffer", "@szOrder12");
    } else {
        throw DbError(QStringLiteral("X_Savesysdata 没有分组“%1”。").arg(group.left(4)));
    }
    call.setReturnValue(0);
}

} // namespace

void registerSystemConfiguration(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("X_HQ_syscon;1"),
                      .params = {integer("@lMode")},
                      .body = optionRows,
                      .description = QStringLiteral("the option switches of a mode (1 账套选项, 5 财务控制)"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("X_Savesyscon"),
                      .params = {integer("@lMode"), text("@zdy1", 10), text("@zdy2", 10)},
                      .body = saveOption,
                      .description = QStringLiteral("switches an option of a mode on or off"),
                      .rightOfCall = optionRight});
    QList<ProcParam> orders;
    static const QList<QByteArray> names = [] {
        QList<QByteArray> out;
        for (int i = 1; i <= 17; ++i)
            out.append("@szOrder" + QByteArray::number(i));
        return out;
    }();
    for (const QByteArray& n : names)
        orders.append(text(n.constData(), 100));
    c.procedures.add({.name = QStringLiteral("X_Savesysdata"),
                      .params = orders,
                      .body = saveSystemData,
                      .description = QStringLiteral("stores the company data (group 0) or the bill options (group 1)"),
                      .functionRight = kOptionsRight});
}

} // namespace ledra::db
