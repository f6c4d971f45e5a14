#ifndef FRAMEHELPERS_H
#define FRAMEHELPERS_H

#include <QByteArray>
#include <QList>

class QSignalSpy;

// Frames and spy look-ups the transport tests share.
namespace TestFrames {

// "AB 04 05 ..." with or without spaces.
QByteArray hex(const char *text);
QByteArray heartBeat();
QByteArray alive();

// The frames a spy on signalReadyRead(QByteArray) has seen.
QList<QByteArray> seen(const QSignalSpy &spy);
bool hasFrame(const QSignalSpy &spy, const QByteArray &frame);

} // namespace TestFrames

#endif // FRAMEHELPERS_H
