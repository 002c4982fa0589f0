/*
 * Wraps a workbook stream in a compound document and gets it back out. The writer produces just
 * the sectors that come before the stream, in one of two layouts: below 4096 bytes the stream lies
 * in the root entry's mini stream, from there on it has a sector chain of its own. The reader
 * checks the header, loads the FAT, searches the directory and then follows the chain of whichever
 * layout the stream's size calls for. Sector numbers count from the sector after the header in
 * both directions.
 */
#include "report/engine/file/CompoundFile.h"

#include <QtCore/QtEndian>

#include <cstring>

#include <vector>

namespace ledra::report {

namespace {

constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr int kSector = 512;
constexpr qint64 kMiniCutoff = 4096;
// Written at the start of the header and compared by the reader before it looks at any other
// field.
const char kSignature[8] = {char(0xD0), char(0xCF), char(0x11), char(0xE0), char(0xA1), char(0xB1), char(0x1A), char(0xE1)};

void put16(QByteArray& b, int at, quint16 v)
{
    qToLittleEndian<quint16>(v, b.data() + at);
}
void put32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + at);
}

// Builds the 512-byte header; fields not set here stay zero. The sector sizes are stored as
// shifts: 9 gives 512 bytes and 6 gives 64-byte mini sectors.
QByteArray header(quint32 fatSectors, quint32 firstMiniFat, quint32 miniFatSectors, quint32 firstDifat, quint32 difatSectors,
                  const std::vector<quint32>& headerDifat)
{
    QByteArray h(kSector, '\0');
    std::memcpy(h.data(), kSignature, 8);
    put16(h, 24, 0x003E);
    put16(h, 26, 3);
    put16(h, 28, 0xFFFE);
    put16(h, 30, 9);
    put16(h, 32, 6);
    put32(h, 44, fatSectors);
    put32(h, 48, 1); // first directory sector
    put32(h, 56, quint32(kMiniCutoff));
    put32(h, 60, firstMiniFat);
    put32(h, 64, miniFatSectors);
    put32(h, 68, firstDifat);
    put32(h, 72, difatSectors);
    // The header ends with exactly 109 FAT sector numbers, as 76 + 4 * 109 = 512. Unused places
    // must hold the free marker, because zero would name sector 0.
    for (int i = 0; i < 109; ++i)
        put32(h, 76 + 4 * i, std::size_t(i) < headerDifat.size() ? headerDifat[std::size_t(i)] : kFree);
    return h;
}

// Fills one of the four 128-byte entries of a directory sector. The name has 64 bytes including
// its terminator, so it may have at most 31 characters. Entries that are never filled stay zero,
// which is type 0, unused.
void directoryEntry(QByteArray& sector, int index, const QString& name, quint8 type, quint8 colour, quint32 child, quint32 start,
                    quint32 size)
{
    const int at = index * 128;
    for (int i = 0; i < name.size(); ++i)
        put16(sector, at + 2 * i, name[i].unicode());
    // The stored length is in bytes and counts the terminator: "Workbook" gives (8 + 1) * 2 = 18,
    // the value the reader looks for.
    put16(sector, at + 64, quint16((name.size() + 1) * 2));
    sector[at + 66] = char(type);
    sector[at + 67] = char(colour);
    put32(sector, at + 68, kFree); // left sibling
    put32(sector, at + 72, kFree); // right sibling
    put32(sector, at + 76, child);
    put32(sector, at + 116, start);
    put32(sector, at + 120, size);
}

// Cuts 128 table entries out as one sector. Places past the end of the table become free, so
// callers need not pad their tables.
QByteArray sectorOf(const std::vector<quint32>& entries, std::size_t from)
{
    QByteArray s(kSector, '\0');
    for (int i = 0; i < 128; ++i)
        put32(s, 4 * i, from + std::size_t(i) < entries.size() ? entries[from + std::size_t(i)] : kFree);
    return s;
}

} // namespace

