/*
 * Supplies the stock balance and stock list queries with their columns, presets, row filter and
 * captions, without running a query itself. A price mode from 1 to kPriceModes ties the parts
 * together: it selects the price and amount fields, the caption text and whether the columns are
 * marked as cost. The list's columns are made by editing those of the balance, so a change to the
 * balance columns reaches both.
 */
#include "modules/inventory/StockBalance.h"

#include "common/misc/BasicTypes.h"
#include "common/numeric/Decimal.h"

namespace ledra::inventory {

namespace {

struct PriceFields {
    const char16_t* price;
    const char16_t* amount;
};
// Indexed by mode - 1, so the order of the pairs is the meaning of the modes: mode 2 reads
// ysPrice1 and TOTAL2.
constexpr PriceFields kModeFields[kPriceModes] = {
    {u"CBPrice", u"TOTAL"},   {u"ysPrice1", u"TOTAL2"}, {u"ysPrice2", u"TOTAL3"}, {u"ysPrice3", u"TOTAL4"},
    {u"ysPrice4", u"TOTAL5"}, {u"ysPrice5", u"TOTAL6"}, {u"ysPrice6", u"TOTAL7"}, {u"zjPrice", u"TOTAL8"},
};
constexpr int kCostTextNumber = 1513;

// An out-of-range mode falls back to 1, the cost price, which also keeps the index into
// kModeFields valid.
int clampedMode(int mode)
{
    return mode >= 1 && mode <= kPriceModes ? mode : 1;
}

} // namespace

QString priceModeCaption(int mode, const std::function<QString(int)>& libString)
{
    mode = clampedMode(mode);
    // Mode 1 has a fixed caption and does not call libString; mode 2 asks for text 1517, mode 3
    // for 1518.
    return mode == 1 ? QStringLiteral("库存成本单价") : libString(1515 + mode);
}

// The position in the list gives the mode less one: 1513 comes first for mode 1, then 1517 for
// mode 2 and so on.
QList<int> priceModeChoices()
{
    QList<int> texts{kCostTextNumber};
    for (int mode = 2; mode <= kPriceModes; ++mode)
        texts.append(1515 + mode);
    return texts;
}

forms::QueryColumns stockBalanceColumns(int mode, const QString& caption, const QString& auxiliaryText)
{
    mode = clampedMode(mode);
    const PriceFields& f = kModeFields[mode - 1];
    forms::QueryColumns c;
    // Only the price and amount bindings depend on the mode. The names before the semicolons are
    // what the shown and computed lists refer to, so a rename has to be made in all three.
    c.bindings = {QStringLiteral("商品编号;ACode"),
                  QStringLiteral("商品全名;wh_mc"),
                  QStringLiteral("规格;GG"),
                  QStringLiteral("型号;Type"),
                  QStringLiteral("产地;area"),
                  QStringLiteral("单位;Unit_mc1"),
                  QStringLiteral("数量;Qty"),
                  QStringLiteral("字符串4;Qty2"),
                  QStringLiteral("单位关系;Unit_pec1"),
                  QStringLiteral("辅助单位;Unit_mc2"),
                  QStringLiteral("单价;") + QString::fromUtf16(f.price),
                  QStringLiteral("字符串2;CBPrice2"),
                  QStringLiteral("金额;") + QString::fromUtf16(f.amount),
                  QStringLiteral("ID号;dataid"),
                  QStringLiteral("儿子数;child"),
                  QStringLiteral("有效期;cbsf"),
                  QStringLiteral("字符串;hz_pz"),
                  QStringLiteral("字符串1;xlh_pz")};
    c.shown = {QStringLiteral("行号;FIX"),
               QStringLiteral("商品编号"),
               QStringLiteral("商品全名"),
               QStringLiteral("规格"),
               QStringLiteral("型号"),
               QStringLiteral("产地"),
               QStringLiteral("单位"),
               QStringLiteral("辅助单位"),
               QStringLiteral("单位关系"),
               QStringLiteral("数量;"),
               QStringLiteral("字符串3;辅助数量1"),
               QStringLiteral("数量4;辅助数量2"),
               QStringLiteral("单价;") + caption,
               QStringLiteral("字符串2;") + caption + QStringLiteral("(") + auxiliaryText + QStringLiteral(")"),
               QStringLiteral("金额")};
    // For example, 30 pieces with a unit relation of 12 make 2.5 in 数量4, and a unit price of 2
    // makes 24 in 字符串2.
    c.computed = {QStringLiteral("数量4;数量/单位关系"), QStringLiteral("字符串2;单价*单位关系"),
                  QStringLiteral("字符串3;MZW:单位;辅助单位;数量;单位关系")};
    // 单价 361, 金额 385, 金额2 419, 字符串2 173: cost-derived in modes 1 and 8 only.
    if (mode == 1 || mode == kPriceModes)
        c.costKinds = {361, 385, 419, 173};
    return c;
}

forms::QueryDescription stockBalanceDescription(const QString& operatorId)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmGoodsStocks");
    d.functionCaption = QStringLiteral("库存余额表");
    d.title = QStringLiteral("库存余额表");
    d.procedure = QStringLiteral("Suc_BB_KC_splb");
    d.helpTopic = QStringLiteral("业务查询/库存余额表");
    // The query starts at price mode 1, with "00000" for both the goods class and the store.
    d.presets = {{btPtype, QStringLiteral("00000")},
                 {btKtype, QStringLiteral("00000")},
                 {btPeriod, QString()},
                 {btOperator, operatorId},
                 {btPriceMode, 1}};
    d.treeSlot = btPtype;
    return d;
}

