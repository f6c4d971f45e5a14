#ifndef CUTTERCHECKS_H
#define CUTTERCHECKS_H

#include "comm/framecutter.h"
#include "fuzzsupport.h"

#include <QByteArray>
#include <QList>

namespace fuzz {

// An incomplete frame is shorter than the longest frame.
constexpr int MaxPending = 259;

inline QList<QByteArray> cutInChunks(const QByteArray &stream, char head, char tail, Chunker &chunker, int maxChunk,
                                     int *pending)
{
    FrameCutter cutter(head, tail);
    QList<QByteArray> frames;
    for (int at = 0; at < stream.size();) {
        const int n = qMin(chunker.next(maxChunk), stream.size() - at);
        frames += cutter.append(stream.mid(at, n));
        check(cutter.pendingSize() < MaxPending, "pending bytes bounded", stream);
        at += n;
    }
    *pending = cutter.pendingSize();
    return frames;
}

// The cutter's properties for a link's head and tail: the whole stream,
// random chunks and single bytes give the frames the layout gives, with the
// same bytes left pending. Returns the frames.
inline QList<QByteArray> checkCutter(const QByteArray &stream, char head, char tail, int maxChunk)
{
    FrameCutter whole(head, tail);
    const QList<QByteArray> frames = whole.append(stream);
    const int pending = whole.pendingSize();
    check(pending < MaxPending, "pending bytes bounded", stream);

    int referencePending = 0;
    check(frames == referenceCut(stream, head, tail, &referencePending), "frames as the layout gives them", stream);
    check(pending == referencePending, "pending bytes as the layout gives them", stream);

    Chunker chunker(stream);
    int chunkedPending = 0;
    check(cutInChunks(stream, head, tail, chunker, maxChunk, &chunkedPending) == frames,
          "same frames in random chunks", stream);
    check(chunkedPending == pending, "same pending bytes in random chunks", stream);
    int bytePending = 0;
    check(cutInChunks(stream, head, tail, chunker, 1, &bytePending) == frames, "same frames byte by byte", stream);
    check(bytePending == pending, "same pending bytes byte by byte", stream);
    return frames;
}

} // namespace fuzz

#endif // CUTTERCHECKS_H
