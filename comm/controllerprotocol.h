#ifndef CONTROLLERPROTOCOL_H
#define CONTROLLERPROTOCOL_H

#include <QtGlobal>

// The trainer controller's wire codes. Frames to the controller are
// 0xAB, N, payload (command code first), 0x00, 0xCD; frames from it are
// 0xBA, L, reply code, data, check byte, 0xDC.

// Command codes of the frames to the controller.
constexpr quint8 CMD_BICYCLE_PARAM = 0x01;
constexpr quint8 CMD_CONTROL = 0x02;
constexpr quint8 CMD_HEART_BEAT = 0x05;
constexpr quint8 CMD_VERSION = 0x08;

// Sub-commands of CMD_CONTROL.
constexpr quint8 SUB_RESISTANCE = 0x01;
constexpr quint8 SUB_SPEED = 0x02;
constexpr quint8 SUB_DIRECTION = 0x04;
constexpr quint8 SUB_SPASM_RESUME = 0x10;
constexpr quint8 SUB_HEIGHT = 0x11;
constexpr quint8 SUB_MACHINE_START = 0x12;

// Reply codes of the frames from the controller (CMD_VERSION answers with its own code).
constexpr quint8 RSP_REALTIME = 0x00;
constexpr quint8 RSP_REALTIME_ALT = 0x01;
constexpr quint8 RSP_ALIVE = 0x02;

#endif // CONTROLLERPROTOCOL_H
