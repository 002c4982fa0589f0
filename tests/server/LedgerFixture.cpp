/*
 * Sets up the books and operators for ledger tests and drives vouchers through the server's own
 * procedures instead of writing voucher rows directly. A voucher is first staged as a draft, head
 * before lines, and the draft's number is then handed to the procedure that saves it or puts it in
 * place of an older voucher. Saving, replacing and deleting all answer with the procedure's result
 * and its message. Balances are read straight from the database, past the server.
 */
#include "LedgerFixture.h"

namespace ledra::test {

// The inner call takes the connection and so picks another overload; it is no recursion. Both
// operators get the same rights, so a test can let either of them make or check a voucher.
void buildLedgerBooks(AccountSetDb& db, bool opened)
{
    buildLedgerBooks(db.c(), opened);
    db.addOperator(acct::kOperatorA, QStringLiteral("A"), QStringLiteral("制单员"), acct::kPasswordA);
    db.addOperator(acct::kOperatorB, QStringLiteral("B"), QStringLiteral("审核员"), acct::kPasswordB);
    for (const QString& op : {acct::kOperatorA, acct::kOperatorB})
        for (int right : {3287, 3288, 3289, 3292, 3293, 3294, 3295, 3406, 3471})
            db.grant(op, right);
}

// Only the mode varies. A test that needs a date or number range must build its own inputs.
QVariant keepAccountsInputs(int mode)
{
    return pairs({{QStringLiteral("@Prm_Mode"), mode},
                  {QStringLiteral("@Prm_StartDate"), QString()},
                  {QStringLiteral("@Prm_EndDate"), QString()},
                  {QStringLiteral("@Prm_SNumber"), 0},
                  {QStringLiteral("@Prm_ENumber"), 0},
                  {QStringLiteral("@Prm_TS_Type"), 0},
                  {QStringLiteral("@Prm_VchRow"), 0},
                  {QStringLiteral("@Prm_AppCode"), 0},
                  {QStringLiteral("@prm_ErrorMsg"), QString()}});
}

// A column name cannot be bound, so it is put into the SQL text; pass only fixed names from test
// code. The year is fixed at 2026, and the figure comes back as the stored integer, not scaled.
qint64 acBalance(AccountSetDb& db, const char* column, const QString& acid, int period, const char* layer)
{
    return db
        .scalar(QStringLiteral("SELECT %1 FROM Pz_AcBal WHERE Year = 2026 AND acid = :p1 AND Period = :p2 AND Layer = :p3")
                    .arg(QString::fromLatin1(column)),
                {acid, period, QString::fromLatin1(layer)})
        .toLongLong();
}

namespace {

// The explicit QVariant around each pair matters: appending a bare QVariantList would join its
// name and value to the outer list as two loose elements.
QVariant asPairs(const QList<std::pair<QString, QVariant>>& inputs)
{
    QVariantList out;
    for (const auto& [name, value] : inputs)
        out.append(QVariant(QVariantList{name, value}));
    return out;
}

} // namespace

// The head goes first because its result is the draft's number, which every line must carry. Lines
// are sent one call each, in the order given, with the date of the head.
qint64 stageVoucher(ServerConnection& s, const QString& date, const QList<TestLine>& lines, int type, int pzNo, const QString& maker)
{
    const qint64 draft =
        execProc(s, QStringLiteral("Pz_insert_sd_lead;1"), asPairs(headerInputs(date, type, pzNo, maker))).result.toLongLong();
    for (const TestLine& l : lines)
        execProc(s, QStringLiteral("Pz_insert_cddraft"), asPairs(lineInputs(draft, date, l)));
    return draft;
}

// The message comes back in the call's third argument, at index 2, and is looked up under the name
// it was sent with.
SaveAnswer saveVoucher(ServerConnection& s, const QString& date, const QList<TestLine>& lines, int type, int pzNo)
{
    const qint64 draft = stageVoucher(s, date, lines, type, pzNo);
    const CallResult r = execProc(s, QStringLiteral("Pz_Createbill;1"),
                                  pairs({{QStringLiteral("@ndcode"), draft},
                                         {QStringLiteral("@nMS_zt"), 5},
                                         {QStringLiteral("@nOrigindcode"), 0},
                                         {QStringLiteral("@errormessage"), QString()}}));
    return {r.result.toInt(), packetValue(r.args.at(2), QStringLiteral("@errormessage")).toString()};
}

// The new draft is complete before the old voucher is named, so one call receives both numbers.
SaveAnswer replaceVoucher(ServerConnection& s, qint64 oldDcode, const QString& date, const QList<TestLine>& lines, int type)
{
    const qint64 draft = stageVoucher(s, date, lines, type);
    const CallResult r = execProc(s, QStringLiteral("Pz_CreatebillAgain;1"),
                                  pairs({{QStringLiteral("@nOlddcode"), oldDcode},
                                         {QStringLiteral("@nNewdcode"), draft},
                                         {QStringLiteral("@ErrorMessage"), QString()}}));
    return {r.result.toInt(), packetValue(r.args.at(2), QStringLiteral("@ErrorMessage")).toString()};
}

// Uses the replacing procedure with 0 as the new number, so no draft is staged.
SaveAnswer deleteVoucher(ServerConnection& s, qint64 dcode)
{
    const CallResult r = execProc(s, QStringLiteral("Pz_CreatebillAgain;1"),
                                  pairs({{QStringLiteral("@nOlddcode"), dcode},
                                         {QStringLiteral("@nNewdcode"), 0},
                                         {QStringLiteral("@ErrorMessage"), QString()}}));
    return {r.result.toInt(), packetValue(r.args.at(2), QStringLiteral("@ErrorMessage")).toString()};
}

} // namespace ledra::test
