// The one list of what uses a base record: every (table, column) that
// names a record of a base table. A record named anywhere here cannot be
// deleted nor become a class. Areas that add tables naming base records
// add their pairs here.
#include "db/procedures/basedata/BaseTree.h"

#include "db/engine/SqlQuery.h"
#include "db/procedures/accounts/ChartRules.h"
#include "db/procedures/common/PostedGoodsRows.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

struct Usage {
    const char* baseTable; // lower case
    const char* table;
    const char* column;
    const char* what;                  // how the refusal names the use
    bool ownArea = false;              // the table comes with another area: not asked while the account set lacks it
    const char* indexedWhen = nullptr; // the condition of the column's partial index, stated so that the read uses it
    bool goodsRows = false; // the posted rows of a goods: found by its moves and the rows without one (dly has no index by goods)
};

constexpr Usage kUsages[] = {
    // goods
    {"gtion", "dly", "scid", "已过账的单据", false, nullptr, true},
    {"gtion", "cddraft", "scid", "单据草稿"},
    {"gtion", "cddraftorder", "scid", "订单"},
    {"gtion", "sckgoods", "scid", "库存"},
    {"gtion", "kc_mx", "scid", "库存明细"},
    {"gtion", "F_xlh", "scid", "单据的序列号"},
    {"gtion", "D_djxlh", "scid", "单据的序列号"},
    {"gtion", "qsckgoods", "scid", "期初库存"},
    {"gtion", "qsckgoods_ph", "scid", "期初库存"},
    {"gtion", "qxb_xlhno", "scid", "期初序列号"},
    {"gtion", "Qsw_kc", "scid", "期初仓库库存"},
    {"gtion", "sw_kc", "scid", "仓库库存"},
    // partners
    {"ction", "sd_lead", "dcid", "单据"},
    {"ction", "sd_leadorder", "dcid", "订单"},
    {"ction", "dly", "dcid", "已过账的单据", false, "dcid <> ''"},
    {"ction", "cddraft", "dcid", "单据草稿"},
    {"ction", "Pz_sd", "dcid", "凭证"},
    {"ction", "Pz_qc", "dcid", "期初余额"},
    {"ction", "Pz_qc", "clientid", "期初余额"},
    {"ction", "gtion", "dcid", "商品的缺省供应商"},
    {"ction", "qsckgoods", "dcid", "期初库存"},
    // warehouses
    {"stion", "sd_lead", "ccid", "单据"},
    {"stion", "sd_lead", "ccid2", "单据"},
    {"stion", "sd_leadorder", "ccid", "订单"},
    // Posted rows: a row that moves stock left its store in sckgoods (never
    // deleted while the row stands); the rows that move none are read
    // through dly_unmoved, which holds them alone.
    {"stion", "dly", "ccid", "已过账的单据", false, "scid <> '' AND (qty = 0 OR billstyle BETWEEN 46 AND 49)"},
    {"stion", "dly", "ccid2", "已过账的单据", false, "scid <> '' AND (qty = 0 OR billstyle BETWEEN 46 AND 49)"},
    {"stion", "cddraft", "ccid", "单据草稿"},
    {"stion", "cddraft", "ccid2", "单据草稿"},
    {"stion", "sckgoods", "ccid", "库存"},
    {"stion", "qsckgoods", "ccid", "期初库存"},
    {"stion", "qsckgoods_ph", "ccid", "期初库存"},
    {"stion", "qxb_xlhno", "ccid", "期初序列号"},
    {"stion", "Qsw_kc", "ccid", "期初仓库库存"},
    {"stion", "sw_kc", "ccid", "仓库库存"},
    // employees
    {"etion", "sd_lead", "zcid", "单据"},
    {"etion", "sd_lead", "zcid2", "单据"},
    {"etion", "sd_leadorder", "zcid", "订单"},
    {"etion", "dly", "zcid", "已过账的单据", false, "zcid <> ''"},
    {"etion", "cddraft", "zcid", "单据草稿"},
    {"etion", "Pz_sd", "zcid", "凭证"},
    {"etion", "Pz_qc", "zcid", "期初余额"},
    {"etion", "B_ZYqx", "zcid", "操作员"},
    {"etion", "Mtion", "FZR", "项目的负责人"},
    // departments
    {"department", "sd_lead", "proctid", "单据"},
    {"department", "dly", "proctid", "已过账的单据", false, "proctid <> ''"},
    {"department", "cddraft", "proctid", "单据草稿"},
    {"department", "Pz_sd", "proctid", "凭证"},
    {"department", "Pz_qc", "ddataid", "期初余额"},
    {"department", "etion", "Department", "职员"},
    // projects, settlement methods
    {"mtion", "Pz_sd", "McID", "凭证"},
    {"mtion", "Pz_qc", "mcid", "期初余额"},
    {"jtion", "Pz_sd", "jcid", "凭证"},
    // regions, brands, costing methods
    {"dq_lx", "ction", "areacid", "往来单位"},
    {"q_pp", "gtion", "Branddataid", "商品"},
    {"xb_sp_pro", "gtion", "GoodsProp", "商品"},
    // accounts
    {"ation_pz", "dly", "acid", "已过账的单据", false, "acid <> ''"},
    {"ation_pz", "cddraft", "acid", "单据草稿"},
    {"ation_pz", "Pz_sd", "acid", "凭证"},
    {"ation_pz", "Pz_qc", "acid", "期初余额"},
    {"ation_pz", "Pz_KMDB", "acid", "系统科目"},
    {"ation_pz", "xb_sp_pro", "Pacid", "存货核算方法"},
    {"ation_pz", "xb_sp_pro", "Iacid", "存货核算方法"},
    {"ation_pz", "xb_sp_pro", "Oacid", "存货核算方法"},
    {"ation_pz", "Xb_OType", "acid", "业务类型"},
    {"ation_pz", "pz_qsd", "acid", "凭证"},
    {"ation_pz", "xb_sp_pro", "Cacid", "存货核算方法"},
    {"ation_pz", "xb_sp_pro", "Wacid", "存货核算方法"},
    {"ation_pz", "Z_BMGZ_JZ", "AcId", "工资费用分配"},
    {"ation_pz", "Pz_Wb", "Hacid", "外币"},
    {"ation_pz", "pz_Jzsy", "SYAcID", "结转损益设置"},
    {"ation_pz", "pz_Jzsy", "NRAcID", "结转损益设置"},
    // fee items: the fee allocation bills' item rows
    {"j_fyzu_lx", "J_FYtoMx", "feeitem_id", "费用分配单", true},
};