QByteArray TcxWorkBookWriter::writeHead(qint64 length)
{
    // Rounds up to whole sectors: 1000 bytes become 1024, which is two sectors.
    const qint64 padded = (length + kSector - 1) / kSector * kSector;
    const quint32 streamSectors = quint32(padded / kSector);
    // Small layout: sector 0 is the FAT, 1 the directory, 2 the mini FAT, and the mini stream
    // starts at 3. One sector of each is enough, since 4095 bytes need only 8 stream sectors and
    // 64 mini sectors, both well under 128 entries.
    if (length < kMiniCutoff) {
        QByteArray out = header(1, 2, 1, kEndOfChain, 0, {0});
        std::vector<quint32> fat{kFatSector, kEndOfChain, kEndOfChain};
        // Links the mini stream's sectors from number 3 on. For 1000 bytes the FAT becomes FAT
        // marker, end, end, 4, end.
        for (quint32 i = 0; i < streamSectors; ++i)
            fat.push_back(i + 1 < streamSectors ? 3 + i + 1 : kEndOfChain);
        out += sectorOf(fat, 0);
        QByteArray dir(kSector, '\0');
        // The root entry owns the mini stream, so it carries the padded size, while the Workbook
        // entry starts at mini sector 0 and carries the exact length.
        directoryEntry(dir, 0, QStringLiteral("Root Entry"), 5, 0, 1, 3, quint32(padded));
        directoryEntry(dir, 1, QStringLiteral("Workbook"), 2, 1, kFree, 0, quint32(length));
        out += dir;
        std::vector<quint32> miniFat;
        // Mini sectors are 64 bytes: 1000 bytes take (1000 + 63) / 64 = 16 of them, linked 0 to
        // 15.
        const quint32 miniSectors = quint32((length + 63) / 64);
        for (quint32 i = 0; i < miniSectors; ++i)
            miniFat.push_back(i + 1 < miniSectors ? i + 1 : kEndOfChain);
        out += sectorOf(miniFat, 0);
        return out;
    }

    // A FAT sector has 128 entries and spends one on itself, which leaves 127 for others. For
    // 1,000,000 bytes, 1954 stream sectors give (1954 + 129) / 127 = 16 FAT sectors.
    quint32 fatCount = (streamSectors + 3 + 126) / 127;
    // The first 109 FAT sectors are listed in the header; each DIFAT sector lists 127 more and
    // uses its last entry as the link to the next one.
    const auto difatCountFor = [](quint32 fats) { return fats <= 109 ? 0u : (fats - 109 + 126) / 127; };
    // Very large streams also need room for the DIFAT sectors' own entries.
    while (std::uint64_t(fatCount) * 128 < std::uint64_t(streamSectors) + 1 + fatCount + difatCountFor(fatCount))
        ++fatCount;
    const quint32 difatCount = difatCountFor(fatCount);
    // Sector 0 the first FAT sector, sector 1 the directory, then the other
    // FAT sectors with a DIFAT sector at 111, 239, 367 ...
    std::vector<quint32> fatSectors{0};
    std::vector<quint32> difatSectors;
    quint32 next = 2;
    while (fatSectors.size() < fatCount || difatSectors.size() < difatCount) {
        // Each DIFAT sector directly follows the first FAT sector it lists. Sector 110 is the
        // 110th FAT sector, the first without a place in the header, so 111 is a DIFAT sector; 127
        // FAT sectors and the DIFAT sector itself make the step of 128.
        if (difatSectors.size() < difatCount && next == 111 + 128 * quint32(difatSectors.size()))
            difatSectors.push_back(next);
        else
            fatSectors.push_back(next);
        ++next;
    }
    // The stream follows the last table sector, so the caller can append it directly to the
    // returned bytes. With 16 FAT sectors and the directory it starts at sector 17.
    const quint32 firstStream = next;
    std::vector<quint32> fat(std::size_t(firstStream + streamSectors), kFree);
    // The table sectors must be marked in the FAT as well, otherwise they would count as free
    // space.
    for (quint32 s : fatSectors)
        fat[s] = kFatSector;
    for (quint32 s : difatSectors)
        fat[s] = kDifatSector;
    fat[1] = kEndOfChain;
    for (quint32 i = 0; i < streamSectors; ++i)
        fat[firstStream + i] = i + 1 < streamSectors ? firstStream + i + 1 : kEndOfChain;

    std::vector<quint32> headerDifat(fatSectors.begin(), fatSectors.begin() + std::min<std::size_t>(109, fatSectors.size()));
    QByteArray out = header(fatCount, kEndOfChain, 0, difatCount ? difatSectors[0] : kEndOfChain, difatCount, headerDifat);
    QByteArray dir(kSector, '\0');
    // No mini stream exists in this layout, so the root entry has an empty chain and size 0.
    directoryEntry(dir, 0, QStringLiteral("Root Entry"), 5, 0, 1, kEndOfChain, 0);
    directoryEntry(dir, 1, QStringLiteral("Workbook"), 2, 1, kFree, firstStream, quint32(length));

    std::size_t fatIndex = 0;
    std::size_t difatIndex = 0;
    // Emits the sectors in numeric order, because a sector's number is its position in the file.
    // The two indexes advance separately, so each FAT sector gets the next 128 entries even when a
    // directory or DIFAT sector lies between.
    for (quint32 s = 0; s < firstStream; ++s) {
        if (s == 1) {
            out += dir;
        } else if (difatIndex < difatSectors.size() && s == difatSectors[difatIndex]) {
            QByteArray d(kSector, '\0');
            const std::size_t from = 109 + 127 * difatIndex;
            for (int i = 0; i < 127; ++i)
                put32(d, 4 * i, from + std::size_t(i) < fatSectors.size() ? fatSectors[from + std::size_t(i)] : kFree);
            put32(d, 508, difatIndex + 1 < difatSectors.size() ? difatSectors[difatIndex + 1] : kEndOfChain);
            out += d;
            ++difatIndex;
        } else {
            out += sectorOf(fat, 128 * fatIndex);
            ++fatIndex;
        }
    }
    return out;
}

