#pragma once

// The report workbook: page 0 the format page, pages 1..n data pages that
// are computed copies of it; the property list and key list that the report
// file carries; the calculation of a data page through the formula analyzer
// and the cell access the analyzer uses.

#include "report/engine/book/SpreadSheetBook.h"
#include "report/engine/workbook/ReportEditing.h"

#include <QtCore/QDate>
#include <QtCore/QStringList>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace ledra::report {

class TYFAnalyzer;
class TReportLedger;

enum TlcCellCalcState : std::uint8_t { lccsBegin, lccsBusy, lccsEnd };

// Receives the progress of a page calculation (the progress window).
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void Start(const QString& text) = 0;
    virtual void SetMax(int n) = 0;
    virtual void SetPosition(int n) = 0;
    virtual void Finish() = 0;
};

// The page setup record, kept in the property "_PAGESETUP".
struct TlcSheetPageSetup {
    int pageWidth = 2100, pageHeight = 2970, paperNumber = 9, orientation = 0;
    int marginLeft = 190, marginTop = 250, marginRight = 190, marginBottom = 250;
    int headerDistance = 130, footerDistance = 130;
    bool centerHorizontally = false, centerVertically = false, reverseTitlesOnEvenPages = false;
    QStringList headerTitles[3], footerTitles[3];
    int headerAlign[3] = {0, 0, 0}, footerAlign[3] = {0, 0, 0};
    int scaleMode = 0, scaleFactor = 100, fitPagesWide = 1, fitPagesTall = 1;
    bool operator==(const TlcSheetPageSetup&) const = default;
};

// The report window's row headers are this wide and its column headers
// this tall (screen pixels); the page view takes them off the printable area.
inline constexpr int kRowHeaderWidth = 40;
// The key types of a period: the year and the month ('m' of the accounting
// functions reads the month key of the page being computed).
inline constexpr int kYearKey = 3;
inline constexpr int kMonthKey = 4;
inline constexpr int kColumnHeaderHeight = 20;

// A formula cell that could not be computed, with the message it shows.
struct CalcError {
    int page = 0;
    int col = 0;
    int row = 0;
    QString message;
};

class TlcCustomSheetBook : public TcxSpreadSheetBook {
public:
    TlcCustomSheetBook();
    ~TlcCustomSheetBook() override;

    // Storage. Errors are UserError with the message for the user.
    void LoadFromFile(const QString& fileName);
    void LoadFromBytes(const QByteArray& bytes);
    void SaveToFile(const QString& fileName, bool plainSpreadsheet = false);
    QByteArray SaveToBytes(bool plainSpreadsheet = false);

    // Pages.
    int AddDataPage();
    void ApplyFormatPage(int source, int target);
    void deleteSheet(int index) override;
    int ActivePageIndex() const { return activePage(); }
    int FindPageByCaption(const QString& caption) const;
    void resetDataPageCounter() { m_dataPageCounter = 0; }
    // The data page of a period (a statement opened from the client for its
    // log-in period): the page whose year and month keys hold the period,
    // else a new one with those keys set (where the book defines them); its
    // index. 0 when the book defines no month key, so that its month
    // formulas would have no period (nothing is added then).
    int PreparePeriodPage(int year, int month);

    // Calculation: every formula of the page; the cells whose formula failed
    // show the message and are listed in the result.
    std::vector<CalcError> CalcPage(int page);
    std::vector<CalcError> CalcAllPages();
    void setProgressSink(ProgressSink* sink) { m_progress = sink; }
    bool calculating() const { return m_calculating; }

    // Cell access of the analyzer; page 0 stands for the active page.
    QString GetCellText(int page, int col, int row) const;
    void SetCellText(int page, int col, int row, const QString& text);
    TlcCellCalcState GetCellCalcState(int col, int row) const;
    void SetCellCalcState(int col, int row, TlcCellCalcState state);
    QString GetFormulaText(int col, int row) const;
    bool IsFormulaValid(const QString& formula);
    QString EvaluateFormula(const QString& formula);
    QString GetFileCellValue(const QString& fileName, const QString& cellRef, const QString& pageText, const QString& pageSelector);

    // Formula cells.
    void SetFormula(int col, int row, const QString& formula);

    // Keys.
    void SetKey(int col, int row, const QString& value, int keyType);
    void DeleteKey(int keyType);
    void SetKeyValue(int page, int keyType, const QString& value);
    void SetKeyValueAllPages(int keyType, const QString& value);
    QString GetKeyValue(int page, int keyType) const;
    QString GetActivePageKeyValue(int keyType) const { return GetKeyValue(activePage(), keyType); }
    std::pair<int, int> GetKeyPosition(int keyType) const;
    std::set<int> GetKeyTypes() const;
    int FindPageByKey(int keyType, const QString& value) const;
    static QString KeyCaption(int keyType, const QString& value);
    bool IsHasKey() const { return !m_keyList.isEmpty(); }

    // Properties.
    QString GetProperty(const QString& name) const { return valueOf(m_propertyList, name); }
    void SetProperty(const QString& name, const QString& value) { setValueOf(m_propertyList, name, value); }
    const QStringList& propertyList() const { return m_propertyList; }
    const QStringList& keyList() const { return m_keyList; }

    // Page setup, kept as the property "_PAGESETUP" (29 items).
    TlcSheetPageSetup pageSetup;
    void SavePageSetup();
    void LoadPageSetup();
    // Page view ("分页预览"): the active page's switch; switching it on gives
    // every page the printable area of the page setup (the paper less the
    // margins, at 96 pixels per inch, less the row and column headers).
    bool ShowPage() const { return sheet(activePage()).showPage; }
    void SetShowPage(bool on);

    QString FormulaCaption() const { return sheet(0).formulaCaption; }
    void SetFormulaCaption(const QString& caption) { sheet(0).formulaCaption = caption; }
    void SetFormulaFontColor(std::uint32_t rgb) { formulaColorIndex = nearestPaletteIndex(rgb); }
    void SetKeyFontColor(std::uint32_t rgb) { keyColorIndex = nearestPaletteIndex(rgb); }

    // The log-in date that DAY, MONTH, SEASON and YEAR read.
    QDate loginDate = QDate::currentDate();
    // The books the accounting functions read (not owned; none: they
    // answer that they need the books).
    TReportLedger* ledger = nullptr;
    // The named editing steps of the format page.
    TReportHistory history{*this};

    // Cell references: "ab12" is column 27, row 11.
    static void ParseCellRef(const QString& text, int* col, int* row);
    static int CellRefCol(const QString& text);
    static int CellRefRow(const QString& text);
    static bool IsCellRef(const QString& text);

private:
    static QString valueOf(const QStringList& list, const QString& name);
    static void setValueOf(QStringList& list, const QString& name, const QString& value);
    void afterLoad();
    void beforeSave();
    void markBusyCells();

    QStringList m_propertyList;
    QStringList m_keyList;
    std::map<QString, std::unique_ptr<TlcCustomSheetBook>> m_fileCache;
    std::unique_ptr<TYFAnalyzer> m_analyzer;
    ProgressSink* m_progress = nullptr;
    int m_dataPageCounter = 0;

    bool m_calculating = false;
    int m_calcCols = 0;
    int m_calcRows = 0;
    std::vector<QString> m_results;         // [col * rows + row]
    std::vector<TlcCellCalcState> m_states; // [col * rows + row]
    int m_calcPage = -1;
};

// The concrete workbook of a report window.
class TlcSheetBook : public TlcCustomSheetBook {};

} // namespace ledra::report
