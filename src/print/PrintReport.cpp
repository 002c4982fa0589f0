/*
 * Brings a print head and body to a printer, a preview, a PDF, a workbook or a CSV file. A caller
 * puts data, template name and mode into the report object and then calls Execute or Export, which
 * build a ReportLayout from the resolved template and leave a status and a count for the getters.
 * Messages and dialogs go through the functions held by interaction(), so they can be swapped
 * without touching the print path. The template folder and the settings file path are process-wide
 * and read at each use, so a change counts from the next run on.
 */
#include "print/PrintReport.h"

#include "common/format/FileRoutines.h"
#include "common/routines/ConfigCfgFile.h"
#include "print/ReportExport.h"
#include "print/ReportLayout.h"
#include "print/TemplateEditor.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>

namespace ledra::print {

namespace {

// A static inside a function is built at first use, so a setter called while other source files
// still initialise finds a finished string. The settings path below works the same way.
QString& templateFolderSetting()
{
    static QString folder;
    return folder;
}

QString& settingsFileSetting()
{
    static QString path;
    return path;
}

const QString kCaption = QStringLiteral("打印");

PrintInteraction defaultInteraction()
{
    PrintInteraction i;
    i.notice = [](QWidget* owner, const QString& text) { QMessageBox::warning(owner, kCaption, text); };
    i.confirm = [](QWidget* owner, const QString& text) { QMessageBox::information(owner, QStringLiteral("提示"), text); };
    i.chooseExportFile = [](QWidget* owner, const QString& suggested) {
        return QFileDialog::getSaveFileName(owner, QStringLiteral("导出"), suggested,
                                            QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)"));
    };
    i.choosePrinter = [](QWidget* owner, QPrinter& printer) {
        QPrintDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    };
    i.showPreview = [](QWidget* owner, const ReportLayout& layout, const QString& name) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setPageLayout(layout.pageLayout());
        printer.setDocName(name);
        QPrintPreviewDialog dialog(&printer, owner);
        dialog.setWindowTitle(QStringLiteral("打印预览 - %1").arg(name));
        // The dialog emits paintRequested whenever it needs its pages, possibly more than once, so
        // render must be repeatable. Capturing the layout by reference holds because exec returns
        // only after the dialog is closed, while the caller still has the layout.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&layout](QPrinter* p) { layout.render(*p); });
        dialog.exec();
        return layout.pageCount();
    };
    // Asked at each call, so a printer added while the program runs is seen.
    i.printerAvailable = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
    i.editTemplate = [](QWidget* owner, const QString& name, const DataPacket& head, const DataPacket& body) {
        TemplateEditor editor(name, head, body, owner);
        return editor.exec() == QDialog::Accepted;
    };
    return i;
}

// Columns whose field the body no longer has are dropped; a template that
// keeps none of them is of no use for this body.
bool fitTemplateToBody(PrintTemplate& tpl, const DataPacket& body)
{
    // A body without fields gives nothing to compare with; without this exit a template would be
    // turned down for every print that has only a head.
    if (body.fieldCount() == 0)
        return true;
    QList<ColumnSpec> kept;
    for (const ColumnSpec& c : tpl.columns)
        if (body.fieldIndex(c.field) >= 0)
            kept.append(c);
    if (kept.isEmpty())
        return false;
    // Assigned only after the check for an empty list, so a refused template keeps its columns.
    // Template columns A, B, C on a body with A and C leave A and C, in the template's order.
    tpl.columns = kept;
    return true;
}

// One print job with its data. It can be run again: each Execute or Export overwrites the status
// and result of the run before.
class PrintReport final : public IPrintReport {
public:
    void SetOwnerHandle(QWidget* owner) override { m_owner = owner; }
    void SetTemplateName(const QString& name) override { m_name = plainTemplateName(name); }
    void SetHeadData(const DataPacket& head) override { m_head = head; }
    void SetBodyData(const DataPacket& body) override { m_body = body; }
    void SetMode(int mode) override { m_mode = mode; }
    void SetOutputFile(const QString& path) override { m_output = path; }
    int GetResult() const override { return m_result; }
    int GetStatus() const override { return m_status; }
    void Execute() override;
    void Export() override;

private:
    ReportLayout layout();
    // Sets both values together, so a cancelled or failed run falls back to result 0 and cannot
    // show the count of an earlier run.
    void finish(int status, int result = 0)
    {
        m_status = status;
        m_result = result;
    }

