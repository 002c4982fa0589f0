/*
 * Checks a template held in memory and writes it to the server as one header record and one record
 * per filled row, all through the same stored procedure. The check needs no server and the save
 * does not run it, so a caller asks templateSaveRefusal first and saves on an empty answer. The
 * header is written first because its id is what the rows are stored under. A negative code from a
 * call leaves the transaction as an exception and becomes the return value.
 */
#include "modules/inventory/ProductionTemplates.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "controls/dataset/QueryDataSet.h"
#include "session/TdmClient.h"

#include <cmath>

namespace ledra::inventory {

QString templateSaveRefusal(const ProductionTemplate& t)
{
    if (t.number.trimmed().isEmpty())
        return QStringLiteral("请输入模板编号");
    if (t.name.trimmed().isEmpty())
        return QStringLiteral("请输入模板名称");
    if (t.product.trimmed().isEmpty())
        return QStringLiteral("请选择生成商品");
    bool any = false;
    for (const TemplateRow& r : t.rows) {
        // A row with blank goods cannot match here, since the product was found non-empty above.
        if (r.goods.trimmed() == t.product.trimmed())
            return QStringLiteral("商品不能组装或者拆分成自身。");
        any = any || !r.goods.trimmed().isEmpty();
    }
    if (!any)
        return QStringLiteral("请在表格中选择至少一种商品！");
    // Quantities and ratios are examined for kind 2 alone.
    if (t.kind != 2)
        return {};
    double sum = 0;
    for (const TemplateRow& r : t.rows) {
        // The limit counts typed characters and stands before the skip of blank goods, so an
        // overlong cell is refused in an otherwise empty row too.
        if (r.rate.size() > 6 || r.qty.size() > 6)
            return QStringLiteral("\"金额拆分比例\"或者\"数量\"列超过了范围。");
        if (r.goods.trimmed().isEmpty())
            continue;
        if (StrToFloat4(r.qty.trimmed()) <= 0)
            return QStringLiteral("\"数量\"列的数据必须是数字且值不能小于或等于\"0\"。");
        const double rate = StrToFloat4(r.rate.trimmed());
        if (rate <= 0)
            return QStringLiteral("\"金额拆分比例\"列的数据必须是数字且值不能小于或等于\"0\"。");
        sum += rate;
    }
    // Compared as text with four decimals, so tiny binary errors in the sum do not matter: 0.3333
    // + 0.3333 + 0.3334 gives 1.0000 and passes, three times 0.3333 gives 0.9999 and is refused.
    if (QString::number(sum, 'f', 4) != u"1.0000")
        return QStringLiteral("\"金额拆分比例\"列的和必须是\"1\"。");
    return {};
}

int saveProductionTemplate(client::TdmClient& dm, ProductionTemplate& t, bool asNew)
{
    // The three calls below pass their values in a separate list, so each must keep fourteen
    // values in exactly this order.
    const QStringList names{QStringLiteral("@lMode"),   QStringLiteral("@DbName"), QStringLiteral("@NdxId"), QStringLiteral("@scId"),
                            QStringLiteral("@wh_mc"),   QStringLiteral("@dQty"),   QStringLiteral("@DlyId"), QStringLiteral("@BZ"),
                            QStringLiteral("@ccID"),    QStringLiteral("@cMode"),  QStringLiteral("@zcID"),  QStringLiteral("@szType"),
                            QStringLiteral("@btzdy01"), QStringLiteral("@btzdy02")};
    const bool add = asNew || t.id <= 0;
    const QString mode = add ? QStringLiteral("A") : QStringLiteral("W");
    // The header, the template's stored components cleared and the rows
    // the editor holds, in one server transaction: the stored template is
    // the editor's (a row removed in the grid is gone), or stays as it was.
    struct Refused {
        int code;
    };
    const int savedId = t.id;
    try {
        dm.RunInServerTransaction([&] {
            controls::TParams out;
            const int code = dm.ExecProc(QStringLiteral("Suc_Scmb1"), names,
                                         {mode, QStringLiteral("Ndx"), add ? 0 : t.id, t.product, t.name, 1, 0, t.remark, QString(), 0,
                                          QString(), QString::number(t.kind), t.number, 0},
                                         &out);
            if (code < 0)
                throw Refused{code};
            // The rows need the id the server gave the new header, so it is read back before they
            // are written.
            if (add)
                if (const controls::TParam* id = out.FindParam(u"@NdxId"))
                    t.id = id->AsInteger();
            if (t.id <= 0)
                return;
            if (!add)
                if (const int cleared = dm.ExecProc(QStringLiteral("Suc_Scmb1"), names,
                                                    {QStringLiteral("D"), QStringLiteral("Dly"), t.id, QString(), QString(), 0, 0,
                                                     QString(), QString(), 1, QString(), QString(), QString(), 0});
                    cleared < 0)
                    throw Refused{cleared};
            for (const TemplateRow& r : t.rows) {
                if (r.goods.trimmed().isEmpty())
                    continue;
                const int rowCode = dm.ExecProc(QStringLiteral("Suc_Scmb1"), names,
                                                {mode, QStringLiteral("Dly"), t.id, r.goods.trimmed(), QStringLiteral("N "),
                                                 StrToFloat4(r.qty), t.id, QStringLiteral(" N "), QString(), 1, QString(), QString(),
                                                 QString(), StrToFloat4(r.rate)});
                if (rowCode < 0)
                    throw Refused{rowCode};
            }
        });
    } catch (const Refused& r) {
        // The id may already be that of the header just added: saving template 12 as new may have
        // set 40, and a refused row puts 12 back.
        t.id = savedId;
        return r.code;
    } catch (...) {
        t.id = savedId;
        throw;
    }
    return 0;
}

} // namespace ledra::inventory
