// The custom items of voucher lines: their names and must-fill marks, and
// which items each detail account uses (ation_pz.CUSSECT).
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"

#include <QtCore/QRegularExpression>

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int kCustomItemsRight = 3041; // 科目自定义项

// "PZ_zdyxm_XG": item "@ItemNo" (1..16) takes the name "@ItemName" (at
// most 30 characters, not empty) and the must-fill mark "@NotNeed"; -1
// refused.
void storeItem(ProcedureCall& call)
{
    const qint64 item = call.integer(u"@ItemNo");
    const QString name = call.text(u"@ItemName").trimmed();
    const QString flag = call.text(u"@NotNeed").trimmed().toUpper();
    // A name is needed (the window's own rule): none, or none sent, is refused.
    if (item < 1 || item > 16 || name.isEmpty() || name.size() > 30) {
        call.setReturnValue(-1);
        return;
    }
    SqlQuery q(call.connection(), QStringLiteral("UPDATE Pz_zdyationxm SET ItemName = :n, NotNeed = :f WHERE ItemId = :i"));
    q.bind(QStringLiteral("n"), name)
        .bind(QStringLiteral("f"), flag == u"TRUE" || flag == u"1" ? 1 : 0)
        .bind(QStringLiteral("i"), item)
        .exec();
    call.setReturnValue(q.rowsAffected() == 0 ? -1 : 0);
}

// "Pz_Set_ationxm": the items detail account "@AcID" uses, "@CUSSECT" 30
// marks '0' / '1' (item 1 the rightmost); -1 for no such detail account or
// another text.
void storeSelection(ProcedureCall& call)
{
    const QString selection = call.text(u"@CUSSECT").trimmed();
    static const QRegularExpression marks(QStringLiteral("^[01]{30}$"));
    if (!marks.match(selection).hasMatch()) {
        call.setReturnValue(-1);
        return;
    }
    SqlQuery q(call.connection(),
               QStringLiteral("UPDATE ation_pz SET CUSSECT = :s WHERE dataid = :a AND child = 0 AND deled = 0 AND length(dataid) > 5"));
    q.bind(QStringLiteral("s"), selection).bind(QStringLiteral("a"), call.text(u"@AcID").trimmed()).exec();
    call.setReturnValue(q.rowsAffected() == 0 ? -1 : 0);
}

} // namespace

void registerCustomItems(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("PZ_zdyxm_XG"),
                      .params = {integer("@ItemNo"), text("@ItemName", 66), text("@NotNeed", 5)},
                      .body = storeItem,
                      .description = QStringLiteral("a custom item's name and must-fill mark"),
                      .functionRight = kCustomItemsRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.procedures.add({.name = QStringLiteral("Pz_Set_ationxm"),
                      .params = {text("@AcID", 50), text("@CUSSECT", 30)},
                      .body = storeSelection,
                      .description = QStringLiteral("the custom items a detail account uses"),
                      .functionRight = kCustomItemsRight,
                      .commitRule = CommitRule::returnAtLeast(0)});
    c.statements.add(
        {.name = QStringLiteral("CustomItems.DetailAccounts"),
         .sql = QStringLiteral("SELECT dataid, wh_mc, aCode, CUSSECT FROM ation_pz WHERE child = 0 AND deled = 0 AND length(dataid) > 5 "
                               "ORDER BY aCode"),
         .description = QStringLiteral("the detail accounts with the custom items they use"),
         .readOnly = true});
}

} // namespace ledra::db