    QWidget* m_owner = nullptr;
    // An empty name becomes the placeholder 未命名, so a job without SetTemplateName still has a
    // title and a file name.
    QString m_name = plainTemplateName(QString());
    DataPacket m_head, m_body;
    int m_mode = pmPrint;
    QString m_output;
    int m_status = psNotRun;
    int m_result = 0;
};

// Reads the template anew for each run, so one saved in between takes effect. A notice about an
// unusable template does not stop the run, because resolveTemplate still returns the default
// layout.
ReportLayout PrintReport::layout()
{
    QString notice;
    PrintTemplate tpl = resolveTemplate(m_name, m_head, m_body, &notice);
    if (!notice.isEmpty())
        interaction().notice(m_owner, notice);
    return ReportLayout(std::move(tpl), m_head, m_body);
}

void PrintReport::Execute()
{
    const ReportLayout pages = layout();
    switch (m_mode) {
    case pmPreview:
        finish(psDone, interaction().showPreview(m_owner, pages, m_name));
        return;
    case pmPdf: {
        QString error;
        if (!writePdf(m_output, pages, m_name, &error)) {
            interaction().notice(m_owner, QStringLiteral("不能写入文件 %1：%2").arg(m_output, error));
            finish(psCannotWrite);
            return;
        }
        finish(psDone, pages.pageCount());
        return;
    }
    // Any mode but preview and PDF prints, unknown numbers included.
    default:
        break;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(pages.pageLayout());
    printer.setDocName(m_name);
    const ConfigCfgMatch quick = findConfigCfgKey(printSettingsFile(), QStringLiteral("QUICKPRINTENTER"));
    // The dialog is skipped only when the key is found and reads YES in any letter case. A missing
    // key or a value such as 1 keeps it.
    bool withDialog = !(quick.found && quick.value.compare(u"YES", Qt::CaseInsensitive) == 0);
    if (!interaction().printerAvailable()) {
        // No printer: the printer dialog offers the PDF file, as the
        // preview's print does (its file is asked there, also under
        // QUICKPRINTENTER=YES).
        printer.setOutputFormat(QPrinter::PdfFormat);
        // m_name has passed plainTemplateName and holds no path separators, so the proposed file
        // lies directly in the Documents folder.
        printer.setOutputFileName(
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(m_name + QStringLiteral(".pdf")));
        withDialog = true;
    }
    if (withDialog && !interaction().choosePrinter(m_owner, printer)) {
        finish(psCancelled);
        return;
    }
    // A negative count means that nothing could be painted; otherwise it is the page count that
    // becomes the result.
    const int painted = pages.render(printer);
    if (painted < 0) {
        interaction().notice(m_owner, QStringLiteral("打印机 %1 不能打印。").arg(printer.printerName()));
        finish(psNoDevice);
        return;
    }
    finish(psDone, painted);
}

// A path set beforehand is used without asking. The ending picks the format: "a.CSV" gives CSV,
// "a" becomes "a.xlsx", and any other ending keeps its name and gets workbook content.
void PrintReport::Export()
{
    QString path = m_output;
    const bool chosen = path.isEmpty();
    if (chosen)
        path = interaction().chooseExportFile(m_owner, m_name + QStringLiteral(".xlsx"));
    if (path.isEmpty()) {
        finish(psCancelled);
        return;
    }
    const bool csv = path.endsWith(u".csv", Qt::CaseInsensitive);
    if (!csv && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");
    // The layout is built only once the file is known, so a cancelled export shows no message
    // about the template.
    const ExportSheet sheet = exportSheetOf(layout(), m_name);
    QString error;
    const bool written = csv ? writeCsv(path, sheet, &error) : writeWorkbook(path, sheet, &error);
    if (!written) {
        interaction().notice(m_owner, QStringLiteral("不能写入文件 %1：%2").arg(path, error));
        finish(psCannotWrite);
        return;
    }
    // The result of an export counts body rows, not pages.
    finish(psDone, int(m_body.rowCount()));
    // A file the user chose is confirmed where it went (a caller's own file is not).
    if (chosen && interaction().confirm)
        interaction().confirm(m_owner,
                              QStringLiteral("数据文件成功导出，文件路径：") + QDir::toNativeSeparators(path) + QStringLiteral("。"));
}

} // namespace

// One set for the whole process, returned by reference so that single functions can be replaced.
// Each replacement must be callable, as calling an empty std::function throws; only confirm is
// tested before its call.
PrintInteraction& interaction()
{
    static PrintInteraction current = defaultInteraction();
    return current;
}

void resetInteraction()
{
    // Assigns into the same object, so references taken earlier stay valid and see the defaults.
    interaction() = defaultInteraction();
}

QString templateFolder()
{
    const QString& f = templateFolderSetting();
    // An empty setting stands for the default, so setting an empty folder brings the default back.
    return f.isEmpty() ? GetExeDir() + QStringLiteral("/template") : f;
}

void setTemplateFolder(const QString& folder)
{
    templateFolderSetting() = folder;
}

QString printSettingsFile()
{
    const QString& f = settingsFileSetting();
    return f.isEmpty() ? GetExeDir() + u'/' + kConfigCfgFileName.toString() : f;
}

void setPrintSettingsFile(const QString& path)
{
    settingsFileSetting() = path;
}

PrintTemplate resolveTemplate(const QString& name, const DataPacket& head, const DataPacket& body, QString* notice)
{
    const QString path = templateFilePath(templateFolder(), name);
    QString error;
    // loadTemplateFile leaves the error empty when there is no file. A name without a template
    // therefore gets the default layout silently, while a damaged or unfitting file leads to a
    // notice.
    if (auto stored = loadTemplateFile(path, &error)) {
        if (fitTemplateToBody(*stored, body))
            return *stored;
        error = QStringLiteral("模板的列在表体中都不存在");
    }
    if (!error.isEmpty() && notice)
        *notice = QStringLiteral("打印模板 %1 不能使用（%2），改用默认格式。").arg(QFileInfo(path).fileName(), error);
    return defaultTemplate(plainTemplateName(name), head, body);
}

bool writePdf(const QString& path, const ReportLayout& layout, const QString& title, QString* error)
{
    // The writer reports no file errors; find them first.
    if (!checkWritable(path, error))
        return false;
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Ledra"));
    writer.setPageLayout(layout.pageLayout());
    if (layout.render(writer) < 0) {
        if (error)
            *error = QStringLiteral("不能生成 PDF");
        return false;
    }
    return true;
}

void CreateReport(std::shared_ptr<IPrintReport>& report)
{
    report = std::make_shared<PrintReport>();
}

void RunPrint(QWidget* owner, const DataPacket& head, const DataPacket& body, const QString& templateFile)
{
    // Whether the editor saved is not passed on to the caller.
    interaction().editTemplate(owner, plainTemplateName(templateFile), head, body);
}

// The last parameter is not read, but the signature has to match the function pointer in
// PrintLibraryEntries.
void Run_PriveFrm(QWidget* owner, const DataPacket& head, const DataPacket& body, const QString& templateFile, int)
{
    std::shared_ptr<IPrintReport> report;
    CreateReport(report);
    report->SetOwnerHandle(owner);
    report->SetTemplateName(templateFile);
    report->SetHeadData(head);
    report->SetBodyData(body);
    report->SetMode(pmPreview);
    report->Execute();
}

// The application is looked up at each call: one made before the QApplication exists gets nullptr,
// a later one gets the table. The table is static, so the pointer stays valid.
const PrintLibraryEntries* printLibraryEntries()
{
    static const PrintLibraryEntries entries{&RunPrint, &Run_PriveFrm, &CreateReport};
    // Pages are laid out with the fonts of a running application with windows.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return &entries;
}

} // namespace ledra::print
