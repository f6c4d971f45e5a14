/*
 * Maps part and mode codes to display names and back. Each code indexes an entry that holds its
 * translatable source text and up to three English names that reports may be stored under. Display
 * names are translated at run time. Stored names match the source text or an English name, and the
 * first match wins.
 */
#include "training/trainingtypes.h"

#include <QCoreApplication>

#include <cstddef>

namespace {

// This must equal the context in the QT_TRANSLATE_NOOP markers, or translate finds no translation.
const char *const Context = "TrainingTypes";

// One name of a part or mode: its Chinese source text, and the English names
// reports have been stored with (the current translation first).
struct TrainName
{
    const char *source;
    // Unused slots are null, and isNameOf skips them.
    const char *english[3];
};

// Indexed by the part code.
const TrainName PartNames[] = {
    {QT_TRANSLATE_NOOP("TrainingTypes", "水平上肢"), {"Horizontal upper limb", "Horizontal Limb"}},
    {QT_TRANSLATE_NOOP("TrainingTypes", "下肢"), {"Lower limb", "Lower Limb"}},
    {QT_TRANSLATE_NOOP("TrainingTypes", "上下肢"), {"Upper and lower limbs", "Upper and lower limb", "Upper and Lower"}},
    {QT_TRANSLATE_NOOP("TrainingTypes", "垂直上肢"), {"Vertical upper limb", "Vertical Limb"}},
};

// Indexed by the mode code.
const TrainName ModeNames[] = {
    {QT_TRANSLATE_NOOP("TrainingTypes", "被动"), {"Passive"}},                  // 0 passive
    {QT_TRANSLATE_NOOP("TrainingTypes", "主动"), {"Active"}},                   // 1 active
    {QT_TRANSLATE_NOOP("TrainingTypes", "助力"), {"Assisted"}},                 // 2 assisted
    {QT_TRANSLATE_NOOP("TrainingTypes", "等速"), {"Isokinetic"}},               // 3 isokinetic
    {QT_TRANSLATE_NOOP("TrainingTypes", "被动"), {"Passive"}},                  // 4 passive, upper and lower limb
    {QT_TRANSLATE_NOOP("TrainingTypes", "上肢带下肢"), {"Upper drives lower"}}, // 5 upper limb drives lower limb
    {QT_TRANSLATE_NOOP("TrainingTypes", "下肢带上肢"), {"Lower drives upper"}}, // 6 lower limb drives upper limb
    {QT_TRANSLATE_NOOP("TrainingTypes", "主被动"), {"Active-passive", "Passive&Active", "Passive& Active"}}, // 7
    {QT_TRANSLATE_NOOP("TrainingTypes", "FES"), {"FES"}},                       // 8 FES
    {QT_TRANSLATE_NOOP("TrainingTypes", "主动"), {"Active"}},                   // 9 active
    {QT_TRANSLATE_NOOP("TrainingTypes", "主被动"), {"Active-passive", "Passive&Active", "Passive& Active"}}, // 10
};

template <std::size_t N>
const char *sourceName(const TrainName (&names)[N], int code)
{
    // A code outside the table yields an empty string instead of reading past the table's end.
    return code >= 0 && code < int(N) ? names[code].source : "";
}

QString shownName(const char *source)
{
    return *source ? QCoreApplication::translate(Context, source) : QString();
}

bool isNameOf(const TrainName &name, const QString &stored)
{
    // The source names are compared as UTF-8 and the English names as Latin-1.
    if (stored == QString::fromUtf8(name.source))
        return true;
    for (const char *english : name.english) {
        if (english && stored == QLatin1String(english))
            return true;
    }
    return false;
}

template <std::size_t N>
int codeOf(const TrainName (&names)[N], const QString &stored)
{
    // Several modes share a name, so the lowest code wins: Passive gives 0 rather than 4, Active
    // gives 1 rather than 9, and Active-passive gives 7 rather than 10.
    for (int code = 0; code < int(N); ++code) {
        if (isNameOf(names[code], stored))
            return code;
    }
    // Returns -1 when neither the source text nor any English name matches, for example a name in
    // another translation.
    return -1;
}

} // namespace

namespace TrainingTypes {

const char *trainPartSourceName(int part)
{
    return sourceName(PartNames, part);
}

QString trainPartName(int part)
{
    return shownName(trainPartSourceName(part));
}

const char *trainModeSourceName(int mode)
{
    return sourceName(ModeNames, mode);
}

QString trainModeName(int mode)
{
    return shownName(trainModeSourceName(mode));
}

int trainPartCode(const QString &storedName)
{
    return codeOf(PartNames, storedName);
}

int trainModeCode(const QString &storedName)
{
    return codeOf(ModeNames, storedName);
}

void registerMetaTypes()
{
    // These registrations let the records travel by value through queued connections.
    qRegisterMetaType<ST_BicycleParam>("ST_BicycleParam");
    qRegisterMetaType<ST_TrainParam>("ST_TrainParam");
}

} // namespace TrainingTypes
