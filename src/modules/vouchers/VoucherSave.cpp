// The voucher's numbers, the checks before saving, the save through the
// staging calls (a header, one call per line, then the commit that makes or
// replaces the voucher) and the commands save, cancel and new.
#include "modules/vouchers/VoucherDocument.h"

#include "common/text/Cp936.h"
#include "common/format/NumberRead.h"
#include "session/TdmClient.h"
#include "modules/vouchers/VoucherMessages.h"
#include "session/services/SharedLookups.h"

namespace ledra::vouchers {

using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;

namespace {

// Amounts travel as "0.0000" texts.
QString amountText(double v)
{
    // Fixed notation keeps large amounts out of exponent form: 1234567.891 becomes "1234567.8910".
    return QString::number(v, 'f', 4);
}

QString twoDigits(int period)
{
    return period < 10 ? QStringLiteral("0%1").arg(period) : QString::number(period);
}

QString outputText(const controls::TParams& out, QStringView name)
{
    // A parameter that is not in the answer reads as empty text, the same as one returned blank.
    const controls::TParam* p = out.FindParam(name);
    return p ? p->AsString().trimmed() : QString();
}

} // namespace

// ---- numbers ---------------------------------------------------------------------------

int VoucherDocument::nextVoucherNumber(const QString& date, int type)
{
    // The first argument selects what the procedure does: 2 here asks for the next number for the
    // date and type, while the checks below call it with 1 and 3.
    controls::TParams out;
    m_dm.ExecProc(QStringLiteral("Pz_HQ_DjBH;1"),
                  {QStringLiteral("@nWork"), QStringLiteral("@nbillstyle"), QStringLiteral("@szDate"), QStringLiteral("@szNumberin"),
                   QStringLiteral("@cwpzid"), QStringLiteral("@szNumber"), QStringLiteral("@szDate2")},
                  {2, kFinanceBillStyle, date, QString(), type, QString(), QString()}, &out);
    return StrToIntSafe(outputText(out, u"@szNumber"));
}

// With option 37 off the field stays blank, which saveVoucher passes on as number 0. With it on,
// checkVoucherHeader refuses a blank number, so the field is filled in advance.
void VoucherDocument::fillNumber()
{
    if (m_dm.SysOption(37))
        numberText = QString::number(nextVoucherNumber(dateText, m_typeId));
    else
        numberText.clear();
}

// Passes when no maker is recorded, when the maker is the logged-in operator, or when option 95 is
// set. It shows the refusal itself, so callers just return.
bool VoucherDocument::checkVoucherOwner(const QString& maker)
{
    if (maker.isEmpty() || maker == m_dm.login().LoginOperatorId || m_dm.SysOption(95))
        return true;
    inform(QStringLiteral("不能修改其他操作员录入的凭证。"));
    return false;
}

// ---- checks ------------------------------------------------------------------------------

bool VoucherDocument::checkLineAux(int row)
{
    // Answers without a message; checkVoucherLines reports the row number.
    const VoucherLine& l = line(row);
    const AccountFlags f = accountFlags(l.acid);
    if (f.dept && l.proctid.isEmpty())
        return false;
    // Supplier and customer share the partner id, so one test serves both flags.
    if ((f.supplier || f.customer) && l.dcid.isEmpty())
        return false;
    if (f.employee && l.zcid.isEmpty())
        return false;
    if (f.qty && isZero(m_grid.debit(row)) && isZero(m_grid.credit(row)))
        return false;
    return !(f.project && l.McID.isEmpty());
}

// Besides checking, this copies the grid's abstract, price, quantity and amounts into the line
// records. writeVoucher sends the abstract, the quantity and the foreign data from those records,
// so this must run before it. Rows copied before a refusal keep their new values.
bool VoucherDocument::checkVoucherLines()
{
    // Rows count from 1, and the later loops use the same cap, so the checks and the write go over
    // the same rows.
    const int rows = std::min(m_grid.rowCount(), kMaxLines);
    if (rows < 1) {
        inform(QStringLiteral("表格无有效数据,不能保存。"));
        return false;
    }
    bool any = false;
    for (int r = 1; r <= rows; ++r) {
        VoucherLine& l = line(r);
        // Rows without an account are passed over here and in writeVoucher; if no row has one, the
        // voucher is refused after the loop.
        if (l.acid.isEmpty())
            continue;
        any = true;
        const QString abstract = m_grid.abstract(r);
        // The limit counts bytes in code page 936, where a Chinese character takes two: 30 of them
        // fill the 60 bytes, while plain Latin text may have 60 characters.
        if (cp936::byteLength(abstract) > 60) {
            inform(QStringLiteral("第%1行摘要数据太长，不能保存。").arg(r));
            return false;
        }
        l.Notes = abstract;
        l.Price = m_grid.price(r);
        l.Qty = m_grid.qty(r);
        const double dr = m_grid.debit(r), cr = m_grid.credit(r);
        if (isZero(dr) && isZero(cr)) {
            inform(QStringLiteral("第%1行借贷方均无数据，凭证不能保存。").arg(r));
            return false;
        }
        // The grid has one foreign amount per row, so the local amount decides its side: debit 0,
        // credit 700 and foreign 100 at rate 7 give WDF_TTotal 100 and WJF_TTotal 0. While the
        // foreign columns are hidden, the foreign fields keep their earlier values.
        if (dr == 0) {
            l.JF_TTotal = 0;
            l.DF_TTotal = cr;
            if (m_foreignShown) {
                l.WJF_TTotal = 0;
                l.WDF_TTotal = m_grid.foreignAmount(r);
                l.W_Sl = m_grid.rate(r);
            }
        } else {
            l.JF_TTotal = dr;
            l.DF_TTotal = 0;
            if (m_foreignShown) {
                l.WJF_TTotal = m_grid.foreignAmount(r);
                l.WDF_TTotal = 0;
                l.W_Sl = m_grid.rate(r);
            }
        }
        if (!checkLineAux(r)) {
            inform(QStringLiteral("凭证中第%1行辅助核算信息不全，请重新设置辅助核算。").arg(r));
            return false;
        }
    }
    if (!any) {
        inform(QStringLiteral("表格无有效数据,不能保存。"));
        return false;
    }
    return true;
}

bool VoucherDocument::checkVoucherTypeRule()
{
    const VoucherType* type = currentType();
    QList<int> debits, credits;
    // Type 1 has no rule, so its account classes need not be looked up and both lists stay empty.
    if (m_typeId != 1) {
        for (int r = 1; r <= std::min(m_grid.rowCount(), kMaxLines); ++r) {
            const VoucherLine& l = line(r);
            if (l.acid.isEmpty())
                continue;
            if (!isZero(m_grid.debit(r)))
                debits.append(accountClass(l.acid));
            if (!isZero(m_grid.credit(r)))
                credits.append(accountClass(l.acid));
        }
    }
    const TypeRuleAnswer answer = checkTypeRule(m_typeId, type ? type->fullName : QString(), debits, credits);
    // A type without a known rule stops the save without a message.
    if (!answer.known)
        return false;
    if (!answer.refusal.isEmpty()) {
        inform(answer.refusal);
        return false;
    }
    return true;
}

// The checks run in order and the first one that fails ends the method. Most tell the user
// themselves, and nothing is written to the server here.
bool VoucherDocument::checkVoucherHeader()
{
    if (m_dm.SysOption(37) && (numberText.trimmed().isEmpty() || numberText.trimmed() == u"0")) {
        inform(QStringLiteral("请选择或输入凭证号。"));
        return false;
    }
    QString normalised = dateText;
    // The hyphen form is needed for the text comparisons with the neighbouring vouchers further
    // down; dateText itself is left as typed.
    normalised.replace(u'/', u'-');
    if (forms::IsInvalidDateText(normalised)) {
        inform(QStringLiteral("凭证日期错误，请修改。"));
        return false;
    }
    // With option 100 the dates must follow the voucher numbers: this date may not lie before that
    // of the preceding voucher or after that of the following one. Equal dates pass.
    if (m_dm.SysOption(100)) {
        int number = StrToIntSafe(numberText);
        // Without a usable number the next free one stands in, just to find the neighbours;
        // numberText is not changed.
        if (number == 0)
            number = nextVoucherNumber(dateText, m_typeId);
        controls::TParams out;
        // With 3 the procedure answers two dates: @szNumber brings that of the voucher before and
        // @szDate2 that of the one after. A period of 0 falls back to the current accounting
        // period.
        m_dm.ExecProc(QStringLiteral("Pz_HQ_DjBH;1"),
                      {QStringLiteral("@nWork"), QStringLiteral("@nbillstyle"), QStringLiteral("@szDate"), QStringLiteral("@szNumberin"),
                       QStringLiteral("@cwpzid"), QStringLiteral("@szNumber"), QStringLiteral("@szDate2")},
                      {3, kFinanceBillStyle, twoDigits(m_period == 0 ? m_dm.GetAccPeriod() : m_period), number, m_typeId, QString(),
                       QString()},
                      &out);
        QString before = outputText(out, u"@szNumber"), after = outputText(out, u"@szDate2");
        // "0" stands for no neighbour on that side and is emptied, which skips the comparison
        // below.
        if (before == u"0")
            before.clear();
        if (after == u"0")
            after.clear();
        // Compared as text, which agrees with the calendar as long as both dates are written year
        // first with two-digit months and days.
        if (!before.isEmpty() && before > normalised) {
            inform(QStringLiteral("凭证日期不能小于上张凭证的日期。"));
            return false;
        }
        if (!after.isEmpty() && after < normalised) {
            inform(QStringLiteral("凭证日期不能大于下张凭证的日期。"));
            return false;
        }
    }
    if (!checkVoucherTypeRule())
        return false;
    // The totals are floating-point sums, so a difference up to kZero is accepted: 0.000005
    // passes, 0.01 is refused.
    if (std::abs(m_grid.debitTotal() - m_grid.creditTotal()) > kZero) {
        inform(QStringLiteral("借贷方不等，不能保存。"));
        return false;
    }
    // Totals of zero balance and pass the test above, for example when lines of 100 and -100
    // cancel out on one side; option 31 refuses them.
    if (m_dm.SysOption(31) && (isZero(m_grid.debitTotal()) || isZero(m_grid.creditTotal()))) {
        inform(QStringLiteral("借贷方必须都要有金额才能保存。"));
        return false;
    }
    if (!checkVoucherOwner(m_ops.maker))
        return false;
    if (m_source == 2 && m_dm.GetPeriodOfDate(dateText) != m_period) {
        inform(QStringLiteral("固定资产生成的凭证不能跨期间修改日期。"));
        return false;
    }
    return true;
}

// ---- saving -------------------------------------------------------------------------------

bool VoucherDocument::saveVoucher()
{
    // Ownership, rights and content are checked before any staging call, so a refusal up to
    // writeVoucher leaves the server's vouchers as they were.
    if (!checkVoucherOwner(m_ops.maker))
        return false;
    if (m_readOnly || !functionAllowed(QStringLiteral("凭证录入")))
        return false;
    // The lines come first because checkVoucherLines also fills the records that writeVoucher
    // sends.
    if (!checkVoucherLines() || !checkVoucherHeader())
        return false;
    // A blank number field: the server gives the next free number under its
    // lock when the voucher is written (a number asked for beforehand could
    // be taken by another operator's save in between).
    int number = 0;
    if (!numberText.trimmed().isEmpty()) {
        number = StrToIntSafe(numberText);
        controls::TParams out;
        // With 1 the procedure tells whether the number is taken, "yes" meaning it is. The number
        // travels with its period, so number 15 in period 3 goes out as "03-15", and the voucher's
        // own id goes along.
        m_dm.ExecProc(QStringLiteral("Pz_HQ_DjBH;1"),
                      {QStringLiteral("@nWork"), QStringLiteral("@nbillstyle"), QStringLiteral("@szDate"), QStringLiteral("@szNumberin"),
                       QStringLiteral("@cwpzid"), QStringLiteral("@szNumber"), QStringLiteral("@szDate2")},
                      {1, kFinanceBillStyle, twoDigits(m_dm.GetPeriodOfDate(dateText)) + u'-' + QString::number(number),
                       QString::number(m_voucherId), m_typeId, QString(), QString()},
                      &out);
        if (outputText(out, u"@szNumber") == u"yes") {
            inform(QStringLiteral("在已保存的凭证中已经有此凭证编号！"));
            return false;
        }
    }
    // A voucher with income or expense lines and the profit account is a
    // carry-forward voucher.
    bool incomeOrExpense = false, profit = false;
    for (int r = 1; r <= std::min(m_grid.rowCount(), kMaxLines); ++r) {
        const QString& acid = line(r).acid;
        if (acid.isEmpty())
            continue;
        // Attribute 5 or 6 marks an income or expense account and 9 the profit account; either
        // kind alone raises no question.
        incomeOrExpense = incomeOrExpense || accountHasAttribute(acid, QStringLiteral("5"))
            || accountHasAttribute(acid, QStringLiteral("6"));
        profit = profit || accountHasAttribute(acid, QStringLiteral("9"));
    }
    if (incomeOrExpense && profit) {
        if (!confirm(QStringLiteral("该凭证有本年利润及收支类科目，将被作为结转损益类凭证，\r请确定是否要继续？")))
            return false;
        // writeVoucher sends this value with every line as @usedtype, so it must be set before the
        // write.
        m_usedType = 2;
    }
    // The id, the state and the modified flag change only after a successful write, so a failed
    // save leaves the voucher open as edited.
    const std::optional<int> saved = writeVoucher(number);
    if (!saved)
        return false;
    m_voucherId = *saved;
    setState(vsSaved);
    m_modified = false;
    return true;
}

// Returns the voucher's id, or nullopt after the user has been told why. A negative result from
// any of the three steps counts as a refusal.
std::optional<int> VoucherDocument::writeVoucher(int number)
{
    const QString failed = QStringLiteral("凭证保存失败，请稍候重试。");
    try {
        // The result is the id of the staged header; each line call and the commit refer to it. A
        // blank number arrives here as 0, and an empty attachment count goes out as "0".
        const int draft = m_dm.ExecProc(QStringLiteral("Pz_insert_sd_lead;1"),
                                        {QStringLiteral("@Date"), QStringLiteral("@MS_zt"), QStringLiteral("@Origindcode"),
                                         QStringLiteral("@billstyle"), QStringLiteral("@ZY"), QStringLiteral("@TS_type"),
                                         QStringLiteral("@pz_no"), QStringLiteral("@red_Z"), QStringLiteral("@red_ndx"),
                                         QStringLiteral("@Period"), QStringLiteral("@checke"), QStringLiteral("@accte"),
                                         QStringLiteral("@ZDR"), QStringLiteral("@draft"), QStringLiteral("@attach"),
                                         QStringLiteral("@szTemp1"), QStringLiteral("@szTemp2")},
                                        {dateText, m_source, m_originId, kFinanceBillStyle, description, m_typeId, number,
                                         QStringLiteral("F"), QStringLiteral("F"), m_period, QString(), QString(),
                                         m_dm.login().LoginOperatorId, 3, attachText.isEmpty() ? QStringLiteral("0") : attachText,
                                         QString(), QString()});
        if (draft < 0) {
            inform(failed);
            return std::nullopt;
        }
        // Names and values are separate lists matched by position: 21 fixed ones, 16 custom items
        // and 3 foreign ones make 40. Adding a parameter means extending both lists at the same
        // place.
        QStringList names{QStringLiteral("@dcode"),     QStringLiteral("@date"),  QStringLiteral("@period"),  QStringLiteral("@acid"),
                          QStringLiteral("@dcid"),      QStringLiteral("@zcid"),  QStringLiteral("@proctid"), QStringLiteral("@JF_Ttotal"),
                          QStringLiteral("@DF_Ttotal"), QStringLiteral("@total"), QStringLiteral("@qty"),     QStringLiteral("@usedtype"),
                          QStringLiteral("@billstyle"), QStringLiteral("@red_Z"), QStringLiteral("@Notes"),   QStringLiteral("@readonly"),
                          QStringLiteral("@memo"),      QStringLiteral("@Mcid"),  QStringLiteral("@Jcid"),    QStringLiteral("@J_djNo"),
                          QStringLiteral("@JDate")};
        for (int k = 1; k <= 16; ++k)
            names.append(QStringLiteral("@zdyxm%1").arg(k));
        names << QStringLiteral("@DF_TForeignTotal") << QStringLiteral("@JF_TForeignTotal") << QStringLiteral("@RateForeign");
        for (int r = 1; r <= std::min(m_grid.rowCount(), kMaxLines); ++r) {
            const VoucherLine& l = line(r);
            if (l.acid.isEmpty())
                continue;
            QVariantList values{draft,
                                dateText,
                                m_period,
                                l.acid,
                                l.dcid,
                                l.zcid,
                                l.proctid,
                                amountText(m_grid.debit(r)),
                                amountText(m_grid.credit(r)),
                                0,
                                QString::number(l.Qty, 'f', 8),
                                m_usedType,
                                kFinanceBillStyle,
                                QStringLiteral("F"),
                                l.Notes,
                                l.ReadOnly ? QStringLiteral("T") : QStringLiteral("F"),
                                QString(),
                                l.McID,
                                l.jcid,
                                l.J_djNo,
                                l.JDate};
            for (int k = 1; k <= 16; ++k) {
                // Items 11 and 12 bypass customItemText, which would pass them through
                // RoundTo4Str; here they go out with eight decimals. Items 13 and 14 are sent as
                // integers, the rest as text.
                if (k == 11 || k == 12)
                    values.append(QString::number(k == 11 ? l.item11 : l.item12, 'f', 8));
                else if (k == 13 || k == 14)
                    values.append(k == 13 ? l.item13 : l.item14);
                else
                    values.append(l.customItemText(k));
            }
            // A line without foreign data still fills all three parameters, with zero amounts and
            // a rate of 1.
            if (l.HasForeign)
                values << amountText(l.WJF_TTotal) << amountText(l.WDF_TTotal) << QString::number(l.W_Sl, 'f', 8);
            else
                values << amountText(0) << amountText(0) << QStringLiteral("1");
            // One refused line ends the method before the commit, so a voucher is never made from
            // part of its lines.
            if (m_dm.ExecProc(QStringLiteral("Pz_insert_cddraft;1"), names, values) < 0) {
                inform(failed);
                return std::nullopt;
            }
        }
        controls::TParams out;
        int result = 0;
        QString message;
        // A new voucher is made from the staged one; an existing one is replaced by it and keeps
        // its id. The two procedures spell the message parameter differently, and each is read
        // back under the name it was sent with.
        if (m_newMode) {
            result = m_dm.ExecProc(QStringLiteral("Pz_Createbill;1"),
                                   {QStringLiteral("@ndcode"), QStringLiteral("@nMS_zt"), QStringLiteral("@nOrigindcode"),
                                    QStringLiteral("@errormessage")},
                                   {draft, m_source, 0, QString()}, &out);
            message = outputText(out, u"@errormessage");
        } else {
            result = m_dm.ExecProc(QStringLiteral("Pz_CreatebillAgain;1"),
                                   {QStringLiteral("@nOlddcode"), QStringLiteral("@nNewdcode"), QStringLiteral("@ErrorMessage")},
                                   {m_voucherId, draft, QString()}, &out);
            message = outputText(out, u"@ErrorMessage");
        }
        if (result < 0) {
            inform(message.isEmpty() ? failed : message);
            return std::nullopt;
        }
        // Only Pz_Createbill answers with the new id; for a replacement the result merely tells
        // success from failure, so the known id is returned.
        return m_newMode ? result : m_voucherId;
    } catch (const std::exception& e) {
        // A refused call (a right, a lost connection): the server kept
        // nothing of the voucher; the window keeps what was typed.
        inform(QString::fromStdString(e.what()).isEmpty() ? failed : QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

// Saves and confirms, then moves on: in new mode to the next empty voucher, otherwise back to the
// same one, reloaded to show what the server stored.
bool VoucherDocument::saveCommand()
{
    // Read before the save, so the message shows the number field as the user left it.
    const QString shownNumber = numberText;
    if (!saveVoucher())
        return false;
    const VoucherType* type = currentType();
    inform(QStringLiteral("凭证【%1】保存成功，确定继续。").arg((type ? type->shortName : QString()) + u'_' + shownNumber));
    if (m_newMode)
        newVoucher();
    else
        reloadVoucher();
    return true;
}

// Drops the edits without asking: a new voucher starts over, any other is loaded again.
void VoucherDocument::cancelCommand()
{
    if (m_state == vsNew)
        newVoucher();
    else
        reloadVoucher();
}

bool VoucherDocument::newCommand()
{
    // The order of the conditions matters. The question comes up only for a changed voucher that
    // may be edited, and saveVoucher runs only after a yes. Answering no discards the changes,
    // while a failed save keeps the voucher open.
    if (!m_readOnly && isModified() && confirm(QStringLiteral("您要保存这张凭证吗？")) && !saveVoucher())
        return false;
    newVoucher();
    return true;
}

// ---- the header edits ----------------------------------------------------------------------

bool VoucherDocument::leaveDate()
{
    // Checked on a copy, so an invalid date leaves dateText, the number and the period untouched.
    QString normalised = dateText;
    normalised.replace(u'/', u'-');
    if (forms::IsInvalidDateText(normalised)) {
        inform(QStringLiteral("对不起，日期录入错误。"));
        return false;
    }
    dateText = normalised;
    // Has to follow the assignment above, since fillNumber asks for a number by dateText. In new
    // mode this replaces whatever the number field held.
    if (m_newMode)
        fillNumber();
    // The period follows the date, and writeVoucher sends it with the header and each line.
    m_period = m_dm.GetPeriodOfDate(dateText);
    notify();
    return true;
}

void VoucherDocument::leaveAttach()
{
    // The round trip through an integer leaves a plain number in the field.
    attachText = QString::number(StrToIntSafe(attachText));
}

// A voucher still in state vsNew is not flagged here; for the others the flag stays set until it
// is cleared, as saveVoucher does after a successful write.
void VoucherDocument::headerEdited()
{
    if (m_state != vsNew)
        m_modified = true;
}

} // namespace ledra::vouchers
