#pragma once

#include "protocol/wire/VariantCodec.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace ledra::wire {

// A call: { "id": n, "m": method name, "d": dispatch id, "a": [arguments] }.
// Arguments are positional as the interface catalogue lists them; out
// parameters are sent as null.
struct Request {
    quint64 id = 0;
    QString method;
    int dispId = 0;
    QVariantList args;
    // The id was read before the request was found malformed: the frame
    // was whole, so the caller can answer the refusal by it.
    bool idRead = false;
};

// The answer: { "id": n, "r": result, "o": [out and in/out values in
// parameter order] } or { "id": n, "e": message text }.
struct Answer {
    quint64 id = 0;
    QVariant result;
    QVariantList outs;
    QString error; // the server's message; empty on success
    bool failed() const { return !error.isEmpty(); }
};

QByteArray encodeRequest(const Request& request);
QByteArray encodeAnswer(const Answer& answer);
// The answer as a whole frame (length and payload), written in one buffer:
// the server's reply goes to the socket in one write without a copy.
QByteArray encodeAnswerFrame(const Answer& answer);
// A malformed request: false with the reason in error (and out.idRead
// when its id could be read).
bool decodeRequest(const QByteArray& payload, Request& out, QString& error);
// ... within the given budget (a stranger's: DecodeBudget::forStranger).
bool decodeRequest(const QByteArray& payload, Request& out, QString& error, const DecodeBudget& budget);
// The id of a request from the first bytes of its payload, when the
// request names it first (as encodeRequest does).
bool peekRequestId(const QByteArray& head, quint64& id);
bool decodeAnswer(const QByteArray& payload, Answer& out, QString& error);

} // namespace ledra::wire
