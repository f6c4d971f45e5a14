#ifndef VOLUMESTATE_H
#define VOLUMESTATE_H

#include <QIcon>
#include <QObject>

class QAbstractButton;

// Whether the operator turned the sound off (0 confirmed in a volume dialog).
// The loudspeaker buttons of the title bar and the run page show it: crossed
// out while the sound is off, whichever dialog turned it off.
class VolumeState : public QObject
{
    Q_OBJECT
public:
    static VolumeState *instance();

    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);
    // Keeps the button's picture in step: its own while the sound is on.
    void follow(QAbstractButton *button);

signals:
    void mutedChanged(bool muted);

private:
    explicit VolumeState(QObject *parent);
    static QIcon mutedIcon(const QIcon &own);

    bool m_muted = false;
};

#endif // VOLUMESTATE_H
