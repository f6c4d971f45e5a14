#include "settings/volumestate.h"

#include <QAbstractButton>
#include <QCoreApplication>

namespace {
const char *const MutedPicture = ":/DependFile/Source/gamedisplay/sound_muted.png";
}

// The pictures are compiled into the static library; their initialiser must
// be called by name (and outside any namespace).
static void registerLoudspeakerPictures()
{
    Q_INIT_RESOURCE(runpage);
}

VolumeState::VolumeState(QObject *parent)
    : QObject(parent)
{
    registerLoudspeakerPictures();
}

VolumeState *VolumeState::instance()
{
    static VolumeState *state = new VolumeState(QCoreApplication::instance());
    return state;
}

void VolumeState::setMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    emit mutedChanged(muted);
}

// The crossed-out loudspeaker; a disabled button keeps its own grey picture.
QIcon VolumeState::mutedIcon(const QIcon &own)
{
    QIcon icon(QString::fromLatin1(MutedPicture));
    for (const QSize &size : own.availableSizes(QIcon::Disabled))
        icon.addPixmap(own.pixmap(size, QIcon::Disabled), QIcon::Disabled);
    return icon;
}

void VolumeState::follow(QAbstractButton *button)
{
    const QIcon own = button->icon();
    const QIcon muted = mutedIcon(own);
    const auto show = [button, own, muted](bool off) { button->setIcon(off ? muted : own); };
    show(m_muted);
    connect(this, &VolumeState::mutedChanged, button, show);
}
