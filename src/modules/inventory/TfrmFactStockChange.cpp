#include "modules/inventory/TfrmFactStockChange.h"

#include "common/numeric/Decimal.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::inventory {

forms::QueryDescription factStockChangeDescription(const QString& operatorId)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmFactStockChange");
    d.functionCaption = QStringLiteral("仓库库存变动表");
    d.title = QStringLiteral("仓库变动表");
    d.procedure = QStringLiteral("Suc_BB_KC_swstion");
    d.presets = {{btPtype, QStringLiteral("00000")}, {btOperator, operatorId}, {btLMode, 1}};
    d.treeSlot = btPtype;
    d.columns.bindings = {QStringLiteral("商品编号;ACODE"), QStringLiteral("商品全名;wh_mc"), QStringLiteral("规格;GG"),
                          QStringLiteral("型号;TYPE"),      QStringLiteral("产地;AREA"),      QStringLiteral("单位;UNIT_mc1"),
                          QStringLiteral("数量;BQty"),      QStringLiteral("数量1;RQty"),     QStringLiteral("数量2;IQty"),
                          QStringLiteral("数量3;EQty"),     QStringLiteral("ID号;dataid"),    QStringLiteral("儿子数;child")};
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("商品编号"),
                       QStringLiteral("商品全名"),
                       QStringLiteral("规格"),
                       QStringLiteral("型号"),
                       QStringLiteral("产地"),
                       QStringLiteral("单位"),
                       QStringLiteral("数量;上期数量"),
                       QStringLiteral("数量1;本期入库数量"),
                       QStringLiteral("数量2;本期出库数量"),
                       QStringLiteral("数量3;本期存量")};
    return d;
}

TfrmFactStockChange::TfrmFactStockChange(client::TdmClient& dm, const QString& store, const QString& begin, const QString& end,
                                         QWidget* parent)
    : TfrmQueryWindow(dm, factStockChangeDescription(dm.login().LoginOperatorId), parent)
    , m_dm(dm)
{
    Conditions.set(btKtype, store);
    Conditions.set(btDateBegin, begin);
    Conditions.set(btDateEnd, end);
}

int TfrmFactStockChange::OpenQuery(controls::TParams*)
{
    if (!m_built) {
        m_buildCode = m_table.Build(m_dm, Conditions.text(btKtype), Conditions.text(btDateBegin), Conditions.text(btDateEnd));
        m_built = true;
    }
    auto text = [](const QString& name, int size) { return FieldInfo{name, FieldType::String, size}; };
    auto quantity = [](const QString& name) { return FieldInfo{name, FieldType::Decimal, 0, 18, Decimal::kQuantityScale}; };
    DataPacket out({text(QStringLiteral("ACODE"), 50), text(QStringLiteral("wh_mc"), 66), text(QStringLiteral("GG"), 20),
                    text(QStringLiteral("TYPE"), 20), text(QStringLiteral("AREA"), 30), text(QStringLiteral("UNIT_mc1"), 8),
                    quantity(QStringLiteral("BQty")), quantity(QStringLiteral("RQty")), quantity(QStringLiteral("IQty")),
                    quantity(QStringLiteral("EQty")), text(QStringLiteral("dataid"), 50),
                    FieldInfo{QStringLiteral("child"), FieldType::Integer}});
    auto q = [](double v) { return QVariant::fromValue(Decimal::fromDouble(v, Decimal::kQuantityScale)); };
    for (const StockChangeRow& r : m_table.Level(Conditions.text(btPtype)))
        out.appendRow(
            {r.code, r.name, r.spec, r.model, r.area, r.unit, q(r.before), q(r.received), q(r.issued), q(r.end), r.id, r.children});
    cdsGetRecordSet.open(std::move(out));
    return m_buildCode;
}

} // namespace ledra::inventory
