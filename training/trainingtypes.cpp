#include "training/trainingtypes.h"

#include <QCoreApplication>

namespace {

// The run page shows these names; the report uses the same table.
const char *const ModeNames[] = {
    QT_TRANSLATE_NOOP("GameDisplayPage", "被动"),     // 0 passive
    QT_TRANSLATE_NOOP("GameDisplayPage", "主动"),     // 1 active
    QT_TRANSLATE_NOOP("GameDisplayPage", "助力"),     // 2 assisted
    QT_TRANSLATE_NOOP("GameDisplayPage", "等速"),     // 3 isokinetic
    QT_TRANSLATE_NOOP("GameDisplayPage", "被动"),     // 4 passive, upper and lower limb
    QT_TRANSLATE_NOOP("GameDisplayPage", "上肢带下肢"), // 5 upper limb drives lower limb
    QT_TRANSLATE_NOOP("GameDisplayPage", "下肢带上肢"), // 6 lower limb drives upper limb
    QT_TRANSLATE_NOOP("GameDisplayPage", "主被动"),   // 7 active-passive, upper and lower limb
    QT_TRANSLATE_NOOP("GameDisplayPage", "FES"),      // 8 FES
    QT_TRANSLATE_NOOP("GameDisplayPage", "主动"),     // 9 active
    QT_TRANSLATE_NOOP("GameDisplayPage", "主被动"),   // 10 active-passive
};
constexpr int ModeCount = int(sizeof(ModeNames) / sizeof(ModeNames[0]));

} // namespace

namespace TrainingTypes {

const char *trainModeSourceName(int mode)
{
    return mode >= 0 && mode < ModeCount ? ModeNames[mode] : "";
}

QString trainModeName(int mode)
{
    const char *source = trainModeSourceName(mode);
    if (!*source)
        return QString();
    return QCoreApplication::translate("GameDisplayPage", source);
}

void registerMetaTypes()
{
    qRegisterMetaType<ST_BicycleParam>("ST_BicycleParam");
    qRegisterMetaType<ST_TrainParam>("ST_TrainParam");
}

} // namespace TrainingTypes
