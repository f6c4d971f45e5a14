#ifndef DEVICELINKBANNER_H
#define DEVICELINKBANNER_H

#include <QLabel>

class QEvent;

// A strip near the top of the screen, shown while the link to the trainer or
// to the FES hub is lost or cannot be opened: what happened and what to check.
// It is a window of its own above every other (the run page and the dialogs
// included) and lets every tap through, so that nothing it says can keep the
// therapist from the stop button; the links reconnect by themselves and the
// strip goes when they are back.
class DeviceLinkBanner : public QLabel
{
    Q_OBJECT
public:
    static constexpr int Width = 1040;
    static constexpr int Height = 56;
    static constexpr int Top = 100;
    static constexpr int LineHeight = 30;

    enum class Trouble { None, ConfigInvalid, OpenFailed, Lost };

    explicit DeviceLinkBanner(QWidget *parent = nullptr);
    ~DeviceLinkBanner() override;

    // Whether a hub is configured at all (no hub: nothing is said about it).
    void setFesConfigured(bool configured) { m_fesConfigured = configured; }

    Trouble trainerTrouble() const { return m_trainer; }
    Trouble fesTrouble() const { return m_fes; }

public slots:
    void slotTrainerLinkChanged(bool up);
    // CCommunicationInterface::OpenTrouble
    void slotTrainerOpenTrouble(int trouble);
    void slotFesLinkChanged(bool open);
    // SerialLink::Trouble
    void slotFesOpenTrouble(int trouble);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTroubles();
    QString trainerText() const;
    QString fesText() const;

    Trouble m_trainer = Trouble::None;
    Trouble m_fes = Trouble::None;
    bool m_fesConfigured = false;
};

#endif // DEVICELINKBANNER_H
