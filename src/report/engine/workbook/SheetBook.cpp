/*
 * Builds, stores and computes the report workbook. Page 0 holds the layout and the formulas;
 * ApplyFormatPage copies it onto a data page while keeping what was typed there. CalcPage makes
 * that copy first, then runs the page's formulas through the shared analyzer, with results and
 * states held in m_results and m_states until the display texts are written at the end. Keys and
 * properties live in two lists of "name=value" lines, which are turned into text before a save and
 * back into lists after a load. Page setup is packed into one such property, so it has to be saved
 * before the lists are written and loaded after they are read.
 */
#include "report/engine/workbook/SheetBook.h"

// Map: creation and storage; pages (data pages, the format page copy);
// page calculation and the analyzer's cell access; cell references; keys;
// properties and the page setup text.

#include "report/engine/file/ExcelFileReader.h"
#include "report/engine/file/ExcelFileWriter.h"
#include "report/engine/formula/FormulaAnalyzer.h"
#include "report/engine/formula/FormulaError.h"

#include "common/error/UserError.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace ledra::report {

namespace {

const QString kFormatPageCaption = QStringLiteral("格式页");

// Accepts both line endings and drops empty lines, so the line break that textOf puts after the
// last line adds no empty entry on reading back.
QStringList linesOf(const QString& text)
{
    QStringList lines;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

QString textOf(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Without '=' indexOf gives -1, and left(-1) returns the whole string, so such a line is its own
// name.
QString nameOf(const QString& line)
{
    return line.left(line.indexOf(u'='));
}

QString keyName(int keyType)
{
    return QStringLiteral("KeyType[%1]").arg(keyType);
}
// The name ends with exactly what keyName gives. DeleteKey and FindPageByKey rely on this to find
// the page values of a key type.
QString pageKeyName(int page, int keyType)
{
    return QStringLiteral("Sheet[%1]KeyType[%2]").arg(page).arg(keyType);
}

// Replaces the first line with that name, ignoring letter case, or appends a new one. An empty
// value still leaves a "name=" line; removing lines is the work of setValueOf.
void setLine(QStringList& list, const QString& name, const QString& value)
{
    for (QString& line : list) {
        if (nameOf(line).compare(name, Qt::CaseInsensitive) == 0) {
            line = name + QLatin1Char('=') + value;
            return;
        }
    }
    list.append(name + QLatin1Char('=') + value);
}

// Delimited text: items holding a blank, a comma or a double quote are quoted.
QString delimited(const QStringList& items)
{
    QStringList out;
    for (const QString& item : items) {
        // Quotes inside a quoted item are doubled: the item A "x" is written as "A ""x""", which
        // undelimited turns back into the same item.
        if (item.contains(u' ') || item.contains(u',') || item.contains(u'"'))
            out.append(QLatin1Char('"') + QString(item).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"'));
        else
            out.append(item);
    }
    return out.join(u',');
}

// Reverses delimited with one pass and a flag for being inside quotes. Commas count as separators
// only outside quotes, so "a ""b""",c gives the two items a "b" and c.
QStringList undelimited(const QString& text)
{
    QStringList items;
    QString item;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted item stands for one quote. This test must come
            // before the one for a closing quote, or the first of the pair would end the item.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                item += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                item += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            items.append(item);
            item.clear();
        } else {
            item += c;
        }
    }
    // The last item has no comma after it. Empty text therefore gives one empty item, and a
    // trailing comma gives an empty last item, which keeps the item count exact for LoadPageSetup.
    items.append(item);
    return items;
}

} // namespace

// ---- creation and storage ------------------------------------------------------

TlcCustomSheetBook::TlcCustomSheetBook()
    : m_analyzer(std::make_unique<TYFAnalyzer>(this))
{
    sheet(0).setCaption(kFormatPageCaption);
    sheet(0).setDataPage(false);
    formulaColorIndex = 0;
    keyColorIndex = 2;
    m_dataPageCounter = pageCount() - 1;
}

// Defined here because the header only declares TYFAnalyzer, and the unique_ptr member needs the
// complete type to destroy it.
TlcCustomSheetBook::~TlcCustomSheetBook() = default;

// Throws UserError when the name is not that of a regular file or the file can't be opened; the
// book is not touched in that case.
void TlcCustomSheetBook::LoadFromFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    QFile file(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("错误的文件名： %1 。").arg(fileName));
    LoadFromBytes(file.readAll());
}

