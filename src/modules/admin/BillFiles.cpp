/*
 * Writes bills to a text file and reads such a file back into the server. On the way out, load
 * fills the bill list, the user marks entries, and exportTo fetches their details, encodes them
 * and saves the file. On the way in, open decodes the file into records, check asks the server
 * whether the names in them exist, repair replaces a name that does not, and import sends the
 * records in one transaction. Both directions share the field positions: what records writes at an
 * index is what the item tables and import read there.
 */
#include "modules/admin/BillFiles.h"

#include "common/error/UserError.h"
#include "common/numeric/Decimal.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace ledra::admin {
namespace {

void notice(const QString& text)
{
    forms::ShowMsg(text, {}, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

} // namespace

BillExport::BillExport(client::TdmClient& dm)
    : m_dm(dm)
{
}

QStringList BillExport::typeNames()
{
    client::ClientDataSet types;
    m_dm.OpenSQLData(QStringLiteral("Exchange.ExportBillTypes"), types);
    QStringList names;
    const DataPacket& d = types.data();
    for (qsizetype r = 0; r < d.rowCount(); ++r)
        names << d.value(r, 0).toString().trimmed();
    return names;
}

// Clears the list first, so a refused query leaves it empty and not filled with the previous
// result.
bool BillExport::load(const BillExportConditions& c)
{
    bills.clear();
    client::ClientDataSet rows;
    try {
        m_dm.OpenProcData(QStringLiteral("Suc_disp_exp"),
                          {QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"), QStringLiteral("@billstyle"),
                           QStringLiteral("@Draft"), QStringLiteral("@szdcid"), QStringLiteral("@szzcid"), QStringLiteral("@szDdataid"),
                           QStringLiteral("@szccid"), QStringLiteral("@szSummary"), QStringLiteral("@szComment")},
                          {c.beginDate, c.endDate, c.typeName.trimmed(), c.withDrafts ? QString() : QStringLiteral("2"), c.unit, c.employee,
                           c.department, c.warehouse, c.summary.trimmed(), c.note.trimmed()},
                          rows);
    } catch (const UserError& e) {
        notice(e.message());
        return false;
    }
    const DataPacket& d = rows.data();
    const auto t = [&](qsizetype r, const char16_t* f) { return billfile::cellText(d.value(r, d.fieldIndex(f))); };
    const auto n = [&](qsizetype r, const char16_t* f) { return d.value(r, d.fieldIndex(f)).toLongLong(); };
    // The values fill ExportBill by position, so their order has to follow that type and not the
    // column order of the result, which is looked up by field name.
    for (qsizetype r = 0; r < d.rowCount(); ++r)
        bills.append({t(r, u"Nbillstyle"), t(r, u"Number"), t(r, u"Nzcid"), t(r, u"Ndcid"), t(r, u"Nccid"), t(r, u"NDeptID"),
                      t(r, u"Total"), t(r, u"ZY"), t(r, u"DraftName"), n(r, u"dcode"), int(n(r, u"billstyle")), t(r, u"Bdcid"),
                      t(r, u"Bccid"), t(r, u"Bzcid"), t(r, u"BDeptID"), t(r, u"Date"), int(n(r, u"draft")), t(r, u"Nccid2"),
                      t(r, u"Bccid2")});
    return true;
}

// Gives one "P" record for each marked bill, followed by one "P1" record for each of its detail
// rows, all carrying the same sequence number. With three marked bills of which the second has no
// rows, the numbers are 1 and 2 and written becomes 2.
QList<QStringList> BillExport::records(int* written)
{
    QList<QStringList> out;
    int sequence = 1;
    for (const ExportBill& b : bills) {
        if (!b.marked || b.dcode == 0)
            continue;
        client::ClientDataSet rows;
        controls::TParams outputs;
        // The two zdy parameters go in empty and are read back from outputs for the header record.
        m_dm.OpenProcData(QStringLiteral("Suc_exp_djdata"),
                          {QStringLiteral("@dcode"), QStringLiteral("@Draft"), QStringLiteral("@billstyle"), QStringLiteral("@zdy1"),
                           QStringLiteral("@zdy2")},
                          {b.dcode, b.draft, b.billstyle, QString(), QString()}, rows, &outputs);
        const DataPacket& d = rows.data();
        // This has to come before the header is built, which reads its parent fields from row 0.
        // Skipping here also leaves the sequence without a gap.
        if (d.rowCount() == 0)
            continue;
        const QString seq = QString::number(sequence);
        const auto t = [&](qsizetype r, const char16_t* f) { return billfile::cellText(d.value(r, d.fieldIndex(f))); };
        const auto out1 = [&](const char16_t* name) {
            const controls::TParam* p = outputs.FindParam(name);
            return p ? p->AsString().trimmed() : QString();
        };
        // Twenty fields, indexes 0 to 19. Moving one means changing headerItems and the header
        // call in import as well.
        out.append({seq,
                    QStringLiteral("P"),
                    b.typeName,
                    out1(u"@zdy2"),
                    out1(u"@zdy1"),
                    b.unitCode,
                    b.unit,
                    b.employeeCode,
                    b.employee,
                    b.warehouse,
                    b.warehouseCode,
                    b.number,
                    b.date,
                    b.summary,
                    b.warehouse2Code,
                    b.warehouse2,
                    t(0, u"parnetName"),
                    t(0, u"parnetCode"),
                    b.departmentCode,
                    b.department});
        // Sixteen fields, with the code at 3, the name at 4 and the amounts from 5 on, as
        // detailItem and the detail call in import expect.
        for (qsizetype r = 0; r < d.rowCount(); ++r)
            out.append({seq, QStringLiteral("P1"), QString(), t(r, u"aCode"), t(r, u"wh_mc"), t(r, u"Qty"), t(r, u"price"), t(r, u"total"),
                        t(r, u"agi"), t(r, u"agiPrice"), t(r, u"agitotal"), t(r, u"tax"), t(r, u"HS_Price"), t(r, u"HS_Total"),
                        t(r, u"Notes"), QStringLiteral(" ")});
        ++sequence;
    }
    if (written)
        *written = sequence - 1;
    return out;
}

// Uses the same condition as records, so a mark on an entry whose dcode is 0 does not count as a
// choice.
bool BillExport::checkMarked()
{
    if (std::any_of(bills.cbegin(), bills.cend(), [](const ExportBill& b) { return b.marked && b.dcode != 0; }))
        return true;
    notice(m_dm.GetServerMessage(2261));
    return false;
}

// Returns the number of bills written, or -1 after a refusal or failure that the user has been
// told about. The result is 0 when no marked bill had detail rows; the file is still written then,
// without the closing message.
int BillExport::exportTo(const QString& chosenName)
{
    if (!checkMarked())
        return -1;
    if (chosenName.trimmed().isEmpty()) {
        notice(m_dm.GetServerMessage(2262));
        return -1;
    }
    int written = 0;
    QList<QStringList> recs;
    try {
        // All server reading is finished before the file is opened, so an error here leaves an
        // existing file untouched.
        recs = records(&written);
    } catch (const UserError& e) {
        notice(e.message());
        return -1;
    }
    QSaveFile file(chosenName + QStringLiteral(".txt"));
    const QByteArray bytes = billfile::encode(recs);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A short write
    // stops before that and keeps the old file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        notice(QStringLiteral("不能写入文件 %1：%2").arg(file.fileName(), file.errorString()));
        return -1;
    }
    if (written > 0)
        notice(m_dm.GetServerMessage(2264) + m_dm.GetServerMessage(2265) + QString::number(written));
    return written;
}

// Each entry holds the mode sent to the server, the index of the name, the index of the code and
// the column in the check grid. The name comes before its code at 9 and 10 and at 16 and 17; in
// the other pairs the code comes first.
const QList<CheckedItem>& headerItems()
{
    static const QList<CheckedItem> items = {{'1', 4, 3, 1},   {'2', 6, 5, 2},   {'3', 8, 7, 3},  {'4', 9, 10, 4},
                                             {'5', 15, 14, 5}, {'6', 16, 17, 6}, {'7', 19, 18, 7}};
    return items;
}

// Shares mode '6' with a header entry but has column 8 to itself, so header and detail lines never
// fill the same item column.
const CheckedItem& detailItem()
{
    static const CheckedItem item{'6', 4, 3, 8};
    return item;
}

namespace {

QList<CheckedItem> itemsOf(const billfile::Record& r)
{
    return r.isHeader() ? headerItems() : QList<CheckedItem>{detailItem()};
}

} // namespace

BillImport::BillImport(client::TdmClient& dm)
    : m_dm(dm)
{
}

bool BillImport::open(const QString& path)
{
    // Both lists are emptied before the file is looked at, so after a failed open neither check
    // nor import works on the previous file.
    records.clear();
    cells.clear();
    QFile file(path);
    if (!file.exists()) {
        notice(QStringLiteral("文件不存在。"));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        notice(QStringLiteral("不能读文件 %1：%2").arg(path, file.errorString()));
        return false;
    }
    billfile::ReadOutcome read = billfile::decode(file.readAll(), QFileInfo(path).fileName());
    if (!read.error.isEmpty()) {
        notice(read.error);
        return false;
    }
    records = std::move(read.records);
    return true;
}

// Builds one grid line per record, in the same order, which repair relies on when it uses a single
// index for both lists. Column 0 holds the row number, 1 to 8 the checked names and 9 the verdict.
bool BillImport::check()
{
    cells.clear();
    bool allFound = true;
    for (qsizetype row = 0; row < records.size(); ++row) {
        const billfile::Record& r = records.at(row);
        QList<Cell> line(kCheckColumns);
        line[0].text = QString::number(row + 1);
        bool rowFound = true;
        for (const CheckedItem& item : itemsOf(r)) {
            const QString name = r.fields.value(item.nameField);
            // A blank name is not asked about: its cell stays empty and does not spoil the verdict
            // of the line.
            if (name.isEmpty())
                continue;
            const int result = m_dm.ExecProc(QStringLiteral("Suc_JC_ImportData_001"),
                                             {QStringLiteral("@cMode"), QStringLiteral("@szFullName"), QStringLiteral("@szUserCode")},
                                             {QString(QChar::fromLatin1(item.mode)), name, r.fields.value(item.codeField)});
            // Only a result of 1 marks the name as missing.
            const bool missing = result == 1;
            line[item.column] = {name + (missing ? QStringLiteral(":不存在") : QStringLiteral(":存在")), missing};
            rowFound = rowFound && !missing;
        }
        line[9].text = rowFound ? QStringLiteral("通过检查") : QStringLiteral("存在非法数据");
        allFound = allFound && rowFound;
        cells.append(line);
    }
    return allFound;
}

// Corrects a name everywhere at once: each line whose cell in this column has the same text as the
// chosen one is changed. If rows 2 and 5 both show "A:不存在", repairing one of them repairs both.
void BillImport::repair(int row, int column, const QString& fullName, const QString& code)
{
    if (row < 0 || row >= cells.size() || column < 1 || column > 8)
        return;
    // Has to be a copy, because the loop overwrites the chosen cell itself and must go on
    // comparing with the old text.
    const QString before = cells.at(row).at(column).text;
    for (qsizetype r = 0; r < cells.size(); ++r) {
        if (cells.at(r).at(column).text != before)
            continue;
        cells[r][column] = {fullName + QStringLiteral(":存在"), false};
        // The grid is only a display; import sends the records, so the new name and code must be
        // put there too.
        for (const CheckedItem& item : itemsOf(records.at(r)))
            if (item.column == column) {
                records[r].fields[item.nameField] = fullName;
                records[r].fields[item.codeField] = code;
            }
        // The line may have other missing names, so its verdict is worked out again from all item
        // columns.
        bool rowFound = true;
        for (int col = 1; col <= 8; ++col)
            rowFound = rowFound && !cells.at(r).at(col).missing;
        cells[r][9].text = rowFound ? QStringLiteral("通过检查") : QStringLiteral("存在非法数据");
    }
}

// Sends the records in file order, each header before its details, and returns the number of
// headers imported or -1. The first failure ends the loop and rolls back the whole file, so no
// part of it stays on the server.
int BillImport::import()
{
    static const QStringList headNames = {QStringLiteral("@billstyle"), QStringLiteral("@szdcid"),   QStringLiteral("@zdy1"),
                                          QStringLiteral("@szzcid"),    QStringLiteral("@zdy2"),     QStringLiteral("@szccid"),
                                          QStringLiteral("@zdy3"),      QStringLiteral("@szNumber"), QStringLiteral("@BillDate"),
                                          QStringLiteral("@szSummary"), QStringLiteral("@szccid2"),  QStringLiteral("@zdy4"),
                                          QStringLiteral("@zdy6"),      QStringLiteral("@szParID"),  QStringLiteral("@szDdataid"),
                                          QStringLiteral("@zdy5"),      QStringLiteral("@Oper_ID")};
    static const QStringList rowNames = {QStringLiteral("@dcode"),  QStringLiteral("@szUserCode"), QStringLiteral("@szFullName"),
                                         QStringLiteral("@szacid"), QStringLiteral("@zdy1"),       QStringLiteral("@dQty"),
                                         QStringLiteral("@dPrice"), QStringLiteral("@dTotal"),     QStringLiteral("@zdy2"),
                                         QStringLiteral("@zdy3"),   QStringLiteral("@zdy4"),       QStringLiteral("@zdy5"),
                                         QStringLiteral("@zdy6"),   QStringLiteral("@zdy7"),       QStringLiteral("@szComment")};
    int imported = 0;
    qint64 lastHead = 0;
    QString failure;
    m_dm.ServerBeginTrans();
    for (const billfile::Record& r : records) {
        const QStringList& f = r.fields;
        try {
            if (r.isHeader()) {
                // The fields are read with plain indexing, so a header record needs at least 20
                // fields and a detail record at least 15.
                const int code = m_dm.ExecProc(QStringLiteral("Suc_importsd_lead"), headNames,
                                               {f[2], f[5], f[6], f[7], f[8], f[10], f[9], f[11], f[12], f[13], f[14], f[15], f[16], f[17],
                                                f[18], f[19], QString()});
                if (code <= 0) {
                    failure = QStringLiteral("第 %1 行").arg(r.line);
                    break;
                }
                // The positive result identifies the new bill; the detail records that follow pass
                // it as dcode until the next header replaces it.
                lastHead = code;
                ++imported;
            } else if (m_dm.ExecProc(QStringLiteral("Suc_importcddraft"), rowNames,
                                     {lastHead, f[3], f[4], QString(), QString(), f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13],
                                      f[14]})
                       != 0) {
                failure = QStringLiteral("第 %1 行").arg(r.line);
                break;
            }
        } catch (const UserError& e) {
            failure = QStringLiteral("第 %1 行：%2").arg(r.line).arg(e.message());
            break;
        }
    }
    // The failure text doubles as the error flag. Each failing branch puts the line number in it,
    // so it cannot be empty after an error.
    if (!failure.isEmpty()) {
        m_dm.ServerRollbackTrans();
        notice(m_dm.GetServerMessage(2151) + QStringLiteral("\r") + failure);
        return -1;
    }
    m_dm.ServerCommitTrans();
    notice(QStringLiteral("数据写入成功,有%1记录引入").arg(imported));
    return imported;
}

} // namespace ledra::admin
