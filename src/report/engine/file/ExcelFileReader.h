#pragma once

#include "report/engine/book/SpreadSheetBook.h"

#include <QtCore/QByteArray>

#include <functional>

namespace ledra::report {

// Reads a workbook file into a book: the compound document, then the
// records of its "Workbook" stream. Cell records of the report layouts carry
// kind, key code and display text; records of the standard layouts (files
// of other spreadsheet programs, the ".xls" export) are told apart by their
// length and read as plain cells.
class TcxExcelFileReader {
public:
    using Progress = std::function<void(int percent)>;

    // Throws UserError "错误的格式流。" when the file is no workbook (the book
    // is left unchanged) or when reading fails part way (the book is left
    // with one empty page).
    static void load(TcxSpreadSheetBook& book, const QByteArray& file, const Progress& progress = {});
};

} // namespace ledra::report
