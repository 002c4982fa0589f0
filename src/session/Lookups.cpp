// Look-ups of single values of the account set: each runs one catalogue
// statement or one procedure and turns the first row or the outputs into a
// plain result. Values the caller gives travel as statement parameters.
#include "session/ClientStatements.h"
#include "session/TdmClient.h"

#include "session/messages/Messages.h"

namespace ledra::client {
namespace {

QString statement(const char16_t* name)
{
    return QString::fromUtf16(name);
}

// Lets a caller give a null field the same answer as a missing row.
int intOr(const ClientField& f, int ifNull)
{
    return f.isNull() ? ifNull : int(f.asInteger());
}

} // namespace

// Puts the values before the result set, the reverse of OpenSQLData. The look-ups below read
// fields only after it returns true.
bool TdmClient::firstRow(const QString& name, const StatementValues& values, ClientDataSet& rows)
{
    return OpenSQLData(name, rows, values);
}

// Answers -1 for a missing row or a null field, so that 0 remains a real value of the column.
int TdmClient::GetUnitYsPrice(const QString& partnerId)
{
    ClientDataSet rows;
    if (!firstRow(statement(stmt::UnitYsPrice), {{QStringLiteral("id"), partnerId}}, rows))
        return -1;
    return intOr(rows.fieldByName(u"ysprice"), -1);
}

// As with GetUnitYsPrice, -1 means not known; test for it before treating the result as yes or no.
int TdmClient::GetUnitIsClient(const QString& partnerId)
{
    ClientDataSet rows;
    if (!firstRow(statement(stmt::UnitIsClient), {{QStringLiteral("id"), partnerId}}, rows))
        return -1;
    return intOr(rows.fieldByName(u"if_KH"), -1);
}

// Here a missing row or a null gives 0, so the caller cannot tell an unknown id from a stored 0.
int TdmClient::GetGoodsHzPz(const QString& goodsId)
{
    ClientDataSet rows;
    if (!firstRow(statement(stmt::GoodsHzPz), {{QStringLiteral("id"), goodsId}}, rows))
        return 0;
    return intOr(rows.fieldByName(u"hz_pz"), 0);
}

int TdmClient::GetGoodsXlhPz(const QString& goodsId)
{
    ClientDataSet rows;
    if (!firstRow(statement(stmt::GoodsXlhPz), {{QStringLiteral("id"), goodsId}}, rows))
        return 0;
    return intOr(rows.fieldByName(u"xlh_pz"), 0);
}

double TdmClient::GetGoodsPriceField(const QString& goodsId, const QString& column)
{
    // The column travels as a value; the server maps it through its list of
    // price columns and refuses any other name.
    ClientDataSet rows;
    if (!firstRow(statement(stmt::GoodsPriceField), {{QStringLiteral("id"), goodsId}, {QStringLiteral("column"), column}}, rows))
        return 0;
    // Read by position, since the price column differs with the request. A result of 0 may also
    // mean that no row was found.
    return rows.field(0).asFloat();
}

bool TdmClient::GetFirstHzPzGoods(QString& id, QString& name)
{
    // Cleared before the query, so a false result leaves no old values with the caller.
    id.clear();
    name.clear();
    ClientDataSet rows;
    if (!firstRow(statement(stmt::FirstHzPzGoods), {}, rows))
        return false;
    id = rows.fieldByName(u"dataid").asString();
    name = rows.fieldByName(u"wh_mc").asString();
    return true;
}

bool TdmClient::PacidExists(const QString& id)
{
    ClientDataSet rows;
    // The row's contents do not matter; finding one is the answer.
    return firstRow(statement(stmt::PacidExists), {{QStringLiteral("id"), id}}, rows);
}

QString TdmClient::GetFirstLeafSubject(const QString& prefix)
{
    ClientDataSet rows;
    if (!firstRow(statement(stmt::FirstLeafSubject), {{QStringLiteral("prefix"), prefix}}, rows))
        return {};
    return rows.fieldByName(u"dataid").asString();
}

bool TdmClient::GetForeignCurrencySubject(QString& id)
{
    id.clear();
    ClientDataSet rows;
    if (!firstRow(statement(stmt::ForeignCurrencySubject), {}, rows))
        return false;
    id = rows.fieldByName(u"dataid").asString();
    return true;
}

// The default stands in for a missing row only. When a row is found its first field is returned,
// even if that is empty.
QString TdmClient::GetAtionwz(const QString& a, const QString& b, const QString& defaultValue)
{
    ClientDataSet rows;
    if (!firstRow(statement(stmt::Ationwz), {{QStringLiteral("a"), a}, {QStringLiteral("b"), b}}, rows))
        return defaultValue;
    return rows.field(0).asString();
}

void TdmClient::GetWageSubject(const QString& id, int n, QString& accountId, QString& fullName)
{
    // Empty outputs are the sign that nothing was found, as there is no return value. The id is
    // taken by reference, so it must not be the same string as an output, or it would be blank
    // before the query runs.
    accountId.clear();
    fullName.clear();
    ClientDataSet rows;
    if (!firstRow(statement(stmt::WageSubject), {{QStringLiteral("id"), id}, {QStringLiteral("n"), n}}, rows))
        return;
    accountId = rows.fieldByName(u"Atypeid").asString();
    fullName = rows.fieldByName(u"FullName").asString();
}

bool TdmClient::GetUnitIsBase(int unitId)
{
    ClientDataSet rows;
    // A unit that is not found counts as a base unit.
    if (!firstRow(statement(stmt::UnitIsBase), {{QStringLiteral("id"), unitId}}, rows))
        return true;
    return rows.fieldByName(u"JBDW").asBoolean();
}

// ORDEROVER is tested before USEROVER: 1 and 1 give 1, 0 and 1 give 2, 0 and 0 give 0. Other
// pairs, such as 2 and 0, give 255, the same answer as a missing order.
int TdmClient::GetOrderOverState(int orderCode)
{
    ClientDataSet rows;
    if (!firstRow(statement(stmt::OrderOverState), {{QStringLiteral("code"), orderCode}}, rows))
        return 255;
    const qint64 orderOver = rows.fieldByName(u"ORDEROVER").asInteger();
    const qint64 userOver = rows.fieldByName(u"USEROVER").asInteger();
    if (orderOver == 0 && userOver == 0)
        return 0;
    if (orderOver == 1)
        return 1;
    if (userOver == 1)
        return 2;
    return 255;
}

// Tells whether the bill's partner fits base kind 4 (supplier) or 5 (customer). Kind 4 needs if_KH
// 0 and kind 5 needs 1, so a value of 2 fits neither; other kinds pass.
bool TdmClient::CheckBillPartnerKind(int billCode, int billType, int kind)
{
    // Types 150 and 151 are looked up as orders, which the statement learns through "isorder".
    const bool order = billType == 150 || billType == 151;
    ClientDataSet rows;
    if (!firstRow(statement(stmt::BillPartnerKind), {{QStringLiteral("code"), billCode}, {QStringLiteral("isorder"), order ? 1 : 0}}, rows))
        return true;
    const int isClient = intOr(rows.fieldByName(u"if_KH"), -1);
    // Without a known partner there is nothing to contradict the kind, so the check passes, as it
    // does for a missing bill.
    if (isClient == -1)
        return true;
    if (kind == 4)
        return isClient == 0;
    if (kind == 5)
        return isClient == 1;
    return true;
}

QString TdmClient::GetManagerName()
{
    ClientDataSet rows;
    return firstRow(statement(stmt::ManagerName), {}, rows) ? rows.fieldByName(u"wh_mc").asString() : QString();
}

QString TdmClient::GetManagerId()
{
    ClientDataSet rows;
    return firstRow(statement(stmt::ManagerId), {}, rows) ? rows.fieldByName(u"dataid").asString() : QString();
}

bool TdmClient::HasBillRestriction(int billType)
{
    // Fetches the manager's id from the server on each call and compares ids instead of using
    // LoginOperatorIsManager. For the manager the second statement is not run.
    if (m_login.LoginOperatorId == GetManagerId())
        return true;
    ClientDataSet rows;
    if (!firstRow(statement(stmt::BillRestriction), {{QStringLiteral("billtype"), billType}}, rows))
        return false;
    return rows.field(0).asInteger() > 0;
}

bool TdmClient::BaseRecordExists(const QString& id, const QString& letter)
{
    static const QStringList kLetters{QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("K"),
                                      QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("H")};
    // Other letters are answered without a server call. The comparison is case-sensitive, so "c"
    // is refused.
    if (!kLetters.contains(letter))
        return false;
    ClientDataSet rows;
    return firstRow(statement(stmt::BaseRecordExists), {{QStringLiteral("id"), id}, {QStringLiteral("letter"), letter}}, rows);
}

QVariant TdmClient::SQLFirstValue(const QString& name, const StatementValues& values)
{
    ClientDataSet rows;
    // Tests the column count before touching the first field. The fallback is an empty string, so
    // the returned QVariant is valid even when there is no value.
    if (!firstRow(name, values, rows) || rows.fieldCount() == 0 || rows.field(0).isNull())
        return QString();
    return rows.field(0).value();
}

bool TdmClient::SetBillStyleDeleted(int billType, int value)
{
    // A negative result means failure; 0 and above count as success.
    return RunSQL(statement(stmt::BillStyleDeleted), {{QStringLiteral("billstyle"), billType}, {QStringLiteral("value"), value}}) >= 0;
}

// ---- procedures -------------------------------------------------------------------------

void TdmClient::GetCurTotal(const QString& select, const QString& accountId, const QString& goodsId, const QString& partnerId,
                            const QString& employeeId, const QString& storeId, const QString& endDate, double& quantity, double& total)
{
    controls::TParams out;
    // Names and values are paired by position, so both lists must keep the same order. The two
    // trailing zeros are placeholders for the outputs, which come back in out.
    ExecProc(QStringLiteral("Suc_HQ_Curtotal;1"),
             {QStringLiteral("@szselect"), QStringLiteral("@szacid"), QStringLiteral("@szscid"), QStringLiteral("@szdcid"),
              QStringLiteral("@szzcid"), QStringLiteral("@szccid"), QStringLiteral("@szEndDate"), QStringLiteral("@dQty"),
              QStringLiteral("@dTotal")},
             {select, accountId, goodsId, partnerId, employeeId, storeId, endDate, 0, 0}, &out);
    const controls::TParam* q = out.FindParam(u"@dQty");
    const controls::TParam* t = out.FindParam(u"@dTotal");
    // An output that is not returned reads as 0 instead of leading to a null pointer.
    quantity = q ? q->Value.toDouble() : 0;
    total = t ? t->Value.toDouble() : 0;
}

QString TdmClient::GetProjectSubjectId(const QString& name)
{
    ClientDataSet rows;
    OpenProcData(QStringLiteral("Pz_HQ_KM;1"), {QStringLiteral("@proctid"), QStringLiteral("@dbxm_mc")}, {QStringLiteral("00000"), name},
                 rows);
    // The procedure's code is not used; an empty answer means that no account was found.
    return rows.isEmpty() ? QString() : rows.fieldByName(u"acid").asString();
}

bool TdmClient::CheckAccountAttr(const QString& accountId, const QString& attribute)
{
    // The procedure answers 0 when the account has the attribute, so other codes give false.
    return ExecProc(QStringLiteral("Pz_JC_setation;1"), {QStringLiteral("@acid"), QStringLiteral("@SX_ID")}, {accountId, attribute}) == 0;
}

int TdmClient::CheckAccountSetation(const QString& accountId)
{
    return ExecProc(QStringLiteral("Pz_JC_setationxx;1"), {QStringLiteral("@acid")}, {accountId});
}

// Kind 0 accepts either attribute and asks for the second only if the first is absent, so it may
// take two procedure calls. Kinds 1 and 2 test one attribute; other kinds give false without a
// call.
bool TdmClient::CheckAccountAttrKind(const QString& accountId, int kind)
{
    switch (kind) {
    case 0:
        return CheckAccountAttr(accountId, QStringLiteral("1")) || CheckAccountAttr(accountId, QStringLiteral("2"));
    case 1:
        return CheckAccountAttr(accountId, QStringLiteral("1"));
    case 2:
        return CheckAccountAttr(accountId, QStringLiteral("2"));
    default:
        return false;
    }
}

// The goods id goes both ways: it is sent as an input and then replaced by the procedure's output.
// The replacement happens whatever the code, and the result is true when the code is negative.
bool TdmClient::GetYxcb(int billCode, const QString& dateText, QString& goodsId)
{
    controls::TParams out;
    const int code = ExecProc(QStringLiteral("suc_YXCB;1"),
                              {QStringLiteral("@ndcode"), QStringLiteral("@szDate"), QStringLiteral("@szscid")},
                              {billCode, dateText, goodsId}, &out);
    const controls::TParam* id = out.FindParam(u"@szscid");
    // Thrown before the assignment, so the caller's goods id is unchanged in this case.
    if (!id)
        throw UserError(QStringLiteral("Parameter '@szscid' not found"));
    goodsId = id->Value.toString();
    return code < 0;
}

bool TdmClient::CheckVoucherSubjectRights(int voucherCode)
{
    controls::TParams out;
    ExecProc(QStringLiteral("Pz_HQ_KMLimit;1"), {QStringLiteral("@dcode"), QStringLiteral("@szInputid"), QStringLiteral("@nResult")},
             {voucherCode, m_login.LoginOperatorId, 0}, &out);
    const controls::TParam* result = out.FindParam(u"@nResult");
    // A result of 1 means that the operator may not see some of the voucher's accounts. The
    // message is shown here, so a caller need only stop on false.
    if (result && result->Value.toInt() == 1) {
        forms::ShowMsg(QStringLiteral("该凭证的部分科目您没有权限查看，所以您不能查看这张凭证！"), QString(), forms::msgKindFromNumber(2),
                       forms::msgButtonsFromNumber(16));
        return false;
    }
    return true;
}

// Returns the voucher's code, or 0 after telling the user why there is none, so callers need no
// message of their own.
int TdmClient::VoucherOfBill(int mode, int billCode)
{
    const int code = ExecProc(QStringLiteral("Pz_FGdcode;1"), {QStringLiteral("@nMode"), QStringLiteral("@olddcode")}, {mode, billCode});
    if (code > 0)
        return code;
    // Code -6052 gets the text that another user may have deleted the bill. The remaining codes, 0
    // included, get the text that the bill has no voucher.
    const QString text = code == -6052
        ? QStringLiteral("不能调阅凭证，单据可能已被其他用户删除。")
        : QStringLiteral("本单据没有对应的凭证，可能的原因是本单据月末生成凭证，或者系统配置为不自动生成凭证等。");
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    return 0;
}

} // namespace ledra::client
