/*
 * Prepares and makes the two period-end vouchers, the exchange gain and loss and the profit and
 * loss carry-forward. Both classes work on rows filled by load(), let the caller tick them and set
 * the opposite account, then have stored procedures write the voucher. The exchange voucher is
 * assembled here line by line as a draft and then converted; the carry-forward only saves its
 * account pairs and ticks and leaves the entries to the server. On success either one opens the
 * new voucher, loads its rows again and returns the voucher's number; a refusal or failure is
 * answered with 0.
 */
#include "modules/vouchers/PeriodEndVouchers.h"

#include "controls/dataset/QueryDataSet.h"
#include "modules/vouchers/Tstandardcountvchwindow.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

namespace ledra::vouchers {

namespace {

// Money figures are brought to this one scale before they are subtracted, compared with zero or
// sent.
constexpr int M = Decimal::kMoneyScale;

void tell(const QString& text, const QString& caption = QStringLiteral("提示"))
{
    forms::ShowMsg(text, caption, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// True only for the OK button, so leaving the question in another way counts as a refusal.
bool askOk(const QString& text)
{
    return forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkConfirmation,
                          forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

// Parses the field's text instead of going through a double, so no binary rounding enters the
// amounts. An empty or unreadable field counts as zero at the requested scale.
Decimal decimalOf(const client::ClientDataSet& rows, QStringView field, int scale)
{
    const std::optional<Decimal> d = Decimal::parse(rows.fieldByName(field).asString().trimmed());
    return d ? d->rescaled(scale) : Decimal(0, scale);
}

// Money as the save procedures take it.
QString moneyText(const Decimal& d)
{
    return d.rescaled(M).toString();
}

} // namespace

// ---- exchange gain and loss ------------------------------------------------------------

ExchangeGainLoss::ExchangeGainLoss(client::TdmClient& dm)
    : m_dm(dm)
{
}

// Replaces all rows, so earlier ticks and pointers to rows are lost. The default selection is each
// row that has both a difference and a transfer account. False means that there is nothing to
// show.
bool ExchangeGainLoss::load()
{
    m_rows.clear();
    client::ClientDataSet rows;
    m_dm.OpenProcData(QStringLiteral("Pz_HQ_HDSJList"), {QStringLiteral("@szPeriod")}, {QString::number(m_dm.GetAccPeriod())}, rows);
    for (rows.first(); !rows.eof(); rows.next()) {
        Row r;
        r.acid = rows.fieldByName(u"AcID").asString();
        r.code = rows.fieldByName(u"aCode").asString();
        r.name = rows.fieldByName(u"wh_mc").asString();
        r.currency = rows.fieldByName(u"wbName").asString();
        r.transferId = rows.fieldByName(u"hdAcID").asString().trimmed();
        r.transferName = rows.fieldByName(u"hdationname").asString();
        r.transferCode = rows.fieldByName(u"hdacode").asString();
        r.wbid = int(rows.fieldByName(u"Wbid").asInteger());
        r.rate = decimalOf(rows, u"JzRate", Decimal::kQuantityScale);
        r.foreign = decimalOf(rows, u"wbttl", M);
        r.home = decimalOf(rows, u"bbttl", M);
        // The converted balance in cents, as the books keep amounts.
        r.converted = r.rate.multiply(r.foreign, 2).rescaled(M);
        // Positive when the foreign balance is now worth more than the books say. A rate of 7.1 on
        // 1000.00 converts to 7100.00; against 7000.00 in the books the difference is 100.00.
        r.difference = r.converted - r.home;
        m_rows.append(r);
    }
    untickAll();
    tickAll();
    return !m_rows.isEmpty();
}

// A row without a transfer account is refused silently, for ticking and unticking alike, since the
// voucher would lack its second line. The missing difference is explained to the user and blocks
// ticking only.
bool ExchangeGainLoss::setTicked(int row, bool ticked)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].transferId.isEmpty())
        return false;
    if (ticked && !m_rows[row].hasDifference()) {
        forms::ShowMsg(QStringLiteral("汇兑损益金额不足1分不能选择!"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return false;
    }
    m_rows[row].ticked = ticked;
    return true;
}

// Only adds ticks and leaves the others as they are, which is why load() clears them first.
void ExchangeGainLoss::tickAll()
{
    for (Row& r : m_rows)
        if (r.hasDifference() && !r.transferId.isEmpty())
            r.ticked = true;
}

void ExchangeGainLoss::untickAll()
{
    for (Row& r : m_rows)
        r.ticked = false;
}

// The transfer account belongs to the currency and not to the single account, so one choice
// changes every row with the same wbid. Ticks are left alone.
bool ExchangeGainLoss::setTransferAccount(int row, const QString& acid, const QString& name, const QString& code)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].acid.isEmpty())
        return false;
    // The server is updated first; if that fails the rows keep their old account and still agree
    // with what is stored.
    if (m_dm.RunSQL(QStringLiteral("PE_SetCurrencyHacid"), {{QStringLiteral("acid"), acid}, {QStringLiteral("wbid"), m_rows[row].wbid}})
        < 0)
        return false;
    for (Row& r : m_rows)
        if (r.wbid == m_rows[row].wbid) {
            r.transferId = acid;
            r.transferName = name;
            r.transferCode = code;
        }
    return true;
}

