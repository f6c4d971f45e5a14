#include "platform/pinyinengine.h"

#include "app/logcategories.h"

#include <QFile>

#include <pinyinime.h>

namespace {
// The engine decodes at most this many letters at once.
constexpr int MaxSpelling = int(ime_pinyin::kMaxSearchSteps) - 1;
constexpr int MaxCandidateChars = int(ime_pinyin::kMaxSearchSteps);
// Engines open at once: they share the one decoder.
int s_openEngines = 0;
}

PinyinEngine::PinyinEngine() = default;

PinyinEngine::~PinyinEngine()
{
    if (m_open && --s_openEngines == 0)
        ime_pinyin::im_close_decoder();
}

QString PinyinEngine::defaultDictionaryPath()
{
    return QString::fromUtf8(VELMORANT_PINYIN_DICTIONARY);
}

bool PinyinEngine::open(const QString &dictionaryPath)
{
    if (m_open)
        return true;
    if (s_openEngines > 0) {
        m_open = true;
        ++s_openEngines;
        return true;
    }
    if (!QFile::exists(dictionaryPath)) {
        qCWarning(lcPlatform) << "pinyin dictionary not available:" << dictionaryPath;
        return false;
    }
    // A user dictionary in a folder that does not exist: the engine finds none,
    // creates none, and learns nothing.
    const QByteArray system = QFile::encodeName(dictionaryPath);
    if (!ime_pinyin::im_open_decoder(system.constData(), "/nonexistent/velmorant/pinyin_user.dat")) {
        qCWarning(lcPlatform) << "pinyin dictionary could not be opened:" << dictionaryPath;
        return false;
    }
    ime_pinyin::im_set_max_lens(size_t(MaxSpelling), size_t(MaxCandidateChars / 2));
    m_open = true;
    ++s_openEngines;
    return true;
}

bool PinyinEngine::addLetter(QChar letter)
{
    const QChar lower = letter.toLower();
    if (!m_open || lower < QLatin1Char('a') || lower > QLatin1Char('z') || m_spelling.size() >= MaxSpelling)
        return false;
    m_spelling.append(lower);
    search();
    return true;
}

void PinyinEngine::removeLast()
{
    if (m_spelling.isEmpty())
        return;
    // A choice already made is undone first; then the last letter goes.
    if (fixedLength() > 0) {
        m_candidateCount = int(ime_pinyin::im_cancel_last_choice());
        return;
    }
    m_spelling.chop(1);
    search();
}

void PinyinEngine::reset()
{
    m_spelling.clear();
    m_candidateCount = 0;
    if (m_open)
        ime_pinyin::im_reset_search();
}

void PinyinEngine::search()
{
    if (m_spelling.isEmpty()) {
        reset();
        return;
    }
    ime_pinyin::im_reset_search();
    const QByteArray letters = m_spelling.toLatin1();
    m_candidateCount = int(ime_pinyin::im_search(letters.constData(), size_t(letters.size())));
}

QString PinyinEngine::candidate(int index) const
{
    if (index >= m_candidateCount)
        return QString();
    return rawCandidate(index);
}

// The engine's candidate 0 is the whole sentence so far, chosen characters
// included, even when no further candidates are offered.
QString PinyinEngine::rawCandidate(int index) const
{
    if (!m_open || index < 0)
        return QString();
    ime_pinyin::char16 buffer[MaxCandidateChars + 1] = {};
    if (!ime_pinyin::im_get_candidate(size_t(index), buffer, MaxCandidateChars))
        return QString();
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer));
}

QStringList PinyinEngine::candidates(int first, int count) const
{
    QStringList list;
    for (int i = first; i < m_candidateCount && i < first + count; ++i)
        list << candidate(i);
    return list;
}

int PinyinEngine::fixedLength() const
{
    return m_open ? int(ime_pinyin::im_get_fixed_len()) : 0;
}

// Where in the typed letters the part not yet chosen begins.
int PinyinEngine::unfixedStart() const
{
    const ime_pinyin::uint16 *starts = nullptr;
    const int spellings = int(ime_pinyin::im_get_spl_start_pos(starts));
    const int fixed = fixedLength();
    if (!starts || fixed <= 0)
        return 0;
    return fixed <= spellings ? int(starts[fixed]) : m_spelling.size();
}

// How many of the typed letters the engine could read as pinyin.
int PinyinEngine::decodedLength() const
{
    size_t decoded = 0;
    if (m_open)
        ime_pinyin::im_get_sps_str(&decoded);
    return int(decoded);
}

QString PinyinEngine::preedit() const
{
    if (m_spelling.isEmpty())
        return QString();
    const int fixed = fixedLength();
    const QString chosen = fixed > 0 ? rawCandidate(0).left(fixed) : QString();
    return chosen + m_spelling.mid(unfixedStart());
}

bool PinyinEngine::choose(int index)
{
    if (!m_open || index < 0 || index >= m_candidateCount)
        return false;
    m_candidateCount = int(ime_pinyin::im_choose(size_t(index)));
    const int start = unfixedStart();
    if (start < decodedLength() && m_candidateCount > 0)
        return false;
    // Letters the engine could not decode stay as typed.
    m_composed = rawCandidate(0).left(fixedLength()) + m_spelling.mid(start);
    reset();
    return true;
}
