/*
 * Fills a fixed-asset card from the books, checks it and stores it back with its voucher and
 * sub-equipment. The card's values live as texts in one shared fields record, which load fills,
 * the account pickers and field rules correct, and save turns into numbers for the stored
 * procedures. A save runs in a fixed order: first checks, second checks, period test, voucher,
 * card row, sub-equipment, because the card row carries the voucher number and the sub-equipment
 * rows carry the card id. Copies of the date, initial value, accumulated depreciation and mode
 * from the last load or save decide whether the voucher must be written again.
 */
#include "modules/assets/AssetCard.h"

#include "common/assets/AssetValueRules.h"
#include "common/assets/Depreciation.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/routines/NumberParsers.h"
#include "controls/dataset/QueryDataSet.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/assets/AssetMessages.h"
#include "modules/assets/AssetReads.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/SharedLookups.h"

#include <cmath>

namespace ledra::assets {
namespace {

QString text(const client::ClientDataSet& rows, QStringView field)
{
    return rows.fieldByName(field).asString().trimmed();
}

// A money text as the card keeps it ("10000", "333.33").
QString moneyText(const client::ClientDataSet& rows, QStringView field)
{
    return RoundTo4Str(rows.fieldByName(field).asFloat());
}

// Passes the amount through the same rounding to text that moneyText uses, then back to a number,
// so checks and procedures see the rounded value and not the digits typed beyond it.
double cents(const QString& text)
{
    return StrToMoney(RoundTo4Str(StrToMoney(text)));
}

// The card's auxiliary record as loaded: the ids with their names, the
// quantity of its side (the card keeps the debit side), the amount.
QVariantMap loadedAccountItems(client::TdmClient& dm, const client::ClientDataSet& card)
{
    // The map stays empty when the card holds no id, no quantity and no amount, which is how the
    // fields say that the account keeps no auxiliary items.
    QVariantMap items;
    client::DataModuleServices calls(dm);
    // Each row ties a card column to the lookup letter for its name and to the two keys under
    // which the auxiliary dialog expects the id and the name.
    const struct {
        const char16_t* column;
        QChar kind;
        const char* id;
        const char* name;
    } named[] = {{u"dcid", u'C', "PartnerId", "PartnerName"},
                 {u"ProctID", u'D', "DeptId", "DeptName"},
                 {u"zcid", u'E', "EmployeeId", "EmployeeName"}};
    for (const auto& n : named) {
        const QString id = text(card, n.column);
        // A missing id leaves out both keys, so that no name is looked up for it.
        if (id.isEmpty())
            continue;
        QString name;
        forms::GetOneRecordField(calls, n.kind, id, QStringLiteral("wh_mc"), name);
        items.insert(QString::fromLatin1(n.id), id);
        items.insert(QString::fromLatin1(n.name), name.trimmed());
    }
    // The project goes in by its id alone; no name is looked up for it, unlike the three above.
    const QString project = text(card, u"mcid");
    if (!project.isEmpty())
        items.insert(QStringLiteral("ProjectId"), project);
    const double qty = card.fieldByName(u"JF_TQty").asFloat(), total = card.fieldByName(u"Total").asFloat();
    // One id is enough to bring in all three keys, even with quantity and amount 0. The direction
    // "d" makes accountItemValues return this quantity as the debit one.
    if (!items.isEmpty() || qty != 0 || total != 0) {
        items.insert(QStringLiteral("Qty"), qty);
        items.insert(QStringLiteral("Total"), total);
        items.insert(QStringLiteral("Direction"), QStringLiteral("d"));
    }
    return items;
}

// False only when the dialog was cancelled, and then the items are untouched. An account without
// auxiliary items succeeds at once and drops the items of the account before it.
bool chooseAccountItems(forms::FrameworkServices& services, const QString& accountId, bool sameAccount, QVariantMap& items)
{
    client::DataModuleServices calls(services.dataModule());
    if (!forms::AccountHasAssist(calls, accountId)) {
        items.clear();
        return true;
    }
    // The present items go in as the starting record, and the last argument is 1 when the account
    // is the one already on the card, otherwise 0. A null answer is taken as a cancel.
    const QVariant edited = client::runAreaRoutine(QStringLiteral("EditLineAuxiliary"),
                                                   {accountId, true, false, items, 0, sameAccount ? 1 : 0},
                                                   QStringLiteral("输入辅助核算项目"));
    if (edited.isNull())
        return false;
    items = edited.toMap();
    return true;
}

} // namespace

AccountItemValues accountItemValues(const QVariantMap& items)
{
    // The braces fill the members by position, so the order here must follow the declaration:
    // partner, employee, department, project. A missing key gives an empty text.
    AccountItemValues v{items.value(QStringLiteral("PartnerId")).toString(), items.value(QStringLiteral("EmployeeId")).toString(),
                        items.value(QStringLiteral("DeptId")).toString(), items.value(QStringLiteral("ProjectId")).toString()};
    // Only one side gets the quantity and the other stays 0: Qty 3 with direction "c" gives
    // creditQty 3 and debitQty 0, while "d" or no direction at all gives debitQty 3.
    const double qty = items.value(QStringLiteral("Qty")).toDouble();
    (items.value(QStringLiteral("Direction")).toString() == u"c" ? v.creditQty : v.debitQty) = qty;
    v.total = items.value(QStringLiteral("Total")).toDouble();
    return v;
}

namespace {

// The account a picker chose, taken when its rule allows it (with the
// auxiliary items of the account when asked); a refused one empties the
// fields' account after the refusal.
bool takeDepreciationAccount(forms::FrameworkServices& services, AssetCardFields& fields, const QString& id, const QString& text,
                             bool allowed, const QString& refusal, bool withItems)
{
    // A refusal empties the account and its name but leaves the auxiliary items as they were.
    if (!allowed) {
        fields.depreciationAccount.clear();
        fields.depreciationAccountName.clear();
        return refused(refusal);
    }
    // This has to come before the assignments below: the id is compared with the account still on
    // the card, and a cancelled dialog must leave that account in place.
    if (withItems && !chooseAccountItems(services, id, id == fields.depreciationAccount, fields.accountItems))
        return false;
    fields.depreciationAccount = id;
    fields.depreciationAccountName = text;
    return true;
}

// Whether the first 10 characters of the id are one of the key accounts.
bool oneOfKeyAccounts(forms::FrameworkServices& services, const QString& id, std::initializer_list<const char*> projects)
{
    for (const char* project : projects) {
        // A project without an account gives an empty key. It is skipped because its first 10
        // characters would equal those of an empty id, and an empty choice would then be allowed.
        const QString key = services.dataModule().GetProjectSubjectId(QString::fromLatin1(project)).trimmed();
        if (!key.isEmpty() && id.left(10) == key.left(10))
            return true;
    }
    return false;
}

} // namespace

bool chooseDepreciationAccount(forms::FrameworkServices& services, AssetCardFields& fields, const QString& id, const QString& text)
{
    // The rule is worked out before the call, so an account outside the four projects is refused
    // without the auxiliary dialog opening.
    return takeDepreciationAccount(services, fields, id, text,
                                   oneOfKeyAccounts(services, id,
                                                    {"Business_Expense_ID", "Overhead_Expenses_ID", "ZHIZAO_ID", "QTYWZC_ID"}),
                                   QStringLiteral("你必须选择管理费用、营业费用、制造费用或者其他业务支出科目！"), true);
}

bool chooseDepreciationAccountByEnter(forms::FrameworkServices& services, AssetCardFields& fields, const QString& id, const QString& text)
{
    bool costOrExpense = false;
    for (const char* project : {"ZHICHU_ID", "COST_ID"}) {
        const QString classId = services.dataModule().GetProjectSubjectId(QString::fromLatin1(project)).trimmed();
        // The test for an empty class id is essential: every text starts with the empty text, so a
        // class that is not set up would otherwise admit any account.
        costOrExpense = costOrExpense || (!classId.isEmpty() && id.startsWith(classId));
    }
    return takeDepreciationAccount(services, fields, id, text, costOrExpense, QStringLiteral("你必须选择成本类或费用类科目。"), true);
}

bool chooseCostOrExpenseAccount(forms::FrameworkServices& services, AssetCardFields& fields, const QString& id, const QString& text)
{
    // The fixed prefix is tried first, so an id such as "0000600001" is accepted without asking
    // for the key accounts. The final false in the call below is what keeps the auxiliary dialog
    // away.
    const bool allowed = id.startsWith(QStringLiteral("00006"))
        || oneOfKeyAccounts(services, id, {"Business_Expense_ID", "Overhead_Expenses_ID", "Financial_Expenses_ID"});
    return takeDepreciationAccount(services, fields, id, text, allowed, QStringLiteral("你必须选择成本类或费用类科目？"), false);
}

// The rate is scaled and rounded to a whole number before the rule sees it: "5" becomes 50000 and
// "100" becomes 1000000. Rounding instead of cutting keeps a product that falls just under a whole
// number from losing a unit.
bool salvageRateLeft(QString& rate)
{
    // In money units (10^-4), as the server reads the rate.
    const QString refusal = salvageRateRefusal(std::llround(StrToFloat6(rate) * 10000.0));
    if (refusal.isEmpty())
        return true;
    rate.clear();
    return refused(refusal);
}

bool lifeLeft(const QString& method, QString& life)
{
    if (life.trimmed().isEmpty())
        return true;
    const QString refusal = lifeMonthsRefusal(method, StrToIntSafe(life));
    if (refusal.isEmpty())
        return true;
    life.clear();
    return refused(refusal);
}

// Sets a new card's starting values. For an existing card load replaces the date and the method,
// and also the opening flag given here, with what is stored.
AssetCard::AssetCard(forms::FrameworkServices& services, qint64 id, bool readOnly, bool opening)
    : m_services(services)
    , m_id(id)
    , m_readOnly(readOnly)
    , m_opening(opening)
{
    fields.entryDate = services.GetLoginDate();
    fields.method = kStraightLine;
}

bool AssetCard::load()
{
    client::ClientDataSet card(QStringLiteral("qdsFix"));
    // Both a failed read (-1) and an empty answer end here, before any field is touched, so the
    // card keeps its starting values.
    if (readCard(m_services, m_id, card) == -1 || card.isEmpty())
        return false;
    card.first();
    AssetCardFields& f = fields;
    f.code = text(card, u"Acode");
    f.name = text(card, u"wh_mc");
    f.model = text(card, u"GG");
    f.categoryId = card.fieldByName(u"Fixdataid").asInteger();
    f.categoryName = text(card, u"TypeName");
    f.departmentRec = card.fieldByName(u"DepartmentID").asInteger();
    f.departmentName = text(card, u"DepName");
    f.modeId = card.fieldByName(u"A_minus").asInteger();
    f.modeName = text(card, u"AddName");
    f.stateId = card.fieldByName(u"StateID").asInteger();
    f.stateName = text(card, u"StateName");
    // The money values and the salvage rate are kept as rounded texts, the form in which the user
    // edits them; they become numbers again only in the checks and the save.
    f.initialValue = moneyText(card, u"O_total");
    f.accumulated = moneyText(card, u"LS_dep");
    f.netValue = moneyText(card, u"WL_val");
    f.salvageRate = moneyText(card, u"PV_rate");
    f.salvageValue = moneyText(card, u"Pvalue");
    f.impairment = moneyText(card, u"LES_GD");
    f.unit = text(card, u"Gunite");
    f.entryDate = QDate::fromString(text(card, u"Date"), Qt::ISODate);
    f.depreciate = card.fieldByName(u"doGDBM").asInteger() != 0;
    f.method = card.fieldByName(u"Degtion").asString();
    f.life = QString::number(card.fieldByName(u"P_mon").asInteger());
    f.used = QString::number(card.fieldByName(u"A_mon").asInteger());
    f.depreciationAccount = text(card, u"Depacid");
    f.depreciationAccountName = text(card, u"DepacName");
    f.location = text(card, u"HW");
    f.accountItems = loadedAccountItems(m_services.dataModule(), card);
    // The number of the card's asset voucher; 0 means none yet, and makeVoucher then creates one
    // instead of changing one.
    m_voucher = card.fieldByName(u"Acc_code").asInteger();
    // The stored flag runs the other way round: 0 marks an opening card and save writes 1 for the
    // rest.
    m_opening = card.fieldByName(u"isStart").asInteger() == 0;
    // These copies are taken from the fields after formatting, so a card that nobody edits
    // compares as unchanged in save and viewVoucher.
    m_loadedDate = f.entryDate;
    m_loadedInitial = f.initialValue;
    m_loadedAccumulated = f.accumulated;
    m_loadedMode = f.modeId;
    client::ClientDataSet sub(QStringLiteral("qdsSub"));
    if (m_services.ServerOpenProc(QStringLiteral("G_Fssj_qty;1"), {QStringLiteral("@cType"), QStringLiteral("@dcode")},
                                  {QStringLiteral("S"), m_id}, sub)
        != -1)
        for (sub.first(); !sub.eof(); sub.next())
            f.subEquipment.append({text(sub, u"wh_mc"), text(sub, u"GG"), text(sub, u"Unite"),
                                   RoundTo4Str(sub.fieldByName(u"Qty").asFloat()), RoundTo4Str(sub.fieldByName(u"Total").asFloat()),
                                   text(sub, u"Userdate"), text(sub, u"Notes")});
    return true;
}

// Works from the texts as they stand, so it also serves a card that is still being edited and not
// yet saved.
MonthlyTexts AssetCard::monthly() const
{
    return cardMonthlyValues({fields.method, fields.initialValue, fields.accumulated, fields.netValue, fields.salvageRate,
                              fields.salvageValue, fields.life, fields.used});
}

// Stops at the first refusal, so the user sees one message at a time, in this order.
bool AssetCard::firstChecks()
{
    const AssetCardFields& f = fields;
    if (f.code.trimmed().isEmpty() || f.name.trimmed().isEmpty())
        return refused(QStringLiteral("不能没有固定资产编号或名称！"));
    // The name and the record number must both be present; a department text without a record
    // behind it is refused as well.
    if (f.departmentName.trimmed().isEmpty() || f.departmentRec == 0)
        return refused(QStringLiteral("请选择正确的部门！"));
    if (f.stateName.trimmed().isEmpty())
        return refused(QStringLiteral("使用状况不能为空,请选择使用状况！"));
    // The value is rounded before the comparison, so an amount that rounds to zero is refused like
    // a zero.
    if (f.initialValue.trimmed().isEmpty() || cents(f.initialValue) <= 0)
        return refused(QStringLiteral("不能没有入账原值或入账原值无效！"));
    if (f.method.isEmpty())
        return refused(QStringLiteral("折旧方法不能为空,请选择折旧方法！"));
    if (f.life.trimmed().isEmpty())
        return refused(QStringLiteral("不能没有预计使用月份或工作总量！"));
    // Here the account is demanded only for methods other than straight line, and only while the
    // option reads "0". In the remaining cases a missing account is reported by secondChecks.
    if (f.method != kStraightLine && m_services.dataModule().ReadSysValueCW(QStringLiteral("FixAndCW")).trimmed() == u"0"
        && f.depreciationAccount.isEmpty())
        return refused(QStringLiteral("折旧科目不能为空,请选择折旧科目！"));
    // The code is looked up only for a new card; a stored one passes without a query.
    return m_id != 0 || codeLeft(f.code);
}

// The query gets the trimmed code but no card id, so it cannot tell a card's own row from
// another's. That is why codeLeft asks it only while the id is 0.
bool AssetCard::codeTaken(const QString& code) const
{
    client::ClientDataSet found(QStringLiteral("cdsCode"));
    return m_services.dataModule().OpenSQLData(QStringLiteral("AssetCard.CodeTaken"), found, {{QStringLiteral("code"), code.trimmed()}});
}

bool AssetCard::codeLeft(const QString& code) const
{
    if (m_id != 0 || code.trimmed().isEmpty() || !codeTaken(code))
        return true;
    return refused(QStringLiteral("固定资产编号已存在请重新输入！"));
}

// Unlike firstChecks this goes on after a failure, so all the messages that apply are shown in one
// go before the save is refused.
bool AssetCard::secondChecks()
{
    const AssetCardFields& f = fields;
    bool ok = true;
    // What is still to be depreciated: 10000 initial, 4000 accumulated, 0 impairment and 500
    // salvage leave 5500, while 9700 accumulated would leave -200 and be refused. The net value
    // text plays no part.
    const double left = StrToFloat6(f.initialValue) - StrToFloat6(f.accumulated) - StrToFloat6(f.impairment) - StrToFloat6(f.salvageValue);
    if (left < 0) {
        inform(QStringLiteral("固定资产净值减预计净残值必须大于0"));
        ok = false;
    }
    if (f.modeId == 0) {
        inform(QStringLiteral("必须填写增减方式信息。"));
        ok = false;
    }
    // Text that is not a whole number counts as 0, so an empty used field leaves the full life.
    // With life 60 and used 60 nothing remains, which is accepted only if nothing is left to
    // depreciate; the 0.004 absorbs floating-point remainders smaller than a cent.
    const int remaining = f.life.toInt() - f.used.toInt();
    if (remaining < 0 || (remaining == 0 && left > 0.004)) {
        inform(f.method == kWorkload ? QStringLiteral("能使用的工作量必须大于0。") : QStringLiteral("能使用的月分必须大于0。"));
        ok = false;
    }
    if (f.depreciationAccount.isEmpty()) {
        inform(QStringLiteral("必须填写固定资产对应折旧科目。"));
        ok = false;
    }
    return ok;
}

// Creates the voucher, or changes the one the card already has. Returns its number, always above
// 0, or a negative code after showing the reason; the held number changes only on success.
int AssetCard::makeVoucher()
{
    const bool fresh = m_voucher == 0;
    // Names and values are matched by position, so an entry added to one list needs its partner at
    // the same place in the other. The mode's parameter has a different name in each of the two
    // procedures.
    QStringList names = {QStringLiteral("@cType"),       QStringLiteral("@Date"),
                         QStringLiteral("@Period"),      QStringLiteral("@ZDR"),
                         QStringLiteral("@acid"),        QStringLiteral("@total"),
                         QStringLiteral("@szTmp"),       QStringLiteral("@lTmp"),
                         QStringLiteral("@lclear_Rk"),   QStringLiteral("@lclear_Ck"),
                         QStringLiteral("@Proctid"),     fresh ? QStringLiteral("@Addmins") : QStringLiteral("@A_minus"),
                         QStringLiteral("@ErrorMessage")};
    QVariantList values = {QStringLiteral("A"),
                           fields.entryDate.toString(QStringLiteral("yyyy/MM/dd")),
                           m_services.GetAccPeriod(),
                           m_services.dataModule().login().LoginOperatorId,
                           QString(),
                           cents(fields.initialValue),
                           fields.name.trimmed(),
                           cents(fields.accumulated),
                           0,
                           0,
                           QString(),
                           fields.modeId,
                           QString()};
    // Only the change call has to say which voucher it means; the number goes to the front of both
    // lists to keep the pairs aligned.
    if (!fresh) {
        names.prepend(QStringLiteral("@dcode"));
        values.prepend(m_voucher);
    }
    controls::TParams outputs;
    const int code = m_services.ServerExecuteProc(fresh ? QStringLiteral("G_New_dj") : QStringLiteral("G_XG_dj"), names, values, &outputs);
    // The procedure may hand back no message parameter, in which case the reason is shown empty.
    const controls::TParam* reason = outputs.FindParam(u"@ErrorMessage");
    const QString why = reason ? reason->AsString() : QString();
    if (code == -200) {
        inform(QStringLiteral("调用记账凭证出错错误原因：固定资产增减方式没有设置对应科目，请重新运行固定资产增加。"));
        return code;
    }
    if (code <= 0) {
        inform(fresh ? QStringLiteral("调用记账凭证出错,错误原因：") + why + QStringLiteral(" 请重新运行固定资产增加。")
                     : QStringLiteral("调用记账凭证出错错误原因：") + why + QStringLiteral("，请重新运行固定资产增加，"));
        // A 0 is turned into -1, so that every failure comes back negative.
        return code < 0 ? code : -1;
    }
    // Held even if the card row is refused afterwards: the next attempt then changes this voucher
    // instead of creating a second one.
    m_voucher = code;
    return code;
}

bool AssetCard::save()
{
    if (!firstChecks())
        return false;
    // A read-only card stops here with success and nothing is written, though it has gone through
    // the first checks like any other.
    if (m_readOnly)
        return true;
    if (!secondChecks())
        return false;
    const QString begin = m_services.currentPeriodBegin(forms::TUnitType::utCW);
    const QString end = m_services.currentPeriodEnd(forms::TUnitType::utCW);
    const QString day = fields.entryDate.toString(Qt::ISODate);
    // The dates are compared as texts, which works because year-month-day texts sort in date
    // order: "2024-01-31" lies between "2024-01-01" and "2024-01-31". If either bound is empty,
    // any date counts as inside.
    const bool inPeriod = begin.isEmpty() || end.isEmpty() || (day >= begin && day <= end);
    // True only for a card with a voucher whose four voucher values match the copies. After a save
    // that failed once the voucher was made, the copies are still the old ones, so the voucher is
    // written again on the next try.
    const bool unchanged = m_voucher != 0 && fields.entryDate == m_loadedDate
        && std::abs(StrToFloat6(fields.initialValue) - StrToFloat6(m_loadedInitial)) < 0.000001
        && std::abs(StrToFloat6(fields.accumulated) - StrToFloat6(m_loadedAccumulated)) < 0.000001 && fields.modeId == m_loadedMode;
    if (!m_opening && !inPeriod) {
        inform(QStringLiteral("入账日期必须在本会计期间内。"));
        return false;
    }
    // Opening cards get no voucher. For the others it must exist before the card row is written,
    // since that row stores its number.
    if (!m_opening && !unchanged && makeVoucher() <= 0)
        return false;
    const MonthlyTexts month = monthly();
    const AssetCardFields& f = fields;
    // The names pair with the values by position. The last seven, from the partner to the amount,
    // belong to the auxiliary values appended after the main list.
    const QStringList names = {QStringLiteral("@szType"),  QStringLiteral("@dcode"),        QStringLiteral("@acode"),
                               QStringLiteral("@Date"),    QStringLiteral("@wh_mc"),        QStringLiteral("@FixDataid"),
                               QStringLiteral("@GG"),      QStringLiteral("@DepartmentID"), QStringLiteral("@A_minus"),
                               QStringLiteral("@StateID"), QStringLiteral("@O_total"),      QStringLiteral("@LS_dep"),
                               QStringLiteral("@WL_val"),  QStringLiteral("@PV_rate"),      QStringLiteral("@Pvalue"),
                               QStringLiteral("@Degtion"), QStringLiteral("@P_mon"),        QStringLiteral("@A_mon"),
                               QStringLiteral("@Gunite"),  QStringLiteral("@Month_Rate"),   QStringLiteral("@Monthdep"),
                               QStringLiteral("@Depacid"), QStringLiteral("@HW"),           QStringLiteral("@period"),
                               QStringLiteral("@Deled"),   QStringLiteral("@GZ_dw"),        QStringLiteral("@Acc_code"),
                               QStringLiteral("@LES_GD"),  QStringLiteral("@isStart"),      QStringLiteral("@doGDBM"),
                               QStringLiteral("@dcid"),    QStringLiteral("@zcid"),         QStringLiteral("@ProctID"),
                               QStringLiteral("@mcid"),    QStringLiteral("@JF_Tqty"),      QStringLiteral("@DF_Tqty"),
                               QStringLiteral("@total")};
    const AccountItemValues items = accountItemValues(f.accountItems);
    QVariantList values = {QStringLiteral("A"),
                           m_id,
                           f.code.trimmed(),
                           f.entryDate.toString(Qt::ISODate),
                           f.name.trimmed(),
                           f.categoryId,
                           f.model.trimmed(),
                           f.departmentRec,
                           f.modeId,
                           f.stateId,
                           StrToMoney(f.initialValue),
                           StrToMoney(f.accumulated),
                           StrToMoney(f.netValue),
                           StrToMoney(f.salvageRate),
                           StrToMoney(f.salvageValue),
                           f.method,
                           f.life.toInt(),
                           f.used.toInt(),
                           f.unit,
                           StrToMoney(month.rate),
                           StrToMoney(month.amount),
                           f.depreciationAccount,
                           f.location,
                           m_opening ? 0 : m_services.GetAccPeriod(),
                           0,
                           f.depreciationAccount,
                           m_voucher,
                           StrToMoney(f.impairment),
                           m_opening ? 0 : 1,
                           f.depreciate ? 1 : 0};
    // Must stay after the 30 values above, and values() must keep its order, because these seven
    // fill the last seven names.
    values += items.values();
    const int code = m_services.ServerExecuteProc(QStringLiteral("G_Newmx"), names, values, nullptr);
    // Ordered by return code: -1 shows the first text, -3 the third and -8 the last.
    static const char* const refusals[] = {"数据库修改失败！",
                                           "有相同编号存在,请重新输入！",
                                           "对应折旧科目辅助核算的基本信息已经被删除或者分类，请重新选择辅助核算基本信息！",
                                           "对应折旧科目已经被删除或者分类，请重新选择！",
                                           "该固定资产所属部门已经被删除或者分类，请重新选择！",
                                           "该固定资产使用状态已经被删除，请重新选择！",
                                           "该固定资产的增减方式已经被删除，请重新选择！",
                                           "该固定资产类别已经被删除，请重新选择！"};
    if (code < 0) {
        // Keeps the index within the eight texts; a code below -8 fails the save without a
        // message.
        if (code >= -8)
            inform(QString::fromUtf8(refusals[-code - 1]));
        return false; // the voucher made stays held for the next OK
    }
    // The id has to be set before writeSubEquipment, which files its rows under it. From here on
    // the card counts as an existing one, so its code is no longer looked up.
    m_id = code;
    // Renewing the copies lets a further save without changes leave the voucher alone, and lets
    // viewVoucher accept the card.
    m_loadedDate = f.entryDate;
    m_loadedInitial = f.initialValue;
    m_loadedAccumulated = f.accumulated;
    m_loadedMode = f.modeId;
    writeSubEquipment();
    // Filled only here, so the opener sees id 0 after a cancel or a refusal. Code and name are cut
    // to 30 characters, and an opening card reports period 0.
    m_result = {m_id, f.code.trimmed().left(30), f.name.trimmed().left(30), m_opening ? 0 : m_services.GetAccPeriod()};
    return true;
}

bool AssetCard::viewVoucher()
{
    if (m_voucher <= 0 && !m_readOnly)
        return refused(QStringLiteral("需要保存固定资产后才能查看凭证。"));
    // The card holds the number of the asset voucher, while the one to open is the finance voucher
    // found from it. The answer is judged only at the end, after the option and the unsaved
    // changes have had their own messages.
    const int voucher = findFinanceVoucher(m_services, m_voucher);
    if (!m_services.dataModule().SysOption(96))
        return refused(QStringLiteral("财务控制中不能自动接收固定资产产生的凭证，因此不能查看凭证！"));
    // Compares just the two amounts, with the same tolerance as save; a changed date or mode does
    // not stop the viewing. A read-only card skips the test.
    if (!m_readOnly
        && (std::abs(StrToFloat6(fields.initialValue) - StrToFloat6(m_loadedInitial)) >= 0.000001
            || std::abs(StrToFloat6(fields.accumulated) - StrToFloat6(m_loadedAccumulated)) >= 0.000001))
        return refused(QStringLiteral("固定资产被改变，需要保存后才能查看凭证。"));
    if (voucher < 1)
        return refused(QStringLiteral("期初固定资产没有记账凭证，请选择其他固定资产查看。"));
    openFinanceVoucher(voucher);
    return true;
}

// Replaces the whole list instead of comparing rows, so it needs a card id that is already stored;
// save calls it after taking over the id.
void AssetCard::writeSubEquipment()
{
    const AssetCardFields& f = fields;
    const QStringList subNames = {QStringLiteral("@cType"), QStringLiteral("@dcode"),    QStringLiteral("@wh_mc"),
                                  QStringLiteral("@GG"),    QStringLiteral("@units"),    QStringLiteral("@Qty"),
                                  QStringLiteral("@Total"), QStringLiteral("@Userdate"), QStringLiteral("@Notes")};
    // The removal shares its parameter names with the insertion, so each name needs a value; apart
    // from the type and the card id these are fillers.
    m_services.ServerExecuteProc(QStringLiteral("G_Fssj_qty;1"), subNames,
                                 {QStringLiteral("D"), m_id, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), 0, 0,
                                  QStringLiteral("2000-1-1"), QStringLiteral("0")},
                                 nullptr);
    for (const SubEquipment& s : f.subEquipment) {
        if (s.name.trimmed().isEmpty())
            continue;
        // Turns "2024/03/05" into "2024-03-05" for the ISO reading, which wants two-digit months
        // and days. The copy is needed because replace works in place and the row is const. An
        // unreadable date is stored as the log-in date.
        const QDate used = QDate::fromString(QString(s.dateOfUse).replace(u'/', u'-'), Qt::ISODate);
        if (m_services.ServerExecuteProc(QStringLiteral("G_Fssj_qty;1"), subNames,
                                         {QStringLiteral("I"), m_id, s.name.trimmed(), s.model, s.unit, StrToFloat4B(s.quantity),
                                          cents(s.amount), (used.isValid() ? used : m_services.GetLoginDate()).toString(Qt::ISODate),
                                          s.notes},
                                         nullptr)
            == -1)
            break;
    }
}

