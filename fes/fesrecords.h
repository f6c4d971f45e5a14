#ifndef FESRECORDS_H
#define FESRECORDS_H

#include <cstdint>

// Records carried in the FES hub's frames, packed without gaps. 16-bit fields
// are kept little-endian here and sent high byte first (FesFrames). The three
// leading bytes of the channel records are not sent: the frames carry fixed
// bytes of their own in their place.
#pragma pack(push, 1)

// One channel's stimulation in pure FES.
struct ST_FesChannelParam
{
    uint8_t head[3] = {2, 1, 1};
    uint16_t frequency = 0;  // Hz
    uint16_t pulseWidth = 0; // µs
    uint16_t riseTime = 0;   // ms
    uint16_t openTime = 0;   // ms
    uint16_t fallTime = 0;   // ms
    uint16_t closeTime = 0;  // ms
};

// One channel's stimulation in FES cycling: windows of the crank angle.
struct ST_FesCrankChannelParam
{
    uint8_t head[3] = {2, 1, 1};
    uint16_t frequency = 0;         // Hz
    uint16_t pulseWidth = 0;        // µs
    uint16_t forwardStartAngle = 0; // degrees
    uint16_t forwardStopAngle = 0;
    uint16_t reverseStartAngle = 0;
    uint16_t reverseStopAngle = 0;
    uint8_t minCurrent = 0;  // mA
    uint16_t maxCurrent = 0; // mA; only the low byte is sent
    uint8_t limb = 0;        // 1 upper limb, 2 lower limb
    uint8_t side = 0;        // 1 left, 2 right
};

// What the boxes get of each trainer real-time record in FES cycling.
struct ST_FesRealtimeData
{
    uint8_t byte0 = 0;   // record byte 3: upper-limb speed
    uint8_t byte1 = 0;   // record byte 2: lower-limb speed
    uint16_t valueA = 0; // record bytes 4-5: upper crank angle
    uint16_t valueB = 0; // record bytes 6-7: lower crank angle
    uint8_t byte6 = 0;   // record byte 1
};

#pragma pack(pop)

static_assert(sizeof(ST_FesChannelParam) == 15, "ST_FesChannelParam is 15 bytes");
static_assert(sizeof(ST_FesCrankChannelParam) == 20, "ST_FesCrankChannelParam is 20 bytes");
static_assert(sizeof(ST_FesRealtimeData) == 7, "ST_FesRealtimeData is 7 bytes");

#endif // FESRECORDS_H
