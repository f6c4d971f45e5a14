#ifndef LOGCATEGORIES_H
#define LOGCATEGORIES_H

#include <QLoggingCategory>

// One logging category per subsystem; enable or silence them with QT_LOGGING_RULES
// (for example "velmorant.comm.debug=false").
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcComm)
Q_DECLARE_LOGGING_CATEGORY(lcTraining)
Q_DECLARE_LOGGING_CATEGORY(lcFes)
Q_DECLARE_LOGGING_CATEGORY(lcData)
Q_DECLARE_LOGGING_CATEGORY(lcGame)
Q_DECLARE_LOGGING_CATEGORY(lcBci)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
// High-rate lines of the real-time traffic (one per frame, record or datagram).
// Its debug lines are off unless the logging rules switch them on
// ("velmorant.realtime.debug=true"), so that they cannot push the start-up
// diagnostics out of the size-limited log file.
Q_DECLARE_LOGGING_CATEGORY(lcRealtime)

#endif // LOGCATEGORIES_H
