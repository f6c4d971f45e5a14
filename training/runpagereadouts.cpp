/*
 * Puts each real-time record on the run page through a ReadoutRefresh, choosing the labels by the
 * trained part, while rest states (zeros, "--") are written at once after a flush so that a late
 * refresh cannot overwrite them. setSilent saves the live texts when records stop, greys the
 * readouts and shows the notice; when records return it puts the saved texts back or, in a pause,
 * the zeros. Active-passive trainings also show a mode tip whose text changes after a delay.
 */
#include "training/runpagereadouts.h"

#include "app/logcategories.h"
#include "training/balancebar.h"
#include "training/balancerule.h"
#include "training/devicemodes.h"
#include "training/readoutrefresh.h"
#include "training/trainingtypes.h"

#include <QLabel>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {
// Shown speeds are capped: a record speed of 130 reads "100".
constexpr int ShownSpeedCap = 100;
// Each distance count is 0.6 m, one decimal shown: a count of 25 reads "15.0m".
constexpr double MetresPerCount = 0.6;
constexpr int ModeTipDelayMs = 2500;

QString lengthText(int count)
{
    return QString::number(count * MetresPerCount, 'f', 1) + QLatin1Char('m');
}
} // namespace

RunPageReadouts::RunPageReadouts(const Labels &labels, QObject *parent)
    : QObject(parent)
    , m_labels(labels)
    , m_refresh(new ReadoutRefresh(this))
{
    m_labels.modeTip->hide();
    // The notice lies over the game between the panels; a double click there
    // still slides the panels.
    m_labels.silentNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_labels.silentNotice->hide();
}

void RunPageReadouts::setRefreshInterval(int ms)
{
    m_refresh->setInterval(ms);
}

void RunPageReadouts::newTraining(int part, int mode)
{
    m_part = part;
    m_mode = mode;
    zero();
    m_labels.length->setText(QStringLiteral("0.00m"));
    m_labels.leftBalance->setText(QStringLiteral("50%"));
    m_labels.rightBalance->setText(QStringLiteral("50%"));
    if (m_labels.balanceBar)
        m_labels.balanceBar->setLeftShare(50);
    // Mode 1 is taken as the controller's mode at the start, so only a record with another code
    // raises a tip; with the count at zero the next change shows the first tip text.
    m_lastDeviceMode = 1;
    m_modeSwitchCount = 0;
    m_labels.modeTip->hide();
}

// Written at once; what the last records left waiting is set first.
void RunPageReadouts::zero()
{
    m_refresh->flush();
    // Only speeds and powers go to zero; distance, balance and angles keep what they last showed.
    for (QLabel *label : {m_labels.upperSpeed, m_labels.lowerSpeed, m_labels.upperPower, m_labels.lowerPower})
        label->setText(QStringLiteral("0"));
}

void RunPageReadouts::pause()
{
    zero();
    // zero() has just written the speeds and powers, so a silent trainer needs its "--" written
    // again.
    if (m_silent)
        showStale();
}

void RunPageReadouts::show(const RealTimeRecord &record)
{
    const int upper = std::min<int>(record.upperSpeed, ShownSpeedCap);
    const int lower = std::min<int>(record.lowerSpeed, ShownSpeedCap);
    // The part picks the crank: the lower alone, both together, or the upper crank for every other
    // part, upper vertical included.
    switch (m_part) {
    case E_PART_LOWER:
        m_refresh->setText(m_labels.lowerSpeed, QString::number(lower));
        m_refresh->setText(m_labels.lowerPower, QString::number(record.lowerPower));
        m_refresh->setText(m_labels.length, lengthText(record.lowerDistance));
        break;
    case E_PART_UPPER_AND_LOWER:
        m_refresh->setText(m_labels.upperSpeed, QString::number(upper));
        m_refresh->setText(m_labels.upperPower, QString::number(record.upperPower));
        m_refresh->setText(m_labels.lowerSpeed, QString::number(lower));
        m_refresh->setText(m_labels.lowerPower, QString::number(record.lowerPower));
        // Both limbs pedal: the distance is both cranks' together, as the report gives it.
        m_refresh->setText(m_labels.length, lengthText(record.upperDistance + record.lowerDistance));
        break;
    default:
        m_refresh->setText(m_labels.upperSpeed, QString::number(upper));
        m_refresh->setText(m_labels.upperPower, QString::number(record.upperPower));
        m_refresh->setText(m_labels.length, lengthText(record.upperDistance));
        break;
    }
    // Only the two active-passive modes read deviceMode; other modes never show a tip.
    if (m_mode == E_MODE_ACTIVE_PASSIVE_UPPER_AND_LOWER || m_mode == E_MODE_ACTIVE_PASSIVE)
        showDeviceMode(record.deviceMode);
    m_refresh->setText(m_labels.upperAngle, QString::number(record.upperAngle));
    m_refresh->setText(m_labels.lowerAngle, QString::number(record.lowerAngle));
    // The upper vertical part shows no balance, so its labels keep the 50% newTraining set.
    if (m_part != E_PART_UPPER_VERTICAL)
        showBalance(record);
}

