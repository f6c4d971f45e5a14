#pragma once

#include <QByteArray>
#include <QVector>

// Cuts the byte stream from the console into frames. Bytes before a 0xAA are
// junk; a frame whose last byte is not 0x55 is dropped whole; a frame with a
// wrong checksum is reported as such. An incomplete frame waits for more bytes.
class FesFrameCutter
{
public:
    enum class Kind { Frame, Junk, BadTail, BadChecksum };

    struct Piece
    {
        Kind kind;
        QByteArray bytes;
    };

    QVector<Piece> feed(const QByteArray &bytes);
    QByteArray takePending();

private:
    bool takeJunk(QVector<Piece> *pieces);
    bool takeFrame(QVector<Piece> *pieces);

    QByteArray m_buffer;
};
