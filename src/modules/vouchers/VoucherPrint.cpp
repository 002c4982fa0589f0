/*
 * Turns vouchers into head items plus a table of text cells and runs them through report
 * templates. The data comes from the database by voucher id, or from the open window with its
 * current entries; printing and preview from either source end in printVoucherData. Head and body
 * are placed in state shared with the print forms, so they must be set before a template is
 * created, edited or run. For a batch, the dialog passes a number range on, the range becomes a
 * list of ids, and the vouchers are printed one by one until one fails or the progress callback
 * stops the run.
 */
#include "modules/vouchers/VoucherPrint.h"

#include "common/numeric/Decimal.h"
#include "common/format/NumberRead.h"
#include "common/text/Cp936.h"
#include "forms/print/FormPrint.h"
#include "print/PrintReport.h"
#include "print/PrintTemplate.h"
#include "session/ClientDataSet.h"
#include "common/format/NumberFormat.h"
#include "modules/vouchers/VoucherDocument.h"
#include "modules/vouchers/VoucherGrid.h"
#include "modules/vouchers/VoucherMessages.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <memory>

namespace ledra::vouchers {

namespace {

// Widths count CP936 bytes, in which a Chinese character takes two: "凭证12" is 6 wide, and with an
// extra of 10 the item gets 16.
int textWidth(const QString& value, int extra)
{
    return int(cp936::byteLength(value)) + extra;
}

QString amountCell(const client::ClientField& f, bool emptyWhenZero)
{
    const double v = f.asFloat();
    // The small threshold also catches the remainder of floating-point sums. When `emptyWhenZero`
    // is false a zero is printed as a number instead of a blank cell.
    if (emptyWhenZero && qAbs(v) < 0.00001)
        return {};
    return Decimal::fromDouble(v, Decimal::kMoneyScale).normalized().toString();
}

// The shortest number text of a value rounded to the decimals, empty below 0.00001.
QString printedNumber(double v, int decimals)
{
    if (qAbs(v) < 0.00001)
        return {};
    return Decimal::fromDouble(v, decimals).normalized().toString();
}

// Builds a table in which every column is text, as wide as its widest cell or its name. Each row
// must have a cell for every column, in the same order, because they are matched by position only.
DataPacket stringBody(const QStringList& columns, const QList<QStringList>& rows)
{
    QList<FieldInfo> fields;
    for (int c = 0; c < columns.size(); ++c) {
        int width = int(cp936::byteLength(columns[c]));
        for (const QStringList& r : rows)
            width = std::max(width, int(cp936::byteLength(r[c])));
        // The width is at least 1, so a column with an empty name and empty cells still gets a
        // valid field.
        fields.append({columns[c], FieldType::String, std::max(width, 1), 0, 0});
    }
    DataPacket body(fields);
    for (const QStringList& r : rows) {
        QVariantList v;
        for (const QString& x : r)
            v.append(x);
        body.appendRow(v);
    }
    return body;
}

} // namespace

// `found` stays false when the voucher has no head or the filter excludes it; printVouchers skips
// such a result and goes on. The variant decides the names of some items, the columns and how zero
// amounts are shown.
VoucherPrintData buildVoucherPrintData(client::TdmClient& dm, int voucherId, VoucherPrintVariant variant, CashierFilter filter)
{
    VoucherPrintData out;
    client::ClientDataSet head;
    if (dm.OpenProcData(QStringLiteral("Pz_Loadsd_lead;1"), {QStringLiteral("@dcode")}, {voucherId}, head) < 0 || head.isEmpty())
        return out;
    client::ClientDataSet lines;
    dm.OpenProcData(QStringLiteral("Pz_Loadsd;1"), {QStringLiteral("@dcode")}, {voucherId}, lines);
    if (filter != CashierFilter::Any) {
        bool cash = false;
        // One line on an account of kind 1 or 2 makes the whole voucher a cash voucher, so the
        // loop stops at the first.
        for (lines.first(); !lines.eof() && !cash; lines.next()) {
            const int kind = dm.CheckAccountSetation(lines.fieldByName(u"acid").asString().left(10));
            cash = kind == 1 || kind == 2;
        }
        // Both sides are yes or no: WithCash drops vouchers without such a line, WithoutCash drops
        // those that have one.
        if ((filter == CashierFilter::WithCash) != cash)
            return out;
    }
    const bool dialog = variant == VoucherPrintVariant::BatchDialog;
    // An empty id means that nobody has taken that step yet, and gives a blank name without a
    // lookup.
    const auto name = [&](const char* field) {
        const QString id = head.fieldByName(QString::fromLatin1(field)).asString();
        return id.isEmpty() ? QString() : dm.GetParamFullName(7, id);
    };
    const auto item = [&](const QString& n, const QString& value, int extra) {
        // The value is cut to 80 characters first, so that the width is measured on the text that
        // is really printed.
        const QString v = value.left(80);
        out.head.append({n, textWidth(v, extra), v});
    };
    item(QStringLiteral("录单日期"), head.fieldByName(u"Date").asString(), 5);
    item(QStringLiteral("单据编号"), head.fieldByName(u"pz_no").asString(), 5);
    item(QStringLiteral("附件"), head.fieldByName(u"Attach").asString(), 5);
    item(QStringLiteral("制作单位"), dm.ReadSysValue(QStringLiteral("companyfullname")), 5);
    item(dialog ? QStringLiteral("会计主管：") : QStringLiteral("会计主管:"), dialog ? dm.login().LoginOperatorName : dm.GetManagerName(),
         10);
    // The item names are data handed to the report. The batch dialog's set differs in small ways,
    // such as a full-width colon or 帐 for 账, so the two spellings must not be merged casually.
    item(dialog ? QStringLiteral("记帐:") : QStringLiteral("记账:"), name("accte"), 10);
    item(QStringLiteral("审核:"), name("CHECKE"), 10);
    item(QStringLiteral("制单:"), name("ZDR"), 10);
    item(dialog ? QStringLiteral("出纳：") : QStringLiteral("出纳:"), name("skrid"), 10);
    // This item has no value; its width is the bare margin of 10.
    out.head.append({dialog ? QStringLiteral("经办人：") : QStringLiteral("经办人:"), 10, QString()});
    item(QStringLiteral("凭证类型:"), head.fieldByName(u"cwpz_jm").asString(), 10);
    item(QStringLiteral("凭证标题:"), head.fieldByName(u"cwpz_qm").asString(), 10);

    // The cells of each row below are appended in this order. A column added here needs its cell
    // there, at the same place and under the same condition.
    QStringList columns{QStringLiteral("摘要"),     QStringLiteral("科目"),     QStringLiteral("借方金额"),
                        QStringLiteral("贷方金额"), QStringLiteral("科目编号"), QStringLiteral("科目编全")};
    if (!dialog)
        columns.append(QStringLiteral("科目名称"));
    QList<QStringList> rows;
    for (lines.first(); !lines.eof(); lines.next()) {
        const QString acid = lines.fieldByName(u"acid").asString();
        QString path = acid.size() < 6 ? lines.fieldByName(u"Awh_mc").asString() : lines.fieldByName(u"ationname").asString();
        QString code = lines.fieldByName(u"AaCode").asString();
        QString full = code + u' ' + path;
        // Kept before the partner is appended, so that the last column shows the account without
        // it.
        const QString plainPath = path;
        const QString partner = lines.fieldByName(u"Bwh_mc").asString();
        // The partner is appended to three cells: code 1122, path 应收账款 and partner 甲 give
        // "1122→甲", "应收账款→甲" and "1122 应收账款→甲". The OpenList variant leaves it out.
        if (variant != VoucherPrintVariant::OpenList && !partner.trimmed().isEmpty()) {
            const QString suffix = QStringLiteral("→") + partner;
            path += suffix;
            code += suffix;
            full += suffix;
        }
        const QString dept = lines.fieldByName(dialog ? u"DFwh_mc" : u"Dwh_mc").asString();
        // The blanks between the parts are written even when a part is empty, so notes without
        // department and employee start with two blanks.
        QStringList row{dept + u' ' + lines.fieldByName(u"Ewh_mc").asString() + u' ' + lines.fieldByName(u"Notes").asString(),
                        path,
                        amountCell(lines.fieldByName(u"JF_TTotal"), !dialog),
                        amountCell(lines.fieldByName(u"DF_TTotal"), !dialog),
                        code,
                        full};
        if (!dialog)
            row.append(plainPath);
        rows.append(row);
    }
    out.body = stringBody(columns, rows);
    out.found = true;
    return out;
}

// Reads the document and the grid rather than the stored voucher, so entries not yet saved are
// printed as well. It also returns, in `templateName`, the template that suits the content.
VoucherPrintData voucherWindowPrintData(client::TdmClient& dm, const VoucherDocument& doc, const VoucherGrid& grid, QString& templateName)
{
    VoucherPrintData out;
    const auto item = [&](const QString& name, const QString& value, int extra) {
        const QString v = value.left(80);
        out.head.append({name, int(cp936::byteLength(v)) + extra, v});
    };
    const VoucherOperators& ops = doc.operators();
    // May be null when no type is current; the type items are then printed empty.
    const VoucherType* type = doc.currentType();
    item(QStringLiteral("录单日期"), doc.dateText, 5);
    item(QStringLiteral("单据编号"), doc.numberText, 5);
    item(QStringLiteral("附件"), doc.attachText, 5);
    item(QStringLiteral("制作单位"), dm.ReadSysValue(QStringLiteral("companyfullname")), 5);
    item(QStringLiteral("会计主管:"), doc.managerName(), 10);
    item(QStringLiteral("记账:"), doc.operatorName(ops.poster), 10);
    item(QStringLiteral("审核:"), doc.operatorName(ops.auditor), 10);
    item(QStringLiteral("制单:"), doc.makerName(), 10);
    item(QStringLiteral("出纳:"), doc.operatorName(ops.cashier), 10);
    out.head.append({QStringLiteral("经办人:"), 10, QString()});
    item(QStringLiteral("凭证类型:"), type ? type->shortName : QString(), 10);
    item(QStringLiteral("凭证标题:"), type ? type->fullName : QString(), 10);
    item(QStringLiteral("备注:"), doc.description, 10);

    bool cash = false, quantity = false;
    QList<QStringList> rows;
    for (int r = 1; r <= grid.rowCount(); ++r) {
        const VoucherLine& line = doc.line(r);
        // Attributes 1 and 2 are the ones VoucherDocument::accountClass reads as cash and bank.
        // One such line makes the voucher a cash voucher; lines not in use are not looked up.
        if (line.used() && (dm.CheckAccountAttr(line.acid, QStringLiteral("1")) || dm.CheckAccountAttr(line.acid, QStringLiteral("2"))))
            cash = true;
        // Names the auxiliary data behind the account, leaving out empty parts: department 销售部 and
        // partner 甲 give " -销售部-甲".
        QString suffix;
        if (!line.Dwh_mc.isEmpty())
            suffix += QStringLiteral(" -") + line.Dwh_mc;
        for (const QString& name : {line.Bwh_mc, line.Ewh_mc, line.Mwh_mc})
            if (!name.isEmpty())
                suffix += u'-' + name;
        QString extra;
        // A quantity in any row adds quantity and price to that row's abstract and also changes
        // the template name for the whole voucher.
        if (!isZero(grid.qty(r))) {
            quantity = true;
            extra += QStringLiteral(" 数量：") + RoundTo4Str(grid.qty(r)) + QStringLiteral(" 单价：") + RoundTo4Str(grid.price(r));
        }
        if (!line.jcid.isEmpty())
            extra += u' ' + line.J_djNo + line.JDate;
        for (int k = 1; k <= 16; ++k) {
            const QString v = line.customItemText(k);
            // Items 11 to 14 are treated as numbers, so "0.00" is left out like an empty text. In
            // the other items a "0" is text and is printed.
            const bool number = k >= 11 && k <= 14;
            if (number ? (!v.isEmpty() && v.toDouble() != 0) : !v.isEmpty())
                extra += u' ' + v;
        }
        const QString name = grid.subject(r);
        const QString code = grid.subjectCode(r);
        rows.append({grid.abstract(r) + extra, name + suffix, printedNumber(grid.debit(r), 4), printedNumber(grid.credit(r), 4),
                     code + suffix, code + u' ' + name + suffix, printedNumber(grid.foreignAmount(r), 4), grid.currency(r),
                     printedNumber(grid.rate(r), 6), code + u' ' + name});
    }
    // Ten names for the ten cells appended per row above, in the same order. The amounts are
    // rounded to four decimals and the rate to six.
    out.body = stringBody({QStringLiteral("摘要"), QStringLiteral("科目"), QStringLiteral("借方金额"), QStringLiteral("贷方金额"),
                           QStringLiteral("科目编号"), QStringLiteral("科目编全"), QStringLiteral("外币金额"), QStringLiteral("外币编码"),
                           QStringLiteral("外币汇率"), QStringLiteral("科目名称")},
                          rows);
    // Each combination has a template of its own: a cash voucher with quantities and no foreign
    // columns uses "凭证有出纳数量". Renaming a part would make the program look for a different template
    // file.
    templateName = QStringLiteral("凭证") + (cash ? QStringLiteral("有出纳") : QStringLiteral("无出纳"))
        + (doc.foreignShown() ? QStringLiteral("外币") : QString()) + (quantity ? QStringLiteral("数量") : QString());
    out.found = true;
    return out;
}

bool printVoucherFromWindow(client::TdmClient& dm, VoucherDocument& doc, const VoucherGrid& grid, QChar printMode,
                            const QString& outputFile)
{
    // With option 16 on, a voucher without an auditor is refused in every mode, including preview
    // and template editing.
    if (dm.SysOption(16) && doc.operators().auditor.isEmpty()) {
        inform(QStringLiteral("只有审核后的凭证才能打印！"));
        return false;
    }
    // With option 10 on, unsaved changes have to be saved before printing, and Cancel ends the
    // print. The save stands before the data is collected, so whatever it changes in the document
    // is on the paper.
    if (dm.SysOption(10) && !doc.readOnly() && doc.isModified()) {
        if (!confirm(QStringLiteral("是否保存当前的数据？")))
            return false;
        doc.saveVoucher();
    }
    QString templateName;
    const VoucherPrintData data = voucherWindowPrintData(dm, doc, grid, templateName);
    // Mode P opens the template editor and prints nothing. The editor gets the voucher's own head
    // and body, set here because this branch does not pass through printVoucherData.
    if (printMode == u'P') {
        forms::SetPrintHead(int(data.head.size()), data.head);
        forms::PrintBodyData() = data.body;
        forms::EditTemplate(templateName);
        return true;
    }
    if (printMode == u'V')
        return printVoucherData(data, templateName, print::pmPreview, {});
    // Every other mode prints; a given output file turns that into a PDF.
    return printVoucherData(data, templateName, outputFile.isEmpty() ? print::pmPrint : print::pmPdf, outputFile);
}

// The report call gets only the template name, mode and file, so head and body have to be in the
// shared print state first. The default template is also built from that head.
bool printVoucherData(const VoucherPrintData& data, const QString& templateName, int mode, const QString& outputFile)
{
    forms::SetPrintHead(int(data.head.size()), data.head);
    forms::PrintBodyData() = data.body;
    // The vouchers' templates start from the default layout with the amounts
    // right-aligned and summed, written once for the template editor.
    const QString path = print::templateFilePath(print::templateFolder(), templateName);
    // Written only when the file is missing, so a layout changed in the editor is kept.
    if (!QFileInfo::exists(path)) {
        print::PrintTemplate tpl = print::defaultTemplate(templateName, forms::PrintHeadData(), data.body);
        tpl.totalRow = true;
        for (print::ColumnSpec& c : tpl.columns) {
            // The two amount columns are recognised by their names, which must match those given
            // to stringBody.
            c.total = c.field == u"借方金额" || c.field == u"贷方金额";
            if (c.total)
                c.align = print::Align::Right;
        }
        QString error;
        print::saveTemplateFile(path, tpl, &error);
    }
    return forms::RunReport(templateName, mode, outputFile);
}

// Returns how many vouchers were printed. One that is not found or is filtered out is passed over;
// a failed report or a false from `progress` ends the run, and those printed before still count.
int printVouchers(client::TdmClient& dm, const QList<int>& voucherIds, int mode, const QString& folder, VoucherPrintVariant variant,
                  const std::function<bool(int done, int total)>& progress, CashierFilter filter, const QString& templateName)
{
    // Continuous printing goes to the default printer without its dialog
    // (a program folder without the settings file has nothing to switch).
    const bool settings = QFileInfo::exists(forms::configCfgPath());
    // The user's setting is remembered here and written back after the loop. The loop is left with
    // `break` for that reason: a `return` inside it would leave the setting at YES.
    const QString quick = settings ? forms::GetConfigCfg(QStringLiteral("QUICKPRINTENTER")) : QString();
    if (settings)
        forms::WriteConfigCfg(QStringLiteral("QUICKPRINTENTER"), QStringLiteral("YES"));
    int printed = 0;
    const int total = int(voucherIds.size());
    for (int i = 0; i < total; ++i) {
        // Reports the position in the list, skipped vouchers included, and is asked before each
        // voucher, so stopping takes effect between two vouchers.
        if (progress && !progress(i, total))
            break;
        const VoucherPrintData data = buildVoucherPrintData(dm, voucherIds[i], variant, filter);
        if (!data.found)
            continue;
        // Files are numbered by what was printed, not by position: of three vouchers with the
        // second filtered out, the files are 1.pdf and 2.pdf.
        const QString file = mode == 2 ? QDir(folder).filePath(QStringLiteral("%1.pdf").arg(printed + 1)) : QString();
        if (!printVoucherData(data, templateName, mode, file))
            break;
        ++printed;
    }
    // The closing call is made only when every voucher in the list was printed.
    if (progress && printed == total)
        progress(total, total);
    if (settings)
        forms::WriteConfigCfg(QStringLiteral("QUICKPRINTENTER"), quick);
    return printed;
}

int printVoucherRange(client::TdmClient& dm, int period, int typeId, int firstNumber, int lastNumber, CashierFilter filter, int mode,
                      const QString& folder, const std::function<bool(int done, int total)>& progress)
{
    const auto inform = [](const QString& text) {
        forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    };
    // Equal numbers are a valid range of one voucher: 5 to 5 passes, 5 to 3 is refused before any
    // query.
    if (firstNumber < 1 || lastNumber < firstNumber) {
        inform(QStringLiteral("凭证起止编号录入错误！"));
        return 0;
    }
    client::ClientDataSet rows;
    dm.OpenSQLData(QStringLiteral("VS_BatchPrintVouchers"), rows,
                   {{QStringLiteral("period"), period},
                    {QStringLiteral("type"), typeId},
                    {QStringLiteral("first"), firstNumber},
                    {QStringLiteral("last"), lastNumber}});
    // The ids are collected first because printVouchers needs their total for the progress
    // display.
    QList<int> ids;
    for (rows.first(); !rows.eof(); rows.next())
        ids.append(int(rows.fieldByName(u"dcode").asInteger()));
    // The template follows the filter and not the content of each voucher: WithCash takes the cash
    // template, the other two filters take the one without.
    const int printed = printVouchers(dm, ids, mode, folder, VoucherPrintVariant::BatchDialog, progress, filter,
                                      filter == CashierFilter::WithCash ? QStringLiteral("凭证有出纳") : QStringLiteral("凭证无出纳"));
    if (printed == 0)
        inform(QStringLiteral("可打印的凭证张数为0!"));
    return printed;
}

// The controls belong to the dialog and are deleted with it. The button handlers capture local
// variables by reference, which holds because exec() keeps this function running until the dialog
// is closed.
void ShowVoucherBatchPrint(client::TdmClient& dm, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("凭证连续打印"));
    auto* form = new QFormLayout(&dialog);
    auto* period = new QComboBox(&dialog);
    for (int p = 1; p <= 12; ++p)
        period->addItem(QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')), p);
    // The list counts from 0 and periods from 1, so period 3 selects index 2. A setting that is
    // not a number reads as 0 and is clamped to period 1.
    period->setCurrentIndex(std::clamp(dm.ReadSysValue(QStringLiteral("period")).toInt(), 1, 12) - 1);
    auto* type = new QComboBox(&dialog);
    const QList<VoucherType> types = loadVoucherTypes(dm);
    for (const VoucherType& t : types)
        type->addItem(t.fullName, t.id);
    auto* first = new QLineEdit(&dialog);
    auto* last = new QLineEdit(&dialog);
    form->addRow(QStringLiteral("会计期间"), period);
    form->addRow(QStringLiteral("凭证类型"), type);
    form->addRow(QStringLiteral("凭 证 号"), first);
    form->addRow(QStringLiteral("到"), last);
    const auto run = [&](CashierFilter filter) {
        // The maximum of 1 is a placeholder; the real total is known only after the range has been
        // read, and the callback sets it.
        QProgressDialog progress(QStringLiteral("正在打印凭证……"), QStringLiteral("停止"), 0, 1, &dialog);
        progress.setWindowModality(Qt::WindowModal);
        printVoucherRange(dm, period->currentData().toInt(), type->currentData().toInt(), StrToIntSafe(first->text()),
                          StrToIntSafe(last->text()), filter, 1, QString(), [&](int done, int total) {
                              progress.setMaximum(total);
                              progress.setValue(done);
                              // Printing runs in the window's own thread, so pending events have
                              // to be handled here, or a click on the stop button would not be
                              // noticed until the end.
                              QApplication::processEvents();
                              return !progress.wasCanceled();
                          });
    };
    auto* buttons = new QHBoxLayout;
    // With a single voucher type, two buttons split the range by whether a voucher has a cash
    // line. With any other number of types, one button prints the chosen type unfiltered.
    if (types.size() == 1) {
        auto* cash = new QPushButton(QStringLiteral("出纳凭证(&P)"), &dialog);
        auto* other = new QPushButton(QStringLiteral("其他凭证(&O)"), &dialog);
        QObject::connect(cash, &QPushButton::clicked, &dialog, [&] { run(CashierFilter::WithCash); });
        QObject::connect(other, &QPushButton::clicked, &dialog, [&] { run(CashierFilter::WithoutCash); });
        buttons->addWidget(cash);
        buttons->addWidget(other);
    } else {
        auto* print = new QPushButton(QStringLiteral("打印(&P)"), &dialog);
        QObject::connect(print, &QPushButton::clicked, &dialog, [&] { run(CashierFilter::Any); });
        buttons->addWidget(print);
    }
    auto* exit = new QPushButton(QStringLiteral("退出(&E)"), &dialog);
    QObject::connect(exit, &QPushButton::clicked, &dialog, &QDialog::reject);
    buttons->addWidget(exit);
    form->addRow(buttons);
    // Leaving a number edit shows the integer it reads.
    for (QLineEdit* e : {first, last})
        QObject::connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(QString::number(StrToIntSafe(e->text()))); });
    dialog.exec();
}

} // namespace ledra::vouchers