void RunPageReadouts::showBalance(const RealTimeRecord &record)
{
    // The labels wait for the refresh, but the bar takes the left share at once, record by record.
    const BalanceRule::Sides sides = BalanceRule::sides(m_part, record);
    m_refresh->setText(m_labels.leftBalance, QStringLiteral("%1%").arg(sides.left));
    m_refresh->setText(m_labels.rightBalance, QStringLiteral("%1%").arg(sides.right));
    if (m_labels.balanceBar)
        m_labels.balanceBar->setLeftShare(sides.left);
}

// In active-passive trainings a change of the controller's mode is told: the
// first as passive, later ones as switching, then the new mode's name.
void RunPageReadouts::showDeviceMode(int code)
{
    // The same code arriving record after record does nothing; only a change shows a tip.
    if (code == m_lastDeviceMode)
        return;
    // Kept in a member because the delayed lambda reads it when it fires: codes 2 then 3 within
    // 2.5 s both end on the text for 3.
    m_modeTipText = DeviceModes::tipText(code);
    m_labels.modeTip->setText(m_modeSwitchCount == 0 ? DeviceModes::tipText(0) : tr("模式切换中"));
    m_labels.modeTip->show();
    // Bound to this, so the call is dropped if the readouts are destroyed first.
    QTimer::singleShot(ModeTipDelayMs, this, [this] { m_labels.modeTip->setText(m_modeTipText); });
    ++m_modeSwitchCount;
    m_lastDeviceMode = code;
}

// ---------------------------------------------------------------- a silent trainer

QList<QLabel *> RunPageReadouts::live() const
{
    // The eight labels a record refreshes, distance left out, so a silence blanks them and the
    // distance stays readable.
    return {m_labels.upperSpeed,  m_labels.lowerSpeed,   m_labels.upperPower, m_labels.lowerPower,
            m_labels.leftBalance, m_labels.rightBalance, m_labels.upperAngle, m_labels.lowerAngle};
}

void RunPageReadouts::showStale()
{
    // Flushed before writing "--", otherwise texts still waiting would replace it at the next
    // refresh.
    m_refresh->flush();
    for (QLabel *label : live())
        label->setText(QStringLiteral("--"));
}

// The distance so far stays readable, greyed with the readouts.
void RunPageReadouts::setStaleLook(bool stale)
{
    QList<QLabel *> labels = live();
    labels << m_labels.length;
    for (QLabel *label : labels) {
        // Style rules that test the "stale" property take effect only once the label is polished
        // again, hence unpolish then polish.
        label->setProperty("stale", stale);
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
    if (m_labels.balanceBar)
        m_labels.balanceBar->setStale(stale);
}

void RunPageReadouts::setSilent(bool silent, bool driven, bool paused)
{
    // A repeated report changes nothing; a second silent report would otherwise save "--" over the
    // live texts.
    if (silent == m_silent)
        return;
    m_silent = silent;
    if (silent) {
        qCWarning(lcTraining) << "no real-time record from the trainer during the training";
        // Flushed before saving, so the saved texts are the latest record's rather than those of
        // one refresh ago.
        m_refresh->flush();
        for (QLabel *label : live())
            m_liveTexts.insert(label, label->text());
        showStale();
        setStaleLook(true);
        m_labels.silentNotice->show();
        // Raised above its sibling widgets so the notice covers the game.
        m_labels.silentNotice->raise();
        return;
    }
    setStaleLook(false);
    m_labels.silentNotice->hide();
    // Without a driven training nothing is put back: the labels keep "--", only ungreyed.
    if (driven) {
        // The records are back: the one that ended the silence fills the
        // readouts of a running training; a paused one shows its usual zeros.
        qCInfo(lcTraining) << "real-time records from the trainer again";
        // Each live label gets back, at once, what it showed when the silence began.
        for (auto it = m_liveTexts.constBegin(); it != m_liveTexts.constEnd(); ++it)
            it.key()->setText(it.value());
        if (paused)
            zero();
    }
    // Cleared in every case, so the next silence saves fresh texts.
    m_liveTexts.clear();
}