// Asks for confirmation, runs the checks, and only then writes: a draft header, two lines for each
// ticked row, and the conversion into a voucher. The checks come first so that a refusal leaves
// nothing on the server.
qint64 ExchangeGainLoss::makeVoucher(const QString& date)
{
    if (!askOk(QStringLiteral("确定要进行汇兑损益吗?")))
        return 0;
    const int period = m_dm.GetAccPeriod();
    client::ClientDataSet count;
    // Unposted lines in the period stop the run, as they could still change the balances being
    // converted.
    if (!m_dm.OpenSQLData(QStringLiteral("PE_UnpostedLines"), count, {{QStringLiteral("period"), period}}))
        return 0;
    if (count.fieldByName(u"num").asInteger() != 0) {
        tell(QStringLiteral("有未记账凭证不能做汇兑损益！"));
        return 0;
    }
    // Points into m_rows, so the rows must not be reloaded or changed until the lines are written;
    // load() is called only at the end.
    QList<const Row*> ticked;
    bool anyTicked = false;
    for (const Row& r : m_rows) {
        // Kept apart from the list so that two cases get their own message: nothing ticked, and
        // ticked rows without a difference.
        anyTicked = anyTicked || r.ticked;
        if (r.ticked && r.hasDifference())
            ticked.append(&r);
    }
    if (!anyTicked) {
        tell(QStringLiteral("您没有选择任何需要做汇兑损益的科目！"));
        return 0;
    }
    if (ticked.isEmpty()) {
        tell(QStringLiteral("在选择需要做汇兑损益的科目中没有汇兑损益发生，不能做汇兑损益凭证！"));
        return 0;
    }
    // The voucher is written with the current accounting period, so its date has to fall into the
    // same one.
    if (m_dm.GetPeriodOfDate(date) != period) {
        tell(QStringLiteral("汇兑损益日期必须在本会计期间！"));
        return 0;
    }
    const QString failed = QStringLiteral("过账失败，请稍候重试！");
    // A result of zero or more is the draft's number, which ties the lines below and the final
    // conversion to this header.
    const int draft = m_dm.ExecProc(QStringLiteral("Pz_insert_sd_lead;1"),
                                    {QStringLiteral("@Date"), QStringLiteral("@MS_zt"), QStringLiteral("@Origindcode"),
                                     QStringLiteral("@billstyle"), QStringLiteral("@ZY"), QStringLiteral("@TS_type"),
                                     QStringLiteral("@pz_no"), QStringLiteral("@red_Z"), QStringLiteral("@red_ndx"),
                                     QStringLiteral("@Period"), QStringLiteral("@checke"), QStringLiteral("@accte"), QStringLiteral("@ZDR"),
                                     QStringLiteral("@draft"), QStringLiteral("@attach")},
                                    {date, 5, 0, 125, QStringLiteral("汇兑损益结转"), 1, 0, QStringLiteral("F"), QStringLiteral("F"),
                                     period, QString(), QString(), m_dm.login().LoginOperatorId, 3, 0});
    if (draft < 0) {
        tell(failed);
        return 0;
    }
    const QStringList names{QStringLiteral("@dcode"),    QStringLiteral("@date"),       QStringLiteral("@period"),
                            QStringLiteral("@acid"),     QStringLiteral("@JF_Ttotal"),  QStringLiteral("@DF_Ttotal"),
                            QStringLiteral("@total"),    QStringLiteral("@qty"),        QStringLiteral("@BZ"),
                            QStringLiteral("@usedtype"), QStringLiteral("@billstyle"),  QStringLiteral("@red_Z"),
                            QStringLiteral("@readonly"), QStringLiteral("@RateForeign")};
    const Decimal zero(0, M);
    for (const Row* r : ticked) {
        const Decimal d = r->difference;
        const bool gain = d.unitsAt(M) > 0;
        const QString summary = QStringLiteral("汇兑损益结转->") + r->name;
        // The foreign-currency account takes the difference, the transfer account the other side.
        const QList<std::pair<QString, bool>> lines{{r->acid, gain}, {r->transferId, !gain}};
        for (const auto& [acid, debit] : lines) {
            // The amount is made positive and the side carries the sign. For a difference of
            // -50.00, gain is false: the foreign-currency account is credited with 50.00 and the
            // transfer account debited with 50.00.
            const Decimal amount = gain ? d : -d;
            // The values must stay in the order of names. One of the two side amounts is always
            // zero, and the total is signed, positive for a debit line and negative for a credit
            // line, so each pair of lines sums to zero.
            const QVariantList values{draft,
                                      date,
                                      period,
                                      acid,
                                      moneyText(debit ? amount : zero),
                                      moneyText(debit ? zero : amount),
                                      moneyText(debit ? amount : -amount),
                                      QStringLiteral("0"),
                                      summary,
                                      3,
                                      125,
                                      QStringLiteral("F"),
                                      QStringLiteral("F"),
                                      QStringLiteral("1")};
            if (m_dm.ExecProc(QStringLiteral("Pz_insert_cddraft;1"), names, values) < 0) {
                tell(failed);
                return 0;
            }
        }
    }
    controls::TParams out;
    // Turns the finished draft into the voucher and returns the voucher's number, so it has to
    // follow the last line. When it fails, the reason comes back in the output parameter.
    const int made = m_dm.ExecProc(QStringLiteral("Pz_Createbilltwo;1"),
                                   {QStringLiteral("@ndcode"), QStringLiteral("@nMS_zt"), QStringLiteral("@nOrigindcode"),
                                    QStringLiteral("@errormessage")},
                                   {draft, 5, 0, QString()}, &out);
    if (made < 0) {
        const controls::TParam* m = out.FindParam(u"@errormessage");
        tell(m ? m->AsString().trimmed() : QString(), QStringLiteral("过账错误"));
        return 0;
    }
    tell(QStringLiteral("汇兑损益成功。"), QStringLiteral("汇兑损益"));
    OpenVoucherEntry(m_dm, made, u'D', u'I', u'N');
    // Fetches the balances again, because the new voucher may have changed them.
    load();
    return made;
}

