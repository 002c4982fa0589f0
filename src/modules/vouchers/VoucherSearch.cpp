/*
 * Searches vouchers on the server and lets a caller act on the result, which holds one row per
 * voucher line. search() fills the row set, the account path names and the dates for the label;
 * cell() reads a raw field and row() turns raw fields into display text plus the ids the actions
 * need. Until a search has succeeded there are no rows, so the row actions refuse. They also
 * refuse a starting row whose account name is empty. Reversing and deleting load the voucher into
 * a windowless document and then search again, which replaces the rows.
 */
#include "modules/vouchers/VoucherSearch.h"

#include "common/numeric/Decimal.h"
#include "modules/vouchers/VoucherDocument.h"
#include "modules/vouchers/VoucherGrid.h"
#include "modules/vouchers/VoucherMessages.h"
#include "modules/vouchers/VoucherPrint.h"
#include "controls/voucher/model/VoucherStore.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/ResultCodes.h"

#include <QtCore/QDir>

namespace ledra::vouchers {

QString voucherTypePrefix(int tsType)
{
    // The codes start at 1 and the array at 0: code 1 gives prefixes[0], code 9 gives prefixes[8].
    // A new prefix needs the upper bound below raised as well.
    static const char16_t* const prefixes[] = {u"记_", u"收_", u"付_", u"转_", u"现收_", u"现付_", u"银收_", u"银付_", u"转账_"};
    return tsType >= 1 && tsType <= 9 ? QString::fromUtf16(prefixes[tsType - 1]) : QString();
}

QHash<int, QString> accountPathsByRec(client::TdmClient& dm)
{
    client::ClientDataSet rows;
    QHash<int, QString> paths;
    if (!dm.OpenSQLData(QStringLiteral("VS_AccountPaths"), rows))
        return paths;
    // Parents come before their children: the rows are in level order.
    for (rows.first(); !rows.eof(); rows.next()) {
        const int rec = int(rows.fieldByName(u"Rec").asInteger());
        const QString name = rows.fieldByName(u"wh_mc").asString();
        // Levels 1 and 2 start a path. Deeper rows look up the finished path of their parent
        // through F_jlid: a level-3 "Petty" under "Cash" becomes "Cash->Petty", and its own child
        // "Desk" becomes "Cash->Petty->Desk". This works in one pass only because of the level
        // order.
        if (rows.fieldByName(u"lel").asInteger() <= 2)
            paths.insert(rec, name);
        else
            paths.insert(rec, paths.value(int(rows.fieldByName(u"F_jlid").asInteger())) + QStringLiteral("->") + name);
    }
    return paths;
}

VoucherSearchList::VoucherSearchList(client::TdmClient& dm, QChar mode)
    : m_dm(dm)
    , m_mode(mode)
{
}

bool VoucherSearchList::search()
{
    // Read once and kept for later searches. A failed read leaves the map empty, so the next
    // search tries again.
    if (m_paths.isEmpty())
        m_paths = accountPathsByRec(m_dm);
    const VoucherSearchConditions& k = conditions;
    const bool adv = k.advanced;
    // Names and values are matched by position, so a condition added, removed or moved here needs
    // the same change in the list of values.
    const QStringList names{QStringLiteral("@prm_STime"),    QStringLiteral("@prm_ETime"),    QStringLiteral("@Prm_TS_Type"),
                            QStringLiteral("@Prm_SNumber"),  QStringLiteral("@Prm_ENumber"),  QStringLiteral("@Prm_Audit"),
                            QStringLiteral("@Prm_Posted"),   QStringLiteral("@prm_Remark"),   QStringLiteral("@prm_Summary"),
                            QStringLiteral("@Prm_Red"),      QStringLiteral("@Prm_Source"),   QStringLiteral("@Prm_Incomplete"),
                            QStringLiteral("@prm_Partner"),  QStringLiteral("@prm_Employee"), QStringLiteral("@prm_Department"),
                            QStringLiteral("@prm_Project"),  QStringLiteral("@prm_Maker"),    QStringLiteral("@prm_Auditor"),
                            QStringLiteral("@prm_Poster"),   QStringLiteral("@prm_Account"),  QStringLiteral("@prm_DebitOp"),
                            QStringLiteral("@prm_CreditOp"), QStringLiteral("@prm_Debit"),    QStringLiteral("@prm_Credit")};
    // The advanced conditions count only with the advanced flag; the
    // account is checked in the dialog either way and sent as given.
    const QVariantList values{k.startDate,
                              k.endDate,
                              k.typeId,
                              k.firstNumber,
                              k.lastNumber,
                              k.auditState,
                              k.postState,
                              adv ? k.remark : QString(),
                              adv ? k.summary : QString(),
                              adv ? k.redState : 0,
                              adv ? k.source : 0,
                              adv && k.incompleteAux ? 1 : 0,
                              adv ? k.partnerId : QString(),
                              adv ? k.employeeId : QString(),
                              adv ? k.departmentId : QString(),
                              adv ? k.projectId : QString(),
                              adv ? k.makerId : QString(),
                              adv ? k.auditorId : QString(),
                              adv ? k.posterId : QString(),
                              k.accountId,
                              adv ? k.debitOp : QString(),
                              adv ? k.creditOp : QString(),
                              adv ? k.debitAmount : 0.0,
                              adv ? k.creditAmount : 0.0};
    // The label's dates are kept apart from the conditions, so editing the conditions later does
    // not change the label until the next search.
    m_from = k.startDate;
    m_to = k.endDate;
    // No dates: the server lists the current period; the label names it.
    if (m_from.isEmpty() && m_to.isEmpty())
        m_dm.GetPeriodDates(m_dm.ReadSysValue(QStringLiteral("period")).toInt(), m_from, m_to);
    const int code = m_dm.OpenProcPages(QStringLiteral("Pz_PzSearch"), names, values, m_rows);
    client::DataModuleServices services(m_dm);
    // On a refusal the rows are closed, so rowCount() falls to 0 and rows of an earlier search
    // cannot be acted on.
    if (!forms::CheckResultCode(code, services)) {
        m_rows.close();
        return false;
    }
    return true;
}

int VoucherSearchList::rowCount() const
{
    return m_rows.active() ? m_rows.recordCount() : 0;
}

QVariant VoucherSearchList::cell(int r, const char* field) const
{
    const auto& pages = m_rows.pages();
    // A row outside the list or a list not yet read gives an invalid QVariant, which callers see
    // as 0 or empty text instead of an error.
    if (!pages || r < 0 || r >= pages->rowCount())
        return {};
    return pages->value(r, pages->fieldIndex(QString::fromLatin1(field)));
}

namespace {

QString amountText(const QVariant& v)
{
    if (v.metaType() != QMetaType::fromType<Decimal>())
        return v.toString();
    // Zero becomes blank, so a line with only a debit shows nothing in its credit column.
    const Decimal d = v.value<Decimal>();
    return d.isZero() ? QString() : d.normalized().toString();
}

// A cell written only when the value carries its leading "_".
QString underscored(const QVariant& v)
{
    // "_Rent" gives "Rent"; "Rent" without the mark and "_" alone both give an empty cell.
    const QString s = v.toString();
    return s.startsWith(u'_') ? s.mid(1) : QString();
}

} // namespace

VoucherSearchList::Row VoucherSearchList::row(int r) const
{
    Row out;
    const int id = cell(r, "dcode").toInt();
    // The lines of a voucher stand together, so a change of dcode from the row above marks its
    // first line. With ids 7, 7, 8 the date and number appear on rows 0 and 2.
    const bool first = r == 0 || cell(r - 1, "dcode").toInt() != id;
    if (first) {
        out.date = cell(r, "date").toString();
        out.number = voucherTypePrefix(cell(r, "Ts_TYPE").toInt()) + cell(r, "number").toString();
    }
    out.summary = underscored(cell(r, "Notes"));
    out.accountCode = cell(r, "aCODE").toString();
    // An account record missing from the map gives an empty name, and that empty name is what
    // load(), redReverse(), deleteVoucher() and copyToDraft() test.
    out.accountName = m_paths.value(cell(r, "REC").toInt());
    out.auxiliary = underscored(cell(r, "Notes1"));
    out.debit = amountText(cell(r, "JF_Ttotal"));
    out.credit = amountText(cell(r, "DF_Ttotal"));
    // The three state columns are flags made from text fields: any text gives "1", an empty field
    // "0".
    out.audited = cell(r, "checke").toString().isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
    out.posted = cell(r, "accte").toString().isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
    out.voided = cell(r, "Qxren_no").toString().isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
    out.remark = cell(r, "ZY").toString();
    out.attachments = cell(r, "ATTACH").toInt();
    // The id is set on every line, not just the first, so an action works from whichever line of
    // the voucher is chosen.
    out.voucherId = id;
    out.billStyle = cell(r, "billstyle").toInt();
    out.redMark = cell(r, "red_ndx").toString();
    out.poster = cell(r, "accte").toString();
    out.source = cell(r, "MS_zt").toInt();
    out.subKind = cell(r, "type").toInt();
    return out;
}

QString VoucherSearchList::periodLabel() const
{
    const auto part = [](const QString& d) {
        // Cuts by fixed positions: "2024-03-05" gives "2024年03月05", and the closing "日" is added
        // by the line below.
        return d.mid(0, 4) + QStringLiteral("年") + d.mid(5, 2) + QStringLiteral("月") + d.mid(8, 2);
    };
    return QStringLiteral("查询期间：") + part(m_from) + QStringLiteral("日～") + part(m_to) + QStringLiteral("日    ");
}

bool VoucherSearchList::load(int r)
{
    if (r < 0 || r >= rowCount() || row(r).accountName.isEmpty())
        return false;
    const int id = row(r).voucherId;
    // Mode 'L' only remembers the id for chosenVoucher() and opens nothing. Every other mode goes
    // to the callback, and the result is true even when no callback is set.
    if (m_mode == u'L') {
        m_chosen = id;
        return true;
    }
    if (openVoucher)
        openVoucher(id, u'E');
    return true;
}

namespace {

// The voucher of a row in a windowless voucher, for its own actions.
struct LoadedVoucher {
    explicit LoadedVoucher(client::TdmClient& dm)
        : grid(store)
        , doc(dm, grid)
    {
    }
    // Members are built in the order they are declared. The grid takes the store and the document
    // takes the grid, so this order must stay.
    voucher::VoucherStore store;
    StoreGrid grid;
    VoucherDocument doc;
};

} // namespace

void VoucherSearchList::refreshAfterChange()
{
    // The old row numbers mean nothing after this; a caller must choose its row afresh.
    search();
}

bool VoucherSearchList::redReverse(int r)
{
    if (r < 0 || r >= rowCount() || row(r).accountName.isEmpty())
        return false;
    LoadedVoucher v(m_dm);
    // The reversal runs only if the voucher could be opened. When either step fails, the list
    // stays as it was.
    if (!v.doc.open(row(r).voucherId, u'D', u'I', u'N') || !v.doc.redReverse())
        return false;
    refreshAfterChange();
    return true;
}

bool VoucherSearchList::deleteVoucher(int r)
{
    if (r < 0 || r >= rowCount() || row(r).accountName.isEmpty())
        return false;
    LoadedVoucher v(m_dm);
    // Same order as for the reversal: open first, then delete, and search again only when both
    // went through.
    if (!v.doc.open(row(r).voucherId, u'D', u'I', u'N') || !v.doc.deleteCommand())
        return false;
    refreshAfterChange();
    return true;
}

int VoucherSearchList::copyToDraft(int first, int last)
{
    if (first < 0 || first >= rowCount() || row(first).accountName.isEmpty())
        return 0;
    if (!confirm(QStringLiteral(
            "您是否要复制选中的凭证？（提示：其中由业务单据产生的凭证，不能在本模块进行复制！\r请在[经营历程]中进行复制！）")))
        return 0;
    int copied = 0;
    int previous = 0;
    // A last row beyond the end is cut back to the list, so a caller may pass a large number to
    // mean "to the end".
    for (int r = first; r <= std::min(last, rowCount() - 1); ++r) {
        const Row x = row(r);
        if (x.accountName.isEmpty())
            continue;
        // A row with another billStyle ends the whole run, not just this voucher. Copies already
        // made stay and are counted in the result, but the closing message is not shown.
        if (x.billStyle != 125) {
            inform(QStringLiteral("您选择的是业务单据产生的凭证，不能在本模块进行复制！\r请在[经营历程]中进行复制！"));
            return copied;
        }
        // Later lines of the voucher just handled are skipped: ids 7, 7, 8 make two calls. The id
        // is noted before the call, so a failed copy is not tried again for the next line.
        if (x.voucherId == previous)
            continue;
        previous = x.voucherId;
        int code = -1;
        try {
            code = m_dm.ExecProc(QStringLiteral("Pz_Copytodraft;1"), {QStringLiteral("@dCode")}, {x.voucherId});
        } catch (const std::exception&) {
            // An exception counts as a failed copy like a negative code, so one bad voucher leads
            // to the question below instead of breaking off the run.
            code = -1;
        }
        if (code < 0) {
            inform(QStringLiteral("复制凭证时出错！"));
            QString number = x.number;
            // Only the first line of a voucher carries the number. If the selection starts inside
            // a voucher, say on row 6 of one that begins on row 4, this walks back to row 4 to
            // name it in the message.
            for (int back = r; number.isEmpty() && back >= 0 && row(back).voucherId == x.voucherId; --back)
                number = row(back).number;
            if (!confirm(QStringLiteral("现在复制凭证编号为（") + number
                         + QStringLiteral("）时出现错误，\r如果您需要继续复制凭证，请按《确定》键！\r"
                                          "如果您希望中止复制凭证，请按《取消》键！")))
                return copied;
            // The user agreed to go on: this voucher stays uncounted and the loop moves to the
            // next one.
            continue;
        }
        ++copied;
    }
    inform(copied == 0 ? QStringLiteral("没有凭证被复制成功！") : QStringLiteral("有%1张凭证复制操作成功！").arg(copied));
    return copied;
}

QList<int> VoucherSearchList::voucherIds() const
{
    QList<int> ids;
    for (int r = 0; r < rowCount(); ++r) {
        const int id = cell(r, "dcode").toInt();
        // Compares with the last id only, which is enough because a voucher's lines stand
        // together: 7, 7, 0, 8 gives 7, 8. Rows with id 0 carry no voucher.
        if (id != 0 && (ids.isEmpty() || ids.last() != id))
            ids.append(id);
    }
    return ids;
}

int VoucherSearchList::printAll(int mode, const QString& folder, const std::function<bool(int done, int total)>& progress)
{
    if (!confirm(QStringLiteral("是否要将查询的凭证连续打印？")))
        return 0;
    const QList<int> ids = voucherIds();
    // Covers the whole list, whatever row is selected. An empty list passes through here too, and
    // the user is told about it afterwards.
    const int printed = printVouchers(m_dm, ids, mode, folder, VoucherPrintVariant::PickList, progress);
    if (ids.isEmpty())
        inform(QStringLiteral("可打印的凭证张数为0!"));
    return printed;
}

} // namespace ledra::vouchers
