// The procedures of the head-office and store exchange: the store's
// carry-over of its bills into the staging tables ("Suc_CopyDataTosd_leadmen"),
// the head office's list of stores ("Suc_MenPos") and its drafts made of a
// store's loaded bills ("Suc_CopyMenDataToDraft"). The packages themselves
// are the server's methods (server/methods/ExchangePackageRegistration.cpp).
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/basedata/BaseKinds.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/exchange/TableTransfer.h"
#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int kReceiveStoreDataRight = 3456; // 接收门店数据
constexpr int kStoreCarryOverRight = 3458;   // 数据结存

// The bill states the carry-over takes: @Draft 0 posted bills, 1 drafts.
constexpr int kPosted = 2;
constexpr int kDraft = 1;

QString joinedColumns(Connection& c, const QString& table)
{
    return exchange::columnNames(c, table).join(u", ");
}

// "Suc_CopyDataTosd_leadmen" (@szBeginDate, @szEndDate, @Draft): the
// staging tables hold exactly the chosen bills of the range (headers and
// their rows); 0 when there are some, 100 when the range has none.
void copyBillsToStaging(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString begin = requiredDate(call, u"@szBeginDate").toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = requiredDate(call, u"@szEndDate").toString(QStringLiteral("yyyy-MM-dd"));
    const bool drafts = call.integer(u"@Draft") == 1;
    SqlQuery(c, QStringLiteral("DELETE FROM cddraftmen")).exec();
    SqlQuery(c, QStringLiteral("DELETE FROM sd_leadmen")).exec();
    const QString heads = joinedColumns(c, QStringLiteral("sd_leadmen"));
    SqlQuery h(
        c, QStringLiteral("INSERT INTO sd_leadmen (%1) SELECT %1 FROM sd_lead WHERE Date >= :b AND Date <= :e AND Draft = :d").arg(heads));
    h.bind(QStringLiteral("b"), begin).bind(QStringLiteral("e"), end).bind(QStringLiteral("d"), drafts ? kDraft : kPosted).exec();
    if (h.rowsAffected() <= 0) {
        call.setReturnValue(100);
        return;
    }
    const QString rows = joinedColumns(c, QStringLiteral("cddraftmen"));
    SqlQuery(c,
             QStringLiteral("INSERT INTO cddraftmen (%1) SELECT %1 FROM %2 WHERE dcode IN (SELECT dcode FROM sd_leadmen)")
                 .arg(rows, drafts ? QStringLiteral("cddraft") : QStringLiteral("dly")))
        .exec();
    call.setReturnValue(0);
}

// "Suc_CopyMenDataToDraft": every staged bill becomes a draft of the head
// office under a code of its own, its rows with it; the staging tables
// are emptied. 0 when done (also with nothing staged); a failure rolls all
// of it back.
void copyStagingToDrafts(ProcedureCall& call)
{
    Connection& c = call.connection();
    // The draft takes the store's values but for what belongs to this
    // account set's own bookkeeping: its code, state, posting order and
    // voucher state.
    QStringList headCopy;
    QStringList headSource;
    for (const QString& col : exchange::columnNames(c, QStringLiteral("sd_leadmen"))) {
        const QString key = col.toLower();
        if (key == u"dcode")
            continue;
        headCopy << col;
        if (key == u"draft")
            headSource << QString::number(kDraft);
        else if (key == u"postseq" || key == u"postedto" || key == u"vchstate" || key == u"gxzt" || key == u"recosted")
            headSource << QStringLiteral("0");
        else
            headSource << col;
    }
    QStringList rowCopy;
    for (const QString& col : exchange::columnNames(c, QStringLiteral("cddraftmen")))
        if (col.compare(u"dj_jlid", Qt::CaseInsensitive) != 0 && col.compare(u"dcode", Qt::CaseInsensitive) != 0)
            rowCopy << col;
    const QString rowList = rowCopy.join(u", ");
    const QString insertHead = QStringLiteral("INSERT INTO sd_lead (%1) SELECT %2 FROM sd_leadmen WHERE dcode = :d")
                                   .arg(headCopy.join(u", "), headSource.join(u", "));
    const QString insertRows =
        QStringLiteral("INSERT INTO cddraft (dcode, %1) SELECT :n, %1 FROM cddraftmen WHERE dcode = :d ORDER BY dj_jlid").arg(rowList);

    SqlQuery staged(c, QStringLiteral("SELECT dcode FROM sd_leadmen ORDER BY dcode"));
    staged.exec();
    QList<qint64> codes;
    while (staged.next())
        codes << staged.integer(0);
    for (qint64 code : codes) {
        InsertQuery head(c, insertHead, QStringLiteral("dcode"));
        head.query().bind(QStringLiteral("d"), code);
        const qint64 draft = head.run();
        if (draft <= 0) {
            call.setReturnValue(-100);
            return;
        }
        SqlQuery rows(c, insertRows);
        rows.bind(QStringLiteral("n"), draft).bind(QStringLiteral("d"), code).exec();
    }
    SqlQuery(c, QStringLiteral("DELETE FROM cddraftmen")).exec();
    SqlQuery(c, QStringLiteral("DELETE FROM sd_leadmen")).exec();
    call.setReturnValue(0);
}

