/*
 * Turns the account balance dialog's state into checked conditions and computes the table's rows
 * from the server's answer. Saved sets and the dialog state convert into each other by position;
 * confirmBalanceConditions then makes the numeric BalanceConditions, which run sends in part to
 * "Pz_AtypeBalc" and hands whole to balanceTableRows. That function applies the remaining filters
 * (class, level, amount) on the client, derives opening, movements and closing for an account, and
 * adds up subtotals and the total in one pass. Amounts stay in integer units throughout the sums,
 * so adding them brings no rounding drift; the bounds alone are compared as doubles.
 */
#include "modules/analyses/AccountBalance.h"

#include "common/numeric/Decimal.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/ResultCodes.h"

#include <cmath>

namespace ledra::analyses {
namespace {

// A cell that already holds a Decimal is scaled directly; other values go through their text, and
// text that does not parse counts as zero. The scale defaults to money, so quantity columns must
// pass kQuantityScale.
qint64 unitsOf(const QVariant& v, int scale = Decimal::kMoneyScale)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().unitsAt(scale);
    return Decimal::parse(v.toString()).value_or(Decimal(0, 0)).unitsAt(scale);
}

// Serves the comparison with the typed bounds, which are doubles; the result is not added back
// into any sum.
double moneyOf(qint64 units)
{
    return double(units) / std::pow(10.0, Decimal::kMoneyScale);
}

// Pads a period to the two digits the month columns carry: 3 gives "03", so the end column of
// March is "JF_PR03".
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The position kept for a period box: "本月" stays 13.
int periodOf(int position, int currentPeriod)
{
    return position == 13 ? currentPeriod : position;
}

// Blank text yields -1, the mark for no bound. A typed negative number is refused, so -1 cannot
// come from the user and be mistaken for that mark. On failure out may already have been written,
// so it counts only when true is returned.
bool readBound(const QString& text, const QString& which, double& out, QString* message)
{
    if (text.trimmed().isEmpty()) {
        out = -1;
        return true;
    }
    bool ok = false;
    out = text.trimmed().toDouble(&ok);
    if (!ok) {
        *message = QStringLiteral("您录入的余额%1的金额条件不正确，请重新输入！").arg(which);
        return false;
    }
    if (out < 0) {
        *message = QStringLiteral("您录入的余额%1的金额必须是大于或等于零的数值，请重新输入！").arg(which);
        return false;
    }
    return true;
}

} // namespace

// The position of a value is its meaning: balanceStateFromSet reads the same indexes back, so an
// insertion or a swap here must be made there too and would misread sets already stored. The
// levels are left blank under leafOnly, and the tail is filled up to twenty values.
QStringList balanceSetConditions(const BalanceDialogState& s)
{
    QStringList c{s.SAcId,
                  s.SAccountText,
                  s.EAcId,
                  s.EAccountText,
                  s.leafOnly ? QStringLiteral("1") : QStringLiteral("0"),
                  s.leafOnly ? QString() : QString::number(s.startLevel),
                  s.leafOnly ? QString() : QString::number(s.endLevel),
                  s.classText,
                  s.classId,
                  QString::number(s.startPeriod),
                  QString::number(s.endPeriod),
                  s.aboveText,
                  s.belowText,
                  s.unposted ? QStringLiteral("1") : QStringLiteral("0")};
    while (c.size() < 20)
        c.append(QString());
    return c;
}

// A list that is too short gives empty texts and zeros, because value() returns an empty string
// past the end. With leafOnly the stored levels are ignored and the full range 1 to 9 is put back.
BalanceDialogState balanceStateFromSet(const QStringList& c, bool mergeProfitLoss)
{
    BalanceDialogState s;
    s.SAcId = c.value(0);
    s.SAccountText = c.value(1);
    s.EAcId = c.value(2);
    s.EAccountText = c.value(3);
    s.leafOnly = c.value(4) == QLatin1String("1");
    s.startLevel = s.leafOnly ? 1 : c.value(5).toInt();
    s.endLevel = s.leafOnly ? 9 : c.value(6).toInt();
    // The profit-and-loss class spans "00003" and "00004" and is offered once.
    if (mergeProfitLoss && (c.value(8) == QLatin1String("00003") || c.value(8) == QLatin1String("00004"))) {
        s.classText = kProfitLossClass;
        s.classId = QStringLiteral("00003");
    } else {
        s.classText = c.value(7);
        s.classId = c.value(8);
    }
    s.startPeriod = c.value(9).toInt();
    s.endPeriod = c.value(10).toInt();
    s.aboveText = c.value(11);
    s.belowText = c.value(12);
    s.unposted = c.value(13) == QLatin1String("1");
    return s;
}

