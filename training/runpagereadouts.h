#ifndef RUNPAGEREADOUTS_H
#define RUNPAGEREADOUTS_H

#include "comm/realtimerecord.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class BalanceBar;
class QLabel;
class QWidget;
class ReadoutRefresh;

// The run page's live readouts: the speeds, powers, balance, distance and crank
// angles a record gives, shown for the trained part (refreshed ten times a
// second, the latest record winning), the controller's mode tips in
// active-passive trainings, and the look of a trainer that sends nothing: its
// readouts "--" in grey, the distance greyed, a notice over the game.
class RunPageReadouts : public QObject
{
    Q_OBJECT
public:
    struct Labels
    {
        QLabel *upperSpeed = nullptr;
        QLabel *lowerSpeed = nullptr;
        QLabel *upperPower = nullptr;
        QLabel *lowerPower = nullptr;
        QLabel *leftBalance = nullptr;
        QLabel *rightBalance = nullptr;
        QLabel *length = nullptr;
        QLabel *upperAngle = nullptr;
        QLabel *lowerAngle = nullptr;
        QLabel *modeTip = nullptr;
        QWidget *silentNotice = nullptr;
        BalanceBar *balanceBar = nullptr;
    };

    RunPageReadouts(const Labels &labels, QObject *parent);

    void setRefreshInterval(int ms);
    // A training of this part and mode is shown: readouts at rest, no tip.
    void newTraining(int part, int mode);
    void setPart(int part) { m_part = part; }
    void setMode(int mode) { m_mode = mode; }
    // What the record gives (the lower crank at rest while a spasm's prompt
    // is open in an upper-and-lower training: the caller zeroes it).
    void show(const RealTimeRecord &record);
    // Speeds and powers 0, at once.
    void zero();
    // A pause: zeros, or still "--" while the trainer is silent.
    void pause();

    // The trainer sends nothing (or again). Back from a silence, a running
    // training shows the record that ended it, a paused one its zeros.
    void setSilent(bool silent, bool driven, bool paused);
    bool isSilent() const { return m_silent; }

private:
    QList<QLabel *> live() const;
    void showStale();
    void setStaleLook(bool stale);
    void showBalance(const RealTimeRecord &record);
    void showDeviceMode(int code);

    Labels m_labels;
    ReadoutRefresh *m_refresh;
    int m_part = 0;
    int m_mode = 0;
    bool m_silent = false;
    // What the live readouts showed when the records stopped.
    QHash<QLabel *, QString> m_liveTexts;
    int m_lastDeviceMode = 1;
    int m_modeSwitchCount = 0;
    QString m_modeTipText;
};

#endif // RUNPAGEREADOUTS_H
