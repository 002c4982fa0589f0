// Look-ups of single values of base records: flags and prices of goods and
// partners, the units' base flag, inventory accounts and whether an id
// names a class record. Each is named after the client routine that uses
// it; all of them only read.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {
namespace {

// The goods' price columns a caller may name, lower case, each with the
// column it reads. "minsaleprice" is the bill checks' name for the lowest
// sale price, which the product record keeps in ZX_XS_JG.
struct PriceColumn {
    const char* name;
    const char* column;
};
constexpr PriceColumn kPriceColumns[] = {
    {"ysprice1", "ysPrice1"}, {"ysprice2", "ysPrice2"},     {"ysprice3", "ysPrice3"},       {"ysprice4", "ysPrice4"},
    {"ysprice5", "ysPrice5"}, {"ysprice6", "ysPrice6"},     {"price7", "Price7"},           {"price8", "Price8"},
    {"price9", "Price9"},     {"zjprice", "zjPrice"},       {"agizj_price", "agizj_price"}, {"jg_90", "JG_90"},
    {"zx_xs_jg", "ZX_XS_JG"}, {"minsaleprice", "ZX_XS_JG"},
};

// The price column the caller names is a value: it only chooses a branch
// of the CASE, and a name outside the list matches no row at all.
QString goodsPriceFieldSql()
{
    QString cases;
    QString names;
    for (const PriceColumn& p : kPriceColumns) {
        cases += QStringLiteral(" WHEN '%1' THEN g.%2").arg(QLatin1StringView(p.name), QLatin1StringView(p.column));
        names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + u'\'' + QLatin1StringView(p.name) + u'\'';
    }
    // Prices are kept at scale 8; the caller reads a real.
    return QStringLiteral("WITH p AS (SELECT lower(CAST(:column AS VARCHAR(1000))) AS col, CAST(:id AS VARCHAR(1000)) AS id) "
                          "SELECT CAST(COALESCE(CASE p.col%1 END, 0) AS DOUBLE PRECISION) / 100000000.0 AS price "
                          "FROM p JOIN gtion g ON g.dataid = p.id WHERE p.col IN (%2)")
        .arg(cases, names);
}

} // namespace

