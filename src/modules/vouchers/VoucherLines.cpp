// The voucher's line rules: the account of a line, the keyboard path through
// the cells, inserting and deleting lines, foreign currency, the auxiliary
// data between a line and its dialog, and the unsaved changes of an account.
#include "modules/vouchers/VoucherDocument.h"

#include "common/format/DateText.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "modules/vouchers/VoucherMessages.h"

#include <cmath>

namespace ledra::vouchers {

using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;

// An empty id or a failed query gives the default flags without `found`, which is set only once
// the query has succeeded. The auxiliary copies below test `found` before they trust the other
// flags.
AccountFlags readAccountFlags(client::TdmClient& dm, const QString& accountId)
{
    AccountFlags f;
    client::ClientDataSet rows;
    if (accountId.isEmpty() || !dm.OpenSQLData(QStringLiteral("VT_AccountFlags"), rows, {{QStringLiteral("id"), accountId}}))
        return f;
    // A flag is on only when its column reads exactly 1; any other number counts as off.
    const auto on = [&](QStringView name) { return rows.fieldByName(name).asInteger() == 1; };
    f.found = true;
    f.qty = on(u"JC_Qty");
    f.dept = on(u"JC_BM");
    f.customer = on(u"JC_KH");
    f.supplier = on(u"JC_DW");
    f.employee = on(u"JC_ZY");
    f.settlement = on(u"JC_jtion");
    f.project = on(u"JC_Mtion");
    f.foreign = on(u"JC_WB");
    f.cashFlow = on(u"JC_XJ");
    f.children = int(rows.fieldByName(u"child").asInteger());
    f.currencyId = int(rows.fieldByName(u"JC_WBid").asInteger());
    f.projectClass = rows.fieldByName(u"CheckMcID").asString().trimmed();
    // Trimmed because fillAuxFromLine and copyAuxToLine compare this text with a string of exactly
    // thirty zeros, and padding blanks would make that comparison fail.
    f.customItems = rows.fieldByName(u"CUSSECT").asString().trimmed();
    f.qtyUnit = rows.fieldByName(u"QtyUnit").asString().trimmed();
    f.code = rows.fieldByName(u"aCode").asString().trimmed();
    f.name = rows.fieldByName(u"wh_mc").asString().trimmed();
    f.direction = rows.fieldByName(u"Direction").asString().trimmed();
    f.currencyName = rows.fieldByName(u"WaiBiName").asString().trimmed();
    return f;
}

// Answers from m_flags after the first read, so checks repeated on the same account cost no
// further query. An account that was not found is remembered too, and a change made in the
// database is not seen while the entry stays in the cache.
AccountFlags VoucherDocument::accountFlags(const QString& accountId)
{
    if (auto it = m_flags.constFind(accountId); it != m_flags.cend())
        return *it;
    const AccountFlags f = readAccountFlags(m_dm, accountId);
    m_flags.insert(accountId, f);
    return f;
}

bool VoucherDocument::accountHasAttribute(const QString& accountId, const QString& attribute)
{
    // The separator keeps the keys distinct: account 12 with attribute 1 gives "12|1" and account
    // 1 with attribute 21 gives "1|21", while both would be "121" without it.
    const QString key = accountId + u'|' + attribute;
    if (auto it = m_attributes.constFind(key); it != m_attributes.cend())
        return *it;
    const bool has = m_dm.CheckAccountAttr(accountId, attribute);
    m_attributes.insert(key, has);
    return has;
}

// The two answers are combined with OR, so an account with both attributes carries both class
// values and 0 means that it has neither. Test for one class with a mask, not with equality.
int VoucherDocument::accountClass(const QString& accountId)
{
    return (accountHasAttribute(accountId, QStringLiteral("1")) ? kCashClass : 0)
        | (accountHasAttribute(accountId, QStringLiteral("2")) ? kBankClass : 0);
}

// ---- the account of a line -------------------------------------------------------------

bool VoucherDocument::selectLineAccount(int row, const QString& text, bool search)
{
    // Without a pickAccount callback, or when it returns false, the line keeps the account it has.
    // The picked account still has to pass the checks of takeLineAccount, so false can also mean
    // that it was refused there.
    PickedLineAccount picked;
    if (!pickAccount || !pickAccount(text, search, picked))
        return false;
    return takeLineAccount(row, picked);
}

// Every refusal comes before the first write to the line or the grid, so false leaves the row as
// it was. Keep new checks above the reference to the line for the same reason.
bool VoucherDocument::takeLineAccount(int row, const PickedLineAccount& picked)
{
    // Rows count from 1, and the row must already exist in the grid; this method adds none.
    if (row < 1 || row > kMaxLines || row > m_grid.rowCount())
        return false;
    const AccountFlags flags = accountFlags(picked.id);
    // A line posts to a detail account: one with sub-accounts is refused
    // here, where it is chosen, not at saving.
    if (flags.children > 0) {
        inform(m_dm.GetServerMessage(6014).replace(QStringLiteral("%s"), picked.code + u' ' + picked.name));
        return false;
    }
    const bool hints = m_dm.ReadSysValueCW(QStringLiteral("PZSubjectRPHint")).trimmed() == u"1";
    // Without a confirmAccountHint callback nothing is refused. The hint stands last in the
    // conditions below, so the user is asked only when the account really matches.
    const auto hintRefused = [&](int number) { return confirmAccountHint && !confirmAccountHint(number); };
    if (hints && (picked.id == m_dm.AccountIdByNo(9) || picked.id == m_dm.AccountIdByNo(10)) && hintRefused(9))
        return false;
    // For accounts that PacidExists reports, option 106 refuses outright. With the option off,
    // only the account numbered 8 asks, and only while hints are switched on.
    if (m_dm.PacidExists(picked.id)) {
        if (m_dm.SysOption(106)) {
            inform(QStringLiteral("根据您的配置，存货科目不能在此使用。"));
            return false;
        }
        if (hints && picked.id == m_dm.AccountIdByNo(8) && hintRefused(8))
            return false;
    }
    VoucherLine& l = line(row);
    // The auxiliary data belongs to the former account, so a different account clears it in the
    // grid and in the line. Choosing the same account again keeps partner, quantity, project and
    // ticket. Debit and credit are not cleared here, so an amount already entered survives the
    // change of account.
    if (l.acid != picked.id) {
        m_grid.setPartner(row, QString());
        m_grid.setPartnerCaption(row, QStringLiteral("客    户"));
        m_grid.setDepartment(row, QString());
        m_grid.setPerson(row, QString());
        m_grid.setQty(row, 0);
        m_grid.setPrice(row, 0);
        m_grid.setProject(row, QString());
        m_grid.setTicketDate(row, QString());
        m_grid.setTicketNo(row, QString());
        if (flags.foreign) {
            m_grid.setCurrency(row, QString());
            m_grid.setRate(row, 0);
            m_grid.setForeignAmount(row, 0);
        }
        l.clearAuxiliary();
    }
    // The line must hold the new account before the steps further down: editLineAuxiliary and
    // lookUpLineRate take no account argument and read it from the line.
    l.acid = picked.id;
    l.AaCode = picked.code;
    l.ationname = m_dm.GetAtionwz(picked.id, QStringLiteral("→"), picked.name);
    l.HasForeign = flags.foreign;
    l.QtyUnit = flags.qtyUnit;
    m_grid.setSubject(row, l.ationname);
    m_grid.setSubjectCode(row, l.AaCode);
    m_modified = true;
    // The result is ignored on purpose of the flow: cancelling the dialog leaves the new account
    // on the line and only its auxiliary data unchanged.
    if (flags.hasAuxItems())
        editLineAuxiliary(row, 0);
    // The foreign columns open only after a rate was found. When the lookup finds no currency it
    // resets HasForeign itself, and the columns stay as they are.
    if (l.HasForeign) {
        if (lookUpLineRate(row) && !m_foreignShown)
            setForeignShown(true);
    } else {
        bool any = false;
        for (int r = 1; r <= m_grid.rowCount() && !any; ++r)
            any = line(r).HasForeign;
        if (!any)
            setForeignShown(false);
    }
    notify();
    return true;
}

// A round trip: the line's data goes into a LineAuxiliary, the callback edits that copy, and only
// a true answer writes it back. Cancelling therefore needs no undo.
bool VoucherDocument::editLineAuxiliary(int row, int page)
{
    const VoucherLine& l = line(row);
    if (!editAuxiliary || l.acid.isEmpty())
        return false;
    LineAuxiliary aux;
    fillAuxFromLine(row, aux);
    const bool editable = !m_readOnly && (m_state == vsNew || m_state == vsUnfinished || m_state == vsSaved || m_state == vsError);
    if (!editAuxiliary(l.acid, editable, page, aux))
        return false;
    copyAuxToLine(row, aux);
    m_modified = true;
    return true;
}

// Fills only the groups that the account's flags ask for; the rest of `aux` keeps its defaults.
// copyAuxToLine tests the same flags, so a group added to one of the two needs its counterpart in
// the other, or its data is lost on the way through the dialog.
void VoucherDocument::fillAuxFromLine(int row, LineAuxiliary& aux)
{
    const VoucherLine& l = line(row);
    const AccountFlags f = accountFlags(l.acid);
    if (!f.found)
        return;
    if (f.supplier || f.customer) {
        aux.PartnerId = l.dcid;
        aux.PartnerName = l.Bwh_mc;
    }
    if (f.dept) {
        aux.DeptId = l.proctid;
        aux.DeptName = l.Dwh_mc;
    }
    if (f.employee) {
        aux.EmployeeId = l.zcid;
        aux.EmployeeName = l.Ewh_mc;
    }
    if (f.qty) {
        // Quantity, price and amount come from the grid, which holds the current entry; the line's
        // own Qty serves pendingOfAccount as the figure to compare against.
        aux.Qty = m_grid.qty(row);
        aux.Price = m_grid.price(row);
        // With one side filled the sum is simply the amount: debit 0 and credit 250 give Total 250
        // and Direction 'l'. A line with no amount also gets 'l'.
        aux.Total = m_grid.debit(row) + m_grid.credit(row);
        aux.QtyUnit = l.QtyUnit;
        aux.Direction = !isZero(m_grid.debit(row)) ? u'd' : u'l';
    }
    if (f.project) {
        aux.ProjectId = l.McID;
        aux.ProjectName = l.Mwh_mc;
    }
    if (f.settlement) {
        aux.SettleTypeName = l.jwh_mc;
        aux.SettleBillNo = l.J_djNo;
        aux.SettleTypeId = l.jcid;
        // An empty date and 1899-12-31 both count as no date, and the login date is offered
        // instead.
        aux.SettleDate = l.JDate.isEmpty() || l.JDate == u"1899-12-31" ? m_dm.login().LoginDateText : l.JDate;
    }
    // Thirty zeros mean the same as an empty text: no custom items. The line numbers its items 1
    // to 16, the array 0 to 15.
    if (!f.customItems.isEmpty() && f.customItems != QString(30, u'0'))
        for (int k = 1; k <= 16; ++k)
            aux.CustomItems[std::size_t(k - 1)] = l.customItemText(k);
}

// Writes line and grid together, group by group, so that both show the same data. The custom items
// differ from the other groups: they are written for every account that was found, and emptied
// when the account uses none.
void VoucherDocument::copyAuxToLine(int row, const LineAuxiliary& aux)
{
    VoucherLine& l = line(row);
    const AccountFlags f = accountFlags(l.acid);
    if (!f.found)
        return;
    if (f.supplier || f.customer) {
        l.dcid = aux.PartnerId;
        l.Bwh_mc = aux.PartnerName;
        // An account flagged as both customer and supplier is treated as a customer, in the line
        // and in the caption.
        l.IsCustomer = f.customer;
        m_grid.setPartner(row, l.Bwh_mc);
        m_grid.setPartnerCaption(row, f.customer ? QStringLiteral("客    户") : QStringLiteral("供应商"));
    }
    if (f.dept) {
        l.proctid = aux.DeptId;
        l.Dwh_mc = aux.DeptName;
        m_grid.setDepartment(row, l.Dwh_mc);
    }
    if (f.employee) {
        l.zcid = aux.EmployeeId;
        l.Ewh_mc = aux.EmployeeName;
        m_grid.setPerson(row, l.Ewh_mc);
    }
    if (f.qty) {
        m_grid.setQty(row, aux.Qty);
        m_grid.setPrice(row, aux.Price);
        m_grid.setUnit(row, aux.QtyUnit);
        // The amount goes to one side and the other is zeroed, so a changed direction moves it:
        // Total 250 with 'd' gives debit 250 and credit 0. Any other direction means credit. The
        // totals are recalculated after both sides are set.
        if (aux.Direction == u'd') {
            m_grid.setDebit(row, aux.Total);
            m_grid.setCredit(row, 0);
        } else {
            m_grid.setCredit(row, aux.Total);
            m_grid.setDebit(row, 0);
        }
        m_grid.recalcTotals();
    }
    if (f.project) {
        l.McID = aux.ProjectId;
        l.Mwh_mc = aux.ProjectName;
        m_grid.setProject(row, l.Mwh_mc);
    }
    if (f.settlement) {
        // The comparison is on text, which orders dates correctly while they are written year
        // first. An empty date sorts below the limit and stays empty; "2024-03-05 00:00:00" is
        // stored as "2024-03-05".
        l.JDate = aux.SettleDate > u"1899-12-31" ? aux.SettleDate.left(10) : QString();
        l.jcid = aux.SettleTypeId;
        l.jwh_mc = aux.SettleTypeName;
        l.J_djNo = aux.SettleBillNo.left(30);
        m_grid.setTicketDate(row, l.JDate);
        // The ticket cell joins type and number with a colon; without a type name the number
        // stands alone, with no leading colon.
        m_grid.setTicketNo(row, l.jwh_mc.isEmpty() ? l.J_djNo : l.jwh_mc + u':' + l.J_djNo);
    }
    const bool custom = !f.customItems.isEmpty() && f.customItems != QString(30, u'0');
    for (int k = 1; k <= 16; ++k)
        l.setCustomItemText(k, custom ? aux.CustomItems[std::size_t(k - 1)] : QString());
}

// ---- foreign currency --------------------------------------------------------------------

void VoucherDocument::setForeignShown(bool on)
{
    // The flag and the columns have to change together: enterInCell takes the path through column
    // 5 and balanceForeign does its work only while the flag is set.
    m_foreignShown = on;
    m_grid.setForeignColumns(on);
}

// True means that a currency row was found and the line now carries its rate, name and allowed
// difference. With option 88 off the method returns before it touches the line.
bool VoucherDocument::lookUpLineRate(int row)
{
    if (!m_dm.SysOption(88))
        return false;
    VoucherLine& l = line(row);
    int period = m_dm.GetPeriodOfDate(dateText);
    // A date for which the lookup returns 0 is treated as period 1, so that the query and
    // GetPeriodYear get a usable period number.
    if (period == 0)
        period = 1;
    client::ClientDataSet rows;
    const bool found = m_dm.OpenSQLData(QStringLiteral("VT_LineCurrency"), rows,
                                        {{QStringLiteral("id"), l.acid},
                                         {QStringLiteral("period"), period},
                                         {QStringLiteral("year"), m_dm.GetPeriodYear(period)}});
    // The foreign amount is dropped in both outcomes, since it was entered under the former
    // currency and rate.
    m_grid.setForeignAmount(row, 0);
    if (!found) {
        // Without a currency row the line becomes a local one, even if takeLineAccount has just
        // marked it foreign. The zero rate in the grid also keeps balanceForeign and the
        // difference check in enterInCell from working on it.
        l.HasForeign = false;
        l.MaxError = 0;
        l.W_Sl = 0;
        m_grid.setCurrency(row, QString());
        m_grid.setRate(row, 0);
        return false;
    }
    l.W_Sl = rows.fieldByName(u"Rate").asFloat();
    l.HasForeign = true;
    l.MaxError = rows.fieldByName(u"MaxError").asFloat();
    l.Flat = rows.fieldByName(u"Name").asString().trimmed().left(10);
    m_grid.setCurrency(row, l.Flat);
    m_grid.setRate(row, l.W_Sl);
    return true;
}

// The foreign amount stays and the local one follows the rate: 100 at a new rate of 7.1 becomes
// 710. It goes to the credit side if that is filled, otherwise to the debit side, also when both
// are empty.
void VoucherDocument::setLineRate(int row, double rate)
{
    line(row).W_Sl = rate;
    m_grid.setRate(row, rate);
    const double local = m_grid.foreignAmount(row) * rate;
    if (!isZero(m_grid.credit(row)))
        m_grid.setCredit(row, local);
    else
        m_grid.setDebit(row, local);
    m_grid.recalcTotals();
    m_modified = true;
}

// Derives the other half of a line from the cell just edited. At rate 7 a debit of 700 (columns 3
// and 4) sets the foreign amount to 100; changing the foreign amount to 120 (column 5) sets the
// debit to 840.
void VoucherDocument::balanceForeign(int row, int col)
{
    const double rate = m_grid.rate(row);
    const double dr = m_grid.debit(row), cr = m_grid.credit(row);
    // A zero rate would divide by zero below, and with both sides empty nothing tells which side a
    // local amount belongs to.
    if (!m_foreignShown || isZero(rate) || (isZero(dr) && isZero(cr)))
        return;
    if (col == 3 || col == 4)
        m_grid.setForeignAmount(row, (!isZero(dr) ? dr : cr) / rate);
    else if (col == 5 && !isZero(dr))
        m_grid.setDebit(row, m_grid.foreignAmount(row) * rate);
    else if (col == 5)
        m_grid.setCredit(row, m_grid.foreignAmount(row) * rate);
    m_grid.recalcTotals();
    m_modified = true;
}

bool VoucherDocument::checkForeignDifference(int row)
{
    const VoucherLine& l = line(row);
    // The precision of the allowed difference decides the rounding.
    const QString maxText = QString::number(l.MaxError, 'g', 15);
    // An allowed difference of 0.01 has two digits after the point, so the product is rounded to
    // two decimals; 1 has no point and gives whole numbers.
    const qsizetype point = maxText.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(maxText.size() - point - 1);
    // An unmodified document that can be edited passes without a comparison or a question.
    if (!isModified() && !m_readOnly)
        return true;
    const double rate = m_grid.rate(row);
    // Without an account or a rate there is nothing to compare, and the answer is false with no
    // question. enterInCell therefore tests the rate before it calls.
    if (l.acid.isEmpty() || isZero(rate))
        return false;
    const double local = !isZero(m_grid.debit(row)) ? m_grid.debit(row) : m_grid.credit(row);
    const double product = QString::number(rate * m_grid.foreignAmount(row), 'f', decimals).toDouble();
    const double difference = std::abs(product - local);
    // A difference equal to the limit is accepted, but as a binary fraction it may come out
    // slightly above it; the second test rounds it first. With a limit of 0.01, 7.1234 times 100
    // gives 712.34: a local amount of 712.33 passes, 712.30 asks the user.
    if (difference < l.MaxError || QString::number(difference, 'f', decimals).toDouble() == l.MaxError)
        return true;
    return confirm(QStringLiteral("外币与本币差额超出设定的误差，是否确认？"));
}

// ---- the cells ---------------------------------------------------------------------------

void VoucherDocument::abstractLeft(int row, const QString& text)
{
    if (row < 1 || row > m_grid.rowCount())
        return;
    if (m_grid.abstract(row) != text)
        m_modified = true;
    // Grid and line hold the same first 60 characters, so what is shown matches what the line
    // carries.
    m_grid.setAbstract(row, text.left(60));
    line(row).Notes = text.left(60);
}

void VoucherDocument::subjectLeft(int row, const QString& text)
{
    // Acts only on an emptied cell; typed text is looked up in enterInCell. Clearing the subject
    // takes the account, its partner id and both amounts with it.
    if (row < 1 || row > m_grid.rowCount() || !text.trimmed().isEmpty())
        return;
    VoucherLine& l = line(row);
    m_grid.setSubject(row, QString());
    m_grid.setSubjectCode(row, QString());
    m_grid.setDebit(row, 0);
    m_grid.setCredit(row, 0);
    l.acid.clear();
    l.dcid.clear();
    m_modified = true;
}

void VoucherDocument::amountLeft(int row)
{
    if (row < 1 || row > m_grid.rowCount())
        return;
    const double q = m_grid.qty(row);
    // Works the price back from the amount: a debit of 300 with quantity 4 gives 75. A quantity of
    // zero or less leaves the price alone, which also avoids a division by zero.
    if (q > 0)
        m_grid.setPrice(row, (!isZero(m_grid.debit(row)) ? m_grid.debit(row) : m_grid.credit(row)) / q);
}

// Handles Enter in a cell and returns the cell to go to, or nothing when there is no move. The
// path in a row is 1, 2, 3, 4 and then the next row; with the foreign columns shown it is 1, 2, 5,
// 3, 4.
std::optional<VoucherDocument::Cell> VoucherDocument::enterInCell(int row, int col, const QString& editText)
{
    if (m_readOnly)
        return std::nullopt;
    const bool editableRow = m_grid.rowEditable(row);
    // Not a mere lookup: it can add a row and carry the abstract down. Call it only after the
    // checks for the cell have passed, and at most once per key press.
    const auto nextCell = [&]() -> std::optional<Cell> {
        switch (col) {
        case 1:
            return Cell{row, 2};
        case 2:
            if (!line(row).acid.isEmpty() && row == m_grid.rowCount())
                m_grid.setRowCount(row + 1);
            return Cell{row, m_foreignShown ? 5 : 3};
        case 3:
            return Cell{row, 4};
        case 5:
            return Cell{row, 3};
        case 4: {
            if (row == m_grid.rowCount()) {
                // The last row is left only when it has an account and an amount, so Enter does
                // not pile up empty rows.
                if (line(row).acid.isEmpty() || (isZero(m_grid.debit(row)) && isZero(m_grid.credit(row))))
                    return std::nullopt;
                m_grid.setRowCount(row + 1);
            }
            // The abstract is carried to the next row, in grid and line alike, and the cursor then
            // goes straight to the account; with an empty abstract it stops at the abstract cell.
            const QString abstract = m_grid.abstract(row);
            m_grid.setAbstract(row + 1, abstract);
            line(row + 1).Notes = abstract;
            return Cell{row + 1, abstract.isEmpty() ? 1 : 2};
        }
        default:
            return std::nullopt;
        }
    };
    switch (col) {
    case 1: {
        QString text = editText;
        if (!text.isEmpty() && commonAbstract)
            commonAbstract(text);
        abstractLeft(row, text);
        return nextCell();
    }
    case 2:
        // A code equal to the line's own is not looked up again, so passing through the cell
        // leaves the account and its auxiliary data alone. The move follows whether or not an
        // account was taken.
        if (editableRow && !editText.trimmed().isEmpty() && editText.trimmed() != line(row).AaCode)
            selectLineAccount(row, editText.trimmed(), true);
        return nextCell();
    case 3:
        return editableRow ? nextCell() : std::nullopt;
    case 4: {
        if (!editableRow)
            return std::nullopt;
        const bool bothZero = isZero(m_grid.debit(row)) && isZero(m_grid.credit(row));
        // From the second row on, Enter with no amount on either side asks the grid to balance the
        // voucher and stays in the cell, so the result can be seen before the next Enter moves on.
        if (bothZero && row != 1) {
            m_grid.autoBalance();
            m_modified = true;
            return std::nullopt;
        }
        // A credit line that makes the totals equal, such as debit 500 in row 1 and credit 500 in
        // row 2, may end the voucher, so saving is offered. Declining falls through to the checks
        // for a further line.
        if (!isZero(m_grid.credit(row)) && row != 1 && isZero(m_grid.debitTotal() - m_grid.creditTotal())) {
            if (confirm(QStringLiteral("您要保存这张凭证吗？"))) {
                saveCommand();
                return std::nullopt;
            }
        }
        if (m_foreignShown && !isZero(m_grid.foreignAmount(row)) && !isZero(m_grid.rate(row)) && !checkForeignDifference(row))
            return std::nullopt;
        // Must come before nextCell, which would add the row.
        if (m_grid.rowCount() >= kMaxLines) {
            inform(QStringLiteral("当前凭证的行数已达到最大行数%1行，不能再增加行数。").arg(kMaxLines));
            return std::nullopt;
        }
        m_modified = true;
        return nextCell();
    }
    case 5:
        m_modified = true;
        return nextCell();
    default:
        return std::nullopt;
    }
}

bool VoucherDocument::insertLine()
{
    const int row = m_grid.row();
    // A line without an account takes no insertion above it, so empty lines do not accumulate.
    if (m_readOnly || !m_commands.insertLine || line(row).acid.isEmpty() || m_grid.rowCount() >= kMaxLines)
        return false;
    m_grid.insertRow(row);
    for (int r = kMaxLines; r > row; --r)
        m_lines[std::size_t(r)] = m_lines[std::size_t(r - 1)];
    m_lines[std::size_t(row)] = VoucherLine{};
    m_modified = true;
    notify();
    return true;
}

bool VoucherDocument::deleteLine()
{
    const int row = m_grid.row();
    if (m_readOnly || !m_commands.deleteLine)
        return false;
    if (!m_grid.rowEditable(row)) {
        inform(QStringLiteral("只读分录不能进行删分！"));
        return false;
    }
    if (!confirm(QStringLiteral("您确定要删除第%1行分录吗？").arg(row)))
        return false;
    m_grid.setSubject(row, QString());
    m_grid.setSubjectCode(row, QString());
    m_grid.setAbstract(row, QString());
    m_grid.setCurrency(row, QString());
    m_grid.setRate(row, 0);
    m_grid.setForeignAmount(row, 0);
    m_grid.deleteRow(row);
    // Moves the later lines up, top first, so each is read before it is overwritten. The last step
    // reads slot kMaxLines + 1, a spare blank slot beyond the usable lines, so the array must keep
    // that extra element.
    for (int r = row; r <= kMaxLines; ++r)
        m_lines[std::size_t(r)] = m_lines[std::size_t(r + 1)];
    m_lines[std::size_t(kMaxLines + 1)] = VoucherLine{};
    m_modified = true;
    notify();
    return true;
}

// ---- the current balance ------------------------------------------------------------------

VoucherDocument::Pending VoucherDocument::pendingOfAccount(const QString& accountId) const
{
    // Sums, over the rows of one account, what the grid shows now less the figures held in the
    // line, separately for local amount, foreign amount and quantity.
    Pending p;
    for (int r = 1; r <= m_grid.rowCount(); ++r) {
        const VoucherLine& l = line(r);
        if (l.acid != accountId)
            continue;
        const double dr = m_grid.debit(r), cr = m_grid.credit(r), fx = m_grid.foreignAmount(r), q = m_grid.qty(r);
        if (isZero(dr) && isZero(cr))
            continue;
        // The side is unchanged, so only the difference counts: 130 in the grid against 100 in the
        // line adds 30 to the debit.
        if (!isZero(dr) && !isZero(l.JF_TTotal)) {
            p.debit += dr - l.JF_TTotal;
            p.debitForeign += fx - l.WJF_TTotal;
            p.debitQty += q - l.Qty;
        } else if (!isZero(cr) && !isZero(l.DF_TTotal)) {
            p.credit += cr - l.DF_TTotal;
            p.creditForeign += fx - l.WDF_TTotal;
            p.creditQty += q - l.Qty;
        } else if (!isZero(dr)) {
            p.debit += dr - l.JF_TTotal;
            p.credit -= l.DF_TTotal;
            p.debitForeign += fx - l.WJF_TTotal;
            p.creditForeign -= l.WDF_TTotal;
            p.debitQty += q;
            p.creditQty -= l.Qty;
        } else {
            p.debit -= l.JF_TTotal;
            p.credit += cr - l.DF_TTotal;
            p.debitForeign -= l.WJF_TTotal;
            p.creditForeign += fx - l.WDF_TTotal;
            p.debitQty -= l.Qty;
            p.creditQty += q;
        }
    }
    return p;
}

} // namespace ledra::vouchers