void TlcCustomSheetBook::LoadFromBytes(const QByteArray& bytes)
{
    TcxExcelFileReader::load(*this, bytes);
    afterLoad();
}

// Rebuilds what the book keeps in its own form from the texts that were read. LoadPageSetup comes
// last because it looks up its property in m_propertyList.
void TlcCustomSheetBook::afterLoad()
{
    for (int i = 0; i < pageCount(); ++i)
        sheet(i).setDataPage(i != 0);
    m_keyList = linesOf(cellListText);
    m_propertyList = linesOf(propertyListText);
    LoadPageSetup();
}

void TlcCustomSheetBook::beforeSave()
{
    // Page 0 gets its fixed caption back at each save, whatever it was renamed to.
    sheet(0).setCaption(kFormatPageCaption);
    cellListText = textOf(m_keyList);
    propertyListText = textOf(m_propertyList);
}

QByteArray TlcCustomSheetBook::SaveToBytes(bool plainSpreadsheet)
{
    // Must run before beforeSave: it puts pageSetup into m_propertyList, which beforeSave then
    // turns into the stored text. The other way round, the file would get the previous page setup.
    SavePageSetup();
    beforeSave();
    return saveBookToBytes(*this, plainSpreadsheet);
}

void TlcCustomSheetBook::SaveToFile(const QString& fileName, bool plainSpreadsheet)
{
    // The whole content is built before the file is opened, so an error while building it leaves
    // the disk alone.
    const QByteArray bytes = SaveToBytes(plainSpreadsheet);
    // Written beside and renamed at the end: a failed save keeps the old file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw UserError(QStringLiteral("不能保存文件 %1 ：%2").arg(fileName, file.errorString()));
}

// ---- pages ----------------------------------------------------------------------

int TlcCustomSheetBook::AddDataPage()
{
    // The limit counts the format page too, so a book holds at most 255 data pages.
    if (pageCount() >= 256)
        throw UserError(QStringLiteral("数据页已到最大值，不能再插入数据页。"));
    addSheet();
    ++m_dataPageCounter;
    const int page = pageCount() - 1;
    ApplyFormatPage(0, page);
    sheet(page).setCaption(QStringLiteral("第%1页").arg(m_dataPageCounter));
    // Returns the new page count, not the index; the index of the added page is one less.
    return pageCount();
}

// Looks for the first data page that matches the period before adding one. A book without a year
// key is matched by month alone. The result 0 can't be mistaken for a data page, since those start
// at 1.
int TlcCustomSheetBook::PreparePeriodPage(int year, int month)
{
    const std::set<int> keys = GetKeyTypes();
    if (!keys.count(kMonthKey))
        return 0;
    const QString yearText = QString::number(year), monthText = QString::number(month);
    for (int page = 1; page < pageCount(); ++page)
        if (GetKeyValue(page, kMonthKey) == monthText && (!keys.count(kYearKey) || GetKeyValue(page, kYearKey) == yearText))
            return page;
    AddDataPage();
    const int page = pageCount() - 1;
    // Has no effect in a book that defines no year key, because SetKeyValue ignores key types that
    // have no place in the book.
    SetKeyValue(page, kYearKey, yearText);
    SetKeyValue(page, kMonthKey, monthText);
    return page;
}

