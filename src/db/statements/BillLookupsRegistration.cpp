// Statements of the client's bill look-ups: the state of an order, the kind
// of a bill's partner and the custom bill types the session's operator may
// use. Each is named after the client routine that uses it.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerBillLookups(Catalogues& c)
{
    auto read = [&](const char* name, const char* sql, const char* what) {
        c.statements.add(
            {.name = QString::fromLatin1(name), .sql = QString::fromUtf8(sql), .description = QString::fromUtf8(what), .readOnly = true});
    };
    read("GetOrderOverState", "SELECT ORDEROVER, USEROVER FROM sd_leadorder WHERE dcode = :code",
         "the completed and stopped marks of an order");
    // The headers of orders and of the other bills are numbered apart;
    // :isorder (1 for the order bills 150 and 151) says which table the
    // code belongs to. A partner that no longer exists reads as null.
    read("CheckBillPartnerKind",
         "SELECT p.if_KH FROM (SELECT dcode, dcid, 0 AS isorder FROM sd_lead "
         "UNION ALL SELECT dcode, dcid, 1 AS isorder FROM sd_leadorder) h "
         "LEFT JOIN ction p ON p.dataid = h.dcid WHERE h.dcode = :code AND h.isorder = :isorder",
         "whether the partner of a bill is a customer (1) or a supplier (0)");
    read("HasBillRestriction", "SELECT count(*) AS rightcount FROM dj_RTS WHERE zcid = :sessionOperator AND billtyle = :billtype",
         "whether the session's operator may use a custom bill type");
}

} // namespace ledra::db