void registerBaseDataLookups(Catalogues& c)
{
    auto read = [&](const char* name, const QString& sql, const char* what) {
        c.statements.add({.name = QString::fromLatin1(name), .sql = sql, .description = QString::fromUtf8(what), .readOnly = true});
    };

    read("GetUnitYsPrice", QStringLiteral("SELECT COALESCE(ysPrice, -1) AS ysprice FROM ction WHERE dataid = :id"),
         "the preset-price choice of a partner");
    read("GetUnitIsClient", QStringLiteral("SELECT if_KH FROM ction WHERE dataid = :id"),
         "whether a partner is a customer (1) or a supplier (0)");
    read("GetGoodsHzPz", QStringLiteral("SELECT hz_pz FROM gtion WHERE dataid = :id"),
         "the tracking of a product: 0 none, 1 batches, 2 serial numbers");
    read("GetGoodsXlhPz", QStringLiteral("SELECT xlh_pz FROM gtion WHERE dataid = :id"),
         "whether a serial-managed product takes serial numbers that are not in stock");
    read("GetGoodsPriceField", goodsPriceFieldSql(), "one price of a product, the column named by its name in the fixed list");
    read("GetFirstHzPzGoods", QStringLiteral("SELECT dataid, wh_mc FROM gtion WHERE hz_pz <> 0 AND deled = 0 ORDER BY dataid LIMIT 1"),
         "the first product in use that is tracked by batch or serial number");
    read("PacidExists", QStringLiteral("SELECT dataid FROM xb_sp_pro WHERE Pacid = :id AND Pacid <> '' ORDER BY dataid LIMIT 1"),
         "whether an account is the stock account of an inventory costing method");
    read("GetUnitIsBase", QStringLiteral("SELECT JBDW FROM SC_T_JLDW WHERE ID = :id"), "whether a unit of measure is a base unit");
    // The letter chooses the kind's table inside the statement: every kind
    // is one branch of the union, kept only when its letter is the one asked.
    read("BaseRecordExists",
         QStringLiteral("WITH p AS (SELECT CAST(:letter AS VARCHAR(1000)) AS letter, CAST(:id AS VARCHAR(1000)) AS id) "
                        "SELECT b.dataid FROM p JOIN ("
                        "SELECT 'C' AS letter, dataid, child FROM ction "
                        "UNION ALL SELECT 'S', dataid, child FROM ction "
                        "UNION ALL SELECT 'P', dataid, child FROM gtion "
                        "UNION ALL SELECT 'K', dataid, child FROM stion "
                        "UNION ALL SELECT 'D', dataid, child FROM department "
                        "UNION ALL SELECT 'E', dataid, child FROM etion "
                        "UNION ALL SELECT 'H', dataid, child FROM Q_PP"
                        ") b ON b.letter = p.letter AND b.dataid = p.id "
                        "WHERE b.child <> 0 AND b.dataid <> '00000'"),
         "whether an id names a class record (not the root) of the kind of a letter: C, S partners, P goods, K warehouses, "
         "D departments, E employees, H brands");
    // The small pickers of a bill row: a product's units, its preset
    // prices and its stock batches in a store and the stores below it.
    read("SelectGoodsUnit",
         QStringLiteral("SELECT unit_mc1, unit_mc2, CAST(unit_pec1 AS DOUBLE PRECISION) / 100000000.0 AS unit_pec1 FROM gtion "
                        "[[WHERE dataid = :id]] ORDER BY dataid LIMIT 1"),
         "the base and auxiliary unit of a product and their relation");
    read(
        "SelectPresetPrice",
        QStringLiteral(
            "SELECT CAST(ysPrice1 AS DOUBLE PRECISION) / 100000000.0 AS ysprice1, CAST(ysPrice2 AS DOUBLE PRECISION) / 100000000.0 AS ysprice2, "
            "CAST(ysPrice3 AS DOUBLE PRECISION) / 100000000.0 AS ysprice3, CAST(ysPrice4 AS DOUBLE PRECISION) / 100000000.0 AS ysprice4, "
            "CAST(ysPrice5 AS DOUBLE PRECISION) / 100000000.0 AS ysprice5, CAST(ysPrice6 AS DOUBLE PRECISION) / 100000000.0 AS ysprice6 "
            "FROM gtion WHERE dataid = :id"),
        "the six preset prices of a product");
    c.statements.add({.name = QStringLiteral("SelectBatchPrice"),
                      .sql = QStringLiteral("SELECT s.qty / CAST(100000000 AS DOUBLE PRECISION) AS qty, "
                                            "s.price / CAST(100000000 AS DOUBLE PRECISION) AS price, "
                                            "s.total / CAST(10000 AS DOUBLE PRECISION) AS total, s.KC_SC_RQ, s.KC_SP_BH "
                                            // The stock rows come in the order of the index (scid,
                                            // KC_SC_RQ, KC_SP_BH, ID), unsorted. What is constant is
                                            // evaluated once before the loop: the bound values (a
                                            // scalar subquery costs a subroutine call on every row)
                                            // and the divisors (an integer over a double is a double
                                            // on both engines, without a cast of every cell). A row
                                            // of the store itself, the usual case, is kept by the
                                            // equality without the prefix taken of its id.
                                            "FROM sckgoods s WHERE s.scid = CAST(:goods AS VARCHAR(1000)) "
                                            "AND (s.ccid = CAST(:store AS VARCHAR(1000)) "
                                            "OR substr(s.ccid, 1, length(CAST(:store AS VARCHAR(1000)))) = CAST(:store AS VARCHAR(1000))) "
                                            "AND s.qty <> 0 ORDER BY s.KC_SC_RQ, s.KC_SP_BH, s.ID"),
                      .description = QStringLiteral("the stock batches of a product in a store and the stores below it, with their cost"),
                      .readOnly = true,
                      .costColumns = {QStringLiteral("price"), QStringLiteral("total")}});
    // The picker's path names: the classes above a record (its prefixes of
    // 10, 15, ... characters shorter than the id), one statement per table.
    for (const char* table : {"gtion", "ction", "stion", "etion", "department", "jtion", "mtion"}) {
        read(QStringLiteral("BaseSelect.PathNames.%1").arg(QLatin1StringView(table)).toLatin1().constData(),
             QStringLiteral(
                 "WITH p AS (SELECT CAST(:id AS VARCHAR(1000)) AS id) SELECT t.dataid, t.wh_mc FROM p JOIN %1 t "
                 "ON length(t.dataid) >= 10 AND length(t.dataid) < length(p.id) AND substr(p.id, 1, length(t.dataid)) = t.dataid "
                 "ORDER BY t.dataid")
                 .arg(QLatin1StringView(table)),
             "the names of the classes above a record, for the picker's path");
    }
}

} // namespace ledra::db
