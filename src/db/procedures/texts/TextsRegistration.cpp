// The account set's texts: the text library, the messages, the button and
// data types, the bill type names and the users' column captions.
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

using param::In;
using param::InOut;
using param::integer;
using param::text;

// The size matters for the String columns; the Integer columns below leave it at 0.
FieldInfo field(const char* name, FieldType type, int size = 0)
{
    // The initialiser is positional, so a change in the order of FieldInfo's members would
    // silently shift these values.
    return {QString::fromLatin1(name), type, size, 0, 0};
}

// One text by key into an output parameter; empty when there is none.
ProcedureBody lookUp(QString sql, QString versionParam, QString keyParam, QString outParam)
{
    // The captures are copies because the body runs long after lookUp has returned; references to
    // its parameters would dangle by then.
    return [=](ProcedureCall& call) {
        SqlQuery q(call.connection(), sql);
        // The version's parameter name is passed in because the procedures spell it differently
        // ("@Version", "@version"). The key is bound as a plain value, so one body serves both
        // numeric keys and names.
        q.bind(QStringLiteral("v"), call.integer(versionParam, 1)).bind(QStringLiteral("k"), call.value(keyParam)).exec();
        // Only the first row counts, so a statement whose key can match several rows must fix
        // their order itself. A missing row and a stored empty text look the same to the caller,
        // as both return 0.
        call.setValue(outParam, q.next() ? q.value(0).toString() : QString());
        call.setReturnValue(0);
    };
}

// All rows of a text table for "@Version" (tables without versions: all rows).
ProcedureBody listing(QString sql, QList<FieldInfo> fields)
{
    return [=](ProcedureCall& call) {
        SqlQuery q(call.connection(), sql);
        // The version is bound only where the statement has the placeholder. The test is a plain
        // substring search, so any other placeholder starting with ":v" would also pass it.
        if (sql.contains(u":v"))
            q.bind(QStringLiteral("v"), call.integer(u"@Version", 1));
        q.exec();
        // Fields pair with the selected columns by position, not by name, so each field list must
        // keep the order of its SELECT.
        call.setResult(q.fetchPacket(fields));
        call.setReturnValue(0);
    };
}

// "@@Frm_mc" in, "@Value" out: the column captions a user gave to a grid,
// each followed by "@#*"; empty when none were saved.
void columnCaptions(ProcedureCall& call)
{
    SqlQuery q(call.connection(), QStringLiteral("SELECT Col_Value FROM Xt_colmc WHERE Frm_mc = :f"));
    q.bind(QStringLiteral("f"), call.text(u"@@Frm_mc")).exec();
    call.setValue(u"@Value", q.next() ? q.value(0).toString() : QString());
    call.setReturnValue(0);
}

} // namespace

// Procedures added through the local helper share its flags; the captions at the end are added
// directly because they differ.
void registerTexts(Catalogues& c)
{
    const auto I = FieldType::Integer;
    const auto S = FieldType::String;
    // Everything registered through this helper is marked read-only and callable before login, so
    // a procedure that needs a logged-in user must not go through it.
    auto add = [&](const char* name, QList<ProcParam> params, ProcedureBody body, const char* what) {
        c.procedures.add({.name = QString::fromLatin1(name),
                          .params = std::move(params),
                          .body = std::move(body),
                          .description = QString::fromUtf8(what),
                          .readOnly = true,
                          .beforeLogin = true});
    };
    // The parameter names given to lookUp must repeat those declared in the list, since the body
    // finds its values by name.
    add("Xt_HQ_Mesgid;1", {integer("@Version"), integer("@mesgno"), text("@messages", 1000, InOut)},
        lookUp(QStringLiteral("SELECT messages FROM B_Mesglb WHERE Version = :v AND mesgno = :k"), QStringLiteral("@Version"),
               QStringLiteral("@mesgno"), QStringLiteral("@messages")),
        "a server message by number");
    add("Xt_HQ_strid;1", {integer("@Version"), integer("@stringno"), text("@strings", 500, InOut)},
        lookUp(QStringLiteral("SELECT strings FROM B_Strlb WHERE Version = :v AND stringno = :k"), QStringLiteral("@Version"),
               QStringLiteral("@stringno"), QStringLiteral("@strings")),
        "a text of the text library by number");
    // Several texts may share a name; the ordering makes the lowest number win. With numbers 12
    // and 40 under one name, the text of 12 is answered.
    add("X_HQ_strbymc;1", {integer("@version"), text("@str_mc", 60), text("@strings", 500, InOut)},
        lookUp(QStringLiteral("SELECT strings FROM B_Strlb WHERE Version = :v AND str_mc = :k ORDER BY stringno"),
               QStringLiteral("@version"), QStringLiteral("@str_mc"), QStringLiteral("@strings")),
        "a text of the text library by name");
    add("X_HQ_xxbymc;1", {integer("@version"), text("@mesg_mc", 60), text("@messages", 1000, InOut)},
        lookUp(QStringLiteral("SELECT messages FROM B_Mesglb WHERE Version = :v AND mesg_mc = :k ORDER BY mesgno"),
               QStringLiteral("@version"), QStringLiteral("@mesg_mc"), QStringLiteral("@messages")),
        "a server message by name");
    // The bound is exclusive: 19999 is listed, 20000 is not, though Xt_HQ_strid still finds it by
    // number.
    add("Xt_HQ_ALstr;1", {integer("@Version")},
        listing(QStringLiteral("SELECT stringno, strings FROM B_Strlb WHERE Version = :v AND stringno < 20000 ORDER BY stringno"),
                {field("stringno", I), field("strings", S, 500)}),
        "the whole text library (numbers below 20000)");
    add("Xt_all_btnlx;1", {integer("@Version")},
        listing(QStringLiteral("SELECT tag, dis_fsName, ImageIndex, RJ, KJFS FROM Xb_btnlx WHERE Version = :v ORDER BY tag"),
                {field("tag", I), field("dis_fsName", S, 40), field("ImageIndex", I), field("RJ", S, 10), field("KJFS", S, 20)}),
        "the standard button kinds");
    add("Xt_HQ_ALsjlx;1", {integer("@Version")},
        listing(QStringLiteral("SELECT tag, dis_fsName, ParamName FROM Xb_sjlx WHERE Version = :v ORDER BY tag"),
                {field("tag", I), field("dis_fsName", S, 40), field("ParamName", S, 40)}),
        "the data types (condition slots and their parameter names)");
    // The statement has no ":v", so "@Version" is accepted but has no effect. The column Name goes
    // out under the field name dis_fsName.
    add("X_HQ_allbillstyle", {integer("@Version")},
        listing(QStringLiteral("SELECT billstyle, Name FROM Xb_billstyle ORDER BY billstyle"),
                {field("billstyle", I), field("dis_fsName", S, 30)}),
        "the names of the bill types");
    // Added without the helper, so beforeLogin keeps its default here.
    c.procedures.add({.name = QStringLiteral("Xt_HQ_colmc"),
                      .params = {text("@@Frm_mc", 255), text("@Value", 8000, InOut)},
                      .body = columnCaptions,
                      .description = QStringLiteral("the column captions saved for a grid"),
                      .readOnly = true});
}

} // namespace ledra::db
