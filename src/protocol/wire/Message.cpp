/*
 * Turns requests and answers into CBOR maps with short text keys and back. A request carries id,
 * m, d and a; an answer carries id with either e, or r and o. The encoders write the entries in a
 * fixed order, while both decoders hand readMessage a lambda that sorts each decoded entry into
 * the cleared output struct, whatever the order. When decoding fails, the struct may hold the
 * entries read until then.
 */
#include "protocol/wire/Message.h"

#include "protocol/wire/VariantCodec.h"

#include <QtCore/QtEndian>

#include <cstring>

namespace ledra::wire {
namespace {

void writeList(CborOutput& w, const QVariantList& list)
{
    w.array(quint64(list.size()));
    for (const QVariant& v : list)
        writeVariant(w, v);
}

// Walks the top-level map, handing each key to `field`; checks that the
// payload holds one map and nothing after it.
template <typename Field> bool readMessage(const QByteArray& payload, QString& error, Field field)
{
    CborInput in(payload);
    CborHead head;
    qint64 entries = 0;
    // CBOR major type 5 is a map and 3, tested below, is text. Any more precise error from the
    // reading calls is replaced here.
    if (!readHead(in, head, error) || head.major != 5 || !containerLength(in, head, entries, error)) {
        error = QStringLiteral("message is not a map");
        return false;
    }
    while (hasNext(in, entries)) {
        if (in.nextMajor() != 3) {
            error = QStringLiteral("message key is not text");
            return false;
        }
        QString key;
        if (!readText(in, key, error))
            return false;
        QVariant value;
        if (!readVariant(in, value, error))
            return false;
        // The value is decoded before field sees the key, and field sets its own error; a repeated
        // key overwrites the earlier value.
        if (!field(key, std::move(value)))
            return false;
    }
    if (entries < 0) {
        error = QStringLiteral("broken message");
        return false;
    }
    if (!in.atEnd()) {
        error = QStringLiteral("trailing bytes after the message");
        return false;
    }
    return true;
}

bool readId(const QVariant& v, quint64& id, QString& error)
{
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // The type test refuses what toLongLong would convert, such as the text 12 or a true, so an id
    // is a real integer from 0 to 9223372036854775807.
    if (!ok || n < 0 || v.metaType().id() != QMetaType::LongLong) {
        error = QStringLiteral("bad message id");
        return false;
    }
    id = quint64(n);
    return true;
}

} // namespace

QByteArray encodeRequest(const Request& request)
{
    QByteArray out;
    {
        CborOutput w(out);
        // The count must equal the pairs written below, or the reader misjudges where the map
        // ends.
        w.map(4);
        w.text(QByteArrayView("id"));
        w.unsignedInteger(request.id);
        w.text(QByteArrayView("m"));
        w.text(QStringView(request.method));
        w.text(QByteArrayView("d"));
        w.integer(static_cast<qint64>(request.dispId));
        w.text(QByteArrayView("a"));
        writeList(w, request.args);
    }
    return out;
}

namespace {

// Appends the answer's CBOR to out.
void writeAnswer(QByteArray& out, const Answer& answer)
{
    CborOutput w(out);
    if (answer.failed()) {
        w.map(2);
        w.text(QByteArrayView("id"));
        w.unsignedInteger(answer.id);
        w.text(QByteArrayView("e"));
        w.text(QStringView(answer.error));
    } else {
        w.map(3);
        w.text(QByteArrayView("id"));
        w.unsignedInteger(answer.id);
        w.text(QByteArrayView("r"));
        writeVariant(w, answer.result);
        w.text(QByteArrayView("o"));
        writeList(w, answer.outs);
    }
}

} // namespace

QByteArray encodeAnswer(const Answer& answer)
{
    QByteArray out;
    out.reserve(expectedBytes(answer.result));
    writeAnswer(out, answer);
    return out;
}

QByteArray encodeAnswerFrame(const Answer& answer)
{
    QByteArray out;
    out.reserve(expectedBytes(answer.result) + 4);
    out.append(4, '\0'); // the length, filled in below
    writeAnswer(out, answer);
    // The length leaves out its own 4 bytes, as FrameReader expects: a 300-byte message makes 304
    // bytes starting 00 00 01 2C. Patching it in avoids the second buffer that frame() fills.
    const quint32 n = qToBigEndian(static_cast<quint32>(out.size() - 4));
    memcpy(out.data(), &n, 4);
    return out;
}

bool decodeRequest(const QByteArray& payload, Request& out, QString& error)
{
    return decodeRequest(payload, out, error, DecodeBudget::forPayload(payload.size()));
}

bool decodeRequest(const QByteArray& payload, Request& out, QString& error, const DecodeBudget& limit)
{
    out = Request{};
    // Must be a named local: it has to outlive the readMessage call it limits.
    const DecodeBudgetScope budget(limit);
    bool haveMethod = false;
    const bool ok = readMessage(payload, error, [&](const QString& key, QVariant value) {
        // Recorded at once, so a request that fails on a later entry still shows which id it had.
        if (key == u"id")
            return out.idRead = readId(value, out.id, error);
        if (key == u"m") {
            if (value.metaType().id() != QMetaType::QString) {
                error = QStringLiteral("method name is not text");
                return false;
            }
            out.method = value.toString();
            haveMethod = true;
            return true;
        }
        if (key == u"d") {
            out.dispId = value.toInt();
            return true;
        }
        if (key == u"a") {
            if (value.metaType().id() != QMetaType::QVariantList) {
                error = QStringLiteral("arguments are not an array");
                return false;
            }
            out.args = value.toList();
            return true;
        }
        error = QStringLiteral("unknown request entry '%1'").arg(key);
        return false;
    });
    // Only the method name is required; a missing id, d or a leaves its field at the default.
    if (ok && !haveMethod) {
        error = QStringLiteral("request names no method");
        return false;
    }
    return ok;
}

// Suits the cut head FrameReader keeps of a frame beyond the limit, at most 64 bytes, where
// readMessage would fail on the missing rest. It reads just the first entry, so it depends on
// encodeRequest writing id first; any other first key gives false.
bool peekRequestId(const QByteArray& head, quint64& id)
{
    CborInput in(head);
    CborHead h;
    qint64 entries = 0;
    QString error;
    if (!readHead(in, h, error) || h.major != 5 || !containerLength(in, h, entries, error) || !hasNext(in, entries) || in.nextMajor() != 3)
        return false;
    QString key;
    QVariant value;
    return readText(in, key, error) && key == u"id" && readVariant(in, value, error) && readId(value, id, error);
}

bool decodeAnswer(const QByteArray& payload, Answer& out, QString& error)
{
    out = Answer{};
    return readMessage(payload, error, [&](const QString& key, QVariant value) {
        if (key == u"id")
            return readId(value, out.id, error);
        if (key == u"r") {
            out.result = std::move(value);
            return true;
        }
        if (key == u"o") {
            out.outs = value.toList();
            return true;
        }
        if (key == u"e") {
            out.error = value.toString();
            // Keeps some text in the error even if the server sent an empty one or a value that
            // does not convert to text.
            if (out.error.isEmpty())
                out.error = QStringLiteral("?");
            return true;
        }
        error = QStringLiteral("unknown answer entry '%1'").arg(key);
        return false;
    });
}

} // namespace ledra::wire