// Stops at the first failing check, so the order levels, periods, upper text, lower text, bounds
// against each other decides which message is shown. out is filled along the way and is complete
// only on true. message must point to a string; focus may be null and then writes to the dummy.
bool confirmBalanceConditions(const BalanceDialogState& s, int currentPeriod, BalanceConditions& out, QString* message, QString* focus)
{
    QString dummy;
    QString& where = focus ? *focus : dummy;
    out.SAcId = s.SAcId;
    out.EAcId = s.EAcId;
    if (s.leafOnly) {
        out.LeafOnly = 1;
        out.SLevel = out.ELevel = 0;
    } else {
        out.LeafOnly = 0;
        out.SLevel = s.startLevel;
        out.ELevel = s.endLevel;
        if (out.ELevel < out.SLevel) {
            *message = kLevelsReversed;
            where = QStringLiteral("ComBox_SLevel");
            return false;
        }
    }
    out.ClassId = s.classId;
    // The position 13 is replaced before the two are compared. With current period 4, a choice of
    // 13 to 5 becomes 4 to 5 and passes, though the raw positions look reversed.
    out.SPeriod = periodOf(s.startPeriod, currentPeriod);
    out.EPeriod = periodOf(s.endPeriod, currentPeriod);
    if (out.EPeriod < out.SPeriod) {
        *message = kPeriodsReversed;
        where = QStringLiteral("ComBox_SPeriod");
        return false;
    }
    if (!readBound(s.aboveText, QStringLiteral("大于"), out.BalanceAbove, message)) {
        where = QStringLiteral("Edit_SYue");
        return false;
    }
    if (!readBound(s.belowText, QStringLiteral("小于"), out.BalanceBelow, message)) {
        where = QStringLiteral("Edit_EYue");
        return false;
    }
    // Compared only when both bounds are set, since -1 on either side means that side is open.
    if (out.BalanceAbove >= 0 && out.BalanceBelow >= 0 && out.BalanceAbove > out.BalanceBelow) {
        *message = QStringLiteral("您录入的余额大于的金额不能比余额小于的金额还大，请重新输入！");
        where = QStringLiteral("Edit_SYue");
        return false;
    }
    out.IncludeUnposted = s.unposted ? 1 : 0;
    return true;
}

