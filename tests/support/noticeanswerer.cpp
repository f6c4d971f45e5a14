/*
 * Wraps a DialogCloser set to press confirm_Btn on NoticeDialog and record its title and text
 * labels. seen() turns the closer's records into title and text pairs, and count() matches on the
 * text label only.
 */
#include "noticeanswerer.h"

namespace {
const QString TitleLabel = QStringLiteral("title_Label");
const QString TextLabel = QStringLiteral("noticeMsg_Label");
} // namespace

NoticeAnswerer::NoticeAnswerer(QObject *parent)
    : QObject(parent)
{
    m_closer.answer(QStringLiteral("NoticeDialog"), QStringLiteral("confirm_Btn"), {TitleLabel, TextLabel});
}

QList<NoticeAnswerer::Seen> NoticeAnswerer::seen() const
{
    QList<Seen> notices;
    for (const DialogCloser::Seen &seen : m_closer.seen())
        notices.append({seen.texts.value(TitleLabel), seen.texts.value(TextLabel)});
    return notices;
}

int NoticeAnswerer::count(const QString &text) const
{
    return m_closer.count(QStringLiteral("NoticeDialog"), TextLabel, text);
}