// Replaces the target page by the source page but carries over the texts of the target's input and
// key cells. Does nothing for equal or invalid page indexes.
void TlcCustomSheetBook::ApplyFormatPage(int source, int target)
{
    if (source == target || source < 0 || target < 0 || source >= pageCount() || target >= pageCount())
        return;
    struct Kept {
        int col, row;
        QString text;
        std::uint8_t keyCode;
    };
    // Collected before the assign below, which replaces the cells these texts are read from.
    std::vector<Kept> kept;
    TcxSSBookSheet& to = sheet(target);
    for (const auto& [key, c] : to.cells()) {
        if ((c.kind == ckInput || c.kind == ckKey) && !c.text.isEmpty())
            kept.push_back({TcxSSBookSheet::colOfKey(key), TcxSSBookSheet::rowOfKey(key), c.text, c.keyCode});
    }
    // The caption belongs to the data page, so it is saved across the copy.
    const QString caption = to.caption();
    to.assign(sheet(source));
    to.setCaption(caption);
    // The kind a cell has in the new layout decides what happens to the kept text: a key cell also
    // gets its caption back, an input or normal cell becomes an input cell with the text, and for
    // other kinds, such as a formula, the old text is dropped.
    for (const Kept& k : kept) {
        const ReportCell* now = to.cell(k.col, k.row);
        // A position without a cell object takes the default kind of the sheet.
        const std::uint8_t kind = now ? now->kind : to.defaultKind();
        if (kind == ckKey) {
            to.setText(k.col, k.row, k.text, false);
            ReportCell& c = to.cellObject(k.col, k.row);
            c.keyCode = k.keyCode;
            c.displayText = KeyCaption(k.keyCode, k.text);
        } else if (kind == ckInput || kind == ckNormal) {
            to.setText(k.col, k.row, k.text);
            to.cellObject(k.col, k.row).kind = ckInput;
        }
    }
}

// Ignores the request for page 0, since the rest of the class relies on the format page being
// there.
void TlcCustomSheetBook::deleteSheet(int index)
{
    if (index == 0)
        return;
    TcxSpreadSheetBook::deleteSheet(index);
}

// Compares exactly, letter case included, and searches the format page too. The first match wins;
// -1 means none.
int TlcCustomSheetBook::FindPageByCaption(const QString& caption) const
{
    for (int i = 0; i < pageCount(); ++i)
        if (sheet(i).caption() == caption)
            return i;
    return -1;
}

// Writes to the format page alone. Data pages receive the formula when ApplyFormatPage next runs
// for them, which CalcPage does at its start. The cell shows the sheet's formula caption, not the
// formula text.
void TlcCustomSheetBook::SetFormula(int col, int row, const QString& formula)
{
    TcxSSBookSheet& s = sheet(0);
    s.setText(col, row, formula, false);
    s.setKind(col, row, ckFormula);
    s.cellObject(col, row).keyCode = 0;
    s.cellObject(col, row).displayText = s.formulaCaption;
}

// ---- calculation ------------------------------------------------------------------