// ---- profit and loss carry-forward -----------------------------------------------------

ProfitCarryForward::ProfitCarryForward(client::TdmClient& dm)
    : m_dm(dm)
{
}

// The position of a flag names its kind. Flags "10001" with project class X give "部门 项目X"; a
// string shorter than five simply has fewer kinds.
QString ProfitCarryForward::auxText(const Account& a)
{
    static const char* const names[] = {"部门 ", "供应商 ", "员工 ", "客户 "};
    QString text;
    for (int i = 0; i < 4 && i < a.flags.size(); ++i)
        if (a.flags[i] == u'1')
            text += QString::fromUtf8(names[i]);
    if (a.flags.size() >= 5 && a.flags[4] == u'1')
        text += QStringLiteral("项目") + a.projectClass;
    return text;
}

// Every auxiliary kind the profit account keeps must also be kept by the profit and loss account,
// which otherwise could not supply the value. Flags "11000" against a profit account with "10000"
// fit, the reverse does not. If the profit account keeps projects, both must use the same project
// class. An account without an id never fits.
bool ProfitCarryForward::auxFits(const Account& pl, const Account& profit)
{
    if (profit.id.isEmpty())
        return false;
    const auto flag = [](const Account& a, int i) { return i < a.flags.size() && a.flags[i] == u'1'; };
    for (int i = 0; i < 5; ++i)
        if (flag(profit, i) && !flag(pl, i))
            return false;
    return !(flag(profit, 4) && profit.projectClass != pl.projectClass);
}

