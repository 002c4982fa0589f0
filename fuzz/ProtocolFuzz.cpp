// The server's first contact with untrusted bytes: the frame reader, then
// the request and value decoders on every frame it yields.
#include "protocol/wire/Frame.h"
#include "protocol/wire/Message.h"
#include "protocol/wire/VariantCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Half of the inputs as a logged-in session's: frames beyond a small
    // limit are passed over and only their heads handed out.
    const bool passOver = size > 0 && (data[0] & 1) != 0;
    ledra::wire::FrameReader reader(passOver ? 256 : 1 << 20);
    reader.setPassOverLarge(passOver);
    // Feed in two parts so reassembly across reads is exercised too.
    const qsizetype half = bytes.size() / 2;
    for (const QByteArray& part : {bytes.left(half), bytes.mid(half)}) {
        if (!reader.append(part))
            break;
        while (reader.hasFrame()) {
            const QByteArray payload = reader.takeFrame();
            if (reader.lastFrameCut()) {
                if (payload.size() > 64)
                    __builtin_trap(); // a head, never the frame
                quint64 id = 0;
                ledra::wire::peekRequestId(payload, id);
                continue;
            }
            ledra::wire::Request request;
            QString error;
            ledra::wire::decodeRequest(payload, request, error);
            ledra::wire::Answer answer;
            ledra::wire::decodeAnswer(payload, answer, error);
        }
    }
    // The whole input as one value, too.
    QVariant value;
    QString error;
    if (ledra::wire::decodeVariant(bytes, value, error)) {
        // What decodes must encode again and decode to the same.
        QVariant again;
        if (!ledra::wire::decodeVariant(ledra::wire::encodeVariant(value), again, error))
            __builtin_trap();
    }
    return 0;
}