std::vector<CalcError> TlcCustomSheetBook::CalcPage(int page)
{
    std::vector<CalcError> errors;
    if (page < 1 || page >= pageCount())
        return errors;
    // GetCellText, SetCellText and GetFormulaText take the active page as the current one, so the
    // page has to be active before a formula is evaluated. It stays active afterwards.
    setActivePage(page);
    if (m_progress)
        m_progress->Start(QStringLiteral("正在计算第[%1]个数据表页，请等待...").arg(page));
    // Must come before the sizes are read and the result arrays are allocated, because the copy
    // can change the page's columns, rows and formulas.
    ApplyFormatPage(0, page);
    TcxSSBookSheet& s = sheet(page);
    m_calcCols = s.colCount();
    m_calcRows = s.rowCount();
    m_results.assign(std::size_t(m_calcCols) * std::size_t(m_calcRows), QString());
    m_states.assign(m_results.size(), lccsBegin);
    m_calcPage = page;
    m_calculating = true;
    if (m_progress)
        m_progress->SetMax(m_calcCols * m_calcRows);

    // Ends the calculation on each way out, also when an exception other than UserError leaves the
    // loop. Dropping the file cache makes the next calculation read other report files afresh.
    struct Finish {
        TlcCustomSheetBook* book;
        ~Finish()
        {
            book->m_calculating = false;
            book->m_calcPage = -1;
            book->m_results.clear();
            book->m_states.clear();
            book->m_calcCols = book->m_calcRows = 0;
            book->m_fileCache.clear();
            if (book->m_progress)
                book->m_progress->Finish();
        }
    } finish{this};

    // Positions of the formula cells met, failed ones included; the display texts are written from
    // this list after the loop.
    std::vector<std::pair<int, int>> formulas;
    int position = 0;
    for (int row = 0; row < m_calcRows; ++row) {
        for (int col = 0; col < m_calcCols; ++col) {
            if (m_progress)
                m_progress->SetPosition(++position);
            const ReportCell* c = s.cell(col, row);
            if (!c || c->kind != ckFormula || c->text.trimmed().isEmpty())
                continue;
            try {
                // One cut serves the check and the computation.
                m_analyzer->SetFormula(c->text);
                m_analyzer->Check();
                // The cell may be finished already, through a result stored by SetCellText or
                // through an earlier failure that marked it. It is then not computed a second
                // time.
                if (GetCellCalcState(col, row) == lccsBegin) {
                    SetCellCalcState(col, row, lccsBusy);
                    const QString value = m_analyzer->Evaluate();
                    // Results are laid out column by column: with 3 rows, column 2, row 1 is at 2
                    // * 3 + 1 = 7.
                    m_results[std::size_t(col) * std::size_t(m_calcRows) + std::size_t(row)] = value;
                    SetCellCalcState(col, row, lccsEnd);
                }
            } catch (const UserError& e) {
                // The failing formula and those waiting for it show the message, marked red.
                for (int bc = 0; bc < m_calcCols; ++bc) {
                    for (int br = 0; br < m_calcRows; ++br) {
                        const std::size_t at = std::size_t(bc) * std::size_t(m_calcRows) + std::size_t(br);
                        // The current cell is tested by position as well, because an error in
                        // SetFormula or Check comes before it is marked busy.
                        if (m_states[at] != lccsBusy && !(bc == col && br == row))
                            continue;
                        // Setting the state to lccsEnd keeps the loop from computing a waiting
                        // cell again when it gets there, so its message stays and the error is
                        // listed once.
                        m_results[at] = e.message();
                        m_states[at] = lccsEnd;
                        ReportCell& marked = s.cellObject(bc, br);
                        marked.style = filled(marked.style, 2);
                        errors.push_back({page, bc, br, e.message()});
                    }
                }
            }
            formulas.emplace_back(col, row);
        }
    }
    if (m_progress)
        m_progress->Start(QStringLiteral("正在刷新第[%1]个表页结果，请等待...").arg(page));
    // Display texts change only now; during the loop, readers of this page get formula results
    // from m_results.
    for (const auto& [col, row] : formulas)
        s.cellObject(col, row).displayText = m_results[std::size_t(col) * std::size_t(m_calcRows) + std::size_t(row)];
    return errors;
}

// A formula that fails with UserError does not stop the run: its error is collected and the next
// page follows. The last data page is left active.
std::vector<CalcError> TlcCustomSheetBook::CalcAllPages()
{
    std::vector<CalcError> errors;
    for (int page = 1; page < pageCount(); ++page) {
        setActivePage(page);
        for (CalcError& e : CalcPage(page))
            errors.push_back(std::move(e));
    }
    return errors;
}

// Input and normal cells give their own text, formula and key cells their shown value. An invalid
// page or a missing cell gives an empty text.
QString TlcCustomSheetBook::GetCellText(int page, int col, int row) const
{
    if (page < 0 || page >= pageCount())
        return {};
    if (page == 0)
        page = activePage();
    const ReportCell* c = sheet(page).cell(col, row);
    if (!c)
        return {};
    if (c->kind != ckFormula && c->kind != ckKey)
        return c->text;
    // The display text is still that of before the run, so the page being computed is read from
    // the result array; an empty text there can mean that nothing has been stored yet.
    if (m_calculating && page == m_calcPage) {
        if (col < 0 || row < 0 || col >= m_calcCols || row >= m_calcRows)
            return {};
        return m_results[std::size_t(col) * std::size_t(m_calcRows) + std::size_t(row)];
    }
    return c->displayText;
}

// A formula or key cell keeps its own text: the value goes to the result array while its page is
// being computed, otherwise to the display text. Other cells have their text replaced.
void TlcCustomSheetBook::SetCellText(int page, int col, int row, const QString& text)
{
    if (page < 0 || page >= pageCount() || col < 0 || row < 0)
        return;
    if (page == 0)
        page = activePage();
    TcxSSBookSheet& s = sheet(page);
    const ReportCell* c = s.cell(col, row);
    if (!c || (c->kind != ckFormula && c->kind != ckKey)) {
        s.setText(col, row, text);
        return;
    }
    if (m_calculating && page == m_calcPage) {
        if (col < m_calcCols && row < m_calcRows) {
            const std::size_t at = std::size_t(col) * std::size_t(m_calcRows) + std::size_t(row);
            m_results[at] = text;
            // Marked finished so that CalcPage keeps this value and does not evaluate the cell
            // over it.
            m_states[at] = lccsEnd;
        }
        return;
    }
    s.cellObject(col, row).displayText = text;
}

