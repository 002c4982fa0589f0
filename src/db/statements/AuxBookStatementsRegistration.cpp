// Statements of the auxiliary books' condition dialogs: the items of a
// kind that their item trees hang by level (levels 1..5, projects 1..10,
// ordered by id so that parents come before their children).
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerAuxBookStatements(Catalogues& c)
{
    auto items = [&](const char* name, const char* sql, const char* what) {
        c.statements.add(
            {.name = QString::fromLatin1(name), .sql = QString::fromUtf8(sql), .description = QString::fromUtf8(what), .readOnly = true});
    };
    items("AuxBooks.Items.D",
          "SELECT lel, dataid, ACode, wh_mc, child FROM department WHERE deled = 0 AND lel BETWEEN 1 AND 5 ORDER BY dataid",
          "the departments of an item tree");
    items("AuxBooks.Items.E", "SELECT lel, dataid, aCode, wh_mc, child FROM etion WHERE deled = 0 AND lel BETWEEN 1 AND 5 ORDER BY dataid",
          "the employees of an item tree");
    items("AuxBooks.Items.C",
          "SELECT lel, dataid, ACode, wh_mc, child FROM ction WHERE deled = 0 AND if_kh = 1 AND lel BETWEEN 1 AND 5 ORDER BY dataid",
          "the customers of an item tree");
    items("AuxBooks.Items.S",
          "SELECT lel, dataid, ACode, wh_mc, child FROM ction WHERE deled = 0 AND if_kh = 0 AND lel BETWEEN 1 AND 5 ORDER BY dataid",
          "the suppliers of an item tree");
    items("AuxBooks.Items.M", "SELECT lel, dataid, ACode, wh_mc, child FROM Mtion WHERE deled = 0 AND lel BETWEEN 1 AND 10 ORDER BY dataid",
          "the projects of every class, the classes first, of an item tree");
    items("AuxBooks.ClassProjects",
          "SELECT lel, dataid, ACode, wh_mc, child FROM Mtion WHERE deled = 0 AND lel > 0 AND substr(dataid, 1, 5) = :cls ORDER BY dataid",
          "the projects of one class (the class row first) of a project tree");
}

} // namespace ledra::db