// ---- reading ---------------------------------------------------------------

namespace {

// Reads a compound document step by step: sector size first, then the FAT, then chains through it.
// The file is held by reference and must outlive the reader.
class CompoundReader {
public:
    explicit CompoundReader(const QByteArray& file)
        : m_file(file)
    {
    }

    std::optional<QByteArray> workbook()
    {
        // The size test comes first, as the header fields up to byte 512 are read without further
        // checks.
        if (m_file.size() < kSector || std::memcmp(m_file.constData(), kSignature, 8) != 0)
            return std::nullopt;
        const int shift = get16(30);
        if (shift != 9 && shift != 12)
            return std::nullopt;
        m_sectorSize = 1 << shift;
        const int miniShift = get16(32);
        if (miniShift != 6)
            return std::nullopt;
        if (!readFat())
            return std::nullopt;
        const auto dir = chain(get32(48), m_fat, false);
        if (!dir)
            return std::nullopt;
        // The limit for the mini stream comes from the file's header and not from the writer's
        // constant.
        const qint64 cutoff = get32(56);
        // Find "Workbook" (and the root entry for the mini stream).
        std::optional<QByteArray> root;
        quint32 rootStart = kEndOfChain;
        qint64 rootSize = 0;
        // Walks the entries in stored order and ignores the sibling tree. The root entry must come
        // before the Workbook entry, since its start and size are used as soon as the stream is
        // found.
        for (qint64 at = 0; at + 128 <= dir->size(); at += 128) {
            const char* e = dir->constData() + at;
            const quint8 type = quint8(e[66]);
            const quint16 nameBytes = qFromLittleEndian<quint16>(e + 64);
            if (type == 5) {
                rootStart = qFromLittleEndian<quint32>(e + 116);
                rootSize = qFromLittleEndian<quint32>(e + 120);
            }
            if (type != 2 || nameBytes != 18)
                continue;
            QString name;
            for (int i = 0; i < 8; ++i)
                name += QChar(qFromLittleEndian<quint16>(e + 2 * i));
            if (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) != 0)
                continue;
            const quint32 start = qFromLittleEndian<quint32>(e + 116);
            const qint64 size = qFromLittleEndian<quint32>(e + 120);
            // An empty stream or one larger than the whole file is refused before any chain is
            // followed.
            if (size <= 0 || size > m_file.size())
                return std::nullopt;
            std::optional<QByteArray> data;
            if (size < cutoff) {
                if (!readMiniFat())
                    return std::nullopt;
                root = chain(rootStart, m_fat, false);
                if (!root || root->size() < rootSize)
                    return std::nullopt;
                data = miniChain(start, *root);
            } else {
                data = chain(start, m_fat, false);
            }
            if (!data || data->size() < size)
                return std::nullopt;
            // Chains deliver whole sectors, so the padding after the real end is cut off.
            data->truncate(size);
            return data;
        }
        return std::nullopt;
    }

private:
    quint16 get16(int at) const { return qFromLittleEndian<quint16>(m_file.constData() + at); }
    quint32 get32(int at) const { return qFromLittleEndian<quint32>(m_file.constData() + at); }
    // Counts the sectors after the header, with a partial last one included: 1536 bytes give 2,
    // 1537 give 3. It serves as an upper bound for the loop and table checks in readFat.
    qint64 sectorCount() const { return (m_file.size() - m_sectorSize + m_sectorSize - 1) / m_sectorSize; }