// Positions outside the computed area count as finished. With no calculation running the area is 0
// by 0, so the answer is lccsEnd then too.
TlcCellCalcState TlcCustomSheetBook::GetCellCalcState(int col, int row) const
{
    if (col < 0 || row < 0 || col >= m_calcCols || row >= m_calcRows)
        return lccsEnd;
    return m_calculating ? m_states[std::size_t(col) * std::size_t(m_calcRows) + std::size_t(row)] : lccsBegin;
}

void TlcCustomSheetBook::SetCellCalcState(int col, int row, TlcCellCalcState state)
{
    // Stricter than GetCellCalcState: a position outside the area is an error here, and with no
    // calculation running that is true of any position.
    if (col < 0 || row < 0 || col >= m_calcCols || row >= m_calcRows)
        throw FormulaError(QStringLiteral("GetCellCalculated: 行列索引越界"));
    if (m_calculating)
        m_states[std::size_t(col) * std::size_t(m_calcRows) + std::size_t(row)] = state;
}

QString TlcCustomSheetBook::GetFormulaText(int col, int row) const
{
    const ReportCell* c = sheet(activePage()).cell(col, row);
    return c && c->kind == ckFormula ? c->text : QString();
}

// Leaves the formula loaded in the shared analyzer; EvaluateFormula depends on this.
bool TlcCustomSheetBook::IsFormulaValid(const QString& formula)
{
    m_analyzer->SetFormula(formula);
    return m_analyzer->Check();
}

QString TlcCustomSheetBook::EvaluateFormula(const QString& formula)
{
    IsFormulaValid(formula);
    return m_analyzer->Evaluate();
}

// Reads a cell of another report file. Without a selector pageText is a page number, with one it
// is a key value to search for. The other book is not computed, so a formula cell gives the
// display text it was loaded with. A page that can't be found gives an empty text.
QString TlcCustomSheetBook::GetFileCellValue(const QString& fileName, const QString& cellRef, const QString& pageText,
                                             const QString& pageSelector)
{
    if (fileName.isEmpty())
        return {};
    auto it = m_fileCache.find(fileName);
    if (it == m_fileCache.end()) {
        // Entered in the cache only after loading succeeded, so a file that failed is tried again
        // at the next reference.
        auto other = std::make_unique<TlcSheetBook>();
        other->LoadFromFile(fileName);
        it = m_fileCache.emplace(fileName, std::move(other)).first;
    }
    const TlcCustomSheetBook& other = *it->second;
    int page = -1;
    if (pageSelector.isEmpty()) {
        bool ok = false;
        page = pageText.trimmed().toInt(&ok);
        if (!ok)
            page = -1;
    } else {
        const QChar letter = pageSelector[0].toUpper();
        // The selector's first letter picks the key type: J the season (6), M the month (4), Y the
        // year (3). For another letter no page is found and the result is empty.
        const int keyType = letter == u'J' ? 6 : (letter == u'M' ? 4 : (letter == u'Y' ? 3 : 0));
        page = keyType ? other.FindPageByKey(keyType, pageText) : -1;
    }
    return other.GetCellText(page, CellRefCol(cellRef), CellRefRow(cellRef));
}

// ---- cell references --------------------------------------------------------------

void TlcCustomSheetBook::ParseCellRef(const QString& text, int* col, int* row)
{
    // Splits the text at the first digit. Columns are zero-based, with one or two letters: "BC7"
    // gives 2 * 26 + 2 = 54 and row 6. Three letters, or a character outside A to Z, give column
    // -1. The row is -2 when the rest is no number and -1 for row number 0, so IsCellRef can
    // simply test for negative values.
    qsizetype i = 0;
    while (i < text.size() && !(text[i] >= u'0' && text[i] <= u'9'))
        ++i;
    const QString letters = text.left(i).toUpper();
    *col = -1;
    const auto letter = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    if (letters.size() == 1 && letter(letters[0]))
        *col = letters[0].unicode() - u'A';
    else if (letters.size() == 2 && letter(letters[0]) && letter(letters[1]))
        *col = (letters[0].unicode() - u'A' + 1) * 26 + (letters[1].unicode() - u'A');
    bool ok = false;
    const int number = text.mid(i).toInt(&ok);
    *row = ok ? number - 1 : -2;
}

