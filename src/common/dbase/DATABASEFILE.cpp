/*
 * Reads and writes DBF tables through a file descriptor, holding one record at a time in memory.
 * f_open checks the header and the field descriptors and goes to record 1. The Replace calls
 * change the record in memory, and the next move, append or close writes it to the file through
 * flushRecord. f_new and f_addfield work while no table is open: f_new creates an empty table, and
 * each f_addfield after it extends the same header image and file. Calls clear m_error when they
 * start, and failures go through report, which keeps the code and hands a message to the sink.
 */
#include "common/dbase/DATABASEFILE.h"

#include "common/text/Cp936.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Map of this file: header image accessors; error reporting; opening and
// closing; moving and writing records back; field access; appending;
// creating a table and adding fields.

namespace ledra {
namespace {

// The fixed header and each field descriptor take 32 bytes, so the descriptor area is measured in
// these units.
constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
// The name area of a descriptor has 11 bytes, the last one left for the closing zero.
constexpr int kMaxFieldName = 10;
// The first appended record pre-extends the file by this many blank records.
constexpr qint64 kPreExtendRecords = 1000;
// Bytes read at once when moving on record by record.
constexpr qint64 kReadAheadBytes = 64 * 1024;

// The file stores numbers low byte first whatever the machine's order: the bytes 0x41 0x01 are 65
// + 256 = 321.
quint16 readU16(const unsigned char* p)
{
    return static_cast<quint16>(p[0] | (p[1] << 8));
}

// Each byte is widened before the shift; a plain int would overflow when the top byte is 0x80 or
// more.
quint32 readU32(const unsigned char* p)
{
    return static_cast<quint32>(p[0]) | (static_cast<quint32>(p[1]) << 8) | (static_cast<quint32>(p[2]) << 16)
        | (static_cast<quint32>(p[3]) << 24);
}

void writeU16(unsigned char* p, quint32 v)
{
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

void writeU32(unsigned char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// Gives the bytes read, fewer at the end of the file or on an error and 0 when there are none, so
// callers compare the result with what they asked for. pread leaves the file position alone.
qint64 readAt(int fd, qint64 offset, char* buffer, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, buffer + done, static_cast<size_t>(size - done), offset + done);
        // A signal that interrupts the call is no failure; the same piece is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

// Bytes written, or -1 when nothing could be written.
qint64 writeAt(int fd, qint64 offset, const char* buffer, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, buffer + done, static_cast<size_t>(size - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that stops partway gives its byte count, say 600 of 1000, and the caller sees
        // that it falls short.
        if (n <= 0)
            return done > 0 ? done : (n < 0 ? -1 : 0);
        done += n;
    }
    return done;
}

// Leading blanks, an optional "-", then digits; 0 when no digit follows or
// the value leaves the 32-bit range.
int leadingInteger(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // The negative range reaches one further, so -2147483648 is accepted and 2147483648 is not.
    const qint64 limit = negative ? qint64(INT_MAX) + 1 : qint64(INT_MAX);
    qint64 value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any = true;
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, because a field can hold up to 255 of them and the 64-bit value
        // would overflow too.
        if (value > limit)
            return 0;
    }
    if (!any)
        return 0;
    // Whatever follows the digits is ignored, so "-12.50" gives -12.
    return static_cast<int>(negative ? -value : value);
}

// Leaves bytes outside A to Z alone and does not depend on the locale.
char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares two code page 936 names ignoring ASCII case; the trail byte of a
// double-byte character is compared as it is, so two different Chinese
// characters never match by case folding.
bool sameNameIgnoringAsciiCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        // The trail byte can have the value of an ASCII letter, so the pair is compared whole and
        // skipped. A lead byte at the very end has no partner and is compared as a single byte.
        if (cp936::isLeadByte(ca) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

QString joinPath(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder + fileName;
    return folder + u'/' + fileName;
}

} // namespace

// m_path goes into the error messages. It holds closedPath() while no table is open or being
// created.
DATABASEFILE::DATABASEFILE(MessageSink sink)
    : m_sink(std::move(sink))
    , m_path(closedPath())
{
}

// Closing writes the pending changes. The test keeps an unused object from reporting that nothing
// is open.
DATABASEFILE::~DATABASEFILE()
{
    if (m_open)
        f_Close();
}

// --- header image -------------------------------------------------------

quint32 DATABASEFILE::headerCount() const
{
    return readU32(m_header.data() + 4);
}
// Covers the fixed header, the descriptors and the end mark, so it is also the offset of record 1.
int DATABASEFILE::headerLength() const
{
    return readU16(m_header.data() + 8);
}
// Includes the flag byte in front of the fields.
int DATABASEFILE::recordLength() const
{
    return readU16(m_header.data() + 10);
}
// Changes the image in memory; the file has the new count once writeHeader has run.
void DATABASEFILE::setHeaderCount(quint32 count)
{
    writeU32(m_header.data() + 4, count);
}

// Each length has 16 bits in the header. f_addfield checks the limit beforehand, since a larger
// number would lose its upper part here.
void DATABASEFILE::setHeaderLengths(int headerLength, int recordLength)
{
    writeU16(m_header.data() + 8, static_cast<quint32>(headerLength));
    writeU16(m_header.data() + 10, static_cast<quint32>(recordLength));
}

// Dates the image with a two-digit year. Writing it out is left to the caller.
void DATABASEFILE::stampToday()
{
    const QDate today = QDate::currentDate();
    m_header[1] = static_cast<unsigned char>(today.year() % 100);
    m_header[2] = static_cast<unsigned char>(today.month());
    m_header[3] = static_cast<unsigned char>(today.day());
}

// --- errors ---------------------------------------------------------------

bool DATABASEFILE::notOpen(const char* label)
{
    // True means that the caller must give up. The label is stored first, because the message text
    // includes it.
    if (m_open)
        return false;
    m_notOpenLabel = QString::fromLatin1(label);
    report(ErrNotOpen);
    return true;
}

void DATABASEFILE::report(int code)
{
    m_error = code;
    // These two codes stay silent: the error code is set, but the last message is emptied and the
    // sink is not called.
    if (code == ErrNoCurrentRecord || code == ErrCannotOpen) {
        m_lastMessage.clear();
        return;
    }
    m_lastMessage = messageText(code);
    if (m_sink)
        m_sink(m_lastMessage, caption());
}

// Takes its details from members such as m_readDetail, m_goDetail and m_fieldErrorName, so they
// must be set before report is called.
QString DATABASEFILE::messageText(int code) const
{
    QString body;
    switch (code) {
    case ErrAlreadyOpen:
        body = QStringLiteral("已经打开") + m_openErrorLabel;
        break;
    case ErrNotOpen:
        body = QStringLiteral("没有打开") + m_notOpenLabel;
        break;
    case ErrNoSuchFile:
        body = QStringLiteral("不存在");
        break;
    case ErrNotDbf:
        body = QStringLiteral("不是DBF文件 ") + QString::number(m_fd) + u' ' + m_readDetail;
        break;
    case ErrWrite:
        body = QStringLiteral("写错误\r") + m_writeDetail + QStringLiteral("handle ") + QString::number(m_fd) + QStringLiteral("recno")
            + QString::number(m_recNo) + QStringLiteral("mode") + m_mode;
        break;
    case ErrIsDirectory:
        body = QStringLiteral("是一个目录");
        break;
    case ErrBadPointer:
        body = QStringLiteral("释放无效指针");
        break;
    case ErrGoRange:
        body = m_goDetail;
        break;
    case ErrNoSuchField:
        body = QStringLiteral("字段不存在") + m_fieldErrorName;
        break;
    case ErrTypeMismatch:
        body = QStringLiteral("字段类型不匹配") + m_fieldErrorName;
        break;
    case ErrValueRange:
        body = QStringLiteral("字段值超出范围") + m_fieldErrorName;
        break;
    case ErrBadFieldType:
        body = QStringLiteral("字段类型无效");
        break;
    case ErrReadOnly:
        body = QStringLiteral("只读，不能写");
        break;
    default:
        break;
    }
    return QStringLiteral("文件") + m_path + body + u'!';
}

// --- opening and closing ----------------------------------------------------

int DATABASEFILE::f_open(const QString& folder, const QString& fileName, const QString& mode)
{
    // Returns 0 when the table is open, -2 when the file is missing and -5 for other failures.
    m_error = 0;
    if (m_open) {
        m_openErrorLabel = QStringLiteral("f_open,line_303");
        report(ErrAlreadyOpen);
        return -5;
    }
    m_path = joinPath(folder, fileName);
    m_mode = mode;
    // Any mode other than READONLY, in upper or lower case, opens the table for writing.
    m_readOnly = mode.compare(QLatin1String("READONLY"), Qt::CaseInsensitive) == 0;

    const QByteArray native = QFile::encodeName(m_path);
    // O_NONBLOCK: opening a FIFO planted under the table's name must not hang.
    const int fd = ::open(native.constData(), (m_readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // errno is read before report and closeFile, whose calls may change it. ENOTDIR means that
        // a part of the path is not a folder, which counts as a missing file.
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        report(missing ? ErrNoSuchFile : ErrCannotOpen);
        // Comes after report, since it resets m_path and the message names the file.
        closeFile();
        return missing ? -2 : -5;
    }
    m_fd = fd;
    // Folders, FIFOs and devices are turned away by the file type. LOCK_NB makes a lock held
    // elsewhere fail at once instead of waiting.
    struct stat st {};
    // A writer keeps other writers out, as the platform's share modes do;
    // readers take no lock and let writers in.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (!m_readOnly && ::flock(fd, LOCK_EX | LOCK_NB) != 0)) {
        report(ErrCannotOpen);
        closeFile();
        return -5;
    }
    // The header comes first, as its length tells how many descriptors to read.
    if (!readHeader(st.st_size) || !readDescriptors()) {
        closeFile();
        return -5;
    }
    // The buffer gets its size once here; loadRecord takes the record length from it.
    m_record = QByteArray(recordLength(), ' ');
    m_open = true;
    // Position 0 makes the move to record 1 a real one; moveTo does nothing when it is already
    // there.
    m_recNo = 0;
    m_recordChanged = false;
    m_headerChanged = false;
    moveTo(1);
    return 0;
}

bool DATABASEFILE::readHeader(qint64 fileSize)
{
    const qint64 n = readAt(m_fd, 0, reinterpret_cast<char*>(m_header.data()), kHeaderSize);
    // A file shorter than the fixed header is refused together with one whose first byte is not
    // 0x03.
    if (n < kHeaderSize || m_header[0] != 0x03) {
        m_readDetail = QStringLiteral("f_readhead,line_393,the 03 is ") + QString::number(n > 0 ? m_header[0] : 0);
        report(ErrNotDbf);
        return false;
    }
    // The shortest header is 33 bytes: the fixed part and the end mark, without any field.
    const int hl = headerLength();
    const int rl = recordLength();
    // Kept in 64 bits so that the product below cannot overflow. A header of 65 bytes with 3
    // records of 11 needs a file of at least 98 bytes.
    const qint64 count = headerCount();
    if (hl < kHeaderSize + 1) {
        m_readDetail = QStringLiteral("f_readhead,header length ") + QString::number(hl);
        report(ErrNotDbf);
        return false;
    }
    // A length of zero would also lead to a division by zero in loadRecord.
    if (rl < 1) {
        m_readDetail = QStringLiteral("f_readhead,record length ") + QString::number(rl);
        report(ErrNotDbf);
        return false;
    }
    // The records that the header counts must be in the file; a count past
    // its end (a truncated file or a damaged count) refuses the file.
    if (count >= INT_MAX || hl + count * rl > fileSize) {
        m_readDetail = QStringLiteral("f_readhead,record count ") + QString::number(count) + QStringLiteral(" file size ")
            + QString::number(fileSize);
        report(ErrNotDbf);
        return false;
    }
    return true;
}

bool DATABASEFILE::readDescriptors()
{
    // The division drops the end mark: a header of 97 bytes gives 3 - 1 = 2 fields, and the
    // shortest one of 33 gives none.
    const int count = headerLength() / kDescriptorSize - 1;
    QByteArray buffer(qsizetype(count) * kDescriptorSize, '\0');
    const qint64 n = readAt(m_fd, kHeaderSize, buffer.data(), buffer.size());
    if (n < buffer.size()) {
        m_readDetail = QStringLiteral("f_readfieldinfo,line_502,read_") + QString::number(n);
        report(ErrNotDbf);
        return false;
    }
    m_fields.clear();
    m_fields.reserve(count);
    // Byte 0 of a record is its flag, so the first field starts at 1. Lengths 8 and 5 give the
    // offsets 1 and 9 and need a record of at least 14 bytes.
    int offset = 1;
    for (int i = 0; i < count; ++i) {
        const auto* d = reinterpret_cast<const unsigned char*>(buffer.constData()) + i * kDescriptorSize;
        Field f;
        const char* name = reinterpret_cast<const char*>(d);
        // A name that fills its area has no closing zero, so the search for one stops after 11
        // bytes.
        f.name = QByteArray(name, qstrnlen(name, kMaxFieldName + 1));
        f.type = static_cast<char>(d[11]);
        f.length = d[16];
        f.decimals = d[17];
        f.offset = offset;
        offset += f.length;
        // One field of another type refuses the whole table.
        if (f.type != 'C' && f.type != 'N' && f.type != 'L') {
            report(ErrBadFieldType);
            return false;
        }
        m_fields.push_back(f);
    }
    // The fields must lie inside the record, or a field read would run past it.
    if (offset > recordLength()) {
        m_readDetail = QStringLiteral("f_readfieldinfo,record length ") + QString::number(recordLength());
        report(ErrNotDbf);
        return false;
    }
    return true;
}

// Writes nothing, so pending changes are lost unless they were flushed before. It also cleans up
// after an f_open that failed halfway.
void DATABASEFILE::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd); // also releases the writer's lock
    m_fd = -1;
    m_open = false;
    m_path = closedPath();
    m_fields.clear();
    m_record.clear();
    m_recNo = 0;
    m_recordChanged = false;
    m_headerChanged = false;
    m_ahead.clear();
    // With a count of zero the next table cannot be served records read from this one.
    m_aheadCount = 0;
}

bool DATABASEFILE::f_Close()
{
    m_error = 0;
    if (notOpen("f_Close"))
        return false;
    // The record first: writing it dates the header, which then goes out too.
    flushRecord();
    if (m_headerChanged)
        writeHeader(QStringLiteral("32 "), QString());
    // The file is closed even when writing failed; the result tells the caller about it.
    closeFile();
    m_mode.clear();
    // Error codes up to 100 do not count as a failure here.
    return m_error <= 100;
}

// --- moving and writing back --------------------------------------------------

bool DATABASEFILE::hasRecord(qint64 recNo) const
{
    // False for position 0 and for the position after the last record, and for every position of
    // an empty table.
    return recNo >= 1 && recNo <= headerCount();
}

// With a header of 65 bytes and records of 11, record 3 starts at 65 + 22 = 87. For the number
// after the last record this is the place of the end mark.
qint64 DATABASEFILE::recordOffset(qint64 recNo) const
{
    return headerLength() + (recNo - 1) * qint64(recordLength());
}

// Positions outside 1..record count hold a blank record that is never
// written back.
bool DATABASEFILE::moveTo(qint64 recNo)
{
    // Staying on the same record keeps the buffer and its unsaved changes and reads nothing.
    if (recNo == m_recNo)
        return true;
    // Worked out before m_recNo changes.
    const bool next = recNo == m_recNo + 1;
    // The old record goes out first, because flushRecord writes to the position in m_recNo.
    bool ok = flushRecord();
    m_recNo = recNo;
    if (!hasRecord(recNo)) {
        m_record.fill(' ');
        return ok;
    }
    // The load stands first so that the new record is read even when writing the old one failed;
    // the result covers both.
    return loadRecord(recNo, next) && ok;
}

// A move to the next record is served from the read-ahead when it holds the
// record; any other move reads the file afresh, so a reader sees what a
// writer beside it wrote as soon as it moves there. Writes of this object
// drop the read-ahead.
bool DATABASEFILE::loadRecord(qint64 recNo, bool next)
{
    const qint64 rl = m_record.size();
    if (!next || recNo < m_aheadFirst || recNo >= m_aheadFirst + m_aheadCount) {
        // With records of 100 bytes, 655 are read at once, but no more than remain: at record 990
        // of 1000 it is 11. A record longer than the read-ahead size is read singly.
        const qint64 want = std::min<qint64>(std::max<qint64>(kReadAheadBytes / rl, 1), headerCount() - recNo + 1);
        m_ahead.resize(want * rl);
        const qint64 n = readAt(m_fd, recordOffset(recNo), m_ahead.data(), m_ahead.size());
        m_aheadFirst = recNo;
        // A record cut off by the end of the file is not counted.
        m_aheadCount = n / rl;
        if (m_aheadCount == 0) {
            m_record.fill(' ');
            m_readDetail = QStringLiteral("f_loadcurrentrecnobuffer,line_543,read_") + QString::number(n);
            report(ErrNotDbf);
            return false;
        }
    }
    // The record is copied out, so changes to it do not reach the read-ahead.
    std::copy_n(m_ahead.constData() + (recNo - m_aheadFirst) * rl, rl, m_record.data());
    return true;
}

bool DATABASEFILE::flushRecord()
{
    if (!m_recordChanged)
        return true;
    // Cleared before the write, so a write that fails is reported once and not repeated by the
    // next move.
    m_recordChanged = false;
    // Changes made on a blank position have no place in the file and are dropped.
    if (!hasRecord(m_recNo))
        return true;
    if (!writeChecked(m_fd, recordOffset(m_recNo), m_record, QString::number(m_record.size()) + u' ', QStringLiteral("556")))
        return false;
    // The date is set in memory after the record is written. It reaches the file with the next
    // header write, from an append or the close.
    stampToday();
    m_headerChanged = true;
    return true;
}

// Writes the fixed 32 bytes and leaves the descriptors alone. After a failure m_headerChanged
// keeps its value.
bool DATABASEFILE::writeHeader(const QString& detailHead, const QString& detailTail)
{
    const bool ok = writeChecked(m_fd, 0, QByteArrayView(reinterpret_cast<const char*>(m_header.data()), kHeaderSize), detailHead,
                                 detailTail);
    if (ok)
        m_headerChanged = false;
    return ok;
}

// Takes the descriptor as an argument because f_new and f_addfield write through one of their own,
// not m_fd. The detail texts go around the byte count in the error message.
bool DATABASEFILE::writeChecked(int fd, qint64 offset, QByteArrayView bytes, const QString& detailHead, const QString& detailTail)
{
    // Applies to writes on the open table only; what was read ahead may no longer match the file
    // after them.
    if (fd == m_fd && m_open) {
        m_aheadCount = 0;
        if (m_readOnly)
            report(ErrReadOnly); // the write below then fails on the read-only handle
    }
    // A write can stop short without setting errno, and the message would then show an older
    // error.
    errno = 0;
    const qint64 written = fd < 0 ? -1 : writeAt(fd, offset, bytes.data(), bytes.size());
    if (written == bytes.size())
        return true;
    // Saved before the sink runs, since it may change errno.
    const int ioResult = errno;
    // A failure sends two messages: the system's error number, then the text of ErrWrite.
    if (m_sink)
        m_sink(QStringLiteral("I/O Error ") + QString::number(ioResult), caption());
    m_writeDetail = detailHead + QString::number(written) + detailTail;
    report(ErrWrite);
    return false;
}

bool DATABASEFILE::f_go(int recNo)
{
    m_error = 0;
    if (notOpen("f_go,line_734"))
        return false;
    const qint64 count = headerCount();
    qint64 target = recNo;
    // The position just after the last record is allowed. With 10 records, 11 passes silently, 15
    // is reported but still moved to as a blank record, and 0 is reported and becomes 1.
    if (target > count + 1 || target < 1) {
        m_goDetail = QStringLiteral("_GO_") + QString::number(recNo) + QStringLiteral("-RECCOUNT_") + QString::number(count);
        report(ErrGoRange);
        if (target < 1)
            target = 1;
    }
    // The result is that of the move, so it can be true after a range error; m_error still holds
    // the code.
    return moveTo(target);
}

bool DATABASEFILE::GotoTop()
{
    m_error = 0;
    if (notOpen("GotoTop"))
        return false;
    moveTo(1);
    return m_error <= 100;
}

bool DATABASEFILE::gotobottom()
{
    m_error = 0;
    if (notOpen("gotobottom"))
        return false;
    // In an empty table this goes to position 0, which holds a blank record.
    moveTo(headerCount());
    return m_error <= 100;
}

int DATABASEFILE::Recno()
{
    m_error = 0;
    if (notOpen("Recno"))
        return 0;
    return static_cast<int>(m_recNo);
}

int DATABASEFILE::RecCount()
{
    m_error = 0;
    if (notOpen("RecCount"))
        return 0;
    // Fits an int, because readHeader refuses larger counts and f_appendblank stops before them.
    return static_cast<int>(headerCount());
}

// --- fields -----------------------------------------------------------------------

int DATABASEFILE::findField(QByteArrayView name) const
{
    // Gives an index from 0, while the public field numbers start at 1. Of two equal names the
    // first is found.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (sameNameIgnoringAsciiCase(m_fields[i].name, name))
            return static_cast<int>(i);
    return -1;
}

// Reports a bad number itself, so callers just return on null. The pointer holds until the table
// is closed.
const DATABASEFILE::Field* DATABASEFILE::fieldAt(int fieldNumber)
{
    if (fieldNumber < 1 || fieldNumber > fieldCount()) {
        m_fieldErrorName = QString::number(fieldNumber);
        report(ErrNoSuchField);
        return nullptr;
    }
    return &m_fields[fieldNumber - 1];
}

int DATABASEFILE::FieldNo(const QString& name)
{
    m_error = 0;
    if (notOpen("FieldNo"))
        return -1;
    // The descriptors hold names in code page 936, so the name is encoded before the comparison.
    const int index = findField(cp936::encode(name));
    if (index < 0) {
        m_fieldErrorName = name;
        report(ErrNoSuchField);
        return -1;
    }
    return index + 1;
}

int DATABASEFILE::FieldNoLength(int fieldNumber)
{
    m_error = 0;
    if (notOpen("FieldNoLength"))
        return -1;
    const Field* f = fieldAt(fieldNumber);
    return f ? f->length : -1;
}

// Gives 0 when no table is open and -1 for a wrong field. A field can hold these numbers too, so
// m_error tells an error from a value.
int DATABASEFILE::FieldNOLongint(int fieldNumber)
{
    m_error = 0;
    if (notOpen("FieldNOLongint"))
        return 0;
    const Field* f = fieldAt(fieldNumber);
    if (!f)
        return -1;
    if (!f->isInteger()) {
        m_fieldErrorName = QString::number(fieldNumber);
        report(ErrTypeMismatch);
        return -1;
    }
    // Reads the record in memory and so sees replacements not yet written. readDescriptors has
    // made sure that the field lies inside the record.
    return leadingInteger(QByteArrayView(m_record).sliced(f->offset, f->length));
}

int DATABASEFILE::FieldLongint(const QString& name)
{
    m_error = 0;
    if (notOpen("FieldLongint"))
        return 0;
    const int index = findField(cp936::encode(name));
    if (index < 0) {
        m_fieldErrorName = name;
        report(ErrNoSuchField);
        return -1;
    }
    return FieldNOLongint(index + 1);
}

bool DATABASEFILE::ReplaceNoString(int fieldNumber, const QString& text)
{
    m_error = 0;
    if (notOpen("ReplaceNoString"))
        return false;
    const Field* f = fieldAt(fieldNumber);
    if (!f)
        return false;
    // Text goes into fields of type C alone; numbers have putInteger.
    if (f->type != 'C') {
        m_fieldErrorName = QString::number(fieldNumber);
        report(ErrTypeMismatch);
        return false;
    }
    // Whole characters only: half a double-byte character would garble the
    // text of whoever reads the field.
    const QByteArray bytes = cp936::encode(cp936::leftBytes(text, f->length));
    char* dst = m_record.data() + f->offset;
    // Keeps the copy inside the field whatever length the encoding gives.
    const qsizetype n = std::min<qsizetype>(bytes.size(), f->length);
    std::copy_n(bytes.constData(), n, dst);
    // Blanks cover what is left of the old text: "AB" in a field of 5 is followed by three of
    // them.
    std::fill(dst + n, dst + f->length, ' ');
    m_recordChanged = true;
    return true;
}

// Expects an open table and m_error cleared by its callers. On a failure the record keeps its old
// contents.
bool DATABASEFILE::putInteger(int fieldNumber, int value)
{
    const Field* f = fieldAt(fieldNumber);
    if (!f)
        return false;
    if (!f->isInteger()) {
        m_fieldErrorName = QString::number(fieldNumber);
        report(ErrTypeMismatch);
        return false;
    }
    const QByteArray digits = QByteArray::number(value);
    // The minus sign takes a place as well: -1234 needs 5 characters and is refused in a field of
    // 4, not cut short.
    if (digits.size() > f->length) {
        m_fieldErrorName = QString::number(fieldNumber);
        report(ErrValueRange);
        return false;
    }
    char* dst = m_record.data() + f->offset;
    // Numbers stand at the right: 42 in a field of 5 gets three blanks in front.
    const qsizetype pad = f->length - digits.size();
    std::fill(dst, dst + pad, ' ');
    std::copy_n(digits.constData(), digits.size(), dst + pad);
    m_recordChanged = true;
    return true;
}

bool DATABASEFILE::ReplaceNoLongint(int fieldNumber, int value)
{
    m_error = 0;
    if (notOpen("ReplaceLongint"))
        return false;
    return putInteger(fieldNumber, value);
}

bool DATABASEFILE::ReplaceLongint(const QString& name, int value)
{
    m_error = 0;
    if (notOpen("ReplaceLongint"))
        return false;
    const int index = findField(cp936::encode(name));
    if (index < 0) {
        m_fieldErrorName = name;
        report(ErrNoSuchField);
        return false;
    }
    return putInteger(index + 1, value);
}

// --- appending --------------------------------------------------------------------

// The blank record and its end mark are written before the header counts
// the record, so a failed write never leaves a count that the file does not
// hold.
int DATABASEFILE::f_appendblank()
{
    m_error = 0;
    if (notOpen("f_appendblank,line_1279"))
        return 0;
    // The record in memory is about to be replaced, so its changes go out first. If that fails,
    // nothing is appended.
    if (!flushRecord())
        return 0;
    const quint32 oldCount = headerCount();
    // Keeps the new count below INT_MAX, the limit that readHeader sets. This refusal makes no
    // report.
    if (oldCount >= quint32(INT_MAX) - 1)
        return 0;
    const qint64 newNo = qint64(oldCount) + 1;
    const int rl = recordLength();
    const QString recordHead = QString::number(rl) + u' ';
    QByteArray blank(rl, ' ');

    // The additional blank records lie behind the end mark and are not counted in the header;
    // later appends overwrite them.
    if (newNo == 1) {
        // Pre-extend the file with blank records, in chunks of about 1 MiB.
        const qint64 perChunk = std::clamp<qint64>((1 << 20) / rl, 1, kPreExtendRecords);
        const QByteArray chunk = blank.repeated(perChunk);
        for (qint64 done = 0; done < kPreExtendRecords; done += perChunk) {
            const qint64 n = std::min(perChunk, kPreExtendRecords - done);
            if (!writeChecked(m_fd, recordOffset(1 + done), QByteArrayView(chunk).first(n * rl), recordHead, QStringLiteral("1269")))
                return 0;
        }
    }
    if (!writeChecked(m_fd, recordOffset(newNo), blank, recordHead, QStringLiteral("1269")))
        return 0;
    // The end mark stands where the next record will begin, and the next append overwrites it.
    if (!writeChecked(m_fd, recordOffset(newNo + 1), QByteArrayView("\x1A", 1), QStringLiteral("1 "), QStringLiteral("1279")))
        return 0;
    // writeHeader sends the image, so the count is set before it. The old count is put back on
    // failure, or the moves would take the record for an existing one.
    setHeaderCount(static_cast<quint32>(newNo));
    if (!writeHeader(QStringLiteral("32 "), QStringLiteral(" 411"))) {
        setHeaderCount(oldCount);
        return 0;
    }
    // Goes to the new record without moveTo, since its contents are known and need no reading.
    m_recNo = newNo;
    m_record = blank;
    // Set although the file holds the blank already, so that leaving the record writes it once
    // more and dates the header.
    m_recordChanged = true;
    return 1;
}

// --- creating a table -------------------------------------------------------

bool DATABASEFILE::f_new(const QString& path)
{
    m_error = 0;
    if (m_open) {
        m_openErrorLabel = QStringLiteral("f_new,line_1435");
        report(ErrAlreadyOpen);
        return false;
    }
    // f_addfield continues from this image, so the header is built in the member and not in a
    // local.
    m_header.fill(0);
    m_header[0] = 0x03;
    stampToday();
    setHeaderCount(0);
    // A table without fields: the header has 33 bytes with its end mark, and a record is just the
    // flag byte.
    setHeaderLengths(kHeaderSize + 1, 1);
    // Stays empty until the file is complete; after a failed creation f_addfield then has no file
    // to open.
    m_newPath.clear();
    m_path = path;

    const QFileInfo info(path);
    // exists() follows a link and is false when its target is gone, so links are tested for as
    // well. Removing one takes away the link and leaves its target.
    if (info.exists() || info.isSymLink()) {
        if (info.isDir()) {
            // The work goes on after this report. A folder cannot be opened for writing, so the
            // write below reports ErrWrite as well.
            report(ErrIsDirectory);
        } else {
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
            QFile::remove(path); // a failure shows in the creation below
        }
    }
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const auto headerBytes = QByteArrayView(reinterpret_cast<const char*>(m_header.data()), kHeaderSize);
    // The chain stops at the first failure, so later steps add no further messages; a failed open
    // arrives here as fd -1. The finished file has 34 bytes: the header, 0x0D at 32 and 0x1A at
    // 33.
    const bool ok = writeChecked(fd, 0, headerBytes, QStringLiteral("32 "), QStringLiteral("1352"))
        && writeChecked(fd, 4, QByteArrayView("\0\0\0\0", 4), QStringLiteral("4 "), QStringLiteral("1362"))
        && writeChecked(fd, kHeaderSize, QByteArrayView(), QStringLiteral("0 "), QStringLiteral("1371"))
        && writeChecked(fd, kHeaderSize, QByteArrayView("\x0D", 1), QStringLiteral("1 "), QStringLiteral("1381"))
        && writeChecked(fd, kHeaderSize + 1, QByteArrayView("\x1A", 1), QStringLiteral("1 "), QStringLiteral("1390"));
    if (fd >= 0)
        ::close(fd);
    if (ok)
        m_newPath = path;
    m_path = closedPath();
    return m_error <= 100;
}

// Adds one field at the end of the table that f_new created, which has no records yet. Returns 1
// on success and 0 on failure.
int DATABASEFILE::f_addfield(const QString& name, QChar typeLetter, int decimals, int length)
{
    m_error = 0;
    if (m_open) {
        m_openErrorLabel = QStringLiteral("f_addfield,line_1465");
        report(ErrAlreadyOpen);
        return 0;
    }
    const int oldHl = headerLength();
    const int oldRl = recordLength();
    // A header length below 32 gives -1, which the range check below refuses.
    const int oldFields = oldHl / kDescriptorSize - 1;
    const char type = static_cast<char>(typeLetter.toUpper().unicode());
    // Refuse what f_open would refuse or what the header's bytes cannot hold,
    // rather than write a table that cannot be read back.
    if (type != 'C' && type != 'N' && type != 'L') {
        // Set for the message alone; m_path goes back to closedPath() right after it.
        m_path = m_newPath;
        report(ErrBadFieldType);
        m_path = closedPath();
        return 0;
    }
    // The field length and the decimals have one byte each, the header and record lengths two.
    if (length < 0 || length > 255 || decimals < 0 || decimals > 255 || oldFields < 0 || oldRl + length > 0xFFFF
        || oldHl + kDescriptorSize > 0xFFFF) {
        m_path = m_newPath;
        m_fieldErrorName = QString::number(std::max(oldFields, 0) + 1);
        report(ErrValueRange);
        m_path = closedPath();
        return 0;
    }

    m_path = m_newPath.isEmpty() ? closedPath() : m_newPath;
    const int fd = m_newPath.isEmpty() ? -1 : ::open(QFile::encodeName(m_newPath).constData(), O_RDWR | O_CLOEXEC);
    // Puts the old lengths back, so the image again matches the fields added so far.
    auto fail = [&] {
        if (fd >= 0)
            ::close(fd);
        setHeaderLengths(oldHl, oldRl);
        m_path = closedPath();
        return 0;
    };
    if (fd < 0) {
        if (m_sink)
            m_sink(QStringLiteral("I/O Error ") + QString::number(errno), caption());
        m_writeDetail = QStringLiteral("0 -1");
        report(ErrWrite);
        return fail();
    }
    const int hl = oldHl + kDescriptorSize;
    // Filled with zeros, which also serve as the end of a short name and as the bytes not set
    // below.
    QByteArray descriptors(qsizetype(oldFields + 1) * kDescriptorSize, '\0');
    // The earlier descriptors come from the file, as m_fields is filled only by f_open.
    const qint64 n = readAt(fd, kHeaderSize, descriptors.data(), qint64(oldFields) * kDescriptorSize);
    if (n < qint64(oldFields) * kDescriptorSize) {
        m_readDetail = QStringLiteral("f_readfieldinfo,line_502,read_") + QString::number(n);
        report(ErrNotDbf);
        return fail();
    }
    char* d = descriptors.data() + qsizetype(oldFields) * kDescriptorSize;
    // Cuts the name to 10 bytes without splitting a double-byte character.
    const QByteArray nameBytes = cp936::encode(cp936::leftBytes(name, kMaxFieldName));
    std::copy_n(nameBytes.constData(), std::min<qsizetype>(nameBytes.size(), kMaxFieldName), d);
    d[11] = type;
    // A length above 127 turns negative where char is signed, but the byte is the same and
    // readDescriptors reads it as unsigned.
    d[16] = static_cast<char>(length);
    d[17] = static_cast<char>(decimals);

    setHeaderCount(0);
    // Adding a field of 5 to a table with one field of 10 takes the header from 65 to 97 bytes and
    // the record from 11 to 16.
    setHeaderLengths(hl, oldRl + length);
    const auto headerBytes = QByteArrayView(reinterpret_cast<const char*>(m_header.data()), kHeaderSize);
    // The new descriptor covers the old end marks, so both are written again behind it: for a
    // header of 97 bytes, 0x0D at 96 and 0x1A at 97.
    const bool ok = writeChecked(fd, 0, headerBytes, QStringLiteral("32 "), QString())
        && writeChecked(fd, kHeaderSize, descriptors, QString::number(descriptors.size()) + u' ', QString())
        && writeChecked(fd, hl - 1, QByteArrayView("\x0D", 1), QStringLiteral("1 "), QStringLiteral("1470"))
        && writeChecked(fd, hl, QByteArrayView("\x1A", 1), QStringLiteral("1 "), QStringLiteral("1480"));
    if (!ok)
        return fail();
    ::close(fd);
    m_path = closedPath();
    return 1;
}

} // namespace ledra
