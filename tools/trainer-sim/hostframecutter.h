#pragma once

#include <QByteArray>
#include <QVector>

// Cuts the host's byte stream into command frames "AB N payload(N) 00 CD".
// Bytes before a frame head and whole candidates with a wrong tail byte come
// out as junk; an incomplete candidate waits (at most 259 bytes).
class HostFrameCutter
{
public:
    struct Piece {
        bool isFrame;
        QByteArray bytes;
    };

    static constexpr char Head = char(0xAB);
    static constexpr char Tail = char(0xCD);
    static constexpr int Overhead = 4;

    QVector<Piece> feed(const QByteArray &bytes);
    QByteArray takePending();
    int pendingSize() const;

private:
    bool cutOne(QVector<Piece> &out);
    void dropJunk(QVector<Piece> &out);
    static void appendJunk(QVector<Piece> &out, const QByteArray &bytes);

    QByteArray m_buffer;
};
