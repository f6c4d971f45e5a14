#ifndef MUSCLERECORDS_H
#define MUSCLERECORDS_H

#include <QMetaType>
#include <QString>

// One stimulation channel's settings as the FES page and its channel dialogs
// exchange them. Muscle ids: 0 none, 1-15 the left side, 16-30 the right side;
// within a side 1-8 are upper-limb and 9-15 lower-limb muscles.
struct ST_MuscleParam
{
    QString muscleName;
    int muscleId = 0;
    bool isSwitch = false; // the channel's output is enabled
    int frequency = 10;    // Hz
    int plus = 200;        // pulse width, µs
    int minCurrent = 0;    // mA
    int maxCurrent = 0;    // mA
};

Q_DECLARE_METATYPE(ST_MuscleParam)

// Where a channel tile's commands go and what a muscle id means. Channels
// 1-8 are the tiles A1, A2, B1, B2, C1, C2, D1, D2.
class FesChannel
{
public:
    static constexpr int ChannelCount = 8;
    static constexpr int MusclesPerSide = 15;
    static constexpr int UpperLimbMuscles = 8;

    // The box (1-4) and the box's channel (1 or 2) of a tile.
    static int boxOf(int channel) { return (channel + 1) / 2; }
    static int boxChannelOf(int channel) { return channel % 2 == 1 ? 1 : 2; }
    // A box's letter, A to D for boxes 1 to 4 (the number itself otherwise).
    static QString boxLetterOf(int box);
    // The tile's caption: "A1" .. "D2".
    static QString captionOf(int channel);
    // The index 0-7 of a box's channel in the hub's list of channel currents.
    static int currentIndexOf(int box, int boxChannel) { return box * 2 - 3 + boxChannel; }

    // The entry (0-14) of the recipe files for a muscle id 1-30: both sides
    // share the entries.
    static int recipeEntryOf(int muscleId) { return (muscleId <= MusclesPerSide ? muscleId : muscleId - MusclesPerSide) - 1; }
    // 1 upper limb, 2 lower limb.
    static int limbOf(int muscleId) { return recipeEntryOf(muscleId) + 1 <= UpperLimbMuscles ? 1 : 2; }
    // 1 left, 2 right.
    static int sideOf(int muscleId) { return muscleId <= MusclesPerSide ? 1 : 2; }
};

#endif // MUSCLERECORDS_H
