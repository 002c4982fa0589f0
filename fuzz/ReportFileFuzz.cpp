// Feeds arbitrary bytes to the report file reader: a compound document as
// it stands, anything else as the records of a "Workbook" stream inside a
// valid container. Every input is read or refused with the format message,
// never a crash; what is read saves again.
#include "report/engine/file/CompoundFile.h"
#include "report/engine/workbook/SheetBook.h"

#include "common/error/UserError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!bytes.startsWith("\xD0\xCF\x11\xE0")) {
        const qint64 length = bytes.size();
        bytes = ledra::report::TcxWorkBookWriter::writeHead(length) + bytes + QByteArray((512 - length % 512) % 512, '\0');
    }
    ledra::report::TlcSheetBook book;
    try {
        book.LoadFromBytes(bytes);
    } catch (const ledra::UserError&) {
        return 0;
    }
    if (book.pageCount() < 1)
        std::abort();
    book.SaveToBytes();
    return 0;
}