int TlcCustomSheetBook::CellRefCol(const QString& text)
{
    int col, row;
    ParseCellRef(text, &col, &row);
    return col;
}

int TlcCustomSheetBook::CellRefRow(const QString& text)
{
    int col, row;
    ParseCellRef(text, &col, &row);
    return row;
}

bool TlcCustomSheetBook::IsCellRef(const QString& text)
{
    int col, row;
    ParseCellRef(text, &col, &row);
    return col >= 0 && row >= 0;
}

// ---- keys ---------------------------------------------------------------------------

QString TlcCustomSheetBook::KeyCaption(int keyType, const QString& value)
{
    // Key types without a case here, such as 0 and 7, have an empty caption.
    switch (keyType) {
    case 1:
        return QStringLiteral("单位名称：%1").arg(value);
    case 2:
        return QStringLiteral("单位编号：%1").arg(value);
    case 3:
        return QStringLiteral("%1 年").arg(value);
    case 4:
        return QStringLiteral("%1 月").arg(value);
    case 5:
        return QStringLiteral("%1 日").arg(value);
    case 6:
        return QStringLiteral("%1 季").arg(value);
    default:
        return {};
    }
}

// Puts a key on the same cell of all pages, format page included, and records its position in the
// key list. A value given here goes to the data pages only.
void TlcCustomSheetBook::SetKey(int col, int row, const QString& value, int keyType)
{
    // A cell holds one key, so the one already there is removed first. This has to precede
    // setLine: when the same type is set again, DeleteKey would otherwise remove the new position
    // line.
    if (const ReportCell* c = sheet(0).cell(col, row); c && c->kind == ckKey)
        DeleteKey(c->keyCode);
    setLine(m_keyList, keyName(keyType), QStringLiteral("Col=%1,Row=%2").arg(col).arg(row));
    for (int p = 0; p < pageCount(); ++p) {
        TcxSSBookSheet& s = sheet(p);
        s.setText(col, row, QStringLiteral(" "), false);
        s.setKind(col, row, ckKey);
        ReportCell& c = s.cellObject(col, row);
        c.keyCode = std::uint8_t(keyType);
        c.displayText = KeyCaption(keyType, {});
    }
    if (!value.isEmpty())
        SetKeyValueAllPages(keyType, value);
}

void TlcCustomSheetBook::DeleteKey(int keyType)
{
    // Read before the list lines go, as the position is stored in one of them.
    const auto [col, row] = GetKeyPosition(keyType);
    if (col >= 0 && row >= 0) {
        for (int p = 0; p < pageCount(); ++p) {
            TcxSSBookSheet& s = sheet(p);
            s.setText(col, row, {}, false);
            // The freed cell turns into a normal cell on the format page and an input cell on the
            // data pages.
            s.setKind(col, row, p == 0 ? ckNormal : ckInput);
            ReportCell& c = s.cellObject(col, row);
            c.displayText.clear();
            c.keyCode = 7;
            c.style.reset();
        }
    }
    const QString name = keyName(keyType);
    // "contains" is meant here: "KeyType[3]" is also part of "Sheet[1]KeyType[3]", so the position
    // and the values of all pages go together. The closing bracket keeps type 1 from matching a
    // name like "KeyType[12]".
    m_keyList.removeIf([&](const QString& line) { return nameOf(line).contains(name, Qt::CaseInsensitive); });
}

// Keeps the value in two places: the key list, which GetKeyValue and FindPageByKey read, and the
// cell, which shows it with its caption. Ignores the format page and key types the book does not
// define.
void TlcCustomSheetBook::SetKeyValue(int page, int keyType, const QString& value)
{
    if (page < 1 || page >= pageCount() || !GetKeyTypes().count(keyType))
        return;
    setLine(m_keyList, pageKeyName(page, keyType), value);
    const auto [col, row] = GetKeyPosition(keyType);
    if (col < 0 || row < 0)
        return;
    TcxSSBookSheet& s = sheet(page);
    s.setText(col, row, value, false);
    s.cellObject(col, row).displayText = KeyCaption(keyType, value);
}