// A blank cell stays as it is, so clearing a quantity does not put a 0 there and clearing a date
// does not bring in the log-in date.
QString subEquipmentCellText(int column, const QString& text, const QDate& loginDate)
{
    if (text.trimmed().isEmpty())
        return text;
    switch (column) {
    case 3:
        return RoundTo4Str(StrToFloat4B(text));
    case 4:
        return RoundTo4Str(StrToMoney(text));
    case 5: {
        // The first 10 characters drop a time after a full date, and the single-letter pattern
        // also takes short forms: "2024/3/5" reads as a date and comes back as "2024/03/05", the
        // two-digit form writeSubEquipment can parse.
        const QDate d = QDate::fromString(text.trimmed().left(10).replace(u'/', u'-'), QStringLiteral("yyyy-M-d"));
        return (d.isValid() ? d : loginDate).toString(QStringLiteral("yyyy/MM/dd"));
    }
    default:
        return text;
    }
}

bool subEquipmentNameTaken(const QList<SubEquipment>& rows, int row)
{
    // A row number outside the list gives an empty name here, and empty names never count as
    // taken, so several unnamed rows may stand side by side.
    const QString name = rows.value(row).name.trimmed();
    if (name.isEmpty())
        return false;
    for (int i = 0; i < rows.size(); ++i)
        if (i != row && rows.at(i).name.trimmed() == name)
            return true;
    return false;
}

} // namespace ledra::assets
