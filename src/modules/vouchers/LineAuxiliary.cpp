/*
 * Holds the rules by which a voucher line's auxiliary values are offered, checked and written
 * back. auxiliaryRows turns the account's flags and the requested page into the set of rows, and
 * the same set then steers auxiliaryRefusal and auxiliaryResult, so a value whose row is not shown
 * is not demanded. Custom item texts travel beside rows.customItems and are matched by position in
 * that list, while the record stores them by item number. The two map functions carry the finished
 * record by name and share their field tables. No state is kept between calls.
 */
#include "modules/vouchers/LineAuxiliary.h"

#include "common/format/DateText.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/routines/NumberParsers.h"

#include <cmath>

namespace ledra::vouchers {

// Reads the mark string from its end: "101" gives items 1 and 3, and "10" gives item 2 alone.
// Characters beyond the sixteenth from the end are ignored, since the record has slots for items 1
// to 16 only.
QList<CustomItemDef> usedCustomItems(const QString& customItems, const QList<CustomItemDef>& catalogue)
{
    QList<CustomItemDef> used;
    const qsizetype n = customItems.size();
    for (int k = 1; k <= n && k <= 16; ++k) {
        if (customItems.at(n - k) != u'1')
            continue;
        // An item marked as used but lying beyond the catalogue still gets a row, with a blank
        // name and not required.
        CustomItemDef d = k <= catalogue.size() ? catalogue.at(k - 1) : CustomItemDef{};
        // The number comes from the position in the mark string and replaces whatever number the
        // catalogue row held; later steps use it to find the record's slot.
        d.number = k;
        used.append(d);
    }
    return used;
}

CustomItemKind customItemKind(const CustomItemDef& item)
{
    const QString t = item.dataType.trimmed();
    CustomItemKind kind = CustomItemKind::Text;
    if (t == u"1" || t == u"实数")
        kind = CustomItemKind::Real;
    else if (t == u"2" || t == u"整型")
        kind = CustomItemKind::Integer;
    else if (t == u"3" || t == u"日期")
        kind = CustomItemKind::Date;
    // The item number outranks the catalogue here: an integer setting is kept because it is
    // already a number, while text, date and real all become real.
    if (item.number == 11 || item.number == 12)
        return kind == CustomItemKind::Integer ? kind : CustomItemKind::Real;
    if (item.number == 13 || item.number == 14)
        return CustomItemKind::Integer;
    return kind;
}

Converted<QString> customItemLeft(CustomItemKind kind, const QString& text)
{
    switch (kind) {
    case CustomItemKind::Real:
        return Converted<QString>::success(RoundTo4Str(StrToMoney(text)));
    case CustomItemKind::Integer: {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        // The range test comes before the cast to qint64, which is undefined for a double that
        // does not fit. "12.0" gives "12"; "12.5", an empty text and anything beyond 2147483647 in
        // size give "0".
        const bool whole = ok && std::isfinite(v) && v == std::trunc(v) && std::fabs(v) <= 2147483647.0;
        return Converted<QString>::success(whole ? QString::number(qint64(v)) : QStringLiteral("0"));
    }
    case CustomItemKind::Date: {
        // A blank date is let through unchanged, so the user can leave the field empty; the
        // required check belongs to auxiliaryRefusal.
        if (text.trimmed().isEmpty())
            return Converted<QString>::success(text);
        // The trip through the serial number both validates the date and brings it to one written
        // form.
        const Converted<int> day = DateStrToSerial(text.trimmed());
        if (!day)
            return Converted<QString>::failure(day.error);
        return Converted<QString>::success(SerialToDateStr(day.value));
    }
    case CustomItemKind::Text:
        break;
    }
    return Converted<QString>::success(text);
}

QString customItemStored(int number, const QString& text)
{
    if (number == 11 || number == 12)
        return RoundTo4Str(StrToMoney(text));
    if (number == 13 || number == 14)
        return QString::number(StrToIntSafe(text));
    return text;
}

AuxiliaryRows auxiliaryRows(const AccountFlags& f, int onlyItem, bool withSettlement, const QList<CustomItemDef>& catalogue)
{
    AuxiliaryRows r;
    r.qty = f.qty && (onlyItem == 0 || onlyItem == 5);
    r.dept = f.dept && (onlyItem == 0 || onlyItem == 1);
    r.employee = f.employee && (onlyItem == 0 || onlyItem == 2);
    // Pages 3 and 4 select the same partner rows; the account's own flags decide whether customer,
    // supplier or both appear.
    const bool partners = onlyItem == 0 || onlyItem == 3 || onlyItem == 4;
    r.customer = f.customer && partners;
    r.supplier = f.supplier && partners;
    r.project = f.project && (onlyItem == 0 || onlyItem == 6);
    if (onlyItem == 0 && withSettlement) {
        r.settlement = f.settlement;
        // Thirty zeros mean that no item is used, so the walk over the marks is skipped and the
        // list stays empty.
        if (!f.customItems.isEmpty() && f.customItems != QString(30, u'0'))
            r.customItems = usedCustomItems(f.customItems, catalogue);
    }
    return r;
}

// The first missing value decides the message, so the order of the checks is the order in which
// the user is told. Customer and supplier share PartnerId, hence one partner satisfies both rows.
// The settlement row is not checked at all.
QString auxiliaryRefusal(const AuxiliaryRows& rows, const LineAuxiliary& rec, const QList<QString>& customTexts)
{
    if (rows.dept && rec.DeptId.isEmpty())
        return QStringLiteral("必须输入部门！");
    if (rows.employee && rec.EmployeeId.isEmpty())
        return QStringLiteral("必须输入职员！");
    if (rows.supplier && rec.PartnerId.isEmpty())
        return QStringLiteral("必须输入供应商！");
    if (rows.customer && rec.PartnerId.isEmpty())
        return QStringLiteral("必须输入客户！");
    if (rows.qty && isZero(rec.Total))
        return QStringLiteral("必须输入金额！");
    if (rows.project && rec.ProjectId.isEmpty())
        return QStringLiteral("必须输入项目！");
    // The texts must be in the order of rows.customItems. A list that is too short yields empty
    // texts through value(), so a required item without a text is refused.
    for (int i = 0; i < rows.customItems.size(); ++i)
        if (rows.customItems.at(i).required && customTexts.value(i).trimmed().isEmpty())
            return QStringLiteral("必须输入自定义项%1！").arg(rows.customItems.at(i).name);
    return {};
}

LineAuxiliary auxiliaryResult(const AuxiliaryRows& rows, LineAuxiliary working, const QString& qtyText, const QString& totalText,
                              bool debit, const QList<QString>& customTexts)
{
    // With the quantity row shown, the typed texts replace the record's figures. Without it the
    // texts are ignored and the record's own figures are only rounded, the quantity to four
    // decimals and the amount to two.
    if (rows.qty) {
        working.Qty = StrToFloat4B(qtyText);
        working.Total = StrToMoney(totalText);
    } else {
        working.Qty = std::round(working.Qty * 10000) / 10000;
        working.Total = std::round(working.Total * 100) / 100;
    }
    for (int i = 0; i < rows.customItems.size(); ++i) {
        const QString text = customTexts.value(i);
        // Position and number differ when items are skipped: with items 1 and 3 shown, the second
        // text goes to slot 2 of CustomItems, the place of item 3.
        const int number = rows.customItems.at(i).number;
        if (!text.isEmpty())
            working.CustomItems[std::size_t(number - 1)] = customItemStored(number, text);
    }
    // Needs the rounded quantity and amount from above. An amount of 100 over a quantity of 3
    // gives 33.3333; a zero quantity gives price 0 and avoids the division.
    working.Price = isZero(working.Qty) ? 0 : std::round(working.Total / working.Qty * 10000) / 10000;
    working.Direction = debit ? u'd' : u'l';
    working.PartnerIsCustomer = rows.customer ? u'T' : u'F';
    return working;
}

namespace {

// The text fields of the record by name.
const std::pair<const char*, QString LineAuxiliary::*> kTextFields[] = {{"PartnerId", &LineAuxiliary::PartnerId},
                                                                        {"PartnerName", &LineAuxiliary::PartnerName},
                                                                        {"DeptId", &LineAuxiliary::DeptId},
                                                                        {"DeptName", &LineAuxiliary::DeptName},
                                                                        {"EmployeeId", &LineAuxiliary::EmployeeId},
                                                                        {"EmployeeName", &LineAuxiliary::EmployeeName},
                                                                        {"ProjectId", &LineAuxiliary::ProjectId},
                                                                        {"ProjectName", &LineAuxiliary::ProjectName},
                                                                        {"SettleTypeId", &LineAuxiliary::SettleTypeId},
                                                                        {"SettleTypeName", &LineAuxiliary::SettleTypeName},
                                                                        {"SettleBillNo", &LineAuxiliary::SettleBillNo},
                                                                        {"SettleDate", &LineAuxiliary::SettleDate},
                                                                        {"QtyUnit", &LineAuxiliary::QtyUnit}};
// These tables serve both directions of the conversion, so a field added here is written and read
// back without further code. The key is the agreed name between areas; changing it breaks callers
// that use the old one.
const std::pair<const char*, double LineAuxiliary::*> kNumberFields[] = {{"Qty", &LineAuxiliary::Qty},
                                                                         {"Price", &LineAuxiliary::Price},
                                                                         {"Total", &LineAuxiliary::Total}};

} // namespace

QVariantMap auxiliaryToMap(const LineAuxiliary& rec)
{
    QVariantMap m;
    for (const auto& [name, field] : kTextFields)
        m.insert(QString::fromLatin1(name), rec.*field);
    for (const auto& [name, field] : kNumberFields)
        m.insert(QString::fromLatin1(name), rec.*field);
    for (int k = 1; k <= 16; ++k)
        m.insert(QStringLiteral("CustomItem%1").arg(k), rec.CustomItems[std::size_t(k - 1)]);
    m.insert(QStringLiteral("Direction"), QString(rec.Direction));
    m.insert(QStringLiteral("PartnerIsCustomer"), QString(rec.PartnerIsCustomer));
    return m;
}

// Missing keys are tolerated: texts become empty and numbers 0.
LineAuxiliary auxiliaryFromMap(const QVariantMap& m)
{
    LineAuxiliary rec;
    for (const auto& [name, field] : kTextFields)
        rec.*field = m.value(QString::fromLatin1(name)).toString();
    for (const auto& [name, field] : kNumberFields)
        rec.*field = m.value(QString::fromLatin1(name)).toDouble();
    for (int k = 1; k <= 16; ++k)
        rec.CustomItems[std::size_t(k - 1)] = m.value(QStringLiteral("CustomItem%1").arg(k)).toString();
    const QString direction = m.value(QStringLiteral("Direction")).toString();
    // The empty test must come first, because at(0) needs a character. A missing direction falls
    // back to debit, and a missing partner kind below to customer.
    rec.Direction = direction.isEmpty() ? u'd' : direction.at(0);
    const QString customer = m.value(QStringLiteral("PartnerIsCustomer")).toString();
    rec.PartnerIsCustomer = customer.isEmpty() ? u'T' : customer.at(0);
    return rec;
}

} // namespace ledra::vouchers