// "Suc_MenPos" (@lMode 1 the list, 2 registers the store of warehouse
// @szccid, linked to the trading unit @szdcid, named @zdy1; @zdy2 unused).
// A store's folder under the server's "Remote" is "store" + its warehouse
// id: the server's own plain name.
void storeList(ProcedureCall& call)
{
    Connection& c = call.connection();
    if (call.integer(u"@lMode") == 2) {
        const QString warehouse = call.text(u"@szccid").trimmed();
        const QString unit = call.text(u"@szdcid").trimmed();
        const QString name = call.text(u"@zdy1").trimmed();
        SqlQuery w(c, QStringLiteral("SELECT 1 FROM stion WHERE dataid = :i AND child = 0 AND deled = 0"));
        w.bind(QStringLiteral("i"), warehouse).exec();
        if (warehouse.isEmpty() || !w.next())
            throw DbError(QStringLiteral("请选择门店的仓库。"));
        SqlQuery u(c, QStringLiteral("SELECT 1 FROM ction WHERE dataid = :i AND child = 0 AND deled = 0"));
        u.bind(QStringLiteral("i"), unit).exec();
        if (unit.isEmpty() || !u.next())
            throw DbError(QStringLiteral("请选择门店挂钩的往来单位。"));
        if (name.isEmpty())
            throw DbError(QStringLiteral("请输入门店的名称。"));
        SqlQuery(c, QStringLiteral("DELETE FROM Men_Pos WHERE ccid = :c")).bind(QStringLiteral("c"), warehouse).exec();
        SqlQuery(c, QStringLiteral("INSERT INTO Men_Pos (ccid, posname, dcid, path) VALUES (:c, :n, :d, :p)"))
            .bind(QStringLiteral("c"), warehouse)
            .bind(QStringLiteral("n"), name)
            .bind(QStringLiteral("d"), unit)
            .bind(QStringLiteral("p"), QStringLiteral("store") + warehouse)
            .exec();
        call.setReturnValue(0);
        return;
    }
    static const ColumnSet cols = parseColumns(QStringLiteral(
        "posname:s60=m.posname,kwh_mc:s66=COALESCE(s.wh_mc; ''),bwh_mc:s66=COALESCE(u.wh_mc; ''),dcid:s25=m.dcid,path:s60=m.path,ccid:s25=m.ccid"));
    SqlQuery q(c,
               QStringLiteral("SELECT %1 FROM Men_Pos m LEFT JOIN stion s ON s.dataid = m.ccid LEFT JOIN ction u ON u.dataid = m.dcid "
                              "ORDER BY m.ccid")
                   .arg(cols.select));
    q.exec();
    call.setResult(q.fetchPacket(cols.fields));
    call.setReturnValue(0);
}

} // namespace

void registerExchange(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_CopyDataTosd_leadmen"),
         .params = {text("@szBeginDate", 10), text("@szEndDate", 10), integer("@Draft")},
         .body = copyBillsToStaging,
         .description = QStringLiteral("stages the store's posted bills (0) or drafts (1) of a date range for the head office"),
         .functionRight = kStoreCarryOverRight});
    c.procedures.add({.name = QStringLiteral("Suc_CopyMenDataToDraft"),
                      .params = {},
                      .body = copyStagingToDrafts,
                      .description = QStringLiteral("makes drafts of a store's loaded bills and empties the staging tables"),
                      .functionRight = kReceiveStoreDataRight});
    c.procedures.add({.name = QStringLiteral("Suc_MenPos"),
                      .params = {integer("@lMode"), text("@szccid", 25), text("@szdcid", 25), text("@zdy1", 60), text("@zdy2", 60)},
                      .body = storeList,
                      .description = QStringLiteral("the registered stores (1), or registers a store (2)"),
                      .rightOfCall = [](const ProcedureCall& call) {
                          return call.integer(u"@lMode") == 2 ? CallRight{.changes = true, .functionRight = kReceiveStoreDataRight}
                                                              : CallRight{};
                      }});
}

} // namespace ledra::db
