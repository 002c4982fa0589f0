/*
 * Turns a window into print data and passes that data to the print library. Filling comes first:
 * one pass over a window's child widgets collects head entries from labelled controls and sends
 * the grids it meets to the body fillers, all of which write to the two packets behind
 * PrintHeadData and PrintBodyData. The hand-overs then read those same packets, so whatever was
 * filled last is what gets edited, previewed, printed or exported. The calls that take a form run
 * both steps; those that take just a name rely on the caller having filled the packets before.
 */
#include "forms/print/FormPrint.h"

#include "common/error/UserError.h"
#include "common/text/Cp936.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/edits/BtnEdit.h"
#include "controls/edits/EmptyDate.h"
#include "controls/edits/LabelEdits.h"
#include "controls/edits/LabelLabel.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/grid/QmxGrid.h"
#include "controls/plain/TSupGrids.h"
#include "common/misc/CellGridRoutines.h"
#include "forms/base/TLedraForm.h"
#include "forms/base/Tqmxcwform.h"
#include "print/PrintReport.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <QtWidgets/QApplication>

namespace ledra::forms {

using namespace ledra::controls;
using billgrid::TGeneralWGrid;

namespace {

const print::PrintLibraryEntries& printLibrary()
{
    const print::PrintLibraryEntries* entries = print::printLibraryEntries();
    if (!entries)
        throw UserError(QStringLiteral("无法加载 %1").arg(kPrintLibraryName));
    return *entries;
}

// The library can be present and still lack one entry, so an entry is tested when it is about to
// be used; a missing preview does not stop the template editor.
template <typename Entry> Entry printEntry(Entry entry, const char* name)
{
    if (!entry)
        throw UserError(QStringLiteral("%1 无法获取 %2 方法入口").arg(kPrintLibraryName, QLatin1String(name)));
    return entry;
}

// Gives null when no window of the program is active, and the hand-overs then pass null as the
// owner.
QWidget* ownerWindow()
{
    return QApplication::activeWindow();
}

QString templateFileOf(const QString& name)
{
    return name + QStringLiteral(".tpl");
}

QString nameOrCaption(TLedraForm& form, const QString& name)
{
    return name.isEmpty() ? form.windowTitle() : name;
}

// The head entry of a control: name cut to 30 bytes, value to 80, width
// from the value as it stands.
TPrintHeadItem entryOf(const QString& name, qint32 width, const QString& value)
{
    // The width is taken as given and not lowered to the cut value: a text of 100 bytes keeps
    // width 100 beside a value of at most 80.
    return {cp936::leftBytes(name, 30), width, cp936::leftBytes(value, 80)};
}

qint32 bytesOf(const QString& text)
{
    return qint32(cp936::byteLength(text));
}

// A format with an hour and no lower-case y counts as a time: "hh:mm" gives 08:30:00, while
// "yyyy-mm-dd hh:mm" gives the date alone. Either result fits the fixed width of 10 that
// FillPrintHead sets.
QString dateOrTime(const TLabelDate& date)
{
    const QString format = date.displayFormat();
    if (format.contains(u'h', Qt::CaseInsensitive) && !format.contains(u'y'))
        return date.time().toString(QStringLiteral("hh:mm:ss"));
    return date.date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QList<TPrintHeadItem> SystemPrintHeadEntries(FrameworkServices& s)
{
    QList<TPrintHeadItem> items;
    const QDateTime now = QDateTime::currentDateTime();
    const QString op = s.GetOperatorName();
    items.append({QStringLiteral("系统日期"), 10, now.date().toString(QStringLiteral("yyyy-MM-dd"))});
    items.append({QStringLiteral("系统时间"), 10, now.time().toString(QStringLiteral("hh:mm:ss"))});
    items.append({QStringLiteral("登录日期"), 10, s.GetLoginDate().toString(QStringLiteral("yyyy-MM-dd"))});
    items.append({QStringLiteral("操作员"), bytesOf(op), op});
    // Pairs of the name the template sees and the key ReadSysValue looks up; a further company
    // value needs just another pair.
    const std::pair<const char16_t*, const char16_t*> company[] = {{u"公司名称", u"companyfullname"},
                                                                   {u"公司地址", u"address"},
                                                                   {u"公司电话", u"tel"}};
    for (const auto& [name, key] : company) {
        // Cut before measuring, so that width and value agree and stay within 80 bytes.
        const QString value = cp936::leftBytes(s.ReadSysValue(QString::fromUtf16(key)), 80);
        items.append({QString::fromUtf16(name), bytesOf(value), value});
    }
    return items;
}

// A negative width means "measure it", which makes 0 a width of its own. The value is cut first:
// 100 bytes become 80 and the width is 80, unlike an entry made by entryOf directly.
TPrintHeadItem PrintHeadEntry(const QString& name, const QString& value, qint32 width)
{
    const QString cut = cp936::leftBytes(value, 80);
    return entryOf(name, width >= 0 ? width : bytesOf(cut), cut);
}

// Head and body come out of the same walk. Each filler replaces the whole body, so with several
// grids the last one reached stays; with none, the body keeps what it held before the call.
bool FillPrintHead(TLedraForm& form, bool withSystemEntries)
{
    QList<TPrintHeadItem> items;
    if (withSystemEntries)
        items = SystemPrintHeadEntries(form.services());
    // The search is recursive, so controls inside panels and tabs are found as well.
    for (QWidget* c : form.findChildren<QWidget*>()) {
        // The system entries are already in the list and count towards the limit. The break ends
        // the walk for grids too.
        if (items.size() >= kMaxHeadEntries)
            break;
        if (auto* label = qobject_cast<TLabelLabel*>(c)) {
            items.append(entryOf(label->CaptionName(), bytesOf(label->CaptionValue()), label->CaptionValue()));
        } else if (auto* memo = qobject_cast<TLabelMemo*>(c)) {
            const QString text = memo->toPlainText();
            items.append(entryOf(memo->Caption(), bytesOf(text), text));
        } else if (auto* box = qobject_cast<TLabelComboBox*>(c)) {
            const QString text = box->currentText();
            items.append(entryOf(box->Caption(), bytesOf(text), text));
        } else if (auto* edit = qobject_cast<TLabelBtnEdit*>(c)) {
            // SetPrintHead drops empty names but would accept one made of spaces, so a blank
            // caption is stopped here.
            if (!edit->Caption().trimmed().isEmpty())
                items.append(entryOf(edit->Caption(), bytesOf(edit->Text()), edit->Text()));
        } else if (auto* date = qobject_cast<TLabelDate*>(c)) {
            items.append(entryOf(date->Caption(), 10, dateOrTime(*date)));
        } else if (auto* empty = qobject_cast<TLabelEmptyDate*>(c)) {
            items.append(entryOf(empty->Caption(), 10, empty->Text()));
        } else if (auto* list = qobject_cast<TGeneralGrid*>(c)) {
            // A paged grid reads every row first (the grid shows the progress).
            if (!list->Model().FetchAllRows())
                continue;
            // With a total row the B filler is used: it copies the last row whatever its text
            // says, where the plain filler may blank it as a totals row.
            if (list->Model().NeedTotalRow())
                PrintBodyFromGeneralGridB(*list);
            else
                PrintBodyFromGeneralGrid(*list);
        } else if (auto* bill = qobject_cast<TGeneralWGrid*>(c)) {
            PrintBodyFromWideGrid(*bill);
        } else if (auto* strings = qobject_cast<TQmxGrid*>(c)) {
            // The two fillers for cell grids set no hourglass themselves, unlike the widget
            // overloads below, so it is set here.
            BusyCursor busy;
            forms::PrintBodyFromStringGrid(*strings);
        } else if (auto* sup = dynamic_cast<TSupGrids*>(c)) {
            // Its own visibility within the window: a window not yet shown prints too.
            if (sup->isVisibleTo(&form)) {
                BusyCursor busy;
                forms::PrintBodyFromFinanceGrid(*sup);
            }
        }
    }
    // Called for an empty list too, which clears the head left by an earlier window.
    SetPrintHead(int(items.size()), items);
    return true;
}

void PrintBodyFromGeneralGrid(const TGeneralGrid& grid)
{
    BusyCursor busy;
    // The argument is the model, so this picks the model overload that does the copying and not
    // this function again.
    PrintBodyFromGeneralGrid(grid.Model());
}

void PrintBodyFromGeneralGridB(const TGeneralGrid& grid)
{
    BusyCursor busy;
    PrintBodyFromGeneralGridB(grid.Model());
}

void PrintBodyFromGeneralGridEx(const TGeneralGrid& grid, bool dropLastRow)
{
    BusyCursor busy;
    PrintBodyFromGeneralGridEx(grid.Model(), dropLastRow);
}

void PrintBodyFromWideGrid(const TGeneralWGrid& grid)
{
    BusyCursor busy;
    PrintBodyFromWideGrid(grid.Model());
}

// Row 0 of the table is the headings, as the filler expects. Blank rows at the end are left out by
// the filler in either case; skipBlankRows also removes those between filled rows.
void PrintBodyFromTable(const QTableWidget& grid, bool skipBlankRows)
{
    const QmxGridRows rows = gridRowsOf(grid);
    QList<QStringList> table{rows.headings};
    for (const QStringList& row : rows.rows)
        if (!skipBlankRows || std::any_of(row.begin(), row.end(), [](const QString& c) { return !c.trimmed().isEmpty(); }))
            table.append(row);
    // This filler makes no totals test, so a last row reading 合计 is copied like the others. The
    // temporary grid lives until the call returns, which is long enough because the filler copies
    // the texts at once.
    PrintBodyFromSupGrid(RowsCellGrid(std::move(table)), false);
}

void PrintBodyFromTwoWideGrids(const TGeneralWGrid& grid1, const TGeneralWGrid& grid2, const QString& separatorText)
{
    BusyCursor busy;
    PrintBodyFromTwoWideGrids(grid1.Model(), grid2.Model(), separatorText);
}

// ---- hand-overs -------------------------------------------------------------------------------

void EditTemplate(const QString& name)
{
    // The entry is fetched before anything is handed over, so a missing library ends in UserError
    // with no editor opened.
    const auto run = printEntry(printLibrary().RunPrint, "RunPrint");
    run(ownerWindow(), PrintHeadData(), PrintBodyData(), templateFileOf(name));
}

void PreviewTemplate(const QString& name)
{
    const auto run = printEntry(printLibrary().Run_PriveFrm, "Run_PriveFrm");
    run(ownerWindow(), PrintHeadData(), PrintBodyData(), templateFileOf(name), 0);
}

// The report object gets the bare name, while the editor and the preview get the name with ".tpl".
// Owner, template, data and mode must be set before Execute, and status and result are read after
// it.
bool RunReport(const QString& name, int mode, const QString& outputFile)
{
    const auto create = printEntry(printLibrary().CreateReport, "CreateReport");
    std::shared_ptr<print::IPrintReport> report;
    create(report);
    report->SetOwnerHandle(ownerWindow());
    report->SetTemplateName(name);
    report->SetHeadData(PrintHeadData());
    report->SetBodyData(PrintBodyData());
    report->SetMode(mode);
    if (!outputFile.isEmpty())
        report->SetOutputFile(outputFile);
    report->Execute();
    const int status = report->GetStatus();
    // Both tests are needed: status 0 with result 0 counts as not printed.
    return status >= 0 && report->GetResult() > 0;
}

bool PrintReport(const QString& name)
{
    return RunReport(name, print::pmPrint);
}

void HandOverTemplate(const QString& name, QChar mode)
{
    // The letters are compared exactly, so a lower-case 'g' or 'v' falls through to printing.
    if (mode == u'G')
        EditTemplate(name);
    else if (mode == u'V')
        PreviewTemplate(name);
    else
        PrintReport(name);
}

void PreviewFormTemplate(TLedraForm& form, const QString& name)
{
    // The fill has to precede the hand-over, since PreviewTemplate reads the shared packets and
    // knows nothing of the form.
    FillPrintHead(form, true);
    PreviewTemplate(nameOrCaption(form, name));
}

void PrintFormReport(TLedraForm& form, const QString& name)
{
    FillPrintHead(form, true);
    PrintReport(nameOrCaption(form, name));
}

// Unlike RunReport, the form itself is the owner whichever window is active, and Export takes the
// place of SetMode and Execute. The raw status goes back to the caller, who has to judge it.
int ExportFormReport(TLedraForm& form, const QString& name)
{
    FillPrintHead(form, false);
    const auto create = printEntry(printLibrary().CreateReport, "CreateReport");
    std::shared_ptr<print::IPrintReport> report;
    create(report);
    report->SetOwnerHandle(&form);
    report->SetTemplateName(nameOrCaption(form, name));
    report->SetHeadData(PrintHeadData());
    report->SetBodyData(PrintBodyData());
    report->Export();
    return report->GetStatus();
}

} // namespace ledra::forms