// An empty id or a failed query gives an Account with an empty id, which auxFits refuses.
ProfitCarryForward::Account ProfitCarryForward::account(const QString& acid)
{
    Account a;
    client::ClientDataSet row;
    if (acid.isEmpty() || !m_dm.OpenSQLData(QStringLiteral("PE_CarryAccount"), row, {{QStringLiteral("acid"), acid}}))
        return a;
    a.id = acid;
    a.rec = row.fieldByName(u"Rec").asInteger();
    a.name = row.fieldByName(u"wh_mc").asString();
    a.code = row.fieldByName(u"aCode").asString();
    a.flags = row.fieldByName(u"fzhs").asString();
    a.projectClass = row.fieldByName(u"JC_MtionName").asString();
    return a;
}

bool ProfitCarryForward::load()
{
    m_rows.clear();
    // The attribute under which an account was listed stays with its row, because save() has to
    // send it back.
    for (int attribute : {5, 6}) {
        client::ClientDataSet rows;
        m_dm.OpenProcData(QStringLiteral("Pz_HQ_AtypeSubList"), {QStringLiteral("@SX_ID")}, {attribute}, rows);
        for (rows.first(); !rows.eof(); rows.next()) {
            Row r;
            // Filled by position, so the fields must follow the member order of Account: id, code,
            // name, flags, project class, record number. The saved pairs below rely on the same
            // order.
            r.pl = {rows.fieldByName(u"AcID").asString(),         rows.fieldByName(u"aCode").asString(),
                    rows.fieldByName(u"ationname").asString(),    rows.fieldByName(u"fzhs").asString(),
                    rows.fieldByName(u"JC_MtionName").asString(), rows.fieldByName(u"Rec").asInteger()};
            r.attribute = attribute;
            r.mutexGroup = int(rows.fieldByName(u"MutexGroup").asInteger());
            m_rows.append(r);
        }
    }
    // Runs before the pairs are read, so that the list below already reflects its effect.
    m_dm.RunSQL(QStringLiteral("PE_CleanJzsy"));
    client::ClientDataSet saved;
    m_dm.OpenProcNoParams(QStringLiteral("Pz_HQ_JZSYcon"), saved);
    // One pair for each profit and loss account; should the server return an account twice, the
    // later pair replaces the earlier.
    QHash<QString, std::pair<qint64, Account>> pairs; // by P&L account
    for (saved.first(); !saved.eof(); saved.next())
        pairs.insert(saved.fieldByName(u"SYAcID").asString(),
                     {saved.fieldByName(u"ConID").asInteger(),
                      {saved.fieldByName(u"NRAcID").asString(), saved.fieldByName(u"NRaCode").asString(),
                       saved.fieldByName(u"NRName").asString(), saved.fieldByName(u"nfzhs").asString(),
                       saved.fieldByName(u"nJC_MtionName").asString(), saved.fieldByName(u"nrRec").asInteger()}});
    // The year's profit account stands in wherever no pair has been saved. It is read once and
    // shared by those rows.
    m_default = account(m_dm.GetProjectSubjectId(QStringLiteral("YearProfit_ID")));
    for (Row& r : m_rows) {
        const auto it = pairs.find(r.pl.id);
        if (it != pairs.end()) {
            r.conId = it->first;
            r.profit = it->second;
        } else {
            r.profit = m_default;
        }
        // Ticks are not taken from the saved pairs, so every load starts with all rows selected.
        r.ticked = true;
    }
    return !m_rows.isEmpty();
}

