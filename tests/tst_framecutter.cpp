/*
 * Checks FrameCutter, which buffers bytes across append calls and cuts out frames made of a head,
 * a length byte, length+2 further bytes and a tail, so each frame is length+4 bytes long. Bytes
 * before a head are dropped, and a candidate whose last byte is not the tail is discarded whole.
 * An incomplete candidate stays pending until more bytes arrive. The default cutter uses head 0xBA
 * and tail 0xDC, while the hub's cutter is built with 0xAA and 0x55.
 */
#include "comm/framecutter.h"

#include <QtTest>

class TestFrameCutter : public QObject
{
    Q_OBJECT
private slots:
    void cutsStream_data();
    void cutsStream();
    void frameSplitAtEveryByte();
    void bufferStaysBounded();
};

namespace {
// Spaces are removed first, so fromHex reads "BA 03" as the two bytes 0xBA and 0x03.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
} // namespace

void TestFrameCutter::cutsStream_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<int>("pending");
    QTest::addColumn<bool>("hub"); // the FES hub's frames, 0xAA ... 0x55

    QTest::newRow("junk before, head left waiting")
        << hex("00 BA 03 01 02 03 04 DC BA") << QList<QByteArray>{hex("BA 03 01 02 03 04 DC")} << 1 << false;
    QTest::newRow("wrong tail discards the whole candidate")
        << hex("BA 01 05 06 77") << QList<QByteArray>{} << 0 << false;
    QTest::newRow("wrong tail then a good frame")
        << hex("BA 01 05 06 77 BA 04 02 00 00 00 00 DC")
        << QList<QByteArray>{hex("BA 04 02 00 00 00 00 DC")} << 0 << false;
    // Length 2 makes BA 02 BA 04 02 00 the candidate. Its last byte, 00, is no tail, so all six
    // bytes go, and the search resumes at BA 00 00 DC, a 4-byte frame.
    QTest::newRow("a head inside a bad candidate is not searched for")
        << hex("BA 02 BA 04 02 00 BA 00 00 DC")
        << QList<QByteArray>{hex("BA 00 00 DC")} << 0 << false;
    QTest::newRow("several frames in one read")
        << hex("BA 04 02 00 00 00 00 DC BA 00 08 DC FF BA 01 08 00 DC")
        << QList<QByteArray>{hex("BA 04 02 00 00 00 00 DC"), hex("BA 00 08 DC"), hex("BA 01 08 00 DC")} << 0 << false;
    QTest::newRow("only junk") << hex("00 11 22 DC AB CD") << QList<QByteArray>{} << 0 << false;
    QTest::newRow("head alone waits for its length") << hex("BA") << QList<QByteArray>{} << 1 << false;
    QTest::newRow("incomplete frame waits") << hex("BA 04 02 00") << QList<QByteArray>{} << 4 << false;
    QTest::newRow("empty") << QByteArray() << QList<QByteArray>{} << 0 << false;

    QTest::newRow("hub: junk dropped, one frame")
        << hex("00 11 AA 02 7E 01 7F 55") << QList<QByteArray>{hex("AA 02 7E 01 7F 55")} << 0 << true;
    // Length 5 needs 9 bytes, and with only 6 received, all six stay pending.
    QTest::newRow("hub: length 5 with 6 bytes waits")
        << hex("AA 05 78 01 00 00") << QList<QByteArray>{} << 6 << true;
    QTest::newRow("hub: wrong tail discards the candidate, the next frame is cut")
        << hex("AA 01 7B 7B 56 AA 04 7B 00 00 01 7C 55")
        << QList<QByteArray>{hex("AA 04 7B 00 00 01 7C 55")} << 0 << true;
    QTest::newRow("hub: the controller's frame is junk")
        << hex("BA 00 08 DC") << QList<QByteArray>{} << 0 << true;
}

void TestFrameCutter::cutsStream()
{
    QFETCH(QByteArray, input);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(int, pending);
    QFETCH(bool, hub);

    FrameCutter cutter = hub ? FrameCutter('\xAA', '\x55') : FrameCutter();
    QCOMPARE(cutter.append(input), frames);
    QCOMPARE(cutter.pendingSize(), pending);
}

void TestFrameCutter::frameSplitAtEveryByte()
{
    // A 36-byte real-time frame among junk, fed one byte at a time: it comes
    // out once, when its last byte arrives.
    QByteArray frame = hex("BA 20 00") + QByteArray(31, '\x11');
    frame += hex("00 DC");
    const QByteArray stream = hex("55 66") + frame + hex("BA 04 02 00 00 00 00 DC");

    FrameCutter cutter;
    QList<QByteArray> frames;
    for (int i = 0; i < stream.size(); ++i) {
        const QList<QByteArray> out = cutter.append(stream.mid(i, 1));
        // Index 37 = 2 junk bytes + 36 frame bytes - 1 is where the long frame completes; only the
        // stream's final byte may emit the second frame.
        if (i == 2 + frame.size() - 1)
            QCOMPARE(out, QList<QByteArray>{frame});
        else if (i != stream.size() - 1)
            QVERIFY2(out.isEmpty(), qPrintable(QStringLiteral("frame emitted early at byte %1").arg(i)));
        frames += out;
    }
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.last(), hex("BA 04 02 00 00 00 00 DC"));
}

void TestFrameCutter::bufferStaysBounded()
{
    // Garbage with the largest length byte, and a stream that stops mid-frame:
    // nothing is emitted and never more than one candidate is kept.
    FrameCutter cutter;
    QByteArray noise;
    // Multiplying by the odd number 97 runs through all 256 byte values, so heads with every
    // length byte, 0xFF included, appear.
    for (int i = 0; i < 100000; ++i)
        noise.append(char((i * 97 + 13) & 0xFF));
    for (int i = 0; i < noise.size(); i += 1000) {
        cutter.append(noise.mid(i, 1000));
        // The largest candidate is 0xFF + 4 = 259 bytes, so a waiting one holds at most 258.
        QVERIFY(cutter.pendingSize() < 259);
    }
    cutter.clear();
    // A head with length 0xFF needs 259 bytes; with 202 given, all stay pending, and 56 zeros plus
    // the tail make 202 + 57 = 259, which completes the frame and empties the buffer.
    QVERIFY(cutter.append(hex("BA FF") + QByteArray(200, '\0')).isEmpty());
    QCOMPARE(cutter.pendingSize(), 202);
    QVERIFY(cutter.append(QByteArray(56, '\0') + hex("DC")).size() == 1);
    QCOMPARE(cutter.pendingSize(), 0);
}

QTEST_APPLESS_MAIN(TestFrameCutter)
#include "tst_framecutter.moc"
