/*
 * Builds the text lines the simulator sends to the scene; callers add the line end themselves.
 */
#include "eeglinkmessages.h"

#include <QStringList>

namespace EegLinkMessages {

QString status(bool connected)
{
    return connected ? QStringLiteral("STATUS 1") : QStringLiteral("STATUS 0");
}

QString target(int index)
{
    return QStringLiteral("TARGET %1").arg(index);
}

// An empty vector gives the bare word IMPEDANCE.
QString impedance(const QVector<double> &kiloOhm)
{
    QStringList words{QStringLiteral("IMPEDANCE")};
    for (const double value : kiloOhm)
        words << QString::number(value, 'f', 1);
    return words.join(QLatin1Char(' '));
}

} // namespace EegLinkMessages