void TlcCustomSheetBook::SetKeyValueAllPages(int keyType, const QString& value)
{
    for (int page = 1; page < pageCount(); ++page)
        SetKeyValue(page, keyType, value);
}

QString TlcCustomSheetBook::GetKeyValue(int page, int keyType) const
{
    return valueOf(m_keyList, pageKeyName(page, keyType));
}

std::pair<int, int> TlcCustomSheetBook::GetKeyPosition(int keyType) const
{
    int col = -1;
    int row = -1;
    // The stored line looks like "KeyType[4]=Col=3,Row=5". valueOf cuts at the first '=' only, so
    // "Col=3,Row=5" remains to be split. A missing key or an unreadable number gives -1.
    for (const QString& item : valueOf(m_keyList, keyName(keyType)).split(u',')) {
        const QString name = nameOf(item).trimmed();
        bool ok = false;
        const int v = item.mid(item.indexOf(u'=') + 1).trimmed().toInt(&ok);
        if (name.compare(QLatin1String("Col"), Qt::CaseInsensitive) == 0)
            col = ok ? v : -1;
        else if (name.compare(QLatin1String("Row"), Qt::CaseInsensitive) == 0)
            row = ok ? v : -1;
    }
    return {col, row};
}

std::set<int> TlcCustomSheetBook::GetKeyTypes() const
{
    std::set<int> types;
    for (const QString& line : m_keyList) {
        const QString name = nameOf(line);
        // Only the position lines define a key type; the page value lines start with "Sheet[" and
        // are passed over.
        if (!name.startsWith(QLatin1String("KeyType"), Qt::CaseInsensitive))
            continue;
        const qsizetype open = name.indexOf(u'[');
        const qsizetype close = name.indexOf(u']');
        bool ok = false;
        const int t = open >= 0 && close > open ? name.mid(open + 1, close - open - 1).toInt(&ok) : -1;
        if (ok && t >= 0 && t <= 7)
            types.insert(t);
    }
    return types;
}

