/*
 * Describes two bill listings, the finder (mode W) and the running account (any other mode), and
 * holds the rules that go by bill type or refusal code. billFinderDescription gives the procedure,
 * preset slots and columns of a listing, and billFinderConditions the matching condition box, so
 * both must be given the same mode. The type tests and the rights table are plain lookups. For a
 * refused reversal or deletion, refusalName tells which parameter holds the name, and refusalText
 * puts the names into the message. The functions share no changing state.
 */
#include "modules/inventory/BillFinder.h"

#include "common/misc/BasicTypes.h"
#include "forms/conditions/core/ConditionSets.h"
#include "session/messages/Messages.h"

#include <QtCore/QHash>

#include <set>

namespace ledra::inventory {

namespace {

const QString kAll = QStringLiteral("00000");

using forms::conditionItem;

} // namespace

forms::QueryDescription billFinderDescription(QChar mode, const QString& operatorId)
{
    const bool finder = mode == u'W';
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryDlyAnyCond");
    d.functionCaption = finder ? QStringLiteral("单据查找") : QStringLiteral("时间段流水账");
    d.title = d.functionCaption;
    d.procedure = finder ? QStringLiteral("Suc_billcx") : QStringLiteral("Suc_JYLCcx");
    d.helpTopic = finder ? QStringLiteral("业务查询/单据查找") : QStringLiteral("业务查询/流水账");
    // Both modes start with these two slots; the finder then adds its own filters, the classes
    // among them preset to 00000.
    d.presets = {{btCMode, QStringLiteral("Y")}, {btOperator, operatorId}};
    if (finder)
        d.presets += {{btLMode, 2},        {btBtype, kAll},           {btEtype, kAll},        {btKtype, kAll},
                      {btPtype, kAll},     {btDtype, kAll},           {btSummary, QString()}, {btComment, QString()},
                      {btMemo, QString()}, {btBillNumber, QString()}, {btStrings, QString()}, {btVchType, QStringLiteral("0")},
                      {btCustom01, 0}};
    else
        d.presets += {{btVchType, QString()}};
    // 红冲, 单内编, 红冲旧行 and 字符串1 are bound but not shown in either mode; 数量 is bound in both and shown
    // in the finder alone.
    d.columns.bindings = {QStringLiteral("日期;Date"),        QStringLiteral("单据编号;Number"), QStringLiteral("单据类型;billstyle"),
                          QStringLiteral("金额;total"),       QStringLiteral("摘要;ZY"),         QStringLiteral("经手人;eType"),
                          QStringLiteral("制单人;ZDR_name1"), QStringLiteral("红冲;red_Z"),      QStringLiteral("单内编;dCode"),
                          QStringLiteral("字符串;bwh_mc"),    QStringLiteral("数量;Qty"),        QStringLiteral("部门全名;dwh_mc"),
                          QStringLiteral("红冲旧行;red_ndx"), QStringLiteral("字符串1;cDjType")};
    d.columns.shown = {QStringLiteral("行号;FIX"), QStringLiteral("日期"), QStringLiteral("单据编号"), QStringLiteral("单据类型")};
    // Columns appear in the order they are appended, so 数量 has to go in here to stand between 单据类型
    // and 金额.
    if (finder)
        d.columns.shown.append(QStringLiteral("数量"));
    d.columns.shown += {QStringLiteral("金额"),
                        QStringLiteral("摘要"),
                        QStringLiteral("经手人"),
                        QStringLiteral("制单人"),
                        QStringLiteral("字符串;往来单位"),
                        QStringLiteral("部门全名")};
    d.columns.costKinds = {385}; // 金额: the amount of a bill tells its cost
    d.columns.totals = false;    // only while one bill type is chosen
    d.inPages = true;
    d.refreshOn = {2, 6, 7}; // the bill window red-reversed, deleted or saved a bill
    return d;
}

forms::TCondition billFinderConditions(QChar mode)
{
    using C = forms::TCondControl;
    const TBaseSelectOptions classOrAll = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
    forms::TCondition c;
    c.TitleNo = 1008;
    // The running account asks for the two dates and nothing else.
    if (mode != u'W') {
        c.Items = {conditionItem(btDateBegin, C::Date), conditionItem(btDateEnd, C::Date)};
        return c;
    }
    // The items stand in the order given here. The bill type accepts the choice of all but, unlike
    // the other button edits, not that of a class.
    c.Items = {conditionItem(btBtype, C::ButtonEdit, classOrAll),
               conditionItem(btEtype, C::ButtonEdit, classOrAll),
               conditionItem(btPtype, C::ButtonEdit, classOrAll),
               conditionItem(btDtype, C::ButtonEdit, classOrAll),
               conditionItem(btDateBegin, C::Date),
               conditionItem(btDateEnd, C::Date),
               conditionItem(btKtype, C::ButtonEdit, classOrAll),
               conditionItem(btBillNumber, C::PlainEdit),
               conditionItem(btVchType, C::ButtonEdit, TBaseSelectOption::bopAllSelect),
               conditionItem(btSummary, C::PlainEdit),
               conditionItem(btComment, C::PlainEdit, {}, 1480)};
    return c;
}

bool isNeverReversed(int t)
{
    // The order types of isOrderType, 150 and 151, are among them.
    return t == 57 || t == 150 || t == 151 || t == 161;
}

bool isNeverDeleted(int t)
{
    // Both ends belong to the range: 25 and 31 are covered, 32 is not.
    return (t >= 25 && t <= 31) || t == 50 || t == 51 || t == 57;
}

bool isNeverCopied(int t)
{
    // The range takes in 160 and 171 themselves. 57 is the one type found in all three of these
    // tests.
    return t == 21 || t == 57 || (t >= 160 && t <= 171);
}

bool isOrderType(int t)
{
    return t == 150 || t == 151;
}

int reversalRightFunction(int billType)
{
    // Type 4 gives 1157, while type 29 has no entry and gives 0, which the caller must take as no
    // right listed. 57, 150, 151 and 161 have entries although isNeverReversed names them, so an
    // entry does not mean that a type can be reversed.
    static const QHash<int, int> rights = {{4, 1157},  {6, 1092},   {9, 1171},   {11, 1155},  {14, 1172},  {16, 1170}, {21, 1168},
                                           {25, 1164}, {26, 1165},  {27, 1096},  {28, 1097},  {30, 1166},  {31, 1098}, {34, 1091},
                                           {36, 1620}, {45, 1156},  {50, 1453},  {51, 1463},  {57, 1169},  {66, 1093}, {77, 1622},
                                           {93, 1621}, {140, 1618}, {141, 1619}, {150, 1089}, {151, 1152}, {161, 1668}};
    return rights.value(billType, 0);
}

RefusalName refusalName(int code, bool deleting)
{
    // The sign is dropped, so -6013 and 6013 find the same name: @szdcid for a reversal, @szdcido
    // for a deletion.
    const int n = std::abs(code);
    // The two sets overlap but neither contains the other: 8159 counts for a reversal alone, 6100
    // for a deletion alone. A new code has to go into each set it applies to.
    static const std::set<int> reversalGoods = {2251, 6001, 6003, 6012, 6016, 6022, 6023, 6024, 6025, 6027, 6028, 6029, 8082, 8090, 8159};
    static const std::set<int> deleteGoods = {2251, 6001, 6003, 6012, 6016, 6022, 6023, 6024, 6025, 6027, 6028, 6029, 6100, 6101, 6102,
                                              8071, 8074, 8075, 8076, 8079, 8080, 8081, 8082, 8090, 8094, 8095, 8146, 8150, 8151};
    // The deletion's output parameters carry a trailing "o".
    if (deleting && n == 8062)
        return {2, "@szscido", true};
    if ((deleting ? deleteGoods : reversalGoods).count(n))
        return {2, deleting ? "@szscido" : "@szscid"};
    switch (n) {
    case 6013:
        return {3, deleting ? "@szdcido" : "@szdcid"};
    case 6014:
        return {1, deleting ? "@szacido" : "@szacid"};
    case 6015:
        return {8, deleting ? "@szccido" : "@szccid"};
    default:
        // An empty result stands for a code with no name to fetch, as 8062 is when reversing.
        return {};
    }
}

QString refusalText(int code, const QString& message, const QStringList& names)
{
    // Without names the code is added to the message with its sign, as in "text(-6013)".
    if (names.isEmpty())
        return message + QStringLiteral("(") + QString::number(code) + QStringLiteral(")");
    return forms::fillMessage(message, names);
}

} // namespace ledra::inventory
