/*
 * Maps controller mode codes to how a training second is counted and to the tip text; unlisted
 * codes count for nothing and have no tip.
 */
#include "training/devicemodes.h"

#include <QCoreApplication>

namespace DeviceModes {

Accounting accounting(int code)
{
    switch (code) {
    case 0: return Accounting::Passive;
    case 1: return Accounting::Active;
    case 2: return Accounting::ActiveWhenFaster;
    case 9: return Accounting::Passive;
    case 10: return Accounting::Active;
    case 11:
    case 12: return Accounting::Both;
    default: return Accounting::Nothing;
    }
}

const char *tipSource(int code)
{
    switch (code) {
    // QT_TRANSLATE_NOOP only marks the text for translation; tipText does the translating.
    case 0: return QT_TRANSLATE_NOOP("GameDisplayPage", "被动");
    case 1:
    case 9: return QT_TRANSLATE_NOOP("GameDisplayPage", "主动");
    case 7:
    case 10: return QT_TRANSLATE_NOOP("GameDisplayPage", "主被动");
    default: return "";
    }
}

QString tipText(int code)
{
    const char *source = tipSource(code);
    // A code without a tip yields an empty QString instead of a translation lookup.
    return *source ? QCoreApplication::translate("GameDisplayPage", source) : QString();
}

} // namespace DeviceModes