// Returns the page of the last matching line in list order, or -1. Values are compared with letter
// case, names without.
int TlcCustomSheetBook::FindPageByKey(int keyType, const QString& value) const
{
    if (keyType == 0 || value.isEmpty())
        return -1;
    int found = -1;
    const QString suffix = keyName(keyType);
    for (const QString& line : m_keyList) {
        const QString name = nameOf(line);
        if (!name.startsWith(QLatin1String("Sheet["), Qt::CaseInsensitive) || !name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        if (line.mid(name.size() + 1) != value)
            continue;
        bool ok = false;
        // The page number lies between "Sheet[" (6 characters) and the first ']': in
        // "Sheet[12]KeyType[4]" that bracket is at 8, so 2 characters are taken, giving 12.
        const int page = name.mid(6, name.indexOf(u']') - 6).toInt(&ok);
        if (ok)
            found = page;
    }
    return found;
}

// ---- properties and page setup ------------------------------------------------------

QString TlcCustomSheetBook::valueOf(const QStringList& list, const QString& name)
{
    for (const QString& line : list)
        if (nameOf(line).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(line.indexOf(u'=') + 1);
    return {};
}

// An empty value removes the matching lines, so an absent property and an empty one read the same
// through valueOf.
void TlcCustomSheetBook::setValueOf(QStringList& list, const QString& name, const QString& value)
{
    if (value.isEmpty()) {
        list.removeIf([&](const QString& line) { return nameOf(line).compare(name, Qt::CaseInsensitive) == 0; });
        return;
    }
    setLine(list, name, value);
}

// Writes 29 items by position: 8 for margins, centring and distances, 12 for the titles and
// alignments of header and footer, 9 for paper and scaling. LoadPageSetup reads them in this same
// order, so a change here needs the same change there.
void TlcCustomSheetBook::SavePageSetup()
{
    const TlcSheetPageSetup& p = pageSetup;
    const auto n = [](int v) { return QString::number(v); };
    const auto b = [](bool v) { return v ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); };
    QStringList items{n(p.marginLeft),         n(p.marginTop),        n(p.marginRight),    n(p.marginBottom),
                      b(p.centerHorizontally), b(p.centerVertically), n(p.headerDistance), n(p.footerDistance)};
    for (const QStringList& t : p.headerTitles)
        items.append(t.join(u'~'));
    for (int a : p.headerAlign)
        items.append(n(a));
    for (const QStringList& t : p.footerTitles)
        items.append(t.join(u'~'));
    for (int a : p.footerAlign)
        items.append(n(a));
    items << n(p.pageWidth) << n(p.pageHeight) << n(p.paperNumber) << n(p.orientation) << b(p.reverseTitlesOnEvenPages) << n(p.scaleMode)
          << n(p.fitPagesWide) << n(p.fitPagesTall) << n(p.scaleFactor);
    SetProperty(QStringLiteral("_PAGESETUP"), delimited(items));
}

void TlcCustomSheetBook::LoadPageSetup()
{
    const QString text = GetProperty(QStringLiteral("_PAGESETUP"));
    // A book without the property keeps the page setup it has at the moment.
    if (text.isEmpty())
        return;
    const QStringList items = undelimited(text);
    // Checked once up front, because the readers below index the list without a test of their own.
    // Items after the 29th are ignored.
    if (items.size() < 29)
        throw UserError(QStringLiteral("报表的页面设置不完整，不能读取。"));
    qsizetype i = 0;
    // Each call takes the next item, so the order of the assignments below is the file format.
    // Text that is no number reads as 0.
    const auto n = [&]() { return items[i++].trimmed().toInt(); };
    const auto b = [&]() { return items[i++].trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0; };
    const auto t = [&]() {
        const QString s = items[i++];
        // Splitting an empty text would give a list with one empty title, so it is turned into an
        // empty list here.
        return s.isEmpty() ? QStringList() : s.split(u'~');
    };
    TlcSheetPageSetup& p = pageSetup;
    p.marginLeft = n();
    p.marginTop = n();
    p.marginRight = n();
    p.marginBottom = n();
    p.centerHorizontally = b();
    p.centerVertically = b();
    p.headerDistance = n();
    p.footerDistance = n();
    for (QStringList& title : p.headerTitles)
        title = t();
    for (int& a : p.headerAlign)
        a = n();
    for (QStringList& title : p.footerTitles)
        title = t();
    for (int& a : p.footerAlign)
        a = n();
    p.pageWidth = n();
    p.pageHeight = n();
    p.paperNumber = n();
    p.orientation = n();
    p.reverseTitlesOnEvenPages = b();
    p.scaleMode = n();
    p.fitPagesWide = n();
    p.fitPagesTall = n();
    p.scaleFactor = n();
}

void TlcCustomSheetBook::SetShowPage(bool on)
{
    const TlcSheetPageSetup& p = pageSetup;
    // Tenths of a millimetre at the screen's 96 pixels per inch.
    constexpr double kPixelsPerTenth = 96.0 / 254.0;
    const bool landscape = p.orientation == 1;
    // The stored paper size is that of the upright sheet; landscape swaps the two sides, while the
    // margins stay with their edges.
    const int paperW = landscape ? p.pageHeight : p.pageWidth, paperH = landscape ? p.pageWidth : p.pageHeight;
    // With the default setup the width is 2100 - 190 - 190 = 1720 tenths, or 650 pixels, less 40
    // for the row headers: 610. The height is 2470 tenths, or 933 pixels, less 20: 913.
    const int width = int((paperW - p.marginLeft - p.marginRight) * kPixelsPerTenth) - kRowHeaderWidth;
    const int height = int((paperH - p.marginTop - p.marginBottom) * kPixelsPerTenth) - kColumnHeaderHeight;
    for (int i = 0; i < pageCount(); ++i) {
        TcxSSBookSheet& s = sheet(i);
        if (on) {
            // Margins larger than the paper would give zero or a negative size, so at least one
            // pixel is kept. Switching the view off leaves the sizes as they are.
            s.pageWidth = std::max(width, 1);
            s.pageHeight = std::max(height, 1);
        }
        s.showPage = on;
    }
}

} // namespace ledra::report
