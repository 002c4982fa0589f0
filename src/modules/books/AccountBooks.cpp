/*
 * Runs stored procedures through TdmClient, turns their result into account book rows, and shows
 * or prints those rows. A ledger is used in order: load the account list, choose or index an
 * account, fill the rows, then write them into the grid; the row lookups answer from the last
 * fill. Amounts travel as whole units in qint64 at the money or quantity scale and become text
 * only in the cells. The print half pages or copies those rows, puts head and body into the shared
 * print data of forms, and makes or reuses a template before the report runs. Failing reads return
 * a negative code or false, and the ledgers swap in new rows only once everything has been read.
 */
#include "modules/books/AccountBooks.h"
#include "modules/books/LedgerConditions.h"

#include "common/error/UserError.h"
#include "common/format/NumberFormat.h"
#include "common/misc/AccountTexts.h"
#include "common/misc/CellGridRoutines.h"
#include "common/numeric/Decimal.h"
#include "common/text/Cp936.h"
#include "controls/accountgrid/model/AccountGridModel.h"
#include "forms/print/FormPrint.h"
#include "print/PrintReport.h"
#include "print/PrintTemplate.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/ResultCodes.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>

#include <cmath>
#include <memory>

namespace ledra::books {
namespace {

// The low byte is red, then green, then blue: 15334628 is 0xE9FCE4, so red 0xE4 = 228, green 0xFC
// = 252, blue 0xE9 = 233. Writing the usual RRGGBB order here would swap red and blue.
constexpr controls::TColor kUnpostedColor = 15334628; // RGB(228,252,233)
constexpr controls::TColor kTotalColor = 15657179;    // RGB(219,232,238)

// Converts a database cell into whole units at the given scale, so that sums and comparisons with
// zero stay exact. Null, empty or unreadable text counts as 0 and raises no error.
qint64 unitsOf(const QVariant& v, int scale = Decimal::kMoneyScale)
{
    // The exact type is tested besides canConvert, because a variant of another type may merely be
    // convertible; those go through their text below.
    if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().unitsAt(scale);
    return Decimal::parse(v.toString()).value_or(Decimal(0, 0)).unitsAt(scale);
}

QString field(const DataPacket& rows, int r, const char* name)
{
    return rows.value(r, rows.fieldIndex(QString::fromLatin1(name))).toString();
}

// Zero gives an empty cell. The sign is kept, so callers that want a bare quantity pass the
// absolute value.
QString quantityText(qint64 units)
{
    return units == 0 ? QString() : Decimal(units, Decimal::kQuantityScale).normalized().toString();
}

void setAmount(controls::AccountGridModel& grid, int col, int row, qint64 units, bool quantity = false)
{
    setAmountCell(grid, col, row, units, quantity);
}

} // namespace

DetailLedger::DetailLedger(client::TdmClient& dm, Book book, QChar journalKind)
    : m_dm(dm)
    , m_book(book)
    , m_kind(journalKind)
{
}

// Fetches an account list for DetailLedger::loadAccounts. A negative code has already been passed
// to CheckResultCode when it is returned, and out is then left as it was, so the caller only has
// to stop.
int loadBookAccounts(client::TdmClient& dm, const QString& mode, const QString& from, const QString& to, DataPacket& out)
{
    client::DataModuleServices services(dm);
    client::ClientDataSet rows;
    const QStringList names{QStringLiteral("@cMode"), QStringLiteral("@OP_id"), QStringLiteral("@Sacid"), QStringLiteral("@Eacid")};
    const int code = dm.OpenProcData(QStringLiteral("Pz_HQ_KMDiary"), names, {mode, services.LoginOperatorId(), from, to}, rows);
    if (code < 0) {
        forms::CheckResultCode(code, services);
        return code;
    }
    out = rows.data();
    return code;
}

// m_query.Sacid is the start of the range and must be set beforehand. On failure the former list
// and selection stay; on success the starting account becomes the current one, or the first
// account if the list does not hold it.
int DetailLedger::loadAccounts(const QString& endAccount)
{
    // The journal of cash or bank accounts lists those; the others a range.
    const QString mode = m_book == Book::Journal ? journalAccountListMode(m_kind) : QStringLiteral("A");
    DataPacket rows;
    const int code = loadBookAccounts(m_dm, mode, m_query.Sacid, endAccount, rows);
    if (code < 0)
        return code;
    m_accounts = std::move(rows);
    m_current = -1;
    // The loop ends at the first match, because m_current no longer being negative is part of its
    // condition.
    for (int r = 0; r < m_accounts.rowCount() && m_current < 0; ++r)
        if (field(m_accounts, r, "dataid") == m_query.Sacid)
            m_current = r;
    if (m_current < 0 && m_accounts.rowCount() > 0)
        m_current = 0;
    // With an empty list m_current stays -1 and m_query keeps the account data it had.
    if (m_current >= 0)
        selectAccount(m_current);
    return code;
}

// Copies the account's data into m_query, from which fill() then reads; the rows themselves do not
// change until fill() runs. An index outside the list is ignored.
void DetailLedger::selectAccount(int i)
{
    if (i < 0 || i >= m_accounts.rowCount())
        return;
    m_current = i;
    // Sacid is also the range start that loadAccounts sends, so a list loaded after a selection
    // begins at the selected account unless the caller sets Sacid again.
    m_query.Sacid = field(m_accounts, i, "dataid");
    m_query.aCode = field(m_accounts, i, "aCODE");
    m_query.wh_mc = field(m_accounts, i, "wh_mc");
    m_query.Awh_mc = field(m_accounts, i, "Awh_mc");
    m_query.Direction = field(m_accounts, i, "DIRECTION");
    m_query.HasQty = field(m_accounts, i, "JC_QTY").toInt() == 1;
}

// Shows the absolute value and lets the red font stand for the minus: -1250 units appear as the
// text of 1250 in red. bookPrintCopy relies on this colour to give the sign back. An amount that
// is not negative leaves the cell's font alone.
void setAmountCell(controls::AccountGridModel& grid, int col, int row, qint64 units, bool quantity)
{
    const qint64 a = units < 0 ? -units : units;
    grid.SetCell(col, row, quantity ? quantityText(a) : amountText(a));
    if (units < 0)
        grid.GetCellFont(col, row).color = controls::clRed;
}

// Reads the balance and the year-to-date figures a book opens with, as they stood the day before
// startDate. The source name and the items decide which figures the procedure sums. On a negative
// code the opening is not touched.
int readBookOpening(client::TdmClient& dm, const QString& source, const QString& acid, const OpeningItems& items, const QString& startDate,
                    BookOpening& opening)
{
    // The input has dashes and the procedure gets slashes: 2024-03-01 becomes 2024/02/29. A
    // startDate in another form is an invalid QDate and yields an empty text.
    const QString dayBefore = QDate::fromString(startDate, QStringLiteral("yyyy-MM-dd")).addDays(-1).toString(QStringLiteral("yyyy/MM/dd"));
    controls::TParams out;
    const int code = dm.ExecProc(QStringLiteral("PZ_HQ_Qctotal"),
                                 {QStringLiteral("@prm_select"), QStringLiteral("@prm_acid"), QStringLiteral("@prm_dcid"),
                                  QStringLiteral("@prm_zcid"), QStringLiteral("@prm_ddataid"), QStringLiteral("@prm_mcid"),
                                  QStringLiteral("@prm_enddate")},
                                 {source, acid, items.partner, items.employee, items.department, items.project, dayBefore}, &out);
    if (code < 0) {
        client::DataModuleServices services(dm);
        forms::CheckResultCode(code, services);
        return code;
    }
    // An output parameter that is absent reads as 0, like an empty one.
    auto outUnits = [&](const char* name, int scale = Decimal::kMoneyScale) {
        const controls::TParam* p = out.FindParam(QString::fromLatin1(name));
        return p ? unitsOf(p->Value, scale) : 0;
    };
    opening.balance = outUnits("@prm_qicyue");
    opening.qty = outUnits("@prm_qicqty", Decimal::kQuantityScale);
    opening.fx = outUnits("@prm_wqicyue");
    opening.ytdDr = outUnits("@prm_ljDF_T"); // the amounts are crossed: DF carries the debit
    opening.ytdCr = outUnits("@prm_ljJF_T");
    // Unlike the amounts and the foreign amounts, the quantities are read straight: JF fills the
    // debit side and DF the credit side.
    opening.ytdDrQty = outUnits("@prm_ljJF_Tqty", Decimal::kQuantityScale);
    opening.ytdCrQty = outUnits("@prm_ljDF_Tqty", Decimal::kQuantityScale);
    opening.ytdDrFx = outUnits("@prm_wljDF_T");
    opening.ytdCrFx = outUnits("@prm_wljJF_T");
    return code;
}

// Loads the lines of the account in m_query, reads the opening before StartDate, and lets
// journalRows or detailLedgerRows compute the balances and total rows. Needs selectAccount first,
// since Sacid and Direction come from there. m_rows is replaced only at the end, so a failing call
// leaves the former book in place. Success returns 0, not the procedure's code.
int DetailLedger::fill()
{
    client::DataModuleServices services(m_dm);
    client::ClientDataSet lines;
    const QStringList names{QStringLiteral("@cMode"),       QStringLiteral("@OP_id"),        QStringLiteral("@Sacid"),
                            QStringLiteral("@Eacid"),       QStringLiteral("@DepartmentId"), QStringLiteral("@lTimeMode"),
                            QStringLiteral("@StartPeriod"), QStringLiteral("@EndPeriod"),    QStringLiteral("@StartDate"),
                            QStringLiteral("@EndDate"),     QStringLiteral("@laccte"),       QStringLiteral("@lOther"),
                            QStringLiteral("@lVisable")};
    const BookQuery& q = m_query;
    const bool journal = m_book == Book::Journal;
    // This is the procedure that also lists accounts; mode E reads the journal and D the detail
    // ledger. In these modes @Eacid carries summaryItems instead of the end of an account range.
    int code = m_dm.OpenProcData(QStringLiteral("Pz_HQ_KMDiary"), names,
                                 {journal ? QStringLiteral("E") : QStringLiteral("D"), services.LoginOperatorId(), q.Sacid, summaryItems,
                                  q.DepartmentId, q.TimeMode, q.StartPeriod, q.EndPeriod, q.StartDate, q.EndDate, q.laccte, q.lOther,
                                  q.lVisable},
                                 lines);
    if (code < 0) {
        forms::CheckResultCode(code, services);
        return code;
    }
    // A blank department or 00000 means no restriction. The journal takes its opening from the
    // undivided source even when a department is set.
    const bool byItem = !journal && !(q.DepartmentId.trimmed().isEmpty() || q.DepartmentId.trimmed() == u"00000");
    // The opening must count the same vouchers as the lines: laccte 0 picks the source with the
    // trailing A, another value the one without it. A department with laccte 0 thus reads
    // ation_pz_DA.
    const QString source = byItem ? (q.laccte == 0 ? QStringLiteral("ation_pz_DA") : QStringLiteral("ation_pz_D"))
                                  : (q.laccte == 0 ? QStringLiteral("ation_pz_A") : QStringLiteral("ation_pz"));
    BookOpening opening;
    code = readBookOpening(m_dm, source, q.Sacid, {.department = byItem ? q.DepartmentId : QString()}, q.StartDate, opening);
    if (code < 0)
        return code;
    QList<BookLine> bookLines;
    const DataPacket& d = lines.data();
    for (int r = 0; r < d.rowCount(); ++r) {
        // Looks each column up by name, so the order of the columns in the result does not matter.
        auto cell = [&](const char* name) { return d.value(r, d.fieldIndex(QString::fromLatin1(name))); };
        BookLine l;
        l.period = cell("PERIOD").toInt();
        l.date = cell("DATE").toString();
        // The two modes return differently named columns, here and for the posting mark and the
        // voucher id below; a new column has to be checked in both results.
        l.voucher = journal ? cell("pz_no").toString() : cell("Notes").toString();
        l.summary = cell("ZY").toString();
        if (journal)
            l.counterpart = cell("wh_mc").toString();
        l.dr = unitsOf(cell("JF_Ttotal"));
        l.cr = unitsOf(cell("DF_Ttotal"));
        // Journal lines keep the default quantities of BookLine, as no quantity is read for them.
        if (!journal) {
            l.drQty = unitsOf(cell("JF_Tqty"), Decimal::kQuantityScale);
            l.crQty = unitsOf(cell("DF_Tqty"), Decimal::kQuantityScale);
        }
        l.drFx = unitsOf(cell("wJF_Ttotal"));
        l.crFx = unitsOf(cell("wDF_Ttotal"));
        // A line counts as posted once its posting mark holds anything but blanks; writeBookRows
        // colours the unposted ones.
        l.posted = !cell(journal ? "accte" : "Accte").toString().trimmed().isEmpty();
        l.dcode = cell(journal ? "dcode" : "dCODE").toLongLong();
        bookLines.append(l);
    }
    const int period = m_dm.ReadSysValue(QStringLiteral("period")).toInt();
    // A direction of d in either case means the balance is counted on the debit side; anything
    // else, blank included, is taken as credit.
    const bool debit = q.Direction.trimmed().toLower() == u"d";
    m_rows = journal ? journalRows(debit, opening, bookLines, period) : detailLedgerRows(debit, opening, bookLines, q.StartDate, period);
    return 0;
}

// Puts computed rows into the grid, row i of the list going to grid row i + 1 because row 0 is
// left to the head. The column numbers are fixed places in the grid model, shared with the code
// that reads the cells back, so they must not be renumbered here alone.
void writeBookRows(controls::AccountGridModel& grid, const QList<BookRow>& rows, controls::TAccountGridMode head)
{
    grid.ClearData();
    grid.SetHeadMode(head);
    // At least one row stays below the head even for an empty list, while SetDataRowCount further
    // down still reports the true number, 0 in that case.
    grid.SetRowCount(std::max(2, int(rows.size()) + 1));
    for (int i = 0; i < rows.size(); ++i) {
        const BookRow& b = rows[i];
        const int r = i + 1;
        grid.SetCell(23, r, b.month);
        grid.SetCell(24, r, b.day);
        grid.SetCell(1, r, b.voucher);
        grid.SetCell(4, r, b.caption);
        grid.SetCell(5, r, b.counterpart);
        // The opening row has a balance but no movement, so its debit and credit cells stay empty.
        if (b.kind != RowKind::Opening) {
            setAmount(grid, 8, r, b.dr);
            setAmount(grid, 11, r, b.cr);
            setAmount(grid, 9, r, b.drFx);
            setAmount(grid, 12, r, b.crFx);
            setAmount(grid, 7, r, b.drQty, true);
            setAmount(grid, 10, r, b.crQty, true);
        }
        grid.SetCell(13, r, b.direction);
        grid.SetCell(14, r, b.direction);
        grid.SetCell(21, r, amountText(b.balance));
        grid.SetCell(19, r, quantityText(b.qty));
        grid.SetCell(22, r, amountText(b.fx));
        // Column 32 keeps the voucher id of the row and stays empty for rows without one.
        grid.SetCell(32, r, b.dcode ? QString::number(b.dcode) : QString());
        // Marks rows that are not voucher lines, such as the opening, with -1 so that they can be
        // told apart by cell text alone.
        grid.SetCell(33, r, b.kind == RowKind::Line ? QString() : QStringLiteral("-1"));
        // A row that is not a voucher line gets the total colour whatever its posted flag says;
        // the unposted colour is for voucher lines only.
        if (b.kind != RowKind::Line)
            grid.SetRowColor(r, kTotalColor);
        else if (!b.posted)
            grid.SetRowColor(r, kUnpostedColor);
    }
    grid.SetDataRowCount(int(rows.size()));
    grid.ApplyHead();
}

void DetailLedger::writeTo(controls::AccountGridModel& grid) const
{
    // The journal spread by counterpart shows it (agmCash); else the detail head.
    const bool cash = m_book == Book::Journal && m_query.lOther == 0;
    writeBookRows(grid, m_rows, cash ? controls::TAccountGridMode::agmCash : controls::TAccountGridMode::agmDetail);
}

// Takes a grid row, where 1 is the first row of the book. Rows outside the book give 0, the same
// answer as rows that belong to no voucher.
qint64 DetailLedger::voucherAt(int row) const
{
    return row >= 1 && row <= m_rows.size() ? m_rows[row - 1].dcode : 0;
}

// False means the row has no voucher, and the message is filled in if the caller passed one. True
// only says that the voucher routine was called; its outcome is not looked at.
bool DetailLedger::openVoucher(int row, QString* message) const
{
    const qint64 dcode = voucherAt(row);
    if (dcode == 0) {
        if (message)
            *message = kNoVoucherOnRow;
        return false;
    }
    // The voucher window is the voucher area's; a build without it is told
    // so by the dispatcher, naming the function.
    client::runAreaRoutine(QStringLiteral("OpenVoucherEntry"), {125, dcode, QChar(u'D'), QChar(u'E'), QChar(u'N')},
                           QStringLiteral("凭证录入"));
    return true;
}

GeneralLedger::GeneralLedger(client::TdmClient& dm)
    : m_dm(dm)
{
}

// Mode B of the procedure lists the accounts of a code range and a span of levels. A negative code
// shows the message that no account was found and keeps the former list. An empty result replaces
// the list and returns false without a message.
bool GeneralLedger::loadAccounts(const QString& from, const QString& to, int startLevel, int endLevel, bool leavesOnly)
{
    client::DataModuleServices services(m_dm);
    client::ClientDataSet rows;
    const int code =
        m_dm.OpenProcData(QStringLiteral("Pz_HQ_KMZZ"),
                          {QStringLiteral("@cMode"), QStringLiteral("@OP_id"), QStringLiteral("@szacid"), QStringLiteral("@lSAtype"),
                           QStringLiteral("@lEAtype"), QStringLiteral("@lSClass"), QStringLiteral("@lEClass"), QStringLiteral("@lLast")},
                          {QStringLiteral("B"), services.LoginOperatorId(), QString(), from, to, startLevel, endLevel, leavesOnly ? 1 : 0},
                          rows);
    if (code < 0) {
        forms::ShowMsg(kNoAccountFound, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    // Rows filled earlier refer to accounts by their index in m_accounts, so after this
    // replacement fillAccount or fillAll must run before accountAtRow or writeTo is used again.
    m_accounts = rows.data();
    return m_accounts.rowCount() > 0;
}

// Mode C of the same procedure returns one row with the whole year of one account; the range and
// level arguments are unused there and sent empty or 0. Only the first row is read, and no row at
// all counts as failure.
bool GeneralLedger::readMonths(const QString& acid, LedgerMonths& m) const
{
    client::DataModuleServices services(m_dm);
    client::ClientDataSet row;
    const int code = m_dm.OpenProcData(QStringLiteral("Pz_HQ_KMZZ"),
                                       {QStringLiteral("@cMode"), QStringLiteral("@OP_id"), QStringLiteral("@szacid"),
                                        QStringLiteral("@lSAtype"), QStringLiteral("@lEAtype"), QStringLiteral("@lSClass"),
                                        QStringLiteral("@lEClass"), QStringLiteral("@lLast")},
                                       {QStringLiteral("C"), services.LoginOperatorId(), acid, QString(), QString(), 0, 0, 0}, row);
    if (code < 0 || row.data().rowCount() == 0) {
        forms::CheckResultCode(code, services);
        return false;
    }
    const DataPacket& d = row.data();
    auto units = [&](const QString& name) { return unitsOf(d.value(0, d.fieldIndex(name))); };
    // Clears what the caller's structure held before. The monthly arrays are indexed 1 to 12, and
    // their element 0 keeps its default because the opening has fields of its own.
    m = LedgerMonths{};
    m.jfPr00 = units(QStringLiteral("JF_PR00"));
    m.dfPr00 = units(QStringLiteral("DF_PR00"));
    m.jfT00 = units(QStringLiteral("JF_T00"));
    m.dfT00 = units(QStringLiteral("DF_T00"));
    m.jfdfT = units(QStringLiteral("JFDF_T"));
    m.qty00 = unitsOf(d.value(0, d.fieldIndex(QStringLiteral("qichuqty"))), Decimal::kQuantityScale);
    m.wJfPr00 = units(QStringLiteral("wJF_PR00"));
    m.wDfPr00 = units(QStringLiteral("wDF_PR00"));
    m.wJfT00 = units(QStringLiteral("wJF_T00"));
    m.wDfT00 = units(QStringLiteral("wDF_T00"));
    m.wJfdfT = units(QStringLiteral("wJFDF_T"));
    auto quantity = [&](const QString& name) { return unitsOf(d.value(0, d.fieldIndex(name)), Decimal::kQuantityScale); };
    for (int k = 1; k <= 12; ++k) {
        // The month is padded to two digits to match the column names: k = 3 reads JF_PR03,
        // DF_PR03 and so on.
        const QString mm = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
        m.dr[k] = units(QStringLiteral("JF_PR") + mm);
        m.cr[k] = units(QStringLiteral("DF_PR") + mm);
        m.drQty[k] = quantity(QStringLiteral("JF_TQTY") + mm);
        m.crQty[k] = quantity(QStringLiteral("DF_TQTY") + mm);
        m.drFx[k] = units(QStringLiteral("WJF_PR") + mm);
        m.crFx[k] = units(QStringLiteral("WDF_PR") + mm);
    }
    return true;
}

// Computes the rows of one account without touching the object, which lets fillAccount and fillAll
// share it and keep their old rows on failure. Every call queries the database, so a fill of all
// accounts costs one procedure call for each.
bool GeneralLedger::rowsOf(int i, int endPeriod, int startPeriod, QList<BookRow>& out) const
{
    if (i < 0 || i >= m_accounts.rowCount())
        return false;
    LedgerMonths m;
    if (!readMonths(field(m_accounts, i, "dataid"), m))
        return false;
    const int period = m_dm.ReadSysValue(QStringLiteral("period")).toInt();
    out = generalLedgerRows(field(m_accounts, i, "DIRECTION").trimmed().toLower() == u"d", m, endPeriod, period, startPeriod);
    return true;
}

// Shows one account. Each row is given the same owner index i, so m_rowAccount stays as long as
// m_rows; accountAtRow and writeTo depend on that.
bool GeneralLedger::fillAccount(int i, int endPeriod, int startPeriod)
{
    QList<BookRow> rows;
    if (!rowsOf(i, endPeriod, startPeriod, rows))
        return false;
    m_acid = field(m_accounts, i, "dataid");
    m_rows = std::move(rows);
    m_rowAccount = QList<int>(m_rows.size(), i);
    return true;
}

// Puts all accounts one below the other. Two accounts of three rows each give seven rows with the
// owners 0, 0, 0, -1, 1, 1, 1. One account that cannot be read ends the run with false, and the
// rows shown before remain.
bool GeneralLedger::fillAll(int endPeriod, int startPeriod)
{
    QList<BookRow> all;
    QList<int> owners;
    for (int i = 0; i < m_accounts.rowCount(); ++i) {
        QList<BookRow> rows;
        if (!rowsOf(i, endPeriod, startPeriod, rows))
            return false;
        if (i > 0) { // one empty row between two accounts
            all.append(BookRow{});
            owners.append(-1);
        }
        all.append(rows);
        owners.append(QList<int>(rows.size(), i));
    }
    // With several accounts in the book, the first one stands as the current account; an empty
    // list clears it.
    m_acid = m_accounts.rowCount() > 0 ? field(m_accounts, 0, "dataid") : QString();
    m_rows = std::move(all);
    m_rowAccount = std::move(owners);
    return true;
}

// Maps a grid row, counted from 1, to the id of its account. The empty row between two accounts
// and rows outside the book give an empty text.
QString GeneralLedger::accountAtRow(int row) const
{
    const int i = row >= 1 && row <= m_rowAccount.size() ? m_rowAccount[row - 1] : -1;
    return i >= 0 ? field(m_accounts, i, "dataid") : QString();
}

// Keeps only accounts with a debit or credit amount in some month of the year. An account with
// just an opening balance, or with quantities or foreign amounts alone, is dropped. If a read
// fails the list stays whole. The indexes shift, so the rows have to be filled again afterwards.
bool GeneralLedger::dropAccountsWithoutMovement()
{
    DataPacket kept(m_accounts.fields());
    for (int i = 0; i < m_accounts.rowCount(); ++i) {
        LedgerMonths m;
        if (!readMonths(field(m_accounts, i, "dataid"), m))
            return false;
        bool moved = false;
        // Both sides are tested apart rather than their difference: 500 debit and 500 credit in a
        // month cancel out but are still movement.
        for (int k = 1; k <= 12 && !moved; ++k)
            moved = m.dr[k] != 0 || m.cr[k] != 0;
        if (moved)
            kept.appendRow(m_accounts.row(i));
    }
    m_accounts = std::move(kept);
    return true;
}

// Writes the filled rows, taking each account's name and code from m_accounts through the owner
// index. The cell columns used here are the ones generalLedgerPrintColumns names, so the two must
// change together.
void GeneralLedger::writeTo(controls::AccountGridModel& grid) const
{
    grid.ClearData();
    grid.SetHeadMode(controls::TAccountGridMode::agmClassAccount);
    grid.SetRowCount(std::max(2, int(m_rows.size()) + 1));
    for (int i = 0; i < m_rows.size(); ++i) {
        const BookRow& b = m_rows[i];
        const int r = i + 1;
        const int owner = m_rowAccount.value(i, -1);
        if (owner < 0)
            continue; // the empty row between two accounts
        // Name and code appear on the opening row alone, as the heading of its account; that row
        // shows no movement.
        if (b.kind == RowKind::Opening) {
            grid.SetCell(3, r, field(m_accounts, owner, "wh_mc"));
            grid.SetCell(25, r, field(m_accounts, owner, "aCODE"));
            grid.SetRowColor(r, kTotalColor);
        } else {
            setAmount(grid, 8, r, b.dr);
            setAmount(grid, 9, r, b.drFx);
            setAmount(grid, 11, r, b.cr);
            setAmount(grid, 12, r, b.crFx);
            // Quantities lose their sign here without the red font, which is why the print columns
            // do not flag them as signed.
            grid.SetCell(7, r, quantityText(std::llabs(b.drQty)));
            grid.SetCell(10, r, quantityText(std::llabs(b.crQty)));
        }
        grid.SetCell(23, r, b.month);
        grid.SetCell(4, r, b.caption);
        // In this ledger column 32 holds the account id, where writeBookRows puts the voucher id.
        grid.SetCell(32, r, field(m_accounts, owner, "dataid"));
        // The year-to-date row carries the balance after the month as its
        // month row does: left empty, the grid showed a zero balance
        // without a direction under every month.
        const double amount = Decimal(b.balance, Decimal::kMoneyScale).toDouble();
        grid.SetCell(13, r, b.direction);
        grid.SetCell(21, r, amountText(b.balance));
        grid.SetCell(19, r, quantityText(std::llabs(b.qty)));
        grid.SetCell(22, r, amountText(b.fx));
        // Column 48 relates the balance to the foreign balance (printed as 余额汇率), and column 20
        // relates it to the quantity (printed as 余额单价).
        grid.SetCell(48, r, RatioText(amount, Decimal(b.fx, Decimal::kMoneyScale).toDouble()));
        grid.SetCell(20, r, RatioText(amount, Decimal(b.qty, Decimal::kQuantityScale).toDouble()));
    }
    grid.SetDataRowCount(int(m_rows.size()));
    grid.ApplyHead();
}

AccountSummary::AccountSummary(client::TdmClient& dm)
    : m_dm(dm)
{
}

// Runs the summary for m_cond and keeps its rows followed by one total row, which is there even
// when no account matched. On a negative code the former rows and counts stay.
bool AccountSummary::run()
{
    client::DataModuleServices services(m_dm);
    client::ClientDataSet rows;
    controls::TParams out;
    const GatherCond& c = m_cond;
    // The three counts are sent as 0 and read back from the output parameters below; they are not
    // conditions.
    const int code = m_dm.OpenProcData(QStringLiteral("Pz_KmHzb"),
                                       {QStringLiteral("@Period"), QStringLiteral("@cwpz_lx"), QStringLiteral("@DF_TSubject"),
                                        QStringLiteral("@JF_TSubject"), QStringLiteral("@Logic"), QStringLiteral("@DF_TCond"),
                                        QStringLiteral("@JF_TCond"), QStringLiteral("@ZDR"), QStringLiteral("@SubjectLevel"),
                                        QStringLiteral("@RangeType"), QStringLiteral("@RangeStart"), QStringLiteral("@RangeEnd"),
                                        QStringLiteral("@VoucherState"), QStringLiteral("@VoucherCount"), QStringLiteral("@HaveKeepAcnt"),
                                        QStringLiteral("@AttachCount"), QStringLiteral("@Oper_Id")},
                                       {c.Period, c.VoucherType, c.DF_TSubject, c.JF_TSubject, c.Logic, c.DF_TCond, c.JF_TCond, c.ZDR,
                                        c.SubjectLevel, c.RangeType, c.RangeStart, c.RangeEnd, c.VoucherState, 0, 0, 0,
                                        services.LoginOperatorId()},
                                       rows, &out);
    if (code < 0) {
        forms::CheckResultCode(code, services);
        return false;
    }
    auto count = [&](const char* name) {
        const controls::TParam* p = out.FindParam(QString::fromLatin1(name));
        return p ? p->AsInteger() : 0;
    };
    m_vouchers = count("@VoucherCount");
    m_posted = count("@HaveKeepAcnt");
    m_attach = count("@AttachCount");
    m_rows.clear();
    SummaryRow total;
    total.name = QStringLiteral("合计");
    total.total = true;
    const DataPacket& d = rows.data();
    for (int r = 0; r < d.rowCount(); ++r) {
        // The values follow the order of the members of SummaryRow: code, name, id, debit, credit,
        // level, child. Inserting a member in between would shift them.
        SummaryRow row{field(d, r, "aCode"),
                       field(d, r, "wh_mc"),
                       field(d, r, "dataid"),
                       unitsOf(d.value(r, d.fieldIndex(QStringLiteral("JF_TTotal")))),
                       unitsOf(d.value(r, d.fieldIndex(QStringLiteral("DF_TTotal")))),
                       field(d, r, "Lel").toInt(),
                       field(d, r, "child").toInt()};
        // Only first-level accounts enter the total, because a parent already contains its
        // children: 1000 on the parent with 600 and 400 below it adds up to 1000, not 2000.
        if (row.level == 1) {
            total.dr += row.dr;
            total.cr += row.cr;
        }
        m_rows.append(row);
    }
    m_rows.append(total);
    return true;
}

// The unposted number is derived from the other two: 12 vouchers with 9 posted leave 3.
QString AccountSummary::countsText() const
{
    return QStringLiteral("共%1张凭证，其中已记账%2张，未记账%3张").arg(m_vouchers).arg(m_posted).arg(m_vouchers - m_posted);
}

TrialBalance::TrialBalance(client::TdmClient& dm)
    : m_dm(dm)
{
}

// Reads the monthly figures of each account and lets trialBalanceRows choose and total the rows
// for the periods. Afterwards m_ids runs parallel to m_rows, one id per row. A failure is reported
// here and leaves both as they were.
bool TrialBalance::run(int level, bool withUnposted, bool show, int startPeriod, int endPeriod)
{
    client::DataModuleServices services(m_dm);
    client::ClientDataSet rows;
    controls::TParams out;
    // The error text is an output parameter, sent as 256 blanks and trimmed when read.
    const int code = m_dm.OpenProcData(QStringLiteral("Pz_HQ_Balctable"),
                                       {QStringLiteral("@prm_Op_ID"), QStringLiteral("@prm_SPeriod"), QStringLiteral("@prm_EPeriod"),
                                        QStringLiteral("@prm_Class"), QStringLiteral("@prm_Account"), QStringLiteral("@prm_Visible"),
                                        QStringLiteral("@prm_AppCode"), QStringLiteral("@prm_ErrorMsg")},
                                       {services.LoginOperatorId(), startPeriod, endPeriod, level, withUnposted ? 1 : 0, show ? 1 : 0, 0,
                                        QString(256, QLatin1Char(' '))},
                                       rows, &out);
    const controls::TParam* app = out.FindParam(u"@prm_AppCode");
    // The procedure can fail in two ways, by its result code or by a negative @prm_AppCode, and
    // either one ends the run. Its own message is preferred when it is not blank.
    if (code < 0 || (app && app->AsInteger() < 0)) {
        const controls::TParam* msg = out.FindParam(u"@prm_ErrorMsg");
        if (msg && !msg->AsString().trimmed().isEmpty())
            forms::ShowMsg(msg->AsString().trimmed(), QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        else
            forms::CheckResultCode(code, services);
        return false;
    }
    QList<TrialInput> input;
    const DataPacket& d = rows.data();
    m_ids.clear();
    for (int r = 0; r < d.rowCount(); ++r) {
        auto cell = [&](const QString& name) { return d.value(r, d.fieldIndex(name)); };
        TrialInput in;
        in.dataid = cell(QStringLiteral("dataid")).toString();
        in.code = cell(QStringLiteral("aCODE")).toString();
        in.name = cell(QStringLiteral("wh_mc")).toString();
        in.level = cell(QStringLiteral("lel")).toInt();
        // Month 00 exists only for the PR columns; the T columns start at 01, so element 0 of jfT
        // and dfT keeps its default.
        for (int k = 0; k <= 12; ++k) {
            const QString nn = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
            in.jfPr[k] = unitsOf(cell(QStringLiteral("JF_PR") + nn));
            in.dfPr[k] = unitsOf(cell(QStringLiteral("DF_PR") + nn));
            if (k > 0) {
                in.jfT[k] = unitsOf(cell(QStringLiteral("JF_T") + nn));
                in.dfT[k] = unitsOf(cell(QStringLiteral("DF_T") + nn));
            }
        }
        in.aDfT = unitsOf(cell(QStringLiteral("aDF_T")));
        in.aJfT = unitsOf(cell(QStringLiteral("aJF_T")));
        in.dfTBegin = unitsOf(cell(QStringLiteral("DF_TBegin")));
        in.jfTBegin = unitsOf(cell(QStringLiteral("JF_TBegin")));
        in.dfTEnd = unitsOf(cell(QStringLiteral("DF_TEnd")));
        in.jfTEnd = unitsOf(cell(QStringLiteral("JF_TEnd")));
        input.append(in);
    }
    m_rows = trialBalanceRows(input, startPeriod, endPeriod, show, withUnposted);
    // The ids beside the rows shown (the computation keeps the input order).
    int next = 0;
    // Walks both lists once. With the input codes 1001, 1002, 1122 and the rows 1001, 1122, total,
    // the search steps over 1002, and the ids are those of 1001 and 1122 and an empty one. If the
    // rows came in another order than the input, the search would run to the end and leave the
    // remaining ids empty.
    for (const TrialRow& r : m_rows) {
        if (r.total) {
            m_ids.append(QString());
            continue;
        }
        while (next < input.size() && input[next].code != r.code)
            ++next;
        // The index moves past the row it used, so a code occurring twice takes the second id for
        // its second row.
        m_ids.append(next < input.size() ? input[next++].dataid : QString());
    }
    return true;
}

BookPrintJob::BookPrintJob(client::TdmClient& dm)
    : m_dm(dm)
{
}

// Loads the print settings of an account and must come before prepare(). Result -101 shows a
// message; other failures and an empty result just return false, leaving defaults and the account
// id in m_settings.
bool BookPrintJob::readSettings(QString acid)
{
    // The reset runs before acid is used. As acid is a copy, a caller may pass the id held in
    // m_settings itself.
    m_settings = BookPrintSettings{};
    m_settings.acid = acid;
    client::ClientDataSet rows;
    const QString no = QStringLiteral("FALSE");
    const int code = m_dm.OpenProcData(QStringLiteral("PZ_ationprint"),
                                       {QStringLiteral("@cMode"), QStringLiteral("@AcID"), QStringLiteral("@dy_NPage"),
                                        QStringLiteral("@dy_NTotal"), QStringLiteral("@dy_BPage"), QStringLiteral("@dy_BTotal"),
                                        QStringLiteral("@dy_newpage"), QStringLiteral("@dy_Qn"), QStringLiteral("@dy_Rowcount"),
                                        QStringLiteral("@dy_pagecount")},
                                       {QStringLiteral("R"), acid, no, no, no, no, no, no, 0, 0}, rows);
    if (code == -101)
        forms::ShowMsg(QStringLiteral("数据库操作失败，或查询不到相应的数据！"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
    if (code < 0 || rows.data().rowCount() == 0)
        return false;
    const DataPacket& d = rows.data();
    const int r = d.rowCount() - 1; // the last row counts
    // Flags are stored as the words TRUE and FALSE; blank or unknown text counts as off.
    auto flag = [&](const char* name) { return field(d, r, name).trimmed().toUpper() == u"TRUE"; };
    m_settings.code = field(d, r, "aCODE");
    m_settings.name = field(d, r, "wh_mc");
    m_settings.direction = field(d, r, "Direction");
    m_settings.printNext = flag("dy_NPage");
    m_settings.nextTotal = flag("dy_NTotal");
    m_settings.printBefore = flag("dy_BPage");
    m_settings.beforeTotal = flag("dy_BTotal");
    m_settings.newPageEachMonth = flag("dy_newpage");
    m_settings.allYear = flag("dy_Qn");
    m_settings.rowsPerPage = field(d, r, "dy_Rowcount").toInt();
    m_settings.printed = field(d, r, "dy_pagecount").toInt();
    return true;
}

// Mode W stores the flags, the rows per page and the last printed page. Code, name and direction
// came from the account and are not sent back.
bool BookPrintJob::writeSettings()
{
    auto text = [](bool on) { return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); };
    const BookPrintSettings& s = m_settings;
    const int code = m_dm.ExecProc(QStringLiteral("PZ_ationprint"),
                                   {QStringLiteral("@cMode"), QStringLiteral("@AcID"), QStringLiteral("@dy_NPage"),
                                    QStringLiteral("@dy_NTotal"), QStringLiteral("@dy_BPage"), QStringLiteral("@dy_BTotal"),
                                    QStringLiteral("@dy_newpage"), QStringLiteral("@dy_Qn"), QStringLiteral("@dy_Rowcount"),
                                    QStringLiteral("@dy_pagecount")},
                                   {QStringLiteral("W"), s.acid, text(s.printNext), text(s.nextTotal), text(s.printBefore),
                                    text(s.beforeTotal), text(s.newPageEachMonth), text(s.allYear), s.rowsPerPage, s.printed});
    client::DataModuleServices services(m_dm);
    return forms::CheckResultCode(code, services);
}

// Collects the year's lines of the account and divides them into pages, which pageCount,
// proposedRange and print then use. Changed settings take effect only after another call. If
// either read fails the former pages remain.
bool BookPrintJob::prepare()
{
    client::DataModuleServices services(m_dm);
    client::ClientDataSet lines;
    int code = m_dm.OpenProcData(QStringLiteral("PZ_ationprint111"),
                                 {QStringLiteral("@cMode"), QStringLiteral("@Op_ID"), QStringLiteral("@AcID")},
                                 {QStringLiteral("A"), services.LoginOperatorId(), m_settings.acid}, lines);
    if (code < 0) {
        forms::CheckResultCode(code, services);
        return false;
    }
    const QString year = QString::number(m_dm.ReadSysValueCW(QStringLiteral("CurrentYear")).toInt());
    controls::TParams out;
    // The opening balance is the one at the end of the year before: with CurrentYear 2024 the date
    // sent is 2023/12/31.
    code = m_dm.ExecProc(QStringLiteral("N_HQ_FWLtotal"),
                         {QStringLiteral("@prm_select"), QStringLiteral("@prm_acid"), QStringLiteral("@prm_dcid"),
                          QStringLiteral("@prm_zcid"), QStringLiteral("@prm_ddataid"), QStringLiteral("@prm_enddate")},
                         {QStringLiteral("ation_pz_A"), m_settings.acid, QString(), QString(), QString(),
                          QString::number(year.toInt() - 1) + QStringLiteral("/12/31")},
                         &out);
    if (code < 0) {
        forms::CheckResultCode(code, services);
        return false;
    }
    const controls::TParam* opening = out.FindParam(u"@prm_qicyue");
    QList<PrintLine> pl;
    const DataPacket& d = lines.data();
    for (int r = 0; r < d.rowCount(); ++r)
        pl.append({field(d, r, "DATE"), field(d, r, "NUMBER"), field(d, r, "Notes"), field(d, r, "PERIOD").toInt(),
                   unitsOf(d.value(r, d.fieldIndex(QStringLiteral("JF_TTOTAL")))),
                   unitsOf(d.value(r, d.fieldIndex(QStringLiteral("DF_TTOTAL"))))});
    // A missing opening parameter starts the book at 0. The direction d again means a debit
    // balance.
    m_pool = collectPrintRows(m_settings.direction.trimmed().toLower() == u"d", opening ? unitsOf(opening->Value) : 0, pl);
    PageOptions o;
    o.rowsPerPage = m_settings.rowsPerPage;
    o.carriedForward = m_settings.printNext;
    o.carriedForwardTotal = m_settings.nextTotal;
    o.broughtForward = m_settings.printBefore;
    o.broughtForwardTotal = m_settings.beforeTotal;
    o.newPageEachMonth = m_settings.newPageEachMonth;
    m_laid = layoutPages(m_pool, o);
    return true;
}

// Suggests continuing after the last printed page: 3 printed of 5 gives 4 to 5. When everything
// has been printed it gives the last page up to the printed number, so 7 printed of 5 gives 5 to
// 7, which print() cuts to 5 to 5.
std::pair<int, int> BookPrintJob::proposedRange() const
{
    const int pages = pageCount();
    return m_settings.printed < pages ? std::pair(m_settings.printed + 1, pages) : std::pair(pages, m_settings.printed);
}

// Prints the pages from and to, both counted from 1 and both included. Returns -1 for a bad range
// or a failed print, else what printRowsOnLayer returned. prepare() must have laid the pages.
int BookPrintJob::print(int from, int to, int mode, const QString& outputFile)
{
    if (from < 1 || to < 1 || to < from) {
        forms::ShowMsg(kBadPageRange, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return -1;
    }
    const int pages = pageCount(), per = m_settings.rowsPerPage;
    // The order of the bounds is checked before this cut, so 9 to 12 in a book of 5 pages passes
    // and prints page 5 alone.
    from = std::min(from, pages);
    to = std::min(to, pages);
    QList<PrintRow> chosen;
    // With 30 rows a page, pages 2 to 3 are the rows 30 to 89. Rows missing on the last page are
    // filled with empty ones, so that each page has its full number of rows.
    for (int i = (from - 1) * per; i < to * per; ++i)
        chosen.append(i < m_laid.size() ? m_laid[i] : PrintRow{});
    const QList<forms::TPrintHeadItem>
        head{bookHeadItem(QStringLiteral("表名"), m_settings.name + QStringLiteral(" 明细账(") + m_settings.code + QStringLiteral(")")),
             bookHeadItem(QStringLiteral("单位名称"), m_dm.ReadSysValue(QStringLiteral("companyfullname"))),
             bookHeadItem(QStringLiteral("打印日期"), m_dm.login().LoginDate.toString(QStringLiteral("yyyy/MM/dd"))),
             bookHeadItem(QStringLiteral("制表人"), m_dm.login().LoginOperatorName),
             bookHeadItem(QStringLiteral("科目名称"), m_settings.name),
             bookHeadItem(QStringLiteral("科目编号"), m_settings.code)};
    // The laid pages already hold their carried rows, so the template is told not to add any.
    const int made = printRowsOnLayer(QStringLiteral("帐表打印"), head, chosen, mode, outputFile, false);
    if (made < 0)
        return -1;
    m_settings.printed = to;
    // The page is stored at once so that proposedRange can continue from it later. A failure to
    // store it does not change the result returned.
    writeSettings();
    return made;
}

// Widens short entries to at least 20; longer ones keep the width PrintHeadEntry gave them.
forms::TPrintHeadItem bookHeadItem(const QString& name, const QString& value)
{
    forms::TPrintHeadItem item = forms::PrintHeadEntry(name, value);
    item.Width = std::max(20, item.Width);
    return item;
}

// Prints seven-column book rows with a named template. Returns -1 on failure, 0 once the template
// editor has been called, else the result of the report. Replaces the shared print head and body,
// which also stay set afterwards.
int printRowsOnLayer(const QString& templateName, const QList<forms::TPrintHeadItem>& head, const QList<PrintRow>& rows, int mode,
                     const QString& outputFile, bool carryRows)
{
    forms::SetPrintHead(int(head.size()), head);
    const QStringList columns{QStringLiteral("日期"), QStringLiteral("凭证编号"), QStringLiteral("凭证摘要"), QStringLiteral("借方"),
                              QStringLiteral("贷方"), QStringLiteral("方向"),     QStringLiteral("余额")};
    QList<FieldInfo> fields;
    for (const QString& c : columns)
        fields.append({c, FieldType::String, c == u"凭证摘要" ? 120 : 20, 0, 0});
    DataPacket body(fields);
    // The values must stand in the order of the column list above, since a row is stored by
    // position.
    for (const PrintRow& p : rows)
        body.appendRow({p.date, p.voucher, p.summary, p.dr, p.cr, p.direction, p.balance});
    forms::PrintBodyData() = body;
    // The books' templates: the default layout, the debit and credit summed
    // (into "承前页" / "过次页" rows where the book has none of its own),
    // written once for the template editor to adjust.
    const QString path = print::templateFilePath(print::templateFolder(), templateName);
    // An existing template is left alone, so carryRows has an effect only on the print that
    // creates it.
    if (!QFileInfo::exists(path)) {
        print::PrintTemplate tpl = print::defaultTemplate(templateName, forms::PrintHeadData(), body);
        tpl.carryRows = carryRows;
        tpl.totalRow = carryRows;
        for (print::ColumnSpec& c : tpl.columns) {
            // Debit and credit are summed; the balance is only aligned right, since adding up
            // running balances has no meaning.
            c.total = c.field == u"借方" || c.field == u"贷方";
            if (c.total || c.field == u"余额")
                c.align = print::Align::Right;
        }
        QString error;
        print::saveTemplateFile(path, tpl, &error);
    }
    if (mode == kTemplateEditor) {
        try {
            forms::EditTemplate(templateName);
        } catch (const UserError& e) {
            forms::ShowMsg(e.message(), QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
            return -1;
        }
        return 0;
    }
    std::shared_ptr<print::IPrintReport> report;
    print::CreateReport(report);
    report->SetTemplateName(templateName);
    report->SetHeadData(forms::PrintHeadData());
    report->SetBodyData(body);
    report->SetMode(mode);
    // Without a file name the report keeps its own output setting.
    if (!outputFile.isEmpty())
        report->SetOutputFile(outputFile);
    report->Execute();
    return report->GetStatus() < 0 ? -1 : report->GetResult();
}

// The rows are not divided into pages here, so the template is asked to carry the sums from page
// to page.
int printBook(const QString& templateName, const QList<forms::TPrintHeadItem>& head, const QList<BookRow>& rows, const QString& year,
              int mode, const QString& outputFile)
{
    return printRowsOnLayer(templateName, head, printRows(rows, year), mode, outputFile, true);
}

// Pairs each caption with the cell column GeneralLedger::writeTo fills. The columns marked true,
// 8, 9, 11 and 12, are those written through setAmount, where red may stand for a minus.
QList<PrintColumn> generalLedgerPrintColumns()
{
    return {{QStringLiteral("科目代码"), 25},       {QStringLiteral("科目名称"), 3},
            {QStringLiteral("期间"), 23},           {QStringLiteral("摘要"), 4},
            {QStringLiteral("借方数量"), 7},        {QStringLiteral("借方金额"), 8, true},
            {QStringLiteral("借方外币"), 9, true},  {QStringLiteral("贷方数量"), 10},
            {QStringLiteral("贷方金额"), 11, true}, {QStringLiteral("贷方外币"), 12, true},
            {QStringLiteral("余额方向"), 13},       {QStringLiteral("余额汇率"), 48},
            {QStringLiteral("余额数量"), 19},       {QStringLiteral("余额单价"), 20},
            {QStringLiteral("余额金额"), 21},       {QStringLiteral("余额外币"), 22}};
}

// Copies the grid as text for printing, captions first and then the data rows from 1 on. A red
// 1,234.50 in a signed column is parsed without its comma and formatted again as a negative
// amount.
QList<QStringList> bookPrintCopy(controls::AccountGridModel& grid, const QList<PrintColumn>& columns)
{
    QList<QStringList> out;
    QStringList captions;
    for (const PrintColumn& c : columns)
        captions.append(c.caption);
    out.append(captions);
    for (int r = 1; r <= grid.DataRowCount(); ++r) {
        QStringList row;
        for (const PrintColumn& c : columns) {
            QString text = grid.GetCell(c.dataCol, r);
            // The grid shows a negative amount red without its sign.
            if (c.signedAmount && !text.isEmpty() && grid.GetCellFont(c.dataCol, r).color == controls::clRed)
                text = amountText(-unitsOf(text.remove(u',')));
            // A lone 0 is printed as an empty cell; a text such as 0.00 stays.
            row.append(text == u"0" ? QString() : text);
        }
        out.append(row);
    }
    return out;
}

// Takes over every column, hidden ones included, with the captions as the first row. Cells and
// headers without an item become empty texts, so all rows have the same length.
QList<QStringList> gridCopy(const QTableWidget& grid)
{
    QList<QStringList> table;
    QStringList captions;
    for (int c = 0; c < grid.columnCount(); ++c)
        captions.append(grid.horizontalHeaderItem(c) ? grid.horizontalHeaderItem(c)->text() : QString());
    table.append(captions);
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.columnCount(); ++c)
            row.append(grid.item(r, c) ? grid.item(r, c)->text() : QString());
        table.append(row);
    }
    return table;
}

// Copies only the visible columns, restores the minus of red numbers, and drops the empty rows at
// the end. If rows 1 and 3 of 5 have text, rows 1 to 3 are kept, the empty row 2 among them.
QList<QStringList> shownGridCopy(const QTableWidget& grid)
{
    QList<int> columns;
    for (int c = 0; c < grid.columnCount(); ++c)
        if (!grid.isColumnHidden(c))
            columns.append(c);
    QList<QStringList> table;
    QStringList captions;
    for (const int c : columns)
        captions.append(grid.horizontalHeaderItem(c) ? grid.horizontalHeaderItem(c)->text() : QString());
    table.append(captions);
    // Counts the rows to keep. It starts at 1 so that the captions survive in a table without any
    // text.
    qsizetype filled = 1;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList row;
        bool any = false;
        for (const int c : columns) {
            const QTableWidgetItem* item = grid.item(r, c);
            QString text = item ? item->text() : QString();
            const QString plain = QString(text).remove(u',').trimmed();
            // Only text that parses as a number gets a minus, so red words stay as they are, and a
            // number that already has its sign does not get a second one. The commas are removed
            // for the test only.
            if (item && item->foreground().color() == Qt::red && !plain.isEmpty() && !plain.startsWith(u'-') && Decimal::parse(plain))
                text.prepend(u'-');
            any = any || !text.trimmed().isEmpty();
            row.append(text);
        }
        table.append(row);
        if (any)
            filled = table.size();
    }
    table.resize(filled);
    return table;
}

namespace {

// About 1.9 mm a byte of text at 9 points (a Chinese character two bytes,
// a digit one), with room for the cell's padding.
constexpr double kWideBodyPoints = 9;
// Belongs to the font size above: a larger body font needs a larger figure here, or texts no
// longer fit their columns.
constexpr double kMmPerByte = 1.9;

double wideColumnWidth(const DataPacket& body, int column)
{
    qsizetype bytes = cp936::byteLength(body.fields()[column].name);
    for (int r = 0; r < body.rowCount(); ++r)
        bytes = std::max(bytes, cp936::byteLength(body.value(r, column).toString()));
    return std::clamp(double(bytes) * kMmPerByte + 3, 10.0, 90.0);
}

// A stored layout of these very columns keeps its settings (the user may
// have adjusted them), a column widened where a text of this print would
// not fit; one of other columns (a multi-column ledger of another
// definition), or none, is made anew.
void writeWideTableTemplate(const QString& templateName, const DataPacket& body, int keyColumns)
{
    const QString path = print::templateFilePath(print::templateFolder(), templateName);
    QString error;
    if (auto stored = print::loadTemplateFile(path, &error)) {
        QStringList storedFields, bodyFields;
        for (const print::ColumnSpec& c : stored->columns)
            storedFields.append(c.field);
        for (const FieldInfo& f : body.fields())
            bodyFields.append(f.name);
        // Both lists are sorted before comparing, so a stored layout whose columns were only moved
        // still counts as the same.
        storedFields.sort();
        bodyFields.sort();
        if (storedFields == bodyFields) {
            bool widened = false;
            for (print::ColumnSpec& c : stored->columns) {
                const double needed = wideColumnWidth(body, body.fieldIndex(c.field));
                if (c.width < needed) {
                    // Columns only ever grow here. Shrinking them to the present data would undo a
                    // width set in the editor.
                    c.width = needed;
                    widened = true;
                }
            }
            if (widened)
                print::saveTemplateFile(path, *stored, &error);
            // The stored layout is used as it is, so keyColumns matters only for a template made
            // anew below.
            return;
        }
    }
    print::PrintTemplate tpl = print::defaultTemplate(templateName, forms::PrintHeadData(), body);
    tpl.page.landscape = true;
    tpl.bodyFont.pointSize = kWideBodyPoints;
    tpl.repeatColumns = keyColumns;
    // The tables carry their own sums rows.
    tpl.totalRow = false;
    // Both counts limit the loop, as the width is taken from the body column at the same position.
    for (int c = 0; c < int(tpl.columns.size()) && c < body.fieldCount(); ++c) {
        tpl.columns[c].width = wideColumnWidth(body, c);
        tpl.columns[c].total = false;
    }
    print::saveTemplateFile(path, tpl, &error);
}

// keyColumns > 0: on the wide table's own layout.
bool printTableOn(const QString& templateName, const QList<forms::TPrintHeadItem>& head, QList<QStringList> table, QChar choice,
                  const QString& outputFile, bool financeBody, int keyColumns)
{
    try {
        // The body is filled by one of two converters, chosen by the caller. The table is moved
        // into it and is not available afterwards.
        if (financeBody)
            forms::PrintBodyFromFinanceGrid(RowsCellGrid(std::move(table)));
        else
            forms::PrintBodyFromSupGrid(RowsCellGrid(std::move(table)), false);
        forms::SetPrintHead(int(head.size()), head);
        // Has to follow the head and the body, because a new template is derived from both.
        if (keyColumns > 0)
            writeWideTableTemplate(templateName, forms::PrintBodyData(), keyColumns);
        // A file name takes precedence over the choice and produces a PDF.
        if (!outputFile.isEmpty())
            return forms::RunReport(templateName, print::pmPdf, outputFile);
        // P edits the template, V previews and G prints. Another letter returns false, though the
        // shared print data has been replaced by then.
        if (choice == u'P')
            forms::EditTemplate(templateName);
        else if (choice == u'V')
            forms::PreviewTemplate(templateName);
        else if (choice == u'G')
            return forms::PrintReport(templateName);
        else
            return false;
        return true;
    } catch (const UserError& e) {
        forms::ShowMsg(e.message(), QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
}

} // namespace

// At least one key column is passed on, because 0 would mean the ordinary layout in printTableOn.
bool printWideTable(const QString& templateName, const QList<forms::TPrintHeadItem>& head, QList<QStringList> table, int keyColumns,
                    QChar choice, const QString& outputFile)
{
    return printTableOn(templateName, head, std::move(table), choice, outputFile, false, std::max(1, keyColumns));
}

// Passing 0 key columns leaves the template of that name untouched before printing.
bool printTable(const QString& templateName, const QList<forms::TPrintHeadItem>& head, QList<QStringList> table, QChar choice,
                const QString& outputFile, bool financeBody)
{
    return printTableOn(templateName, head, std::move(table), choice, outputFile, financeBody, 0);
}

// Adds a print button with a menu. The button repeats the last choice, while a menu entry stores
// its choice and then prints. lastChoice is held by reference and must outlive the tool bar's
// actions; print is copied into each of them.
QAction* addPrintChoiceAction(QToolBar& toolBar, QChar& lastChoice, const std::function<void(QChar)>& print, const QString& templateCaption)
{
    QAction* action = toolBar.addAction(QStringLiteral("打  印"), &toolBar, [&lastChoice, print] { print(lastChoice); });
    auto* menu = new QMenu(&toolBar);
    const std::pair<QString, QChar> entries[] = {{QStringLiteral("打   印"), u'G'},
                                                 {QStringLiteral("打印预览"), u'V'},
                                                 {templateCaption, u'P'}};
    // The assignment inside the call stores the choice before print runs, so print already sees
    // the new value in lastChoice.
    for (const auto& [caption, choice] : entries)
        menu->addAction(caption, &toolBar, [&lastChoice, print, choice] { print(lastChoice = choice); });
    action->setMenu(menu);
    return action;
}

// Builds a small coloured square with a text beside it. The parts are children of the returned
// widget, which belongs to parent; with a null parent the caller owns it.
QWidget* colourLegend(QWidget* parent, std::uint32_t colour, const QString& text)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* square = new QLabel(row);
    square->setFixedSize(14, 14);
    // Takes the colour apart from the low byte up, as red, green, blue: 15334628 becomes
    // rgb(228,252,233), the same order as the row colours of the books.
    square->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3); border: 1px solid gray;")
                              .arg(colour & 0xFF)
                              .arg((colour >> 8) & 0xFF)
                              .arg((colour >> 16) & 0xFF));
    layout->addWidget(square);
    layout->addWidget(new QLabel(text, row));
    layout->addStretch();
    return row;
}

// The counterpart of setAmountCell for amounts held as double: a negative value is shown without
// its sign in red.
void setBookAmount(controls::AccountGridModel& grid, int col, int row, double value)
{
    // The tolerance keeps rounding remains from turning red: -0.00005 is not marked, -0.01 is.
    const bool red = value < 0 && std::abs(value) > 0.0001;
    grid.SetCell(col, row, RoundTo4Str(red ? -value : value));
    if (red)
        grid.GetCellFont(col, row).color = controls::clRed;
}

} // namespace ledra::books