forms::QueryColumns stockListColumns(int mode, const QString& caption, const QString& auxiliaryText, const QString& amountCaption)
{
    forms::QueryColumns c = stockBalanceColumns(mode, caption, auxiliaryText);
    // The list query's amount is bound to one field, total, whatever the mode, while the price
    // keeps the field of its mode. The prefixes include the semicolon so that only the column of
    // exactly that name is rebound.
    for (QString& line : c.bindings) {
        if (line.startsWith(u"金额;"))
            line = QStringLiteral("金额;total");
        else if (line.startsWith(u"辅助单位;"))
            line = QStringLiteral("辅助单位;Unit_pec2");
    }
    // Relies on stockBalanceColumns listing a plain "金额" without a heading; if that entry changed,
    // indexOf would give -1, which is no valid position for replace.
    c.shown.replace(c.shown.indexOf(QStringLiteral("金额")), QStringLiteral("金额;") + amountCaption);
    return c;
}

forms::QueryDescription stockListDescription(const QString& classId, const QString& store, int mode, const QString& operatorId)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryGoodsStocksList");
    d.functionCaption = QStringLiteral("库存状况表");
    d.procedure = QStringLiteral("Suc_BB_spkcpdd");
    d.helpTopic = QStringLiteral("业务查询/库存余额表");
    // The mode is passed on as given, without the clamping that the column functions apply.
    d.presets = {{btParID, classId}, {btKtype, store}, {btLMode, mode}, {btPeriod, QString()}, {btCustom01, 0}, {btOperator, operatorId}};
    return d;
}

forms::RowTest zeroFilterTest(ZeroFilter filter)
{
    // All needs no test, so an empty one is returned.
    if (filter == ZeroFilter::All)
        return {};
    const bool zero = filter == ZeroFilter::OnlyZero;
    // The flag is captured by value, because the test is used after this function has returned.
    return [zero](const DataPacket& rows, qsizetype row) {
        const int qty = rows.fieldIndex(u"Qty");
        // A result without a Qty field gives an empty value that reads as 0, so OnlyZero keeps
        // such rows and the opposite filter drops them.
        const QVariant v = qty < 0 ? QVariant() : rows.value(row, qty);
        const bool isZero = v.canConvert<Decimal>() ? v.value<Decimal>().isZero() : v.toDouble() == 0;
        return isZero == zero;
    };
}

// Gives a text number, or 0 for no caption. One is given only with the option on, a specific store
// (neither blank nor "00000") and an item without sons; the flag then picks 3382 for "1" or 1312
// for "2".
int jobNumberCaption(bool option64, const QString& store, const QString& managementFlag, int sons)
{
    const QString s = store.trimmed();
    if (!option64 || s.isEmpty() || s == u"00000" || sons > 0)
        return 0;
    if (managementFlag == u"1")
        return 3382;
    if (managementFlag == u"2")
        return 1312;
    return 0;
}

} // namespace ledra::inventory
