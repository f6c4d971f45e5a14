#ifndef READOUTREFRESH_H
#define READOUTREFRESH_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

class QLabel;

// The run page's live readouts follow the controller's records, which arrive
// up to 320 times a second, while the screen shows at most 60 frames a second
// and nobody reads a number that changes more than a few times a second. A
// label repainted for every record (or every screen frame) costs the console a
// good share of a core for nothing anybody can see. The texts the records give the labels are kept
// here instead and set once per refresh interval, the latest text winning; the
// first text after a refresh is shown at most one interval later.
//
// Only the readouts wait: whatever a record sends on or acts upon is handled
// with the record itself. A page that writes a readout directly (zeros on
// pause, "--" for a silent trainer) first flushes what waits, so that a late
// refresh cannot overwrite it.
class ReadoutRefresh : public QObject
{
    Q_OBJECT
public:
    // Ten times a second: as often as a changing number can be read, at a
    // tenth of a core less than one refresh per screen frame.
    static constexpr int DefaultIntervalMs = 100;

    explicit ReadoutRefresh(QObject *parent = nullptr);

    void setInterval(int ms) { m_timer.setInterval(ms); }
    int interval() const { return m_timer.interval(); }

    // The label shows the text at the next refresh.
    void setText(QLabel *label, const QString &text);
    // Sets what waits now.
    void flush();
    bool isPending() const { return !m_pending.isEmpty(); }

private:
    struct Pending
    {
        QPointer<QLabel> label;
        QString text;
    };

    QTimer m_timer;
    QVector<Pending> m_pending;
};

#endif // READOUTREFRESH_H
