#include "protocol/wire/Message.h"

#include "common/data/DataPacket.h"
#include "protocol/wire/VariantCodec.h"

#include <QtCore/QCborStreamReader>
#include <QtCore/QBuffer>
#include <QtCore/QCborStreamWriter>
#include <QtCore/QtEndian>

#include <cstring>

namespace ledra::wire {
namespace {

void writeList(QCborStreamWriter& w, const QVariantList& list)
{
    w.startArray(list.size());
    for (const QVariant& v : list)
        writeVariant(w, v);
    w.endArray();
}

// Walks the top-level map, handing each key to `field`; checks that the
// payload holds one map and nothing after it.
template<typename Field>
bool readMessage(const QByteArray& payload, QString& error, Field field)
{
    QCborStreamReader r(payload);
    if (!r.isMap() || !r.enterContainer()) {
        error = QStringLiteral("message is not a map");
        return false;
    }
    while (r.hasNext()) {
        if (!r.isString()) {
            error = QStringLiteral("message key is not text");
            return false;
        }
        QVariant key;
        if (!readVariant(r, key, error))
            return false;
        QVariant value;
        if (!readVariant(r, value, error))
            return false;
        if (!field(key.toString(), std::move(value)))
            return false;
    }
    if (!r.leaveContainer() || r.lastError() != QCborError::NoError) {
        error = QStringLiteral("broken message");
        return false;
    }
    if (r.currentOffset() != payload.size()) {
        error = QStringLiteral("trailing bytes after the message");
        return false;
    }
    return true;
}

bool readId(const QVariant& v, quint64& id, QString& error)
{
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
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
    QCborStreamWriter w(&out);
    w.startMap(4);
    w.append(QLatin1StringView("id"));
    w.append(request.id);
    w.append(QLatin1StringView("m"));
    w.append(request.method);
    w.append(QLatin1StringView("d"));
    w.append(static_cast<qint64>(request.dispId));
    w.append(QLatin1StringView("a"));
    writeList(w, request.args);
    w.endMap();
    return out;
}

namespace {

// Room for the answer's bytes, so that the buffer grows once, not by steps:
// about what a data packet result will take on the wire.
qsizetype expectedAnswerBytes(const Answer& answer)
{
    if (answer.result.metaType() != QMetaType::fromType<DataPacket>())
        return 256;
    const DataPacket& p = *static_cast<const DataPacket*>(answer.result.constData());
    return qsizetype(p.storageBytes()) + p.rowCount() * (p.fieldCount() + 1) * 2 + 1024;
}

// Appends the answer's CBOR to out (a writer on the array itself would
// write from its start).
void writeAnswer(QByteArray& out, const Answer& answer)
{
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    QCborStreamWriter w(&buffer);
    if (answer.failed()) {
        w.startMap(2);
        w.append(QLatin1StringView("id"));
        w.append(answer.id);
        w.append(QLatin1StringView("e"));
        w.append(answer.error);
    } else {
        w.startMap(3);
        w.append(QLatin1StringView("id"));
        w.append(answer.id);
        w.append(QLatin1StringView("r"));
        writeVariant(w, answer.result);
        w.append(QLatin1StringView("o"));
        writeList(w, answer.outs);
    }
    w.endMap();
}

} // namespace

QByteArray encodeAnswer(const Answer& answer)
{
    QByteArray out;
    out.reserve(expectedAnswerBytes(answer));
    writeAnswer(out, answer);
    return out;
}

QByteArray encodeAnswerFrame(const Answer& answer)
{
    QByteArray out;
    out.reserve(expectedAnswerBytes(answer) + 4);
    out.append(4, '\0'); // the length, filled in below
    writeAnswer(out, answer);
    const quint32 n = qToBigEndian(static_cast<quint32>(out.size() - 4));
    memcpy(out.data(), &n, 4);
    return out;
}

bool decodeRequest(const QByteArray& payload, Request& out, QString& error)
{
    out = Request{};
    const DecodeBudgetScope budget(DecodeBudget::forPayload(payload.size()), payload.size());
    bool haveMethod = false;
    const bool ok = readMessage(payload, error, [&](const QString& key, QVariant value) {
        if (key == u"id")
            return readId(value, out.id, error);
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
    if (ok && !haveMethod) {
        error = QStringLiteral("request names no method");
        return false;
    }
    return ok;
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
            if (out.error.isEmpty())
                out.error = QStringLiteral("?");
            return true;
        }
        error = QStringLiteral("unknown answer entry '%1'").arg(key);
        return false;
    });
}

} // namespace ledra::wire