// A row whose profit account has no code cannot be changed, as there would be nowhere to carry its
// balance.
bool ProfitCarryForward::setTicked(int row, bool ticked)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].profit.code.trimmed().isEmpty())
        return false;
    m_rows[row].ticked = ticked;
    return true;
}

void ProfitCarryForward::tickAll()
{
    for (Row& r : m_rows)
        if (!r.profit.code.trimmed().isEmpty())
            r.ticked = true;
}

void ProfitCarryForward::untickAll()
{
    for (Row& r : m_rows)
        r.ticked = false;
}

// Accepts the account only if it has the required attribute and its auxiliary kinds fit the row.
// The change is then saved and the list loaded again, so the row takes over the id of its stored
// pair.
bool ProfitCarryForward::setProfitAccount(int row, const QString& acid)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    if (!m_dm.CheckAccountAttr(acid, QStringLiteral("9"))) {
        tell(QStringLiteral("请选择结转损益类型的科目。"));
        return false;
    }
    const Account profit = account(acid);
    if (!auxFits(m_rows[row].pl, profit)) {
        tell(QStringLiteral("利润科目的辅助核算必须包含在对应的接转科目的辅助核算中。"));
        return false;
    }
    m_rows[row].profit = profit;
    save();
    load();
    return true;
}

// Sends every row that has a profit account, not just the changed one. carry() passes no rows to
// its procedure, so this is how the pairs and ticks reach the server.
void ProfitCarryForward::save()
{
    for (const Row& r : m_rows)
        if (!r.profit.id.isEmpty())
            m_dm.ExecProc(QStringLiteral("Pz_UpJZSYCon"),
                          {QStringLiteral("@ConID"), QStringLiteral("@ifselect"), QStringLiteral("@SYAcID"), QStringLiteral("@NRAcID"),
                           QStringLiteral("@SX_id")},
                          {r.conId, r.ticked ? QStringLiteral("T") : QStringLiteral("F"), r.pl.id, r.profit.id, r.attribute});
}

// Saves the choice first, then checks each ticked row, and only then starts the carry-forward.
// Returns the number of the new voucher, or 0 after telling the user why there is none.
qint64 ProfitCarryForward::carry(bool withUnposted)
{
    save();
    // The profit account is read afresh, as its settings may have changed since load(). A ticked
    // row without one fails here too, while unticked rows are not checked.
    for (const Row& r : m_rows)
        if (r.ticked && !auxFits(r.pl, account(r.profit.id))) {
            tell(QStringLiteral("利润科目的辅助核算必须包含在对应的接转科目的辅助核算中,请检查设置。"));
            return 0;
        }
    controls::TParams out;
    const int code = m_dm.ExecProc(QStringLiteral("Pz_JZSYAtype01"),
                                   {QStringLiteral("@lAccount"), QStringLiteral("@OP_id"), QStringLiteral("@ErrORMessage")},
                                   {withUnposted ? 1 : -1, m_dm.login().LoginOperatorId, QString()}, &out);
    const QString caption = QStringLiteral("提示信息");
    if (code >= 0) {
        tell(QStringLiteral("结转损益成功，请退出！"), caption);
        OpenVoucherEntry(m_dm, code, u'D', u'I', u'N');
        load();
        return code;
    }
    QString text;
    // Negative codes are the procedure's reasons for refusing. Only -101 brings its own text in
    // the output parameter; a code not listed gets the message of the default branch.
    switch (code) {
    case -101: {
        const controls::TParam* m = out.FindParam(u"@ErrORMessage");
        text = m ? m->AsString().trimmed() : QString();
        break;
    }
    case -102:
        text = QStringLiteral("没有数据,不需要结转损益。");
        break;
    case -123:
        text = QStringLiteral(" 有未记账凭证,不能结转损益。");
        break;
    case -124:
        text = QStringLiteral(" 已经结转损益,不能结转损益。");
        break;
    case -165:
        text = QStringLiteral("  未开账，不能结转损益。");
        break;
    default:
        text = QStringLiteral("当前期间已经记账的科目没有新增损益！");
    }
    tell(text, caption);
    return 0;
}

} // namespace ledra::vouchers
