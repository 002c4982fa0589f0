#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <array>
#include <functional>
#include <vector>

namespace ledra {

// A local dBASE III table (".dbf") read and written record by record:
// character fields, integer numeric fields and the file structure. Texts in
// the file are code page 936.
//
// Every operation sets the last error to 0 first and, unless it says
// otherwise, answers true when the error it leaves is 100 or below. Every
// error is stored as the last error and, except 301 and 804, handed at once
// to the message sink with the caption "D提示信息" (the program shows it as an
// information box with an OK button).
//
// Files that are damaged are refused when they are opened: the header, the
// field descriptors and the record count must describe bytes that the file
// holds, so no later read goes past its end.
class DATABASEFILE {
public:
    using MessageSink = std::function<void(const QString& text, const QString& caption)>;

    static constexpr int ErrAlreadyOpen = 101;
    static constexpr int ErrNotOpen = 102;
    static constexpr int ErrNoSuchFile = 103;
    static constexpr int ErrNotDbf = 105;
    static constexpr int ErrWrite = 106;
    static constexpr int ErrIsDirectory = 107;
    static constexpr int ErrBadPointer = 202; // kept for the code list; buffers here cannot be freed twice
    static constexpr int ErrGoRange = 222;
    static constexpr int ErrNoCurrentRecord = 301; // likewise: the record buffer always exists while open
    static constexpr int ErrNoSuchField = 401;
    static constexpr int ErrTypeMismatch = 402;
    static constexpr int ErrValueRange = 403;
    static constexpr int ErrBadFieldType = 404;
    static constexpr int ErrReadOnly = 701;
    static constexpr int ErrCannotOpen = 804;

    static QString caption() { return QStringLiteral("D提示信息"); }
    static QString closedPath() { return QStringLiteral("NOT OPEN"); }

    explicit DATABASEFILE(MessageSink sink = {});
    // Closes an open table as f_Close does, so pending changes are written.
    ~DATABASEFILE();
    DATABASEFILE(const DATABASEFILE&) = delete;
    DATABASEFILE& operator=(const DATABASEFILE&) = delete;

    // Opens folder/fileName. Mode "READONLY" (any case) reads only and lets
    // others write; any other mode reads and writes and keeps other writers
    // out (a second writer of the same file is refused with 804 until this
    // one closes). Moves to record 1. 0 on success, -2 when the file does not
    // exist, -5 on any other failure.
    int f_open(const QString& folder, const QString& fileName, const QString& mode);
    bool f_Close();

    // Moves to a record; a number outside 1..RecCount()+1 reports 222 and the
    // move is made all the same (to 1 for a number below 1). The answer is
    // that of the move itself.
    bool f_go(int recNo);
    bool GotoTop();
    bool gotobottom();
    int Recno();
    int RecCount();

    // 1-based number of the first field with that name (ASCII case ignored),
    // -1 and 401 when none.
    int FieldNo(const QString& name);
    int FieldNoLength(int fieldNumber);
    // Value of an integer field of the current record: leading blanks, an
    // optional "-", digits; what follows is ignored; 0 when nothing reads or
    // the value leaves the 32-bit range. -1 after an error, 0 when not open.
    int FieldNOLongint(int fieldNumber);
    int FieldLongint(const QString& name);

    // Puts the text into a character field: as many whole characters as fit
    // in the field's bytes, padded with spaces.
    bool ReplaceNoString(int fieldNumber, const QString& text);
    // Puts the decimal text right-aligned into an integer field; a text
    // longer than the field reports 403 and leaves the field unchanged.
    bool ReplaceNoLongint(int fieldNumber, int value);
    bool ReplaceLongint(const QString& name, int value);

    // Appends a blank record and makes it current: 1 on success, 0 on failure.
    int f_appendblank();

    // Creates a new, empty table file on a closed object; f_addfield then adds
    // fields to it one by one (1 on success, 0 on failure). The object stays
    // closed; f_open opens the finished table.
    bool f_new(const QString& path);
    int f_addfield(const QString& name, QChar typeLetter, int decimals, int length);

    int lastError() const { return m_error; }
    // Text of the last error ("" for none and for 301 and 804).
    const QString& lastMessage() const { return m_lastMessage; }
    bool isOpen() const { return m_open; }
    const QString& path() const { return m_path; }
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    // The bytes of the current record, deletion flag first.
    QByteArrayView currentRecord() const { return m_record; }

private:
    struct Field {
        QByteArray name;
        char type = 0;
        int length = 0;
        int decimals = 0;
        int offset = 0; // within the record
        bool isInteger() const { return type == 'N' && decimals == 0; }
    };

    quint32 headerCount() const;
    int headerLength() const;
    int recordLength() const;
    void setHeaderCount(quint32 count);
    void setHeaderLengths(int headerLength, int recordLength);
    void stampToday();

    bool notOpen(const char* label);
    void report(int code);
    QString messageText(int code) const;

    bool readHeader(qint64 fileSize);
    bool readDescriptors();
    void closeFile();

    bool hasRecord(qint64 recNo) const;
    qint64 recordOffset(qint64 recNo) const;
    bool moveTo(qint64 recNo);
    bool loadRecord(qint64 recNo, bool next);
    bool flushRecord();
    bool writeHeader(const QString& detailHead, const QString& detailTail);
    // Writes bytes at an offset; on a short write shows the I/O error and
    // reports 106 with detailHead + bytes written + detailTail.
    bool writeChecked(int fd, qint64 offset, QByteArrayView bytes, const QString& detailHead, const QString& detailTail);

    // Field number checks shared by the field operations: -1 when the
    // number is outside the fields (401 reported).
    const Field* fieldAt(int fieldNumber);
    int findField(QByteArrayView name) const;
    bool putInteger(int fieldNumber, int value);

    MessageSink m_sink;
    QString m_fieldErrorName; // name or number of the last field error
    QString m_openErrorLabel; // routine of the last "already open" error
    QString m_writeDetail;    // detail of the last write failure
    QString m_notOpenLabel;   // routine of the last "not open" error
    QString m_readDetail;     // detail of the last read failure
    QString m_goDetail;       // detail of the last out-of-range move
    int m_fd = -1;
    QString m_path;
    std::array<unsigned char, 32> m_header{};
    std::vector<Field> m_fields;
    qint64 m_recNo = 0;
    int m_error = 0;
    bool m_recordChanged = false;
    bool m_headerChanged = false;
    bool m_open = false;
    QByteArray m_record;
    QString m_mode;
    bool m_readOnly = false;
    QString m_newPath; // the file that f_new created and f_addfield extends
    // Read-ahead of the records that follow the last one read from the file.
    QByteArray m_ahead;
    qint64 m_aheadFirst = 0;
    qint64 m_aheadCount = 0;
    QString m_lastMessage;
};

} // namespace ledra
