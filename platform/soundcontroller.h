#ifndef SOUNDCONTROLLER_H
#define SOUNDCONTROLLER_H

#include <QObject>

// The master volume of the default sound output (on Linux the default sink of
// the PulseAudio or PipeWire sound server).
//
// Construction reaches the output once and writes what failed to the debug
// log; when it failed, every later call fails at once. Otherwise each call
// reaches the output afresh (so a changed default output or a restarted
// server is followed) and waits a bounded time: a missing or silent server
// makes it fail, it never blocks for long.
class SoundController : public QObject
{
    Q_OBJECT
public:
    // writeVolume() values besides 0..100.
    static constexpr int Unmute = -1;
    static constexpr int Mute = -2;

    explicit SoundController(QObject *parent = nullptr);
    ~SoundController() override;

    // Whether construction reached the output and its volume.
    bool isAvailable() const { return m_available; }

    // Master volume level, 0.0 (silent) to 1.0 (full); an output amplified
    // beyond full reads above 1.0. Setting clamps to 0.0..1.0 and keeps the
    // balance between the channels.
    bool volumeLevel(double *level) const;
    bool setVolumeLevel(double level);
    bool isMuted(bool *muted) const;
    bool setMuted(bool muted);

    // The volume as the volume dialog reads it: int(100 x level + 1), at most
    // 100; 0 when the output cannot be reached.
    int readVolume() const;
    // Unmute, Mute, or a volume (clamped to 0..100) set as level volume / 100.
    bool writeVolume(int value);

private:
    bool m_available = false;
};

#endif // SOUNDCONTROLLER_H
