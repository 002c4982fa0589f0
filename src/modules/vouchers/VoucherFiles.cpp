/*
 * Moves vouchers between the server's books and a comma-separated text file, and keeps the table
 * that pairs account codes of two systems. Export reads entry rows through one stored procedure
 * into lists of 40 fields and writes them under a header line. Import is a sequence on one object:
 * open() keeps the raw bytes, read() turns them into lines, check() resolves texts to ids, and
 * run() stores the vouchers. The flag m_checked ties the steps together: only a check() in which
 * no line failed sets it, and run() refuses without it. Loading, retyping to a new text or picking
 * a record clears it again.
 */
#include "modules/vouchers/VoucherFiles.h"

#include "common/numeric/Decimal.h"
#include "controls/dataset/QueryDataSet.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include <map>

namespace ledra::vouchers {

namespace {

// check() takes an output parameter holding this text, or an empty one, as a name that was not
// resolved. It also fills in this value itself when the procedure returns no such parameter.
const QString kNotFound = QStringLiteral("#~HaveNo~#.");

void fileError(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("错误"), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
}

void inform(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// A text as a file field: the format has no quoting, so a "," inside a
// text becomes the full-width one and a line break a blank.
QString fieldText(QString text)
{
    text.replace(u',', u'，');
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// Amounts at the scale the books keep them (4 decimals, quantities 8), so
// that a file's amounts arrive as the other set holds them.
QString scaled(const QString& text, int scale)
{
    // Text that does not parse, blank text included, becomes zero at the wanted scale. Import
    // therefore has to reject bad numbers in check(), before they reach this conversion.
    const std::optional<Decimal> d = Decimal::parse(text.trimmed());
    return (d ? d->rescaled(scale) : Decimal(0, scale)).toString();
}
QString money(const QString& text)
{
    return scaled(text, Decimal::kMoneyScale);
}
QString quantity(const QString& text)
{
    return scaled(text, Decimal::kQuantityScale);
}

// Reads digits up to the first other character, so "12 pages" gives 12, "3.7" gives 3, and blank
// text or "-3" gives 0.
int leadingInteger(const QString& text)
{
    int n = 0, i = 0;
    const QString t = text.trimmed();
    while (i < t.size() && t[i].isDigit())
        n = n * 10 + t[i++].digitValue();
    return n;
}

QDate parseFileDate(const QString& text)
{
    const QString t = text.trimmed();
    // The formats are tried in order and the first valid date wins. "2024/3/5" fails the two-digit
    // patterns and is taken by "yyyy/M/d". When none fits, the caller gets an invalid QDate.
    for (const char* format : {"yyyy-MM-dd", "yyyy/MM/dd", "yyyy-M-d", "yyyy/M/d", "yyyyMMdd", "yyyy.MM.dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

// ---- the account-code table ------------------------------------------------------------

QList<CodeRow> loadCodeTable(client::TdmClient& dm, const QString& kind)
{
    client::ClientDataSet rows;
    // Mode "S" reads the rows of one kind; the same procedure also deletes, inserts and lists
    // entries under other modes. The -1 and the empty texts fill parameters this mode is not given
    // a value for.
    const int code = dm.OpenProcData(QStringLiteral("Pz_HQ_DjExport"),
                                     {QStringLiteral("@ID"), QStringLiteral("@AcID1"), QStringLiteral("@AcID2"), QStringLiteral("@Mode"),
                                      QStringLiteral("@Type"), QStringLiteral("@StartDate"), QStringLiteral("@EndDate")},
                                     {QStringLiteral("-1"), QString(), QString(), QStringLiteral("S"), kind, QString(), QString()}, rows);
    QList<CodeRow> out;
    // A failed read returns an empty list, which the caller cannot tell from a kind without rows.
    if (code == -1)
        return out;
    // The values go into CodeRow by position: id, code, name, other code. Reordering the struct's
    // members would silently mix them up.
    for (rows.first(); !rows.eof(); rows.next())
        out.append({rows.fieldByName(u"AcID1").asString(), rows.fieldByName(u"aCode").asString(), rows.fieldByName(u"wh_mc").asString(),
                    rows.fieldByName(u"AcID2").asString()});
    return out;
}

void saveCodeTable(client::TdmClient& dm, const QString& kind, const QList<CodeRow>& rows)
{
    const QStringList names{QStringLiteral("@ID"),   QStringLiteral("@AcID1"),     QStringLiteral("@AcID2"),  QStringLiteral("@Mode"),
                            QStringLiteral("@Type"), QStringLiteral("@StartDate"), QStringLiteral("@EndDate")};
    // The whole kind is deleted before the inserts, so the caller must pass the complete table; a
    // mapping left out of the list is gone afterwards.
    dm.ExecProc(QStringLiteral("Pz_HQ_DjExport"), names,
                {QStringLiteral("-1"), QString(), QString(), QStringLiteral("D"), kind, QString(), QString()});
    // A row without a system account or with a blank other code is not written back, so blanking
    // the other code is how a mapping is removed.
    for (const CodeRow& r : rows)
        if (!r.systemId.isEmpty() && !r.otherCode.trimmed().isEmpty())
            dm.ExecProc(QStringLiteral("Pz_HQ_DjExport"), names,
                        {QStringLiteral("-1"), r.systemId, r.otherCode.trimmed(), QStringLiteral("I"), kind, QString(), QString()});
}

// ---- export ----------------------------------------------------------------------------

ExportList listExport(client::TdmClient& dm, const QString& begin, const QString& end, const ExportOptions& options)
{
    client::ClientDataSet rows;
    dm.OpenProcData(QStringLiteral("Pz_HQ_DjExport"),
                    {QStringLiteral("@ID"), QStringLiteral("@AcID1"), QStringLiteral("@AcID2"), QStringLiteral("@Mode"),
                     QStringLiteral("@Type"), QStringLiteral("@StartDate"), QStringLiteral("@EndDate")},
                    {QStringLiteral("-1"), QString(), QString(), QStringLiteral("A"), options.mapping ? options.kind : QStringLiteral("3"),
                     begin, end},
                    rows);
    ExportList list;
    QString lastKey;
    // Each text passes through fieldText, because a raw comma would shift all later fields of the
    // line by one.
    auto text = [&](QStringView name) { return fieldText(rows.fieldByName(name).asString()); };
    // A record kind that is switched off yields an empty text rather than no entry, which keeps
    // the later fields at their numbers.
    auto record = [&](bool on, QStringView code, QStringView name) { return on ? text(options.byName ? name : code) : QString(); };
    for (rows.first(); !rows.eof(); rows.next()) {
        // These are fields 1 to 16, the last three left empty. The import reads by the same
        // positions: field 6 is the account code, 7 and 8 the amounts, 11 and 12 the quantities,
        // 13 the maker.
        QStringList f{text(u"BillDate"),  text(u"pzlbz"),   text(u"PZH"),      text(u"FJZS"),     text(u"ZY"),    text(u"KMCODE"),
                      text(u"JFTOTAL"),   text(u"DFTOTAL"), text(u"wJFTOTAL"), text(u"wDFTOTAL"), text(u"jfqyt"), text(u"dfqyt"),
                      text(u"zd_ewh_mc"), QString(),        QString(),         QString()};
        // A partner goes into field 20 when if_kh is "1" and into field 19 otherwise, so at most
        // one of the two is filled. The import puts the id of either into the same cell.
        const bool customer = rows.fieldByName(u"if_kh").asString().trimmed() == u"1";
        f << record(options.department, u"daCode", u"dwh_mc") << record(options.employee, u"eaCode", u"ewh_mc")
          << record(options.partner && !customer, u"baCode", u"bwh_mc") << record(options.partner && customer, u"baCode", u"bwh_mc")
          << record(options.project, u"maCode", u"mwh_mc") << record(options.settlement, u"jaCode", u"jwh_mc")
          << (options.settlement ? text(u"jdate") : QString()) << (options.settlement ? text(u"J_djNo") : QString());
        // Fields 25 to 40, which brings the line to its full 40.
        for (int k = 1; k <= 16; ++k)
            f << text(QStringLiteral("zdyxm%1").arg(k));
        // Number and type word are joined by a control character so that different pairs cannot
        // run together, as "1" with "12" and "11" with "2" would. Only neighbouring rows are
        // compared, so the count relies on a voucher's rows arriving together.
        const QString key = f[2] + u'\x1f' + f[1];
        if (key != lastKey)
            ++list.voucherCount;
        lastKey = key;
        list.rows.append(f);
    }
    return list;
}

QString writeExportFile(client::TdmClient& dm, const ExportList& list, const QString& folder)
{
    // The milliseconds keep two exports made shortly after each other from getting the same name.
    // The time is written with hyphens since Windows allows no colon in a file name.
    const QString name = QDir(folder).filePath(QStringLiteral("标准接口（")
                                               + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss-zzz"))
                                               + QStringLiteral("）.TXT"));
    // The header line carries the account set, the company name and the first four characters of
    // inidate.
    QStringList lines{voucherfile::exportHeader(dm.login().CurrentAccountSetName,
                                                dm.ReadSysValue(QStringLiteral("companyfullname")).trimmed(),
                                                dm.ReadSysValue(QStringLiteral("inidate")).trimmed().left(4))};
    for (const QStringList& f : list.rows)
        lines.append(voucherfile::joinFields(f));
    // An export without entries still gets a second, empty line after the header.
    if (list.rows.isEmpty())
        lines.append(QString());
    // QSaveFile writes to a temporary file and puts it in place only on commit(). If opening,
    // writing or committing fails, no half-written export appears under the final name and the
    // caller gets an empty name.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(voucherfile::encodeLines(lines)) < 0 || !file.commit())
        return {};
    return name;
}

// ---- import ----------------------------------------------------------------------------

VoucherImport::VoucherImport(client::TdmClient& dm)
    : m_dm(dm)
{
}

bool VoucherImport::open(const QString& fileName)
{
    // The previous file's lines and check result are dropped before anything is tested, so a
    // refused file cannot leave old lines ready for run().
    m_fileName = fileName.trimmed();
    m_lines.clear();
    m_checked = false;
    if (m_fileName.isEmpty()) {
        fileError(QStringLiteral("必须输入一个有效的文件名！"));
        return false;
    }
    QFile file(m_fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        fileError(QStringLiteral("凭证文件不存在，请重新输入一个有效的文件名！"));
        return false;
    }
    // The bytes are kept because read() decodes them again and writeHistory() builds the changed
    // file from them.
    m_bytes = file.readAll();
    const QStringList lines = voucherfile::decodeLines(m_bytes);
    // The emptiness test has to come first, as first() must not be called on an empty list.
    if (lines.isEmpty() || !voucherfile::isVoucherList(lines.first())) {
        fileError(QStringLiteral("该文件不是一个有效的凭证列表文件！"));
        return false;
    }
    m_header = voucherfile::readHeader(lines.first());
    return true;
}

void VoucherImport::read(const QList<CodeRow>& mappings)
{
    // Import maps in the direction file code to system code; both are trimmed so that stray blanks
    // do not prevent a match.
    QList<voucherfile::CodeMapping> codes;
    for (const CodeRow& m : mappings)
        codes.append({m.otherCode.trimmed(), m.systemCode.trimmed()});
    // Lines are rebuilt from the bytes kept by open(), not from the present ones. Calling this
    // again with other mappings thus starts from the file's own codes, and corrections made in the
    // grid are lost.
    m_lines.clear();
    m_checked = false;
    const QStringList lines = voucherfile::decodeLines(m_bytes);
    // Index 0 is the header line, so entries start at 1.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        ImportLine l;
        l.fields = voucherfile::fields(lines[i]);
        // Field 6, the account code, is replaced before the check, so check() looks up the
        // system's code and not the other one. The direct index needs a list of at least six
        // fields.
        l.fields[5] = voucherfile::translateAccount(l.fields[5], codes);
        m_lines.append(l);
    }
}

bool VoucherImport::check()
{
    // The same texts are looked up once.
    std::map<QStringList, std::pair<int, QStringList>> known;
    // A date must lie between the later of the current period's and period 1's beginning and the
    // end of period 12. The bounds are compared as text, which matches date order only for the
    // fixed yyyy-MM-dd form.
    const QString first = std::max(m_dm.GetPeriodBegin(m_dm.GetAccPeriod()), m_dm.GetPeriodBegin(1));
    const QString last = m_dm.GetPeriodEnd(12);
    // Text field, id cell (41..47 as 0..6), parameter.
    struct Pair {
        int field, cell;
        const char* param;
    };
    // Fields 19 and 20 share cell 2. Field 20 comes later in the table, so its id wins when both
    // are filled. The field to cell assignment must agree with idCellOf(), which pick() uses.
    static const Pair pairs[] = {{13, 0, "@InputOperName"}, {18, 1, "@Etype"}, {19, 2, "@ction"}, {20, 2, "@Ctype"},
                                 {17, 3, "@Dtype"},         {6, 4, "@Kmcode"}, {21, 5, "@Mtion"}, {22, 6, "@Jtion"}};
    bool all = true;
    for (ImportLine& l : m_lines) {
        // A line without a voucher number is passed over here and in run(), and does not make the
        // check fail.
        if (l.field(3).isEmpty())
            continue;
        // Marks of an earlier check are dropped, so a corrected field is judged afresh.
        l.unknownFields.clear();
        // An entry with "0" on both sides carries no amount, so both fields are marked.
        bool amounts = !(l.field(7) == u"0" && l.field(8) == u"0");
        if (!amounts)
            l.unknownFields << 7 << 8;
        // An amount or quantity that is no number would be stored as 0.
        for (int n = 7; n <= 12; ++n)
            if (!l.unknownFields.contains(n) && !l.field(n).trimmed().isEmpty() && !Decimal::parse(l.field(n).trimmed())) {
                // Blank amounts are accepted and later stored as zero; only text that is present
                // but does not parse fails the line.
                l.unknownFields << n;
                amounts = false;
            }
        // The order of these texts is repeated in the parameter names of the call, in the list
        // that collects the results and in idOf(). All four must change together, or ids land on
        // the wrong field.
        const QStringList texts{l.field(13), l.field(18), l.field(17), l.field(6), l.field(19), l.field(20), l.field(21), l.field(22)};
        auto it = known.find(texts);
        // The procedure runs once per distinct combination of the eight texts. Its return code is
        // cached with the ids, since it decides the result of later lines with the same texts too.
        // The cache lives for one check only.
        if (it == known.end()) {
            controls::TParams out;
            const int code = m_dm.ExecProc(QStringLiteral("Pz_Import_jc"),
                                           {QStringLiteral("@InputOperName"), QStringLiteral("@Etype"), QStringLiteral("@Dtype"),
                                            QStringLiteral("@Kmcode"), QStringLiteral("@ction"), QStringLiteral("@Ctype"),
                                            QStringLiteral("@Mtion"), QStringLiteral("@Jtion")},
                                           {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7]}, &out);
            QStringList ids;
            for (const char* p : {"@InputOperName", "@Etype", "@Dtype", "@Kmcode", "@ction", "@Ctype", "@Mtion", "@Jtion"}) {
                const controls::TParam* v = out.FindParam(QString::fromLatin1(p));
                ids.append(v ? v->AsString().trimmed() : kNotFound);
            }
            it = known.emplace(texts, std::make_pair(code, ids)).first;
        }
        const auto& [code, ids] = it->second;
        auto idOf = [&](const char* param) {
            static const QStringList order{QStringLiteral("@InputOperName"), QStringLiteral("@Etype"), QStringLiteral("@Dtype"),
                                           QStringLiteral("@Kmcode"),        QStringLiteral("@ction"), QStringLiteral("@Ctype"),
                                           QStringLiteral("@Mtion"),         QStringLiteral("@Jtion")};
            return ids.value(int(order.indexOf(QString::fromLatin1(param))));
        };
        const QDate date = parseFileDate(l.field(1));
        const QString dateText = date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
        const bool dateOk = date.isValid() && dateText >= first && dateText <= last;
        // The accepted date replaces the file's spelling: "2024/3/5" becomes "2024-03-05". run()
        // passes this text on and groups by it, so two spellings of one day do not split a
        // voucher. A refused date keeps its text for correction.
        if (dateOk)
            l.fields[0] = dateText;
        else
            l.unknownFields << 1;
        for (const Pair& p : pairs) {
            // Blank fields need no id, except the account in field 6, without which an entry
            // cannot be stored.
            if (l.field(p.field).trimmed().isEmpty() && p.field != 6)
                continue;
            const QString id = idOf(p.param);
            // The server's id replaces one set by pick(), so a picked id holds only until the
            // check that must follow it.
            if (id != kNotFound && !id.isEmpty())
                l.ids[std::size_t(p.cell)] = id;
            else
                l.unknownFields << p.field;
        }
        // The procedure's own code must be 0 as well, so a line can fail with no field marked.
        // failures() then lists it with nothing after the colon.
        const bool passed = code == 0 && amounts && dateOk && l.unknownFields.isEmpty();
        l.status = passed ? QStringLiteral("通过检查") : QStringLiteral("出错");
        all = all && passed;
    }
    m_checked = all;
    inform(all ? QStringLiteral("数据检查成功!可以运行导入。") : QStringLiteral("检查出有未知信息，请将变色的数据修改后再运行导入。"));
    return all;
}

QStringList VoucherImport::failures() const
{
    QStringList out;
    for (int i = 0; i < m_lines.size(); ++i) {
        // The status dates from the last check. A line corrected since then is still listed,
        // though a field settled by pick() is no longer named.
        if (m_lines[i].status != u"出错")
            continue;
        QStringList what;
        for (int f : m_lines[i].unknownFields)
            what.append(QStringLiteral("%1 %2").arg(f).arg(m_lines[i].field(f)));
        // Entry 0 is the file's second line, after the header, hence i + 2.
        out.append(QStringLiteral("第%1行: %2").arg(i + 2).arg(what.join(QStringLiteral(", "))));
    }
    return out;
}

namespace {

// The id cell (41..47 as 0..6) of a field's text.
int idCellOf(int field)
{
    // -1 marks a field that holds no reference to a record; pick() refuses such fields.
    switch (field) {
    case 13:
        return 0;
    case 18:
        return 1;
    case 19:
    case 20:
        return 2;
    case 17:
        return 3;
    case 6:
        return 4;
    case 21:
        return 5;
    case 22:
        return 6;
    default:
        return -1;
    }
}

} // namespace

bool VoucherImport::mayType(int line, int field) const
{
    if (line < 0 || line >= m_lines.size())
        return false;
    const ImportLine& l = m_lines[line];
    // The mark on the date stays until the next check, so a date may be retyped several times
    // before it.
    if (field == 1)
        return l.unknownFields.contains(1);
    return field >= 7 && field <= 12 && !l.field(3).isEmpty();
}

bool VoucherImport::type(int line, int field, const QString& text)
{
    if (!mayType(line, field))
        return false;
    ImportLine& l = m_lines[line];
    // Entering the same text again is accepted but leaves a passed check valid.
    if (l.fields.value(field - 1) == text)
        return true;
    l.fields[field - 1] = text;
    m_checked = false;
    return true;
}

QChar VoucherImport::pickerOf(int field)
{
    // The cases cover the same fields as idCellOf(); a field with a picker but no cell would be
    // refused by pick().
    switch (field) {
    case 6:
        return u'A';
    case 13:
    case 18:
        return u'E';
    case 17:
        return u'D';
    case 19:
        return u'S';
    case 20:
        return u'C';
    case 21:
        return u'M';
    case 22:
        return u'J';
    default:
        return {};
    }
}

QList<int> VoucherImport::pick(int line, int field, const QString& text, const QString& id, bool single)
{
    const int cell = idCellOf(field);
    if (cell < 0 || line < 0 || line >= m_lines.size())
        return {};
    // The old text is copied before the loop, because the loop overwrites it in the line itself
    // and the later lines must still be compared with it.
    const QString old = m_lines[line].field(field);
    QList<int> changed;
    for (int i = 0; i < m_lines.size(); ++i) {
        ImportLine& l = m_lines[i];
        // A blank text is no name to correct by: only the line itself.
        if (i != line && (single || old.trimmed().isEmpty() || l.field(field) != old))
            continue;
        l.fields[field - 1] = text;
        l.ids[std::size_t(cell)] = id;
        l.unknownFields.removeAll(field);
        changed.append(i);
    }
    // Even with no marks left, check() must run again before run() accepts the lines.
    m_checked = false;
    return changed;
}

QString VoucherImport::accountFlags(const QString& acid)
{
    // Many entries share an account, so its flags are asked for once and then kept as long as this
    // object lives.
    auto it = m_flags.find(acid);
    if (it != m_flags.end())
        return *it;
    client::ClientDataSet row;
    QString flags;
    if (m_dm.OpenSQLData(QStringLiteral("VF_AccountFlags"), row, {{QStringLiteral("acid"), acid}}))
        flags = row.fieldByName(u"hesuan").asString();
    // Padding to 38 characters lets run() read positions 1 to 8 and 23 to 38 without range errors.
    // An account for which nothing was read gets zeros throughout, so its optional columns go out
    // empty or 0.
    return *m_flags.insert(acid, flags.leftJustified(38, u'0'));
}

VoucherImport::Result VoucherImport::run()
{
    Result result;
    if (!m_checked) {
        inform(QStringLiteral("检查出有未知信息，请将变色的数据修改后再运行导入。"));
        return result;
    }
    const int group = m_dm.ReadSysValueCW(QStringLiteral("vtzu_No")).trimmed().toInt();
    // Group 1 gives type 1 and group 2 gives type 4. Other values, including text that is no
    // number (read as 0), give 9.
    const int type = group == 1 ? 1 : group == 2 ? 4 : 9;
    // Names and values are matched by position: 21 fixed ones, 16 zdyxm columns and 3 for foreign
    // currency. An addition here needs its value at the same place in the list built per line.
    QStringList names{QStringLiteral("@dcode"),     QStringLiteral("@date"),      QStringLiteral("@period"),  QStringLiteral("@acid"),
                      QStringLiteral("@dcid"),      QStringLiteral("@zcid"),      QStringLiteral("@proctid"), QStringLiteral("@JF_Ttotal"),
                      QStringLiteral("@DF_Ttotal"), QStringLiteral("@total"),     QStringLiteral("@qty"),     QStringLiteral("@Notes"),
                      QStringLiteral("@usedtype"),  QStringLiteral("@billstyle"), QStringLiteral("@red_Z"),   QStringLiteral("@readonly"),
                      QStringLiteral("@memo"),      QStringLiteral("@Mcid"),      QStringLiteral("@Jcid"),    QStringLiteral("@J_djNo"),
                      QStringLiteral("@JDate")};
    for (int k = 1; k <= 16; ++k)
        names.append(QStringLiteral("@zdyxm%1").arg(k));
    names << QStringLiteral("@DF_TForeignTotal") << QStringLiteral("@JF_TForeignTotal") << QStringLiteral("@RateForeign");

    int draft = 0;
    QString openKey, openLabel;
    // Finishes the voucher whose number is in draft. A negative code is recorded and the run goes
    // on, so the user sees the refusals of the remaining vouchers as well. draft and openLabel are
    // captured by reference and must still belong to the voucher being closed.
    auto complete = [&] {
        controls::TParams out;
        const int code = m_dm.ExecProc(QStringLiteral("Pz_Createbill;1"),
                                       {QStringLiteral("@ndcode"), QStringLiteral("@nMS_zt"), QStringLiteral("@nOrigindcode"),
                                        QStringLiteral("@errormessage")},
                                       {draft, 5, 0, QString()}, &out);
        if (code < 0) {
            const controls::TParam* m = out.FindParam(u"@errormessage");
            result.errors.append(openLabel + QStringLiteral(" 号凭证导入失败  : ") + (m ? m->AsString().trimmed() : QString()));
        } else {
            ++result.imported;
        }
    };
    m_dm.ServerBeginTrans();
    try {
        for (const ImportLine& l : m_lines) {
            if (l.field(3).isEmpty() || (l.field(7) == u"0" && l.field(8) == u"0"))
                continue;
            // A change of date, number or type word starts a new voucher. Only neighbours are
            // compared: lines with keys A, A, B, A make three vouchers, not two.
            const QString key = l.field(1) + u'\x1f' + l.field(3) + u'\x1f' + l.field(2);
            if (key != openKey) {
                // The previous voucher has to be finished before draft and openLabel take the new
                // one's values.
                if (!openKey.isEmpty())
                    complete();
                openKey = key;
                openLabel = l.field(2) + u'_' + l.field(3);
                // The maker is the importing operator: the server saves in the
                // session's name only, never in one a file names.
                const QString op = m_dm.login().LoginOperatorId;
                // The returned number links the following entry lines to this voucher head. The
                // attachment count takes the leading digits of field 4.
                draft = m_dm.ExecProc(QStringLiteral("Pz_insert_sd_lead;1"),
                                      {QStringLiteral("@Date"), QStringLiteral("@MS_zt"), QStringLiteral("@Origindcode"),
                                       QStringLiteral("@billstyle"), QStringLiteral("@ZY"), QStringLiteral("@TS_type"),
                                       QStringLiteral("@pz_no"), QStringLiteral("@red_Z"), QStringLiteral("@red_ndx"),
                                       QStringLiteral("@Period"), QStringLiteral("@checke"), QStringLiteral("@accte"),
                                       QStringLiteral("@ZDR"), QStringLiteral("@draft"), QStringLiteral("@attach")},
                                      {l.field(1), 5, 0, 125, QString(), type, 0, QStringLiteral("F"), QStringLiteral("F"),
                                       m_dm.GetPeriodOfDate(l.field(1)), QString(), QString(), op, 3, leadingInteger(l.field(4))});
            }
            // Without a voucher head there is nothing to attach entries to, so the lines of this
            // key are skipped; complete() is still called for it.
            if (draft <= 0)
                continue;
            const QString flags = accountFlags(l.ids[4]);
            // Flag positions count from 1. An id or amount is sent only if the account carries the
            // matching flag, even when the file supplied one.
            const auto on = [&](int n) { return flags.at(n - 1) == u'1'; };
            // The amount's side selects the quantity: a nonzero field 7 takes field 11, otherwise
            // field 12 is used.
            const bool debit = l.field(7).toDouble() != 0;
            QVariantList values{draft,
                                l.field(1),
                                m_dm.GetPeriodOfDate(l.field(1)),
                                l.ids[4],
                                on(2) || on(5) ? l.ids[2] : QString(),
                                on(3) ? l.ids[1] : QString(),
                                on(1) ? l.ids[3] : QString(),
                                money(l.field(7)),
                                money(l.field(8)),
                                0,
                                on(4) ? quantity(debit ? l.field(11) : l.field(12)) : QStringLiteral("0"),
                                l.field(5),
                                1,
                                125,
                                QStringLiteral("F"),
                                QStringLiteral("F"),
                                QString(),
                                on(6) ? l.ids[5] : QString(),
                                on(8) ? l.ids[6] : QString(),
                                on(8) ? l.field(24) : QString(),
                                on(8) ? l.field(23) : QString()};
            for (int k = 1; k <= 16; ++k) {
                // The flags of these columns run backwards from the end: k = 1 reads position 38
                // and k = 16 reads position 23. The text itself comes from field 24 + k.
                const bool used = flags.size() >= 39 - k && flags.at(39 - k - 1) == u'1';
                const QString v = l.field(24 + k);
                // Columns 11 and 12 are sent as quantities, 13 and 14 as whole numbers and the
                // rest as text, with 0 or an empty text where the account does not use them.
                if (k == 11 || k == 12)
                    values.append(used ? quantity(v) : QStringLiteral("0"));
                else if (k == 13 || k == 14)
                    values.append(used ? leadingInteger(v) : 0);
                else
                    values.append(used ? v : QString());
            }
            values << (on(7) ? money(l.field(9)) : QStringLiteral("0")) << (on(7) ? money(l.field(10)) : QStringLiteral("0"))
                   << QStringLiteral("1");
            m_dm.ExecProc(QStringLiteral("Pz_insert_cddraft;1"), names, values);
        }
        // No key change follows the last voucher, so it is finished here. An empty key means that
        // no voucher was begun.
        if (!openKey.isEmpty())
            complete();
    } catch (...) {
        // An exception undoes the whole import, still records the attempt in the file and then
        // goes on to the caller.
        m_dm.ServerRollbackTrans();
        writeHistory();
        throw;
    }
    if (result.errors.isEmpty()) {
        m_dm.ServerCommitTrans();
        result.stored = true;
    } else {
        // One transaction: nothing of a file with a refused voucher stays.
        m_dm.ServerRollbackTrans();
        // With five vouchers and one refused, four were counted but none remains, so the message
        // must report 0.
        result.imported = 0;
    }
    inform(QStringLiteral("有%1张凭证被导入成功").arg(result.imported));
    writeHistory();
    return result;
}

void VoucherImport::writeHistory()
{
    const QString header = voucherfile::importedHeader(m_header, m_dm.login().CurrentDbName,
                                                       m_dm.ReadSysValue(QStringLiteral("inidate")).trimmed().left(4),
                                                       m_dm.login().LoginOperatorName,
                                                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")));
    // The bytes in memory are updated first, so a second run adds to the history of the first even
    // if the file could not be written.
    m_bytes = voucherfile::withImportHistory(m_bytes, header);
    QSaveFile file(m_fileName);
    // The user's file is replaced only on commit(); after a failed write it stays as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(m_bytes) >= 0)
        file.commit();
    m_header = voucherfile::readHeader(voucherfile::decodeLines(m_bytes).value(0));
}

} // namespace ledra::vouchers
