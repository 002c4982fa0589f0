/*
 * Describes the order tables to the query windows and adds the subtotals of the detail table. The
 * title, procedure and column functions turn a side and a grouping into texts and column lists;
 * they keep no state and can be called in any order. Columns are bound, shown, computed and marked
 * as costs by one internal name, so that name must be spelt the same in all the lists. Detail rows
 * pass through orderDetailWithSubtotals, which picks the group field and hands them to
 * packetWithSubtotals.
 */
#include "modules/inventory/OrderTables.h"

#include "common/grid/ColumnKindCatalogue.h"
#include "common/grid/SubtotalRows.h"
#include "common/numeric/Decimal.h"

namespace ledra::inventory {

namespace {

// A grouping of 0 (goods), 1 (partner) or 2 (employee).
int grouping(int value)
{
    // The result indexes arrays of three, so it must stay within 0 to 2: -1 gives 0 and 5 gives 2.
    return value < 0 ? 0 : value > 2 ? 2 : value;
}

QString received(QChar side)
{
    return side == u'I' ? QStringLiteral("收货") : QStringLiteral("发货");
}

QString partnerName(QChar side)
{
    return side == u'I' ? QStringLiteral("供应商全名") : QStringLiteral("客户全名");
}

// The purchase side's cost columns by their kind captions.
QList<int> kindsOf(std::initializer_list<const char16_t*> captions)
{
    // The captions are the names before the semicolon, such as 金额1, not the headings the user
    // sees.
    QList<int> kinds;
    for (const char16_t* caption : captions)
        kinds.append(grid::KindOfCaption(caption));
    return kinds;
}

QMetaType typeOf(FieldType t)
{
    switch (t) {
    case FieldType::Decimal:
        return QMetaType::fromType<Decimal>();
    case FieldType::LargeInt:
        return QMetaType::fromType<qint64>();
    case FieldType::Integer:
        return QMetaType::fromType<int>();
    case FieldType::Float:
        return QMetaType::fromType<double>();
    // Field types without a case of their own are handled as text.
    default:
        return QMetaType::fromType<QString>();
    }
}

} // namespace

QString orderSummaryTitle(QChar side, int mode)
{
    static const char16_t* const purchase[] = {u"商品进货订单汇总表", u"供应商进货订单汇总表", u"职员进货订单汇总表"};
    static const char16_t* const sales[] = {u"商品销售订单汇总表", u"客户销售订单汇总表", u"职员销售订单汇总表"};
    return QString::fromUtf16((side == u'I' ? purchase : sales)[grouping(mode)]);
}

QString orderSummaryProcedure(int mode)
{
    return mode == 1 ? QStringLiteral("Suc_BB_ddtj_dw") : mode == 2 ? QStringLiteral("Suc_BB_ddtj_zy") : QStringLiteral("Suc_BB_ddtj_sp");
}

forms::QueryColumns orderSummaryColumns(QChar side, int mode)
{
    forms::QueryColumns c;
    if (mode == 0) {
        c.bindings = {QStringLiteral("商品编号;ACODE"), QStringLiteral("商品全名;wh_mc"), QStringLiteral("规格;GG"),
                      QStringLiteral("型号;type"),      QStringLiteral("产地;area"),      QStringLiteral("单位;unit_mc1")};
        c.shown = {QStringLiteral("行号;FIX"), QStringLiteral("商品编号"), QStringLiteral("商品全名"), QStringLiteral("规格"),
                   QStringLiteral("型号"),     QStringLiteral("产地"),     QStringLiteral("单位")};
    } else if (mode == 1) {
        // The bound names stay neutral; the side changes just the headings, 单位编号 becoming 供应商编号 or
        // 客户编号.
        c.bindings = {QStringLiteral("单位编号;ACODE"), QStringLiteral("单位全名;wh_mc")};
        c.shown = {QStringLiteral("行号;FIX"),
                   QStringLiteral("单位编号;") + (side == u'I' ? QStringLiteral("供应商编号") : QStringLiteral("客户编号")),
                   QStringLiteral("单位全名;") + partnerName(side)};
    } else {
        c.bindings = {QStringLiteral("职员编号;ACODE"), QStringLiteral("职员全名;wh_mc")};
        c.shown = {QStringLiteral("行号;FIX"), QStringLiteral("职员编号"), QStringLiteral("职员全名")};
    }
    // The last two are bound but not shown: the summary window needs a row's id and child count to
    // drill down.
    c.bindings += {QStringLiteral("数量1;QTY1"),   QStringLiteral("数量2;QTY2"),   QStringLiteral("数量3;QTY3"),
                   QStringLiteral("金额1;TOTAL1"), QStringLiteral("金额2;TOTAL2"), QStringLiteral("金额3;TOTAL3"),
                   QStringLiteral("金额4;TOTAL4"), QStringLiteral("金额5;TOTAL5"), QStringLiteral("金额6;TOTAL6"),
                   QStringLiteral("ID号;Dataid"),  QStringLiteral("儿子数;child")};
    // The suffixes #1 to #3 follow the order of the three headings below. The numbers of the
    // amounts do not: 金额1, 金额2 and 金额5 are the plain amounts of the three groups, 金额3, 金额4 and 金额6
    // those with tax.
    c.shown += {QStringLiteral("数量1;数量#1"),       QStringLiteral("预设售价1;单价#1"),   QStringLiteral("金额1;金额#1"),
                QStringLiteral("金额3;金额(含税)#1"), QStringLiteral("数量2;数量#2"),       QStringLiteral("预设售价2;单价#2"),
                QStringLiteral("金额2;金额#2"),       QStringLiteral("金额4;金额(含税)#2"), QStringLiteral("数量3;数量#3"),
                QStringLiteral("预设售价3;单价#3"),   QStringLiteral("金额5;金额#3"),       QStringLiteral("金额6;金额(含税)#3")};
    // A price is the plain amount over the quantity of its group: 金额1 of 120 for 数量1 of 10 gives
    // 12. The third uses 金额5, because 金额3 is the first group's amount with tax.
    c.computed = {QStringLiteral("预设售价1;金额1/数量1"), QStringLiteral("预设售价2;金额2/数量2"),
                  QStringLiteral("预设售价3;金额5/数量3")};
    c.headings = {QStringLiteral("订货"), received(side), QStringLiteral("未") + received(side)};
    c.totals = true;
    // For purchases the prices and amounts are costs, so a new one in the lists above must be
    // added here too.
    if (side == u'I')
        c.costKinds = kindsOf({u"预设售价1", u"预设售价2", u"预设售价3", u"金额1", u"金额2", u"金额3", u"金额4", u"金额5", u"金额6"});
    return c;
}

forms::QueryColumns orderLedgerColumns(QChar side)
{
    forms::QueryColumns c;
    // 单内编 is bound but not shown; opening the order from a row depends on it.
    c.bindings = {QStringLiteral("日期;DATE"),      QStringLiteral("单据编号;NUMBER"), QStringLiteral("单位全名;BNAME"),
                  QStringLiteral("商品全名;PNAME"), QStringLiteral("职员全名;ENAME"),  QStringLiteral("仓库全名;SNAME"),
                  QStringLiteral("备注;ZY"),        QStringLiteral("单内编;dCODE"),    QStringLiteral("数量1;QTY1"),
                  QStringLiteral("数量2;QTY2"),     QStringLiteral("数量3;QTY3"),      QStringLiteral("金额1;TOTAL1"),
                  QStringLiteral("金额2;TOTAL2"),   QStringLiteral("金额3;TOTAL3"),    QStringLiteral("单位;unit_mc1")};
    c.shown = {QStringLiteral("行号;FIX"),
               QStringLiteral("日期"),
               QStringLiteral("单据编号;订单编号"),
               QStringLiteral("备注;摘要"),
               QStringLiteral("单位全名;") + partnerName(side),
               QStringLiteral("职员全名"),
               QStringLiteral("商品全名"),
               QStringLiteral("仓库全名"),
               QStringLiteral("单位"),
               QStringLiteral("数量1;数量#1"),
               QStringLiteral("预设售价1;单价#1"),
               QStringLiteral("金额1;金额#1"),
               QStringLiteral("数量2;数量#2"),
               QStringLiteral("预设售价2;单价#2"),
               QStringLiteral("金额2;金额#2"),
               QStringLiteral("数量3;数量#3"),
               QStringLiteral("预设售价3;单价#3"),
               QStringLiteral("金额3;金额#3")};
    // The ledger has no amounts with tax, so 金额3 is the third group's plain amount here and the
    // third price divides it, unlike in orderSummaryColumns.
    c.computed = {QStringLiteral("预设售价1;金额1/数量1"), QStringLiteral("预设售价2;金额2/数量2"),
                  QStringLiteral("预设售价3;金额3/数量3")};
    c.headings = {QStringLiteral("订货"), received(side), QStringLiteral("未") + received(side)};
    if (side == u'I')
        c.costKinds = kindsOf({u"预设售价1", u"预设售价2", u"预设售价3", u"金额1", u"金额2", u"金额3"});
    return c;
}

QString orderDetailTitle(QChar side, int method)
{
    static const char16_t* const purchase[] = {u"商品进货订单明细表", u"供应商进货订单明细表", u"职员进货订单明细表"};
    static const char16_t* const sales[] = {u"商品销售订单明细表", u"客户销售订单明细表", u"职员销售订单明细表"};
    return QString::fromUtf16((side == u'I' ? purchase : sales)[grouping(method)]);
}

forms::QueryColumns orderDetailColumns(QChar side, int method)
{
    forms::QueryColumns c;
    c.bindings = {QStringLiteral("日期;DATE"),      QStringLiteral("单据编号;NUMBER"), QStringLiteral("单位全名;BNAME"),
                  QStringLiteral("商品全名;PNAME"), QStringLiteral("职员全名;ENAME"),  QStringLiteral("仓库全名;SNAME"),
                  QStringLiteral("备注;ZY"),        QStringLiteral("摘要;BZ"),         QStringLiteral("规格;GG"),
                  QStringLiteral("型号;Type"),      QStringLiteral("产地;Area"),       QStringLiteral("单位;unit_mc1"),
                  QStringLiteral("单内编;dCODE"),   QStringLiteral("数量1;QTY1"),      QStringLiteral("数量2;QTY2"),
                  QStringLiteral("数量3;QTY3"),     QStringLiteral("金额1;TOTAL1"),    QStringLiteral("金额2;TOTAL2"),
                  QStringLiteral("金额3;TOTAL3")};
    c.shown = {QStringLiteral("行号;FIX"), QStringLiteral("日期"), QStringLiteral("单据编号;订单编号"), QStringLiteral("备注;单据摘要"),
               QStringLiteral("摘要;明细摘要")};
    // The grouped dimension gets no name column of its own; the label column made by
    // packetWithSubtotals carries the group names.
    if (method != 0)
        c.shown.append(QStringLiteral("商品全名"));
    if (method != 1)
        c.shown.append(QStringLiteral("单位全名;") + partnerName(side));
    if (method != 2)
        c.shown.append(QStringLiteral("职员全名"));
    c.shown.append(QStringLiteral("仓库全名"));
    // Specification, model and area belong to the goods, so they are left out together with the
    // goods name.
    if (method != 0)
        c.shown += {QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("产地")};
    c.shown += {QStringLiteral("单位"),         QStringLiteral("数量1;数量#1"), QStringLiteral("金额1;金额#1"),
                QStringLiteral("数量2;数量#2"), QStringLiteral("金额2;金额#2"), QStringLiteral("数量3;数量#3"),
                QStringLiteral("金额3;金额#3")};
    c.headings = {QStringLiteral("订货"), received(side), QStringLiteral("未") + received(side)};
    if (side == u'I')
        c.costKinds = kindsOf({u"金额1", u"金额2", u"金额3"});
    return c;
}

// The options let the user pick a whole class or everything. The kind is an int because
// partnerSlot returns one.
forms::TConditionItem orderPickItem(int kind)
{
    forms::TConditionItem i;
    i.BasicType = TBasicType(kind);
    i.ControlType = forms::TCondControl::ButtonEdit;
    i.DataType = forms::TCondDataType::dtString;
    i.SelectOptions = TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
    return i;
}

forms::TConditionItem orderDateItem(int kind, int captionNo)
{
    forms::TConditionItem i;
    i.BasicType = TBasicType(kind);
    i.ControlType = forms::TCondControl::Date;
    i.CustomCaptionNo = captionNo;
    return i;
}

// Turns the packet into a RowTable, has BuildSubtotalDataSet group it by idField and add up the
// sums columns, then builds a packet again from the result.
DataPacket packetWithSubtotals(const DataPacket& rows, const QString& idField, const QString& nameField, const QStringList& sums)
{
    grid::RowTable table;
    for (const FieldInfo& f : rows.fields())
        table.columns.append({f.name, typeOf(f.type)});
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        table.rows.append(rows.row(r));
    const std::optional<grid::RowTable> grouped = grid::BuildSubtotalDataSet(table, idField, nameField, sums);
    // Without a grouped table the caller still gets the fields, so the grid has its columns but no
    // rows.
    if (!grouped)
        return DataPacket(rows.fields());
    // An empty list marks the first column in the loop, the one that becomes text, so nothing may
    // be appended before it.
    QList<FieldInfo> fields;
    for (const grid::RowTable::Column& col : grouped->columns) {
        // The field is looked up by name, so the grouped table's column order need not be that of
        // rows.
        FieldInfo f = rows.fields().value(rows.fieldIndex(col.name));
        // The label column takes the texts "小计" and "合计" and the group names.
        if (fields.isEmpty())
            f = {f.name, FieldType::String, 100};
        fields.append(f);
    }
    DataPacket out(fields);
    for (const QVariantList& r : grouped->rows)
        out.appendRow(r);
    return out;
}

DataPacket orderDetailWithSubtotals(const DataPacket& rows, int method)
{
    // Both arrays share one index and must keep the order goods, partner, employee: method 1
    // groups by dcid and labels each group with bName.
    static const char* const ids[] = {"scid", "dcid", "zcid"};
    static const char* const names[] = {"pName", "bName", "eName"};
    const int m = grouping(method);
    return packetWithSubtotals(rows, QString::fromLatin1(ids[m]), QString::fromLatin1(names[m]),
                               {QStringLiteral("Qty1"), QStringLiteral("Qty2"), QStringLiteral("Qty3"), QStringLiteral("Total1"),
                                QStringLiteral("Total2"), QStringLiteral("Total3")});
}

} // namespace ledra::inventory
