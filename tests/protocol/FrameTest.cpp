/*
 * Feeds streams built by frame() into a FrameReader piece by piece and checks which payloads come
 * out. Bytes go in through append(), after which hasFrame() and takeFrame() drain the finished
 * frames, and lastFrameCut() tells whether the one just taken was shortened. The tests cover
 * frames split at different places, the refusal of frames over the limit, and the mode that passes
 * over such frames but keeps their first bytes.
 */
#include "protocol/wire/Frame.h"

#include <gtest/gtest.h>

using namespace ledra::wire;

TEST(Frame, ReassemblesFramesSplitAnywhere)
{
    // The empty frame in the middle is a bare 4-byte header; it must come out as a frame of its
    // own and not be mistaken for missing data.
    const QByteArray stream = frame("first") + frame("") + frame(QByteArray(1000, 'x'));
    // Feed the stream in every chunk size from 1 byte to all at once, with
    // and without room taken for whole frames.
    for (bool reserve : {false, true})
        for (int chunk : {1, 3, 4, 5, 7, 1000, 5000}) {
            SCOPED_TRACE(reserve ? "whole frames reserved" : "growing");
            FrameReader reader;
            reader.setReserveWholeFrames(reserve);
            QList<QByteArray> got;
            for (qsizetype i = 0; i < stream.size(); i += chunk) {
                ASSERT_TRUE(reader.append(stream.mid(i, chunk)));
                // One append() can finish several frames: a chunk of 1000 bytes completes the
                // first two at once, hence a loop and not a single test.
                while (reader.hasFrame())
                    got.append(reader.takeFrame());
            }
            ASSERT_EQ(got.size(), 3) << chunk;
            EXPECT_EQ(got[0], "first");
            EXPECT_EQ(got[1], "");
            EXPECT_EQ(got[2], QByteArray(1000, 'x'));
            EXPECT_EQ(reader.bufferedBytes(), 0);
        }
}

TEST(Frame, RefusesFramesOverTheLimit)
{
    FrameReader reader(100);
    // The limit is inclusive and counts the payload alone: 100 bytes pass although the frame with
    // its header is 104 long.
    EXPECT_TRUE(reader.append(frame(QByteArray(100, 'a'))));
    EXPECT_TRUE(reader.hasFrame());
    reader.takeFrame();
    // Only the 4-byte header of an oversized frame is needed to refuse it.
    EXPECT_FALSE(reader.append(frame(QByteArray(101, 'a')).left(4)));
    EXPECT_FALSE(reader.error().isEmpty());
    EXPECT_FALSE(reader.hasFrame());
    EXPECT_FALSE(reader.append("more"));

    // An oversized frame queued behind a good one is refused as soon as it is seen.
    FrameReader second(10);
    // The second header claims 2147483647 bytes against a limit of 10. append() still returns
    // true, so the good frame can be taken, and the refusal shows in error().
    EXPECT_TRUE(second.append(frame("ok") + QByteArray::fromHex("7fffffff")));
    EXPECT_EQ(second.takeFrame(), "ok");
    EXPECT_FALSE(second.error().isEmpty());
}

TEST(Frame, PassesOverFramesOverTheLimitKeepingTheirHead)
{
    // The two letters tell where the cut falls: the 64 bytes kept are all 40 of 'h' and 24 of 'b'.
    const QByteArray big = QByteArray(40, 'h') + QByteArray(5000, 'b');
    const QByteArray stream = frame("before") + frame(big) + frame("after");
    for (int chunk : {1, 3, 64, 1000, 10000}) {
        SCOPED_TRACE(chunk);
        FrameReader reader(100);
        reader.setPassOverLarge(true);
        QList<std::pair<QByteArray, bool>> got;
        qsizetype mostBuffered = 0;
        for (qsizetype i = 0; i < stream.size(); i += chunk) {
            ASSERT_TRUE(reader.append(stream.mid(i, chunk)));
            // Measured before the frames are taken out, when the buffer is at its fullest.
            mostBuffered = std::max(mostBuffered, reader.bufferedBytes());
            while (reader.hasFrame()) {
                const QByteArray payload = reader.takeFrame();
                got.append({payload, reader.lastFrameCut()});
            }
        }
        ASSERT_EQ(got.size(), 3);
        EXPECT_EQ(got[0], (std::pair<QByteArray, bool>{"before", false}));
        EXPECT_EQ(got[1], (std::pair<QByteArray, bool>{big.left(64), true})) << "the frame's first 64 bytes, marked cut";
        EXPECT_EQ(got[2], (std::pair<QByteArray, bool>{"after", false}));
        EXPECT_TRUE(reader.error().isEmpty());
        EXPECT_FALSE(reader.midFrame());
        EXPECT_LE(mostBuffered, std::max(chunk, 20)) << "the frame passed over is never held";
    }
}
