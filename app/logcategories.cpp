/*
 * Defines the subsystem logging categories declared in the header; all levels print by default
 * except the real-time category, whose debug messages start switched off.
 */
#include "app/logcategories.h"

Q_LOGGING_CATEGORY(lcApp, "velmorant.app")
Q_LOGGING_CATEGORY(lcComm, "velmorant.comm")
Q_LOGGING_CATEGORY(lcTraining, "velmorant.training")
Q_LOGGING_CATEGORY(lcFes, "velmorant.fes")
Q_LOGGING_CATEGORY(lcData, "velmorant.data")
Q_LOGGING_CATEGORY(lcGame, "velmorant.game")
Q_LOGGING_CATEGORY(lcBci, "velmorant.bci")
Q_LOGGING_CATEGORY(lcSettings, "velmorant.settings")
Q_LOGGING_CATEGORY(lcPlatform, "velmorant.platform")
Q_LOGGING_CATEGORY(lcRealtime, "velmorant.realtime", QtInfoMsg)
