/*
 * Exercises the lookup and text logic behind stored procedures, catalogued statements and schema
 * scripts. Most tests pass literal strings through static or free functions and compare the text
 * that comes back. The parameter test alone connects to a database, a SQLite account set in a
 * temporary directory, because a call object is built on a connection. No test hands state to
 * another.
 */
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::db;

TEST(ProcedureCatalogue, NamesMatchIgnoringCaseSuffixAndOwner)
{
    struct Case {
        const char* name;
        const char* normal;
    };
    // Only a semicolon followed by digits counts as a suffix: "[dbo].x;12" becomes "x", while
    // "odd;name" keeps its tail.
    const Case cases[] = {
        {"GetSysValue;1", "getsysvalue"}, {"dbo.Suc_HC;1", "suc_hc"}, {"[dbo].x;12", "x"}, {"Xt_JC_Password", "xt_jc_password"},
        {"  ExecSQL ", "execsql"},        {"odd;name", "odd;name"},   {"DBO.P;1", "p"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcedureCatalogue::normalizedName(QString::fromLatin1(c.name)), QString::fromLatin1(c.normal)) << c.name;

    const ProcedureDef* def = catalogues().procedures.find(u"dbo.getsysvalue;1");
    ASSERT_NE(def, nullptr);
    const QList<ProcParam> params = ProcedureCatalogue::parametersOf(*def);
    // Stops the test on a wrong size, since the indexes below reach params[2]. The return value
    // comes first in the list.
    ASSERT_EQ(params.size(), 3);
    EXPECT_EQ(params[0].name, "@RETURN_VALUE");
    EXPECT_EQ(params[0].dir, ParamDirection::ReturnValue);
    EXPECT_EQ(params[2].name, "@szReturn");
    EXPECT_EQ(catalogues().procedures.find(u"NoSuchProc;1"), nullptr);
}

// A body reads its parameters by name in any order and letter case: the
// name after the last one found is tried first, and any other is still
// found (or refused when the procedure has no such parameter).
TEST(ProcedureCall, ParametersAreFoundInAnyOrderAndCase)
{
    // Declared before the fixture and the connection, so it is destroyed after both.
    test::TempDir dir;
    test::AccountSetFixture set(test::TestEngine::Sqlite, dir.path());
    auto c = set.engine().connect(set.name());
    ProcedureDef def;
    def.name = QStringLiteral("Order_Test");
    for (const char* name : {"@a", "@bb", "@c", "@dd", "@e"})
        def.params.append(ProcParam{QString::fromLatin1(name), FieldType::Integer, ParamDirection::Input, 0, 10, 0});
    def.body = [](ProcedureCall&) {};
    ProcedureCall call(*c, def, CallerInfo{});
    // Positions of the declared parameters start at 1, so @a gets 10 and @e gets 50. The return
    // value is left unset and reads as 0 below.
    for (int i = 1; i <= 5; ++i)
        call.setValueAt(i, i * 10);
    // The order mixes steps forward, a skip (@c to @e), a step back (@e to @dd) and repeats in
    // another letter case.
    const std::pair<const char16_t*, qint64> reads[] = {
        {u"@a", 10},  {u"@bb", 20}, {u"@c", 30}, {u"@e", 50}, {u"@dd", 40}, {u"@a", 10},           {u"@A", 10},
        {u"@BB", 20}, {u"@e", 50},  {u"@E", 50}, {u"@c", 30}, {u"@dd", 40}, {u"@RETURN_VALUE", 0},
    };
    for (const auto& [name, value] : reads)
        EXPECT_EQ(call.integer(QStringView(name)), value) << QString::fromUtf16(name).toStdString();
    call.setValue(u"@Dd", 41);
    EXPECT_EQ(call.integer(u"@dd"), 41);
    // @d is a prefix of @dd and must not match it. The read of @e afterwards shows that a refused
    // name leaves the call usable.
    EXPECT_THROW(call.integer(u"@d"), DbError);
    EXPECT_THROW(call.integer(u"@f"), DbError);
    EXPECT_EQ(call.integer(u"@e"), 50);
}

TEST(StatementCatalogue, OptionalPartsNeedEveryValue)
{
    const QString sql = QStringLiteral("SELECT * FROM t WHERE 1 = 1[[ AND a = :a]][[ AND b BETWEEN :b1 AND :b2]] ORDER BY x::text");
    struct Case {
        QVariantHash values;
        const char* text;
    };
    // A part stays when each placeholder in it has a non-null value. With b1 alone, or with b2
    // null, the BETWEEN part goes; a value of 0 counts as given, and the key "A" serves :a.
    const Case cases[] = {
        {{}, "SELECT * FROM t WHERE 1 = 1 ORDER BY x::text"},
        {{{"A", 1}}, "SELECT * FROM t WHERE 1 = 1 AND a = :a ORDER BY x::text"},
        {{{"b1", 1}}, "SELECT * FROM t WHERE 1 = 1 ORDER BY x::text"},
        {{{"b1", 1}, {"b2", QVariant()}}, "SELECT * FROM t WHERE 1 = 1 ORDER BY x::text"},
        {{{"a", 0}, {"b1", 1}, {"b2", 2}}, "SELECT * FROM t WHERE 1 = 1 AND a = :a AND b BETWEEN :b1 AND :b2 ORDER BY x::text"},
    };
    for (const Case& c : cases) {
        QStringList placeholders;
        EXPECT_EQ(StatementCatalogue::expand(sql, c.values, &placeholders), QString::fromLatin1(c.text));
        EXPECT_FALSE(placeholders.contains(QStringLiteral("text"))); // "::" casts are not placeholders
    }
    StatementCatalogue catalogue;
    // An unclosed [[ is refused when the statement is added, before anything expands it.
    EXPECT_THROW(catalogue.add({QStringLiteral("broken"), QStringLiteral("SELECT 1 [[ AND a = :a")}), std::logic_error);
}

TEST(SchemaScripts, SplitAtStatementEndsAndApplyTheDialect)
{
    // Comment lines, blank lines and the closing semicolons go, a line break inside a statement
    // stays, and the last statement needs no semicolon.
    const QStringList parts = splitSchemaScript(
        QStringLiteral("-- comment\nCREATE TABLE a (x INT);\n\nINSERT INTO a\nVALUES (1);\nSELECT 1"));
    EXPECT_EQ(parts, QStringList({"CREATE TABLE a (x INT)", "INSERT INTO a\nVALUES (1)", "SELECT 1"}));
    EXPECT_TRUE(applyDialect(QStringLiteral("id {{ID}}"), EngineKind::Postgres).contains(u"IDENTITY"));
    EXPECT_TRUE(applyDialect(QStringLiteral("id {{ID}}"), EngineKind::Sqlite).contains(u"AUTOINCREMENT"));
}
