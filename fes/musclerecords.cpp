#include "fes/musclerecords.h"

QString FesChannel::captionOf(int channel)
{
    const QChar box(QLatin1Char('A').unicode() + boxOf(channel) - 1);
    return box + QString::number(boxChannelOf(channel));
}
