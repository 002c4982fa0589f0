// Statements of the client shell: what the log-in, the caches, the menu of
// most used functions and the right look-ups of the client read and write.
// Each is named after the client routine that uses it.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

// Fills the catalogue through two local helpers, one for reads and one for the writes that any
// operator may do; a write that needs a particular function right is added directly. Placeholders
// whose name begins with sessionOperator are bound by the statement runner to the caller's own id,
// so the client sends no value for them. Where a statement needs the id more than once, it numbers
// the names (sessionOperator2, sessionOperator3).
void registerShellStatements(Catalogues& c)
{
    // The last argument defaults to false, so a statement can be used before log-in only where its
    // entry passes kBeforeLogin.
    auto read = [&](const char* name, const char* sql, const char* what, bool beforeLogin = false) {
        c.statements.add({.name = QString::fromLatin1(name),
                          .sql = QString::fromUtf8(sql),
                          .description = QString::fromUtf8(what),
                          .readOnly = true,
                          .beforeLogin = beforeLogin});
    };
    // The shell writes only the session operator's own bookkeeping.
    auto write = [&](const char* name, const char* sql, const char* what) {
        c.statements.add({.name = QString::fromLatin1(name),
                          .sql = QString::fromUtf8(sql),
                          .description = QString::fromUtf8(what),
                          .readOnly = false,
                          .anyOperator = true});
    };
    constexpr bool kBeforeLogin = true;

    // The filter must stay the same as in LoadStringLibrary.Version below, or the count and the
    // fingerprint would describe different sets of rows.
    read("LoadStringLibrary.RowCount", "SELECT count(*) AS Crowcount FROM B_Strlb WHERE Version = 1 AND stringno < 20000",
         "number of rows of the text library (the client's cache check)", kBeforeLogin);
    // A fingerprint of the library's content for the client's cache: the
    // count, the highest number and a sum weighted by number of the texts'
    // lengths, so that an added, removed or rewritten text changes it.
    read("LoadStringLibrary.Version",
         "SELECT CAST(count(*) AS VARCHAR(20)) || '-' || CAST(COALESCE(max(stringno), 0) AS VARCHAR(20)) || '-' || "
         "CAST(COALESCE(sum(length(strings) * (stringno % 997 + 1)), 0) AS VARCHAR(30)) AS ContentVersion "
         "FROM B_Strlb WHERE Version = 1 AND stringno < 20000",
         "fingerprint of the text library's content (the client's cache check)", kBeforeLogin);
    read("LoadSysOptions", "SELECT conid, Stats AS stats FROM Xb_syscon ORDER BY conid", "the option switches", kBeforeLogin);
    // The column is lowered before the comparison, so the literal here must be all lower case to
    // match.
    read("GetSameCostModeCW", "SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = 'usesamecostmode'", "the finance cost mode");
    read("IsCwEndStateIn", "SELECT SubValue AS subValue FROM Xb_xtdata_cw WHERE lower(SubName) = 'endstate'", "the finance end state");
    read("LoadKeySubjects", "SELECT acid AS AcID, upper(dbxm_mcEn) AS projectnameEn FROM Pz_KMDB ORDER BY dbxm_no", "the key accounts");
    // MIN settles on one function when several share the caption. For an unknown caption it yields
    // NULL, which equals nothing, so no row comes back.
    read("GetDetailRightFlags",
         "SELECT p.DetailNo FROM B_powGX p WHERE p.LIMITNO = (SELECT MIN(f.Fuc_no) FROM B_fuclb f WHERE f.Caption = :caption) "
         "ORDER BY p.DetailNo",
         "the detail rights a function (by caption) defines");
    // limitpower holds one character per detail right, counted from 1: with '101', right 2 reads
    // '0' and right 3 reads '1'. MAX merges the operator's own row with those of his groups, so
    // one '1' is enough. The LEFT JOINs keep a right that nobody granted, with Held = 0.
    read("GetFunctionDetailRights",
         "SELECT p.DetailNo, MAX(CASE WHEN m.ISMANAGER = 1 OR substr(y.limitpower, p.DetailNo, 1) = '1' THEN 1 ELSE 0 END) AS Held "
         "FROM B_powGX p "
         "LEFT JOIN B_ZYqx m ON m.zcid = :sessionOperator "
         "LEFT JOIN B_yhpz y ON y.limitno = p.LIMITNO AND (y.zcid = :sessionOperator2 OR "
         "(y.zcid = '' AND y.zu_id IN (SELECT u.ZU_id FROM xt_yhtozu u WHERE u.operid = :sessionOperator3))) "
         "WHERE p.LIMITNO = (SELECT MIN(f.Fuc_no) FROM B_fuclb f WHERE f.Caption = :caption) "
         "GROUP BY p.DetailNo ORDER BY p.DetailNo",
         "for each detail right of a function (by caption): whether the session's operator holds it");
    // Returns one unmerged text per matching grant, so the reader has to combine them. The name
    // "group" stays quoted because it is an SQL keyword.
    read("HasLimitPower",
         "SELECT y.limitpower FROM B_yhpz y JOIN \"group\" g ON g.ID = y.zu_id WHERE y.limitno = :fucno "
         "AND y.zu_id IN (SELECT u.ZU_id FROM xt_yhtozu u WHERE u.operid = :sessionOperator) ORDER BY y.zu_id, y.ID",
         "the detail-right texts of a function (by number) in the groups of the session's operator");
    read("GetFunctionHelp", "SELECT Help FROM B_fuclb WHERE child = 0 AND Caption = :caption ORDER BY Fuc_no",
         "the help topic of a function by caption");
    read("GetBillStyleHelp", "SELECT Help AS HELP FROM B_fuclb WHERE billstyle = :billstyle ORDER BY Fuc_no",
         "the help topic of a bill type");
    // The grants are tested in subqueries rather than joined, so membership of several groups does
    // not repeat a function. They are tested before LIMIT, so a function no longer granted takes
    // none of the ten places. Equal counts are ordered by function number.
    read("MostUsedFunctions",
         "SELECT f.Caption AS caption, d.Fuc_no, d.num FROM B_DQ_fuc d JOIN B_fuclb f ON f.Fuc_no = d.Fuc_no "
         "WHERE d.zcid = :sessionOperator AND (d.Fuc_no IN (SELECT y.limitno FROM B_yhpz y WHERE y.zu_id IN "
         "(SELECT u.ZU_id FROM xt_yhtozu u WHERE u.operid = :sessionOperator2)) "
         "OR EXISTS (SELECT 1 FROM B_ZYqx m WHERE m.zcid = :sessionOperator3 AND m.ISMANAGER = 1)) "
         "ORDER BY d.num DESC, d.Fuc_no LIMIT 10",
         "the ten functions the session's operator uses most, among those the operator may run (the operator's groups grant "
         "them; the manager runs every function)");
    // The option is tested inside the statement, so the call does nothing while it is on. If
    // option 88 has no row, the comparison is NULL and nothing is deleted.
    write("MostUsedFunctions.ClearHidden",
          "DELETE FROM B_DQ_fuc WHERE Fuc_no IN (1029, 1790) AND (SELECT s.Stats FROM Xb_syscon s WHERE s.conid = 88) = 0",
          "drops the use counts of the foreign-currency functions while option 88 is off");
    read("GetManagerName", "SELECT e.wh_mc FROM B_ZYqx l JOIN etion e ON e.dataid = l.zcid WHERE l.ISMANAGER = 1 ORDER BY e.dataid",
         "the name of the account set's manager");
    // Uses the same join, filter and order as GetManagerName, so the first rows of both belong to
    // the same record.
    read("GetManagerId", "SELECT e.dataid FROM B_ZYqx l JOIN etion e ON e.dataid = l.zcid WHERE l.ISMANAGER = 1 ORDER BY e.dataid",
         "the operator id of the account set's manager");
    // Added directly because it changes a setting of the whole account set and so needs a function
    // right, which the write helper does not declare.
    c.statements.add({.name = QStringLiteral("SetBillStyleDeleted"),
                      .sql = QStringLiteral("UPDATE Xb_billstyle SET Deled = :value WHERE billstyle = :billstyle"),
                      .description = QStringLiteral("marks a bill type deleted (1) or in use (0)"),
                      .readOnly = false,
                      .functionRight = 3094}); // 自定义单据设置
    c.statements.add({.name = QStringLiteral("ShowWarnList.ShowAtLogin"),
                      .sql = QStringLiteral("UPDATE Xb_syscon SET Stats = :stats WHERE Syscon_mc = 'SYS_DISPLAY_WARN'"),
                      .description = QStringLiteral("whether the warning list opens after the log-in (option 80)"),
                      .readOnly = false,
                      .functionRight = 3467}); // 报警簿
    // The first use inserts 1 and a later one adds 1, so a count of 4 becomes 5; this relies on a
    // unique key over (zcid, Fuc_no). An unknown caption selects no function and records nothing.
    // SQLite needs the WHERE of the SELECT to parse ON CONFLICT after it, so keep one there.
    write("RecordFunctionUse",
          "INSERT INTO B_DQ_fuc (zcid, Fuc_no, num) SELECT :sessionOperator, f.Fuc_no, 1 FROM B_fuclb f "
          "WHERE f.Fuc_no = (SELECT MIN(g.Fuc_no) FROM B_fuclb g WHERE g.Caption = :caption) "
          "ON CONFLICT (zcid, Fuc_no) DO UPDATE SET num = B_DQ_fuc.num + 1",
          "counts one use of a function (by caption) by the session's operator");
}

} // namespace ledra::db