// One pass over the rows in the order received: filter, close the previous class on a change,
// compute, sum, append. The rows must come grouped by class and an ancestor before its
// descendants, because a subtotal is written at each change of class and the ancestor test looks
// only at rows already listed.
QList<BalanceRow> balanceTableRows(const DataPacket& d, const BalanceConditions& c, const QString& tradeAtype)
{
    const int s = c.SPeriod, e = c.EPeriod;
    const bool u = c.IncludeUnposted == 1, standard2006 = tradeAtype == QLatin1String("5");
    QList<BalanceRow> out;
    BalanceRow classSum, grand;
    QString currentClass, currentClassName;
    QStringList listedIds;
    // Stamps the caption and kind on the running sum and returns a copy of it as the row to
    // append.
    const auto closeSums = [](BalanceRow& sum, const QString& caption, BalanceRow::Kind kind) {
        sum.kind = kind;
        sum.code = caption;
        return sum;
    };
    // Reads currentClass and currentClassName, so it must run before they move on to the next
    // class. Clearing classSum here starts the next class from zero.
    const auto subtotal = [&] {
        const QString name = !standard2006 && currentClass == QLatin1String("00003") ? kProfitLossClass : currentClassName;
        out.append(closeSums(classSum, name + QStringLiteral("小计"), BalanceRow::Kind::Subtotal));
        classSum = BalanceRow();
    };
    for (int r = 0; r < d.rowCount(); ++r) {
        const auto cell = [&](const QString& name) { return d.value(r, d.fieldIndex(name)); };
        const auto money = [&](const QString& name) { return unitsOf(cell(name)); };
        const auto qty = [&](const char* name) { return unitsOf(cell(QString::fromLatin1(name)), Decimal::kQuantityScale); };
        // The cumulated column of the end period gives the balance. The unposted part comes under
        // the opposite prefix: "DF_TEnd" joins "JF_PR" on the debit side and "JF_TEnd" joins
        // "DF_PR" on the credit side.
        const qint64 endDr = money(QStringLiteral("JF_PR") + two(e)) + (u ? money(QStringLiteral("DF_TEnd")) : 0);
        const qint64 endCr = money(QStringLiteral("DF_PR") + two(e)) + (u ? money(QStringLiteral("JF_TEnd")) : 0);
        const qint64 end = endDr - endCr;
        const double endAbs = std::abs(moneyOf(end));
        // The size of the balance is tested without its sign, and a balance equal to a bound is
        // left out. Above 100 drops 100.00 and keeps both 100.01 and a credit balance of 150.
        if (c.BalanceAbove != -1 && endAbs <= c.BalanceAbove)
            continue;
        if (c.BalanceBelow != -1 && endAbs >= c.BalanceBelow)
            continue;
        const int level = cell(QStringLiteral("lel")).toInt();
        // Leaf accounts are those with child 0. Otherwise the level in the data lies one deeper
        // than the level chosen, so levels 1 to 2 keep rows whose lel is 2 or 3.
        if (c.LeafOnly == 1 ? cell(QStringLiteral("child")).toInt() != 0 : (level < c.SLevel + 1 || level > c.ELevel + 1))
            continue;
        const QString dataid = cell(QStringLiteral("dataid")).toString();
        const QString prefix = dataid.left(5);
        // The first five characters of dataid are the class. Some choices span two classes:
        // "00003" takes in "00004" on the older charts, and "00005" takes in "00006" when
        // tradeAtype is "5". An empty id or "00000" lets all classes through.
        if (!c.ClassId.isEmpty() && c.ClassId != QLatin1String("00000")) {
            bool pass = prefix == c.ClassId;
            if (!standard2006 && c.ClassId == QLatin1String("00003"))
                pass = prefix == QLatin1String("00003") || prefix == QLatin1String("00004");
            else if (standard2006 && c.ClassId == QLatin1String("00005"))
                pass = prefix == QLatin1String("00005") || prefix == QLatin1String("00006");
            if (!pass)
                continue;
        }
        // Folds "00004" into "00003" on the older charts, so the two share one subtotal. "00005"
        // and "00006" are not folded and get a subtotal each even when chosen together.
        const QString key = !standard2006 && prefix == QLatin1String("00004") ? QStringLiteral("00003") : prefix;
        // The first listed row opens its class without a subtotal before it.
        if (out.isEmpty() && listedIds.isEmpty()) {
            currentClass = key;
            currentClassName = cell(QStringLiteral("classname")).toString();
        }
        if (key != currentClass) {
            subtotal();
            currentClass = key;
            currentClassName = cell(QStringLiteral("classname")).toString();
        }
        BalanceRow row;
        row.dataid = dataid;
        row.code = cell(QStringLiteral("acode")).toString();
        row.level = level;
        // Indents by depth from level 3 on: level 3 gets two spaces, level 4 gets four.
        row.name = QString(level >= 3 ? 2 * (level - 2) : 0, QLatin1Char(' ')) + cell(QStringLiteral("wh_mc")).toString();
        row.direction = cell(QStringLiteral("direction")).toString();
        // The opening is the cumulated balance of the period before the start: start 3 reads
        // "JF_PR02", and start 1 reads "JF_PR00". Unposted amounts are added only from period 2
        // on.
        qint64 openDr = money(QStringLiteral("JF_PR") + two(s - 1)), openCr = money(QStringLiteral("DF_PR") + two(s - 1));
        if (u && s >= 2) {
            openDr += money(QStringLiteral("DF_TBegin"));
            openCr += money(QStringLiteral("JF_TBegin"));
        }
        row.open = openDr - openCr;
        // For movements the prefixes change sides against the cumulated columns: "DF_T" columns
        // are debits and "JF_T" columns credits. "aDF_T" and "aJF_T" start the period sums and
        // through them enter the year sums as well.
        qint64 pd = money(QStringLiteral("aDF_T")), pc = money(QStringLiteral("aJF_T"));
        // "JFDF_T" is added to both sides, so it raises both year totals and leaves their
        // difference unchanged.
        qint64 yd = money(QStringLiteral("DF_T00")) + money(QStringLiteral("JFDF_T")) + pd;
        qint64 yc = money(QStringLiteral("JF_T00")) + money(QStringLiteral("JFDF_T")) + pc;
        // The year takes months 1 to e, the period only s to e. With s = 3 and e = 5 the year sums
        // five months and the period sums months 3, 4 and 5.
        for (int m = 1; m <= e; ++m) {
            const qint64 dr = money(QStringLiteral("DF_T") + two(m)), cr = money(QStringLiteral("JF_T") + two(m));
            yd += dr;
            yc += cr;
            if (m >= s) {
                pd += dr;
                pc += cr;
            }
        }
        row.periodDr = pd;
        row.periodCr = pc;
        row.yearDr = yd;
        row.yearCr = yc;
        // Derived from opening and movements and not copied from the end column, which is what
        // gives the disagrees test below two independent figures to compare.
        row.close = row.open + pd - pc;
        // In the quantity columns "JF_TQty" is the debit side, the reverse of the money movements
        // above; take care not to align the two.
        row.openQty = qty("QtyBegin") + qty("JF_TQtyBegin") - qty("DF_TQtyBegin");
        row.closeQty = row.openQty + qty("JF_TQty") - qty("DF_TQty");
        row.periodDrQty = qty("JF_TQty");
        row.periodCrQty = qty("DF_TQty");
        row.yearDrQty = qty("JF_TQtyBegin") + qty("JF_TQty");
        row.yearCrQty = qty("DF_TQtyBegin") + qty("DF_TQty");
        const auto fx = [&](const char* name) { return money(QString::fromLatin1(name)); };
        row.openFx = fx("wJF_PR00") + fx("wDF_TBegin") - (fx("wDF_PR00") + fx("wJF_TBegin"));
        row.periodDrFx = fx("awDF_T");
        row.periodCrFx = fx("awJF_T");
        row.yearDrFx = fx("wJF_T00") + fx("wJFDF_T") + fx("LjwDF_T");
        row.yearCrFx = fx("wDF_T00") + fx("wJFDF_T") + fx("LjwJF_T");
        row.closeFx = row.openFx + row.periodDrFx - row.periodCrFx;
        // Netted, the end balance and the closing must lie on the same side
        // with the same amount.
        row.disagrees = std::max<qint64>(end, 0) != std::max<qint64>(row.close, 0)
            || std::max<qint64>(-end, 0) != std::max<qint64>(-row.close, 0);
        // Keeps an amount from being summed twice: with "00001" listed, "0000100002" is shown but
        // not added, as its ancestor already holds it. A dataid that repeats a listed one counts
        // as under it too.
        bool underListed = false;
        for (const QString& id : listedIds)
            if (!id.isEmpty() && dataid.startsWith(id)) {
                underListed = true;
                break;
            }
        if (!underListed)
            for (BalanceRow* sum : {&classSum, &grand}) {
                // Quantities and foreign amounts are not summed, so they stay zero on subtotal and
                // total rows.
                sum->open += row.open;
                sum->periodDr += pd;
                sum->periodCr += pc;
                sum->yearDr += yd;
                sum->yearCr += yc;
                sum->close += row.close;
            }
        listedIds.append(dataid);
        out.append(row);
    }
    // The loop closes a class only when the next one begins, so the last class is closed here.
    // This runs even when no row passed the filters, so the result holds at least a subtotal and
    // the total.
    subtotal();
    out.append(closeSums(grand, QStringLiteral("合    计"), BalanceRow::Kind::Total));
    return out;
}

