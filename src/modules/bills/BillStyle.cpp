/*
 * Fills a bill type's layout from the server and makes the number of a new bill from it.
 * LoadBillStyle runs three reads, the grid kinds, the header fields and the columns, and puts each
 * row at the place its own number names. MakeBillNumber uses the prefix and format which
 * LoadBillStyle stores, so the layout has to be loaded first. Both take the type from
 * layout.billstyle.
 */
#include "modules/bills/BillStyle.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "common/format/FileRoutines.h"

#include <QtCore/QLoggingCategory>

namespace ledra::bills {
namespace {

Q_LOGGING_CATEGORY(lcBillStyle, "ledra.bills.layout")

constexpr int kTextVersion = 1;

} // namespace

// Takes the counter from the leading digits of the server's answer and leaves the composing to
// ComposeBillNumber, together with the computer and operator names.
QString MakeBillNumber(client::TdmClient& dm, const TBills& layout, const QDateTime& moment)
{
    QString sequence;
    // After a failed call the text is emptied, so the counter stays 0 and a number is still
    // composed.
    if (!dm.GetVchNumber2(layout.billstyle, moment.date().toString(QStringLiteral("yyyy-MM-dd")), sequence))
        sequence.clear();
    qint64 counter = 0;
    int digits = 0;
    // Stops at the first character that is not a digit: "0012-A" gives 4 digits and the counter
    // 12, while "A12" gives none and leaves 0.
    while (digits < sequence.size() && sequence.at(digits).isDigit())
        ++digits;
    if (digits > 0)
        counter = sequence.left(digits).toLongLong();
    return ComposeBillNumber(layout.DJBH_FORT, layout.DJ_head, GetComputerNameStr(), dm.login().LoginOperatorName, counter, moment);
}

// Writes into the layout as it goes, so after -1 or -2 the parts read before are already filled
// in; the caller must go by the result.
int LoadBillStyle(client::TdmClient& dm, TBills& layout)
{
    using client::ClientDataSet;
    ClientDataSet kinds(QStringLiteral("cdsBillKinds"));
    // A failure here is not fatal: the grid kinds and zyno keep the values the caller gave, and
    // loading goes on.
    if (dm.OpenSQLData(QStringLiteral("LoadBillStyle.Kinds"), kinds, {{QStringLiteral("billstyle"), layout.billstyle}})) {
        layout.ZY_gridtype = int(kinds.fieldByName(u"ZY_gridtype").asInteger()) & 0xFF;
        layout.QT_gridtype = int(kinds.fieldByName(u"QT_gridtype").asInteger()) & 0xFF;
        layout.ZY_KMtype = int(kinds.fieldByName(u"ZY_KMtype").asInteger()) & 0xFF;
        layout.QT_KMtype = int(kinds.fieldByName(u"QT_KMtype").asInteger()) & 0xFF;
        layout.zyno = int(kinds.fieldByName(u"zyno").asInteger());
    }

    ClientDataSet head(QStringLiteral("cdsBillHead"));
    controls::TParams outputs;
    // One call gives both the header rows and, through outputs, the prefix, the format and the
    // flags. The three empty strings only hold the places of these output parameters.
    dm.OpenProcData(QStringLiteral("suc_xt_billstyleheadpz;1"),
                    {QStringLiteral("@nbillstyle"), QStringLiteral("@SJZD"), QStringLiteral("@DJBH_FORT"), QStringLiteral("@DJ_head"),
                     QStringLiteral("@version")},
                    {layout.billstyle, QString(), QString(), QString(), kTextVersion}, head, &outputs);
    if (!head.active() || head.isEmpty())
        return -1;
    // An output parameter that is not there reads as an empty string.
    auto output = [&](QStringView name) {
        const controls::TParam* p = outputs.FindParam(name);
        return p ? p->AsString() : QString();
    };
    layout.DJ_head = output(u"@DJ_head");
    layout.DJBH_FORT = output(u"@DJBH_FORT");
    const QString flags = output(u"@SJZD");
    layout.SJZD = 0;
    // The character at position i sets bit i, for at most five characters: "10100" sets bits 0 and
    // 2, which gives 5. A shorter text leaves the remaining bits at 0.
    for (int i = 0; i < 5 && i < flags.size(); ++i)
        if (flags.at(i) == u'1')
            layout.SJZD |= (1u << i);
    const bool employeeRequired = dm.SysOption(7);
    for (head.first(); !head.eof(); head.next()) {
        const int index = int(head.fieldByName(u"head_ord").asInteger());
        // The number is used as an index below, so this test keeps a row from writing outside
        // Titles.
        if (index < 0 || index >= kBillTitleCount) {
            qCWarning(lcBillStyle) << "bill type" << layout.billstyle << ": header field" << index << "has no place in the layout, skipped";
            continue;
        }
        TBillTitle& t = layout.Titles[size_t(index)];
        t.dis_fsName = head.fieldByName(u"dis_fsName").asString();
        t.StringNo = int(head.fieldByName(u"StringNo").asInteger());
        t.Visible = head.fieldByName(u"Visible").asBoolean();
        t.Enabled = head.fieldByName(u"Enabled").asBoolean();
        t.Readonly = head.fieldByName(u"Readonly").asBoolean();
        t.Required = head.fieldByName(u"Required").asBoolean();
        t.DataType = int(head.fieldByName(u"DataType").asInteger()) & 0xFF;
        t.BtnVisible = head.fieldByName(u"BtnVisible").asBoolean();
        // With system option 7 off, a field of data type 7 is not required, whatever its row says.
        // This has to follow the line that reads Required.
        if (!employeeRequired && t.DataType == 7)
            t.Required = false;
    }

    ClientDataSet columns(QStringLiteral("cdsBillColumns"));
    dm.OpenProcData(QStringLiteral("suc_xt_billstylecolpz;1"), {QStringLiteral("@nbillstyle"), QStringLiteral("@Version")},
                    {layout.billstyle, kTextVersion}, columns);
    // The header is complete in the layout by now, but without columns the load still counts as
    // failed.
    if (!columns.active() || columns.isEmpty())
        return -2;
    for (columns.first(); !columns.eof(); columns.next()) {
        const int number = int(columns.fieldByName(u"ColumnNo").asInteger());
        if (number < 0 || number >= kBillColumnCount) {
            qCWarning(lcBillStyle) << "bill type" << layout.billstyle << ": column" << number << "has no place in the layout, skipped";
            continue;
        }
        const int grid = int(columns.fieldByName(u"SJ_dq").asInteger());
        // Grid 0 goes to Columns and any other value to OtherColumns. The place comes from the
        // column number, so the order of the rows doesn't matter, and of two rows with the same
        // grid and number the later one wins.
        TBillColumn& c = (grid == 0 ? layout.Columns : layout.OtherColumns)[size_t(number)];
        c.dis_fsname = columns.fieldByName(u"dis_fsname").asString();
        c.StringNo = int(columns.fieldByName(u"StringNo").asInteger());
        c.Visible = columns.fieldByName(u"Visible").asBoolean();
        c.Enabled = columns.fieldByName(u"Enabled").asBoolean();
        c.Readonly = columns.fieldByName(u"Readonly").asBoolean();
        c.Required = columns.fieldByName(u"Required").asBoolean();
        c.ColumnNo = number;
        // Trimmed, as is Col_mc, so that blanks around the stored names don't get into the layout.
        c.ZD_mc = columns.fieldByName(u"ZD_mc").asString().trimmed();
        c.SJ_dq = grid & 0xFF;
        c.Col_mc = columns.fieldByName(u"Col_mc").asString().trimmed();
        c.col_ord = int(columns.fieldByName(u"col_ord").asInteger());
    }
    return 1;
}

} // namespace ledra::bills
