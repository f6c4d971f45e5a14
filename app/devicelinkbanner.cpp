/*
 * Keeps one trouble state for the trainer's link and one for the FES hub's link, fed by the four
 * slots, and turns them into a red strip of one or two lines. Each slot updates its state and
 * calls showTroubles. showTroubles builds the text from trainerText and fesText, hides the strip
 * when both are empty, and otherwise sizes the strip by its line count, shows it and raises it. An
 * application-wide event filter raises the strip again after any other window is shown, and a
 * language change rebuilds its text.
 */
#include "app/devicelinkbanner.h"

#include "app/logcategories.h"
#include "comm/ccommunicationinterface.h"
#include "comm/seriallink.h"

#include <QApplication>
#include <QEvent>

// A tool window that stays on top, takes no focus and lets input pass to whatever lies beneath it.
DeviceLinkBanner::DeviceLinkBanner(QWidget *parent)
    : QLabel(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("deviceLink_Label"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Opaque and square: without a compositor (the kiosk PC) a translucent
    // window shows black where it should be clear.
    setAttribute(Qt::WA_StyledBackground);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("#deviceLink_Label { background: rgb(192, 57, 43); color: white;"
                                 " font-size: 20px; padding: 4px 16px; }"));
    // Centred across a 1920-pixel-wide screen: (1920 - 1040) / 2 = 440, so the strip spans x 440
    // to 1480 at y 100.
    setGeometry((1920 - Width) / 2, Top, Width, Height);
    // Without a window manager a window shown later would cover the strip.
    qApp->installEventFilter(this);
}

DeviceLinkBanner::~DeviceLinkBanner()
{
    qApp->removeEventFilter(this);
}

void DeviceLinkBanner::slotTrainerLinkChanged(bool up)
{
    // A link coming up clears any trouble. A link going down becomes Lost only from None, so a
    // ConfigInvalid or OpenFailed already shown is kept rather than overwritten.
    if (up)
        m_trainer = Trouble::None;
    else if (m_trainer == Trouble::None)
        m_trainer = Trouble::Lost;
    showTroubles();
}

// A lost link's reconnect attempts fail until the cable is back: the strip
// keeps saying what happened rather than the failed attempt.
void DeviceLinkBanner::slotTrainerOpenTrouble(int trouble)
{
    if (m_trainer == Trouble::Lost && trouble == CCommunicationInterface::TroubleOpenFailed)
        return;
    // Every code other than TroubleConfigInvalid is shown as OpenFailed. A config fault also
    // replaces Lost.
    m_trainer = trouble == CCommunicationInterface::TroubleConfigInvalid ? Trouble::ConfigInvalid
                                                                         : Trouble::OpenFailed;
    showTroubles();
}

void DeviceLinkBanner::slotFesLinkChanged(bool open)
{
    if (open)
        m_fes = Trouble::None;
    else if (m_fes == Trouble::None)
        m_fes = Trouble::Lost;
    showTroubles();
}

void DeviceLinkBanner::slotFesOpenTrouble(int trouble)
{
    // The same rule as for the trainer, with the hub's SerialLink codes compared as ints.
    if (m_fes == Trouble::Lost && trouble == int(SerialLink::Trouble::OpenFailed))
        return;
    m_fes = trouble == int(SerialLink::Trouble::ConfigInvalid) ? Trouble::ConfigInvalid : Trouble::OpenFailed;
    showTroubles();
}

QString DeviceLinkBanner::trainerText() const
{
    switch (m_trainer) {
    case Trouble::ConfigInvalid: return tr("获取串口配置失败：请检查配置文件中训练器的串口设置。");
    case Trouble::OpenFailed: return tr("串口打开失败：请检查训练器的串口线和电源，连接恢复后自动重连。");
    case Trouble::Lost: return tr("与训练器的连接中断：请检查串口线和训练器电源，连接恢复后自动重连。");
    case Trouble::None: break;
    }
    return QString();
}

QString DeviceLinkBanner::fesText() const
{
    // With no hub configured, the hub's trouble is still recorded but never shown, so the strip
    // can hide even while m_fes is not None.
    if (!m_fesConfigured)
        return QString();
    switch (m_fes) {
    // The hub's config fault and its open failure share one message.
    case Trouble::ConfigInvalid:
    case Trouble::OpenFailed: return tr("FES串口打开失败：请检查电刺激集线器的连接，连接恢复后自动重连。");
    case Trouble::Lost: return tr("与电刺激集线器的连接中断：电刺激已停止，连接恢复后自动重连。");
    case Trouble::None: break;
    }
    return QString();
}

void DeviceLinkBanner::showTroubles()
{
    QStringList lines;
    // The trainer's line comes first and the FES line second; an empty text adds no line.
    for (const QString &line : {trainerText(), fesText()}) {
        if (!line.isEmpty())
            lines << line;
    }
    if (lines.isEmpty()) {
        hide();
        return;
    }
    const QString text = lines.join(QLatin1Char('\n'));
    // Logged only when the text changes, so a repeat of the same trouble does not flood the log.
    if (text != this->text())
        qCInfo(lcApp).noquote() << "link notice shown:" << text;
    setText(text);
    // One line is 56 px high and each further line adds 30 px, so two lines give 86.
    resize(Width, Height + (lines.size() - 1) * LineHeight);
    show();
    // Raised as well as shown, because showing alone keeps the window's old place in the stacking
    // order.
    raise();
}

void DeviceLinkBanner::changeEvent(QEvent *event)
{
    // The texts come from tr(), so a visible strip rebuilds them on a language change; a hidden
    // strip gets new texts at its next showTroubles.
    if (event->type() == QEvent::LanguageChange && isVisible())
        showTroubles();
    QLabel::changeEvent(event);
}

bool DeviceLinkBanner::eventFilter(QObject *watched, QEvent *event)
{
    // When any other top-level window is shown, a raise of the visible strip is queued, so it runs
    // after that show has been handled and lands above the new window.
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->isWindow() && isVisible())
        QMetaObject::invokeMethod(
            this, [this] { raise(); }, Qt::QueuedConnection);
    return QLabel::eventFilter(watched, event);
}