    // Appends one complete sector to out. The + 1 steps over the header, which takes up one sector
    // of the file; marker values and sectors that are cut off by the file's end fail.
    bool sectorAt(quint32 sector, QByteArray* out) const
    {
        const qint64 at = (qint64(sector) + 1) * m_sectorSize;
        if (sector >= kDifatSector || at + m_sectorSize > m_file.size())
            return false;
        out->append(m_file.constData() + at, m_sectorSize);
        return true;
    }

    bool readFat()
    {
        std::vector<quint32> fatSectors;
        for (int i = 0; i < 109; ++i) {
            const quint32 s = get32(76 + 4 * i);
            if (s < kDifatSector)
                fatSectors.push_back(s);
        }
        quint32 difat = get32(68);
        // The guard ends a DIFAT chain that runs in a circle, since a chain cannot have more
        // members than the file has sectors.
        for (qint64 guard = 0; difat < kDifatSector; ++guard) {
            if (guard > sectorCount())
                return false;
            QByteArray d;
            if (!sectorAt(difat, &d))
                return false;
            // The last entry links to the next DIFAT sector, which leaves 127 numbers at 512 bytes
            // and 1023 at 4096.
            const int per = m_sectorSize / 4 - 1;
            for (int i = 0; i < per; ++i) {
                const quint32 s = qFromLittleEndian<quint32>(d.constData() + 4 * i);
                if (s < kDifatSector)
                    fatSectors.push_back(s);
            }
            difat = qFromLittleEndian<quint32>(d.constData() + 4 * per);
        }
        if (fatSectors.empty() || qint64(fatSectors.size()) > sectorCount())
            return false;
        // The sectors are joined in listed order, so that entry n of the result belongs to sector
        // n.
        QByteArray bytes;
        for (quint32 s : fatSectors)
            if (!sectorAt(s, &bytes))
                return false;
        m_fat.resize(std::size_t(bytes.size() / 4));
        for (std::size_t i = 0; i < m_fat.size(); ++i)
            m_fat[i] = qFromLittleEndian<quint32>(bytes.constData() + 4 * i);
        return true;
    }

    bool readMiniFat()
    {
        const auto bytes = chain(get32(60), m_fat, false);
        if (!bytes)
            return false;
        m_miniFat.resize(std::size_t(bytes->size() / 4));
        for (std::size_t i = 0; i < m_miniFat.size(); ++i)
            m_miniFat[i] = qFromLittleEndian<quint32>(bytes->constData() + 4 * i);
        return true;
    }

    // The sectors of a chain, one after the other; nothing on a loop, a
    // sector beyond the file or a chain that leaves the table.
    std::optional<QByteArray> chain(quint32 start, const std::vector<quint32>& table, bool) const
    {
        QByteArray out;
        quint32 s = start;
        std::size_t steps = 0;
        while (s != kEndOfChain) {
            // The range test protects the table lookup below and also catches free markers. More
            // steps than entries means a loop. A start at the end marker gives an empty array, not
            // a failure.
            if (s >= table.size() || ++steps > table.size() || !sectorAt(s, &out))
                return std::nullopt;
            s = table[s];
        }
        return out;
    }

    // Same walk as chain, but through the mini FAT and inside the already collected mini stream:
    // mini sector 3 is found at byte 192.
    std::optional<QByteArray> miniChain(quint32 start, const QByteArray& miniStream) const
    {
        QByteArray out;
        quint32 s = start;
        std::size_t steps = 0;
        while (s != kEndOfChain) {
            const qint64 at = qint64(s) * 64;
            if (s >= m_miniFat.size() || ++steps > m_miniFat.size() || at + 64 > miniStream.size())
                return std::nullopt;
            out.append(miniStream.constData() + at, 64);
            s = m_miniFat[s];
        }
        return out;
    }

    const QByteArray& m_file;
    int m_sectorSize = kSector;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
};

} // namespace

std::optional<QByteArray> TcxWorkBookReader::readWorkbookStream(const QByteArray& file)
{
    return CompoundReader(file).workbook();
}

} // namespace ledra::report