AccountBalance::AccountBalance(client::TdmClient& dm)
    : m_dm(dm)
{
}

// Only the accounts, the periods and the unposted switch go to the procedure; levels, class and
// bounds take effect in balanceTableRows. A negative code shows the message and returns false.
bool AccountBalance::run(const BalanceConditions& c)
{
    client::DataModuleServices services(m_dm);
    client::ClientDataSet rows;
    const int code = m_dm.OpenProcData(QStringLiteral("Pz_AtypeBalc"),
                                       {QStringLiteral("@prm_Op_ID"), QStringLiteral("@prm_SAcId"), QStringLiteral("@prm_EAcId"),
                                        QStringLiteral("@prm_SPeriod"), QStringLiteral("@prm_EPeriod"), QStringLiteral("@prm_Account")},
                                       {services.LoginOperatorId(), c.SAcId, c.EAcId, c.SPeriod, c.EPeriod, c.IncludeUnposted}, rows);
    // Cleared before the code is looked at, so a failed run leaves no rows of an earlier query
    // behind.
    m_rows.clear();
    if (code < 0) {
        forms::ShowMsg(kNoBalanceAccount, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    m_rows = balanceTableRows(rows.data(), c, m_dm.ReadSysValueCW(QStringLiteral("TradeAtype")));
    return true;
}

} // namespace ledra::analyses
