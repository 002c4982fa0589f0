// The voucher: opening, the types, the states and their commands, clearing,
// loading and moving.
#include "modules/vouchers/VoucherDocument.h"

#include "common/format/NumberRead.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "modules/vouchers/VoucherMessages.h"

#include <array>
#include <map>

namespace ledra::vouchers {

using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;

namespace {

// The function captions whose rights the window applies.
const char16_t* const kRightCaptions[] = {u"出纳签字", u"凭证录入", u"审核",     u"反审核",   u"凭证查找",     u"导出凭证",  u"引入凭证",
                                          u"凭证删除", u"凭证作废", u"凭证红冲", u"凭证整理", u"当前科目余额", u"明细分类账"};

} // namespace

// The custom item mask counts when it is neither empty nor 30 zeros: a "1" followed by 29 zeros is
// enough for true. EditLineAuxiliary() tests the mask in the same way, so the two must change
// together.
bool AccountFlags::hasAuxItems() const
{
    return dept || supplier || employee || qty || customer || project || settlement
        || (!customItems.isEmpty() && customItems != QString(30, u'0'));
}

// The line store gets its full size here, and clearing or loading only overwrites entries. Grid
// rows count from 1, so a row number is used as it stands to reach its line.
VoucherDocument::VoucherDocument(client::TdmClient& dm, VoucherGrid& grid)
    : m_dm(dm)
    , m_grid(grid)
    , m_lines(std::size_t(kMaxLines + 2))
{
}

QString VoucherDocument::caption1603() const
{
    return m_dm.GetLibString(1603);
}

// ---- opening -------------------------------------------------------------------

bool VoucherDocument::mayOpen(client::TdmClient& dm, int voucherId)
{
    // This refusal shows the server's message and comes before the rights question, so no voucher
    // is looked at while it holds.
    if (dm.IsNotIniOver()) {
        ShowMsg(dm.GetServerMessage(2158), QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
        return false;
    }
    // An id of 0 or less names no stored voucher, so there are no accounts to test and the call is
    // skipped.
    return voucherId <= 0 || dm.CheckVoucherSubjectRights(voucherId);
}

// The states are reset before loadTypes(), because selecting a type already notifies the listener,
// which must not see the states of the voucher shown before. The letters set the mode: 'B' first
// starts a new voucher, 'E' second sets m_editLetter, and 'C' third forbids the source bill.
bool VoucherDocument::open(int voucherId, QChar letter1, QChar letter2, QChar letter3)
{
    m_state = vsBlank;
    m_redState = rsNone;
    m_cashierState = csNotNeeded;
    dateText = m_dm.login().LoginDateText;
    dateText.replace(u'-', u'/');
    loadTypes();
    m_managerName = m_dm.GetManagerName();
    // The rights are fetched once per opening and kept by caption, so moving between vouchers does
    // not fetch them again.
    for (const char16_t* caption : kRightCaptions) {
        const QString c = QString::fromUtf16(caption);
        m_rights.insert(c, m_dm.IsFunctionAllowed(c));
    }
    m_hasCashBankLine = false;
    m_foreignShown = false;
    m_newMode = letter1 == u'B';
    m_editLetter = letter2 == u'E';
    m_sourceBillAllowed = letter3 != u'C';
    m_voucherId = voucherId;
    // 'B' wins over the id: with 'B' and 123 a new voucher starts, and setState(vsNew) sets the id
    // back to 0. An id of 0 without 'B' starts a new voucher as well.
    if (m_newMode || voucherId == 0) {
        newVoucher();
        return true;
    }
    return reloadVoucher();
}

// Reads the types of the group stored under "vtGroupNo", in the order the query gives them. That
// order matters, because the first type becomes the default in selectType() and in the lookup
// dialog.
QList<VoucherType> loadVoucherTypes(client::TdmClient& dm)
{
    QList<VoucherType> types;
    const int group = StrToIntSafe(dm.ReadSysValueCW(QStringLiteral("vtGroupNo")));
    client::ClientDataSet rows;
    dm.OpenSQLData(QStringLiteral("VT_VoucherTypes"), rows, {{QStringLiteral("group"), group}});
    for (rows.first(); !rows.eof(); rows.next())
        types.append({int(rows.fieldByName(u"cwpzid").asInteger()), rows.fieldByName(u"cwpz_qm").asString().trimmed(),
                      rows.fieldByName(u"cwpz_jm").asString().trimmed()});
    return types;
}

void VoucherDocument::loadTypes()
{
    m_types = loadVoucherTypes(m_dm);
    selectType(0);
}

// The pointer leads into m_types and goes stale when loadTypes() fills the list again, so it
// should not be kept. It is null when the current id is not in the list.
const VoucherType* VoucherDocument::currentType() const
{
    for (const VoucherType& t : m_types)
        if (t.id == m_typeId)
            return &t;
    return nullptr;
}

// 0 asks for the default: with types 3 and 5, 0 selects 3, and with an empty list the id stays 0.
// Another id is taken without looking for it in the list, so currentType() may then answer null.
void VoucherDocument::selectType(int id, bool byUser)
{
    m_typeId = id != 0 ? id : (m_types.isEmpty() ? 0 : m_types.first().id);
    // A number is drawn again only when the user changes the type of a new voucher.
    // reloadVoucher() clears m_newMode before loading, so a stored voucher keeps its own number.
    if (byUser && m_newMode)
        fillNumber();
    notify();
}

// Entry is answered by functionAllowed(), with no message from this method. For the other captions
// the data module is asked at the moment of use, and the user is told of a refusal here.
bool VoucherDocument::checkFunctionRight(const QString& caption)
{
    if (caption == u"凭证录入")
        return functionAllowed(caption);
    if (!m_dm.IsFunctionOn(caption)) {
        inform(QStringLiteral("您没有这个功能的权限！"));
        return false;
    }
    return true;
}

// Looks a name up once per id and keeps the answer, even an empty one, in m_names. The marks and
// the operator fields ask for the same few ids again and again, and each miss costs a call to the
// data module.
QString VoucherDocument::operatorName(const QString& id) const
{
    if (id.isEmpty())
        return {};
    auto it = m_names.find(id);
    if (it == m_names.end())
        it = m_names.insert(id, m_dm.GetParamFullName(7, id));
    return *it;
}

// A new voucher has no maker yet, as clearVoucher() empties the operators, so the person logged in
// is shown.
QString VoucherDocument::makerName() const
{
    return m_ops.maker.isEmpty() ? m_dm.login().LoginOperatorName : operatorName(m_ops.maker);
}

QString VoucherDocument::rowCountText() const
{
    return QStringLiteral("凭证分录共有 %1 行").arg(m_grid.rowCount());
}

QString VoucherDocument::currentRowText() const
{
    return QStringLiteral("当前光标在第 %1 行").arg(m_grid.row());
}

// Amounts typed into the grid may not have reached the lines yet, so they are compared besides the
// flag: a grid debit of 120 against a stored 100 counts as a change. isZero() judges the
// difference, since the amounts are floating point.
bool VoucherDocument::isModified() const
{
    if (m_modified)
        return true;
    for (int r = 1; r <= m_grid.rowCount() && r <= kMaxLines; ++r) {
        const VoucherLine& l = line(r);
        if (!isZero(m_grid.debit(r) - l.JF_TTotal) || !isZero(m_grid.credit(r) - l.DF_TTotal))
            return true;
    }
    return false;
}

void VoucherDocument::notify()
{
    // The callback is optional, so the document also works without a window attached.
    if (changed)
        changed();
}

// ---- states ----------------------------------------------------------------------

void VoucherDocument::showMark(int index)
{
    // Only mark 4 carries a person's name; for the others the lookup is skipped.
    m_mark = voucherMark(index, index == 4 ? operatorName(m_ops.errorMarker) : QString());
}

// The document's flag and the grid's must agree: askSaveBeforeLeaving() trusts the flag, while the
// grid decides what can be typed.
void VoucherDocument::setReadOnly(bool value)
{
    m_readOnly = value;
    m_grid.setReadOnly(value);
}

// Applies what a state implies for the mark, the read-only flag and the commands. The audited and
// posted states leave the mark alone, and an unknown code changes nothing but m_state before the
// commands are worked out again.
void VoucherDocument::setState(int code)
{
    m_state = code;
    switch (code) {
    // Resets the red and cashier states too, so a load has to set them after this call and not
    // before.
    case vsBlank:
        showMark(0);
        m_redState = rsNone;
        m_cashierState = csNotNeeded;
        setReadOnly(false);
        setForeignShown(false);
        m_grid.setEditText(QString());
        break;
    case vsNew:
        showMark(0);
        m_source = 5;
        m_redState = rsNone;
        m_cashierState = csNotNeeded;
        setReadOnly(false);
        fillNumber();
        m_voucherId = 0;
        setForeignShown(false);
        break;
    case vsUnfinished:
    case vsSaved:
        // Only the void and error marks go when a voucher returns to a normal state. The marks for
        // reversed and red vouchers stay, which lets reloadVoucher() show them before it calls
        // setState().
        if (m_mark.caption == voucherMark(1).caption || m_mark.caption.startsWith(u"标错"))
            showMark(0);
        // Reads the cashier and red states, so both must be up to date before this state is set. A
        // voucher signed by the cashier is locked although its state is still vsSaved.
        setReadOnly(m_cashierState == csSigned || m_redState != rsNone);
        break;
    case vsAudited:
    case vsPosted:
        setReadOnly(true);
        break;
    case vsVoid:
        showMark(1);
        setReadOnly(true);
        break;
    case vsError:
        showMark(4);
        setReadOnly(false);
        break;
    default:
        break;
    }
    updateCommands();
}

// A reversed voucher gets its mark but keeps its read-only flag, while a red voucher is locked as
// well. Any other value removes the mark of a reversed voucher and leaves marks of another kind
// standing.
void VoucherDocument::setRedState(int n)
{
    m_redState = n;
    if (n == rsReversed) {
        showMark(2);
    } else if (n == rsRedVoucher) {
        showMark(3);
        setReadOnly(true);
    } else if (m_mark.caption == voucherMark(2).caption) {
        showMark(0);
    }
    updateCommands();
}

// Signing locks the voucher. Taking the signature back unlocks it only if it is in the saved state
// and has no red state, so an audited voucher stays locked after its cashier state changes to
// csUnsigned.
void VoucherDocument::setCashierState(int n)
{
    m_cashierState = n;
    if (n == csSigned && !m_readOnly)
        setReadOnly(true);
    else if (n == csUnsigned && m_readOnly && m_state == vsSaved && m_redState == rsNone)
        setReadOnly(false);
    updateCommands();
}

// Works the commands out afresh from the states, so it has to run after a change to the state, the
// red or cashier state or m_linesEditable. The entry right is applied last and can only switch
// commands off. It ends by notifying the listener.
void VoucherDocument::updateCommands()
{
    m_commands = commandsFor(m_state, m_redState, m_cashierState, m_linesEditable);
    if (!functionAllowed(QStringLiteral("凭证录入")))
        m_commands.save = m_commands.insertLine = m_commands.deleteLine = m_commands.newVoucher = false;
    notify();
}

// ---- clearing, new and loading --------------------------------------------------------

void VoucherDocument::clearVoucher()
{
    // Empties content only: the voucher id, the number and the states are left to the callers. The
    // login date is written with slashes, so y-m-d becomes y/m/d.
    dateText = m_dm.login().LoginDateText;
    dateText.replace(u'-', u'/');
    description.clear();
    attachText.clear();
    m_ops = VoucherOperators{};
    m_grid.setEditText(QString());
    // Resets the whole store and not just the rows in use; otherwise a shorter voucher followed by
    // an added row could bring back a line of the earlier one.
    for (VoucherLine& l : m_lines)
        l = VoucherLine{};
    // The grid keeps one row, emptied (the rows after it go).
    m_grid.setRowCount(1);
    for (const int clearRow : {1}) {
        m_grid.setSubject(clearRow, QString());
        m_grid.setSubjectCode(clearRow, QString());
        m_grid.setAbstract(clearRow, QString());
        m_grid.setDebit(clearRow, 0);
        m_grid.setCredit(clearRow, 0);
        m_grid.setRowEditable(clearRow, true);
        m_grid.setDepartment(clearRow, QString());
        m_grid.setPerson(clearRow, QString());
        m_grid.setPartner(clearRow, QString());
        m_grid.setPartnerCaption(clearRow, QStringLiteral("客    户"));
        m_grid.setTicketNo(clearRow, QString());
        m_grid.setTicketDate(clearRow, QString());
        m_grid.setQty(clearRow, 0);
        m_grid.setPrice(clearRow, 0);
        m_grid.setProject(clearRow, QString());
        m_grid.setUnit(clearRow, QString());
        m_grid.setCurrency(clearRow, QString());
        m_grid.setRate(clearRow, 0);
        m_grid.setForeignAmount(clearRow, 0);
    }
    // Comes after the cells are zeroed, so the totals do not keep the sums of the voucher just
    // cleared.
    m_grid.recalcTotals();
    // copyLinesToGrid() only ever turns this off, so it has to be switched on again here before
    // the next load.
    m_linesEditable = true;
    m_flags.clear();
}

// clearVoucher() must come first, because it sets dateText, from which the period is taken.
// setState(vsNew) then draws the number and sets the id to 0.
void VoucherDocument::newVoucher()
{
    m_newMode = true;
    clearVoucher();
    m_period = m_dm.GetPeriodOfDate(dateText);
    m_originId = 0;
    m_usedType = 0;
    m_sourceKind = 0;
    m_unfinished = false;
    m_hasCashBankLine = false;
    setState(vsNew);
    m_redState = rsNone;
    m_cashierState = csNotNeeded;
    setReadOnly(false);
    // Reset after the fields are filled, so that preparing the voucher does not count as a change
    // by the user.
    m_modified = false;
    updateCommands();
}

// The rights are tested first, so a refusal leaves the lines and the states on screen as they
// were. After that the old content is cleared before loading, and a failed load answers false
// without bringing it back.
bool VoucherDocument::reloadVoucher()
{
    if (!m_dm.CheckVoucherSubjectRights(m_voucherId))
        return false;
    m_newMode = false;
    setState(vsBlank);
    m_hasCashBankLine = false;
    clearVoucher();
    bool loaded = false;
    // An exception is reported here and turned into a failed load. When loadVoucher() itself
    // answers false it has already told the user why, so no further message follows.
    try {
        loaded = loadVoucher();
    } catch (const std::exception&) {
        inform(QStringLiteral("提取数据出现错误。"));
        inform(QStringLiteral("这张凭证不存在，可能已经被其他用户删除！"));
    }
    if (loaded) {
        copyLinesToGrid();
        // Without a cash or bank line no signature is needed. With one, an empty cashier id means
        // unsigned and a filled one signed. m_hasCashBankLine was set while the lines were read.
        m_cashierState = !m_hasCashBankLine ? csNotNeeded : (m_ops.cashier.isEmpty() ? csUnsigned : csSigned);
        // m_redNdx decides whether there is a red state at all, and m_redZ which one: "T" with
        // another value is reversed, "T" with "T" is the red voucher itself.
        m_redState = m_redNdx != u"T" ? rsNone : (m_redZ != u"T" ? rsReversed : rsRedVoucher);
        if (m_redState != rsNone)
            showMark(m_redState == rsReversed ? 2 : 3);
        setState(stateOfHeader(m_unfinished, m_ops));
        // This test and the next come after setState(), which may have unlocked the grid. Both can
        // only lock it again, so their own order does not matter.
        if (!functionAllowed(QStringLiteral("凭证录入")) || m_redState == rsRedVoucher)
            setReadOnly(true);
        // Another operator's voucher is read-only unless option 95 lets
        // everyone change it.
        const bool mayEdit = m_ops.maker == m_dm.login().LoginOperatorId || m_dm.SysOption(95)
            || (m_state != vsUnfinished && m_state != vsSaved && m_state != vsError);
        if (!mayEdit)
            setReadOnly(true);
    }
    // Filling the grid is not a change by the user, so the flag is cleared once loading is over.
    m_modified = false;
    updateCommands();
    return loaded;
}

// The id is stored first because reloadVoucher() and loadVoucher() take it from m_voucherId and
// not from a parameter.
bool VoucherDocument::loadVoucherId(int id)
{
    m_voucherId = id;
    return reloadVoucher();
}

bool VoucherDocument::loadVoucher()
{
    client::ClientDataSet head, rows;
    // The header comes first, and the lines are requested only if it exists. A negative code from
    // either procedure or an empty header ends in the same message.
    const int headCode = m_dm.OpenProcData(QStringLiteral("Pz_Loadsd_lead;1"), {QStringLiteral("@dcode")}, {m_voucherId}, head);
    const bool haveHead = headCode >= 0 && !head.isEmpty();
    const bool haveLines = haveHead
        && m_dm.OpenProcData(QStringLiteral("Pz_Loadsd;1"), {QStringLiteral("@dcode")}, {m_voucherId}, rows) >= 0;
    if (!haveHead || !haveLines) {
        inform(QStringLiteral("这张凭证不存在，可能已经被其他用户删除！"));
        return false;
    }
    // Tested before any field is taken over, because the line store has a fixed size and a longer
    // voucher would run past its end.
    if (rows.recordCount() > kMaxLines) {
        inform(QStringLiteral("这张凭证的分录过多（超过1000条分录），不能在凭证录入中查看，请在凭证查找中查找凭证。"));
        return false;
    }
    const auto h = [&](QStringView name) { return head.fieldByName(name); };
    // The red flags are kept as raw text, and reloadVoucher() interprets them once the lines are
    // in.
    m_unfinished = h(u"Draft").asInteger() == 1;
    m_cashFlowLocked = int(h(u"XJLL_lock").asInteger());
    m_redZ = h(u"RED_Z").asString().trimmed();
    m_redNdx = h(u"RED_ndx").asString().trimmed();
    m_ops.maker = h(u"ZDR").asString().trimmed();
    m_ops.auditor = h(u"CHECKE").asString().trimmed();
    m_ops.cashier = h(u"skrid").asString().trimmed();
    m_ops.poster = h(u"accte").asString().trimmed();
    m_ops.errorMarker = h(u"JC_err").asString().trimmed();
    m_ops.voider = h(u"Qxren_no").asString().trimmed();
    m_ops.restorer = h(u"Hfren_no").asString().trimmed();
    numberText = QString::number(h(u"pz_no").asInteger());
    attachText = QString::number(h(u"Attach").asInteger());
    dateText = h(u"Date").asString().trimmed();
    description = h(u"ZY").asString();
    m_period = int(h(u"Period").asInteger());
    m_source = int(h(u"MS_zt").asInteger());
    m_originId = int(h(u"Origindcode").asInteger());
    selectType(int(h(u"TS_type").asInteger()));

    // The grid first gets one row per record, and at least one so that an empty voucher still has
    // a row to show. The count is corrected after the loop, when the skipped records are known.
    m_grid.setRowCount(std::max(1, rows.recordCount()));
    // The columns are looked up once, not per line (a voucher has up to
    // 1,000 of them): each name literal keeps its index.
    std::map<const char16_t*, int> columns;
    // The map compares addresses and not text, so it must be called with string literals. A column
    // that the result does not have is remembered as -1 and goes through fieldByName() instead.
    const auto f = [&](const char16_t* name) {
        auto it = columns.find(name);
        if (it == columns.end())
            it = columns.emplace(name, int(rows.data().fieldIndex(QStringView(name)))).first;
        return it->second >= 0 ? rows.field(it->second) : rows.fieldByName(QStringView(name));
    };
    // Slot k - 1 holds the column of "zdyxm" plus k, so "zdyxm3" is in slot 2. A missing column
    // gives a negative index, and its item is skipped for each line below.
    std::array<int, 16> customColumns{};
    for (int k = 1; k <= 16; ++k)
        customColumns[std::size_t(k - 1)] = int(rows.data().fieldIndex(QStringLiteral("zdyxm%1").arg(k)));
    int n = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString acid = f(u"acid").asString().trimmed();
        if (acid.isEmpty())
            continue;
        VoucherLine& l = line(++n);
        l.acid = acid;
        // One such line is enough, so the account is no longer classified once the flag is set.
        // The cashier state in reloadVoucher() depends on it.
        if (!m_hasCashBankLine)
            m_hasCashBankLine = accountClass(acid) != 0;
        l.AaCode = f(u"AaCode").asString().trimmed();
        l.ationname = f(u"ationname").asString().trimmed();
        l.QtyUnit = f(u"QTYUNIT").asString().trimmed();
        l.WJF_TTotal = f(u"WJF_TTotal").asFloat();
        l.WDF_TTotal = f(u"WDF_TTotal").asFloat();
        l.W_Sl = f(u"W_Sl").asFloat();
        // The lines answer the currency's decimals as Flat: the window shows
        // the currency's name (read once per account, for foreign lines only).
        l.Notes = f(u"Notes").asString().left(60);
        l.Bwh_mc = f(u"Bwh_mc").asString();
        l.dcid = f(u"dcid").asString().trimmed();
        l.IsCustomer = f(u"if_KH").asInteger() == 1;
        l.Dwh_mc = f(u"Dwh_mc").asString();
        l.Ewh_mc = f(u"Ewh_mc").asString();
        l.zcid = f(u"zcid").asString().trimmed();
        l.proctid = f(u"proctid").asString().trimmed();
        l.McID = f(u"McID").asString().trimmed();
        l.Mwh_mc = f(u"Mwh_mc").asString();
        l.jcid = f(u"jcid").asString().trimmed();
        l.jwh_mc = f(u"jwh_mc").asString();
        l.J_djNo = f(u"J_djNo").asString().left(30);
        l.JDate = f(u"JDate").asString().left(11);
        for (int k = 1; k <= 16; ++k)
            if (const int c = customColumns[std::size_t(k - 1)]; c >= 0)
                l.setCustomItemText(k, rows.field(c).asString());
        l.USEDTYPE = f(u"USEDTYPE").asString().left(1);
        l.ReadOnly = f(u"READONLY").asString().trimmed() == u"T";
        // Looks at each side by itself rather than at the sum, so amounts of 50 and -50 still
        // count as foreign.
        l.HasForeign = !isZero(l.WJF_TTotal) || !isZero(l.WDF_TTotal);
        if (l.HasForeign)
            l.Flat = accountFlags(acid).currencyName.left(10);
        l.JF_TTotal = f(u"JF_TTotal").asFloat();
        l.DF_TTotal = f(u"DF_TTotal").asFloat();
        // The debit and credit amounts must already be in the line here, because the quantity and
        // price are worked out with them.
        const LoadedQuantity q = loadedQuantity(m_unfinished, f(u"Price").asFloat(), l.JF_TTotal, l.DF_TTotal, f(u"JF_TQTY").asFloat(),
                                                f(u"DF_TQTY").asFloat(), f(u"Qty").asFloat());
        l.Qty = q.qty;
        l.Price = q.price;
        // Both members are overwritten line by line, so after the loop they hold the values of the
        // last line read. copyLinesToGrid() then applies m_sourceKind to the voucher as a whole.
        m_usedType = StrToIntSafe(l.USEDTYPE);
        m_sourceKind = int(f(u"TYPE").asInteger());
    }
    m_grid.setRowCount(std::max(1, n));
    return true;
}

void VoucherDocument::copyLinesToGrid()
{
    bool foreign = false;
    // Automatic totals are off during the copy, so setting up to a thousand rows does not add them
    // up cell by cell. They must be switched on again before the single recalculation at the end.
    m_grid.setAutoTotals(false);
    for (int r = 1; r <= m_grid.rowCount(); ++r) {
        const VoucherLine& l = line(r);
        m_grid.setSubjectCode(r, l.AaCode);
        m_grid.setSubject(r, l.ationname);
        m_grid.setAbstract(r, l.Notes);
        m_grid.setPartner(r, l.Bwh_mc);
        m_grid.setPartnerCaption(r, l.IsCustomer ? QStringLiteral("客    户") : QStringLiteral("供应商"));
        m_grid.setDepartment(r, l.Dwh_mc);
        m_grid.setPerson(r, l.Ewh_mc);
        m_grid.setPrice(r, l.Price);
        m_grid.setQty(r, l.Qty);
        // Joins the settlement type and the ticket number with a colon, so type "A" and number
        // "12" show "A:12". Without a type the number stands alone.
        m_grid.setTicketNo(r, l.jwh_mc.isEmpty() ? l.J_djNo : l.jwh_mc + u':' + l.J_djNo);
        m_grid.setTicketDate(r, l.JDate);
        m_grid.setProject(r, l.Mwh_mc);
        m_grid.setDebit(r, l.JF_TTotal);
        m_grid.setCredit(r, l.DF_TTotal);
        if (l.USEDTYPE != u"3") {
            // The grid has one foreign amount for both sides: a debit of 100 or a credit of 100
            // shows 100. It turns negative when either side is below zero, so a debit of -100
            // shows -100.
            const double diff = std::abs(l.WJF_TTotal - l.WDF_TTotal);
            m_grid.setForeignAmount(r, l.WJF_TTotal >= 0 && l.WDF_TTotal >= 0 ? diff : -diff);
            m_grid.setRate(r, l.W_Sl);
            m_grid.setCurrency(r, l.Flat);
            foreign = foreign || l.HasForeign;
        } else {
            m_grid.setForeignAmount(r, 0);
            m_grid.setRate(r, 0);
            m_grid.setCurrency(r, QString());
        }
        // A line marked read-only is locked only while option 30 is on.
        bool editable = !l.ReadOnly || !m_dm.SysOption(30);
        // Vouchers of source 1 follow stricter rules, tested in this order. Option 105 locks every
        // line, option 106 locks a line whose account passes PacidExists(), and a negative
        // m_sourceKind locks the rest. The first and the last also clear m_linesEditable, which
        // reaches the line commands through updateCommands().
        if (m_source == 1) {
            if (m_dm.SysOption(105)) {
                editable = false;
                m_linesEditable = false;
            } else if (m_dm.SysOption(106) && m_dm.PacidExists(l.acid)) {
                editable = false;
            } else if (editable && m_sourceKind < 0) {
                editable = false;
                m_linesEditable = false;
            }
        }
        m_grid.setRowEditable(r, editable);
    }
    setForeignShown(foreign);
    m_grid.setAutoTotals(true);
    m_grid.recalcTotals();
}

// ---- moves --------------------------------------------------------------------------

int VoucherDocument::navigateVoucher(int mode, int type, int number, int reference)
{
    // Names and values are matched by position, so a parameter has to be added to both lists at
    // the same place. The callers use mode 0 for a given number, 1 for the first voucher, 2 for
    // the previous, 3 for the next and 4 for the last.
    controls::TParams out;
    m_dm.ExecProc(QStringLiteral("Pz_HQ_OneVch;1"),
                  {QStringLiteral("@nMode"), QStringLiteral("@nTS_Type"), QStringLiteral("@nVchNo"), QStringLiteral("@szzcID"),
                   QStringLiteral("@nPeriod"), QStringLiteral("@ndCode"), QStringLiteral("@nReturndcode")},
                  {mode, type, number, m_dm.login().LoginOperatorId, m_dm.GetPeriodOfDate(m_dm.login().LoginDateText), reference, 0}, &out);
    // The voucher id comes back through the output parameter; 0 stands for not found and also
    // covers a missing parameter.
    const controls::TParam* p = out.FindParam(u"@nReturndcode");
    return p ? p->AsInteger() : 0;
}

// True means the caller may leave the voucher. Declining to save also answers true and gives the
// changes up; the voucher is kept on screen only when saveVoucher() fails. Nothing is asked if the
// voucher is read-only, unchanged or cannot be saved.
bool VoucherDocument::askSaveBeforeLeaving()
{
    if (m_readOnly || !isModified() || !m_commands.save)
        return true;
    if (ShowMsg(QStringLiteral("凭证内容已经修改，是否要保存？"), QString(), TMsgKind::mkInformation,
                TMsgButton::mbtOK | TMsgButton::mbtCancel)
        != forms::mrOk)
        return true;
    return saveVoucher();
}

bool VoucherDocument::move(Move m)
{
    if (!askSaveBeforeLeaving())
        return false;
    const int loginPeriod = m_dm.GetPeriodOfDate(m_dm.login().LoginDateText);
    // Read after the save question, so that it reflects the id the voucher has by then.
    const bool unsaved = m_voucherId <= 0;
    // An unsaved voucher has no successor, so Next goes to the last stored one. The message and
    // the caption then speak of the last voucher too.
    if (m == Move::Next && unsaved)
        m = Move::Last;
    int mode = 1, reference = loginPeriod;
    QString caption = QStringLiteral("首张凭证");
    switch (m) {
    case Move::First:
        break;
    case Move::Previous:
        mode = 2;
        // An unsaved voucher has no id to step back from, so 99999999 is sent in its place. First
        // and Last send the login period as the reference instead.
        reference = unsaved ? 99999999 : m_voucherId;
        caption = QStringLiteral("上张凭证");
        break;
    case Move::Next:
        mode = 3;
        reference = m_voucherId;
        caption = QStringLiteral("下张凭证");
        break;
    case Move::Last:
        mode = 4;
        caption = QStringLiteral("末张凭证");
        break;
    }
    const int found = navigateVoucher(mode, m_typeId, StrToIntSafe(numberText), reference);
    if (found == 0) {
        inform((m == Move::First || m == Move::Previous ? QStringLiteral("当前类型的凭证已翻到最前，不能进行[%1]的翻阅。")
                                                        : QStringLiteral("当前类型的凭证已翻到最后，不能进行[%1]的翻阅。"))
                   .arg(caption));
        return false;
    }
    // The search may end at the voucher already shown; that is a success, and reading it again is
    // not needed.
    if (found == m_voucherId)
        return true;
    return loadVoucherId(found);
}

// Unlike the moves, agreeing to save ends the call: the voucher is saved and stays, and true then
// means saved and not moved. After declining, the number in numberText is looked up among vouchers
// of the current type.
bool VoucherDocument::goToNumber()
{
    if (isModified() && !m_readOnly && m_commands.save
        && ShowMsg(QStringLiteral("凭证内容已经修改，是否要保存？"), QString(), TMsgKind::mkInformation,
                   TMsgButton::mbtOK | TMsgButton::mbtCancel)
            == forms::mrOk)
        return saveVoucher();
    const int found = navigateVoucher(0, m_typeId, StrToIntSafe(numberText), 0);
    return found > 0 && loadVoucherId(found);
}

// Changes are settled before the number is asked for. A missing callback or a cancelled dialog
// answers false without a message, whereas a number that leads to no voucher is reported.
bool VoucherDocument::getVoucher()
{
    if (!askSaveBeforeLeaving() || !askVoucherNumber)
        return false;
    int type = 0, number = 0;
    if (!askVoucherNumber(type, number))
        return false;
    const int found = navigateVoucher(0, type, number, 0);
    if (found <= 0) {
        inform(QStringLiteral("这张凭证不存在。"));
        return false;
    }
    // The type changes only once the voucher is found, so a failed lookup leaves the current
    // selection alone.
    selectType(type);
    return loadVoucherId(found);
}

// The tests run from left to right and stop at the first refusal, so nobody without the right is
// asked about saving. A picked id of 0 or less counts as nothing chosen and leaves the voucher as
// it is.
bool VoucherDocument::searchVoucher()
{
    if (!checkFunctionRight(QStringLiteral("凭证查找")) || !askSaveBeforeLeaving() || !pickSearchedVoucher)
        return false;
    const int picked = pickSearchedVoucher();
    return picked > 0 && loadVoucherId(picked);
}

} // namespace ledra::vouchers
