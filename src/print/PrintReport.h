#pragma once

#include "common/data/DataPacket.h"
#include "print/PrintTemplate.h"

#include <QtCore/QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

// The report object through which windows print, preview and export their
// print head and body, and the two entries of the template editor
// (RunPrint) and the print preview (Run_PriveFrm). A template is looked up
// by its name in the template folder; a window without one gets the
// default layout, and a damaged or foreign template falls back to it with a
// message.
namespace ledra::print {

class ReportLayout;

enum PrintMode : int { pmPreview = 0, pmPrint = 1, pmPdf = 2 };

// GetStatus: not negative when the run went through (psCancelled: the user
// stopped it; nothing was printed or written).
enum PrintStatus : int {
    psDone = 0,
    psCancelled = 1,
    psNoPrinter = -2,
    psCannotWrite = -3,
    psNoDevice = -4,
    psNotRun = -5,
};

class IPrintReport {
public:
    virtual ~IPrintReport() = default;
    virtual void SetOwnerHandle(QWidget* owner) = 0;
    // The bare template name (a ".tpl" ending and any folder are dropped).
    virtual void SetTemplateName(const QString& name) = 0;
    virtual void SetHeadData(const DataPacket& head) = 0;
    virtual void SetBodyData(const DataPacket& body) = 0;
    virtual void SetMode(int mode) = 0;
    // The file of PDF mode and of Export; empty: Export asks for it.
    virtual void SetOutputFile(const QString& path) = 0;
    // Pages printed, previewed or written; rows exported.
    virtual int GetResult() const = 0;
    virtual int GetStatus() const = 0;
    virtual void Execute() = 0;
    // The body with its head as a workbook (".xlsx") or as CSV (".csv").
    virtual void Export() = 0;
};

void CreateReport(std::shared_ptr<IPrintReport>& report);
// The template editor on the template file, with the data to try it on.
void RunPrint(QWidget* owner, const DataPacket& head, const DataPacket& body, const QString& templateFile);
// The print preview of the template file.
void Run_PriveFrm(QWidget* owner, const DataPacket& head, const DataPacket& body, const QString& templateFile, int reserved);

// The entries as the forms find them; nullptr when the layer cannot work
// in this process (no application with windows).
struct PrintLibraryEntries {
    void (*RunPrint)(QWidget*, const DataPacket&, const DataPacket&, const QString&) = nullptr;
    void (*Run_PriveFrm)(QWidget*, const DataPacket&, const DataPacket&, const QString&, int) = nullptr;
    void (*CreateReport)(std::shared_ptr<IPrintReport>&) = nullptr;
};
const PrintLibraryEntries* printLibraryEntries();

// Where the templates live (default: the program folder's "template") and
// the print settings file (default: the program folder's "CONFIG.CFG",
// whose QUICKPRINTENTER=YES prints without the printer dialog).
QString templateFolder();
void setTemplateFolder(const QString& folder);
QString printSettingsFile();
void setPrintSettingsFile(const QString& path);

// The template a name stands for with the data: the stored one, else the
// default; `notice` gets the reason when a stored one could not be used.
PrintTemplate resolveTemplate(const QString& name, const DataPacket& head, const DataPacket& body, QString* notice);

// The layer's dealings with the user; the defaults show dialogs, tests
// replace them.
struct PrintInteraction {
    std::function<void(QWidget* owner, const QString& text)> notice;
    // The confirmation of work done at the user's choice (an export).
    std::function<void(QWidget* owner, const QString& text)> confirm;
    // The export file; empty cancels.
    std::function<QString(QWidget* owner, const QString& suggested)> chooseExportFile;
    // The printer dialog; false cancels.
    std::function<bool(QWidget* owner, QPrinter& printer)> choosePrinter;
    // Shows the preview of the layout; the pages shown.
    std::function<int(QWidget* owner, const ReportLayout& layout, const QString& name)> showPreview;
    // Whether a printer is there to print on.
    std::function<bool()> printerAvailable;
    // The template editor; true when it saved.
    std::function<bool(QWidget* owner, const QString& name, const DataPacket& head, const DataPacket& body)> editTemplate;
};
PrintInteraction& interaction();
// The defaults again.
void resetInteraction();

// Writes the PDF of a layout; false with the reason.
bool writePdf(const QString& path, const ReportLayout& layout, const QString& title, QString* error);

} // namespace ledra::print