// Rows that only describe a record and go with it.
constexpr Usage kDependents[] = {
    {"gtion", "Price", "scid", ""},
    {"gtion", "Xb_spcode", "scid", ""},
    {"ction", "Price", "dcid", ""},
    {"ction", "Xb_spcode", "dcid", ""},
    {"stion", "Xb_ckzumx", "dataid", ""},
    {"ation_pz", "Pz_szationlb", "acid", ""},
    {"ation_pz", "Pz_CommonAtype", "AcId", ""},
};

} // namespace

QString usedBy(Connection& c, const QString& baseTable, const QVariant& id)
{
    const QString base = baseTable.toLower();
    for (const Usage& u : kUsages) {
        if (base != QLatin1StringView(u.baseTable))
            continue;
        if (u.ownArea && !tableExists(c, QString::fromLatin1(u.table)))
            continue;
        QString read;
        if (u.goodsRows) {
            read = QStringLiteral("SELECT 1 WHERE ") + goodsHasPostedRows(QStringLiteral(":id"), QStringLiteral(":id2"));
        } else {
            read = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :id").arg(QLatin1StringView(u.table), QLatin1StringView(u.column));
            if (u.indexedWhen)
                read += QStringLiteral(" AND ") + QLatin1StringView(u.indexedWhen);
        }
        SqlQuery q(c, read);
        q.bind(QStringLiteral("id"), id);
        if (u.goodsRows)
            q.bind(QStringLiteral("id2"), id);
        if (q.exec().next())
            return QString::fromUtf8(u.what);
    }
    return {};
}

QString usedBy(Connection& c, const BaseKind& kind, const QString& id)
{
    const QString base = QString::fromLatin1(kind.table);
    if (QString use = usedBy(c, base, QVariant(id)); !use.isEmpty())
        return use;
    // An account's openings live in its own row, as do a partner's.
    if (base.compare(u"ation_pz", Qt::CaseInsensitive) == 0)
        return chart::openingUse(c, id);
    if (base.compare(u"ction", Qt::CaseInsensitive) == 0) {
        SqlQuery q(c,
                   QStringLiteral("SELECT 1 FROM ction WHERE dataid = :id AND (SKTotal00 <> 0 OR FkTotal00 <> 0 OR FC_SP00 <> 0 "
                                  "OR FC_SPJ00 <> 0 OR WTJS <> 0 OR TTJS <> 0)"));
        if (q.bind(QStringLiteral("id"), id).exec().next())
            return QStringLiteral("期初往来");
    }
    return {};
}

void deleteDependentRows(Connection& c, const BaseKind& kind, const QString& id)
{
    const QString base = QString::fromLatin1(kind.table).toLower();
    for (const Usage& u : kDependents) {
        if (base != QLatin1StringView(u.baseTable))
            continue;
        SqlQuery(c, QStringLiteral("DELETE FROM %1 WHERE %2 = :id").arg(QLatin1StringView(u.table), QLatin1StringView(u.column)))
            .bind(QStringLiteral("id"), id)
            .exec();
    }
}

} // namespace ledra::db
