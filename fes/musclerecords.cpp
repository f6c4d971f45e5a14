/*
 * Turns channel numbers into tile captions: channel 3 is box 2, channel 1 of that box, so "B1".
 */
#include "fes/musclerecords.h"

QString FesChannel::boxLetterOf(int box)
{
    if (box < 1 || box > ChannelCount / 2)
        return QString::number(box);
    return QString(QChar(QLatin1Char('A').unicode() + box - 1));
}

QString FesChannel::captionOf(int channel)
{
    return boxLetterOf(boxOf(channel)) + QString::number(boxChannelOf(channel));
}
