#ifndef PINYINENGINE_H
#define PINYINENGINE_H

#include <QString>
#include <QStringList>

// Turns typed pinyin letters into Chinese candidates with Debian's Google
// pinyin engine (libgooglepinyin) and its system dictionary. The engine keeps
// one decoding state per process: engines open at once share it, and only one
// composes at a time (there is one keyboard).
// Nothing typed is learnt or written: the engine runs without a user
// dictionary, so patient names never end up in a file of the keyboard's.
class PinyinEngine
{
public:
    PinyinEngine();
    ~PinyinEngine();
    PinyinEngine(const PinyinEngine &) = delete;
    PinyinEngine &operator=(const PinyinEngine &) = delete;

    // Opens the dictionary; false (and every call a no-op) when it is missing.
    bool open(const QString &dictionaryPath = defaultDictionaryPath());
    bool isOpen() const { return m_open; }
    static QString defaultDictionaryPath();

    // The letters typed so far and what they decode to.
    bool addLetter(QChar letter);
    void removeLast();
    void reset();
    bool isComposing() const { return !m_spelling.isEmpty(); }
    QString spelling() const { return m_spelling; }
    // What the field shows while composing: the chosen characters followed
    // by the letters not yet turned into characters.
    QString preedit() const;

    int candidateCount() const { return m_candidateCount; }
    QString candidate(int index) const;
    QStringList candidates(int first, int count) const;

    // Takes candidate index for the letters it covers. True when every letter
    // is covered: composedText() is then the whole result to commit.
    bool choose(int index);
    QString composedText() const { return m_composed; }

private:
    void search();
    QString rawCandidate(int index) const;
    int fixedLength() const;
    int unfixedStart() const;
    int decodedLength() const;

    bool m_open = false;
    QString m_spelling;
    int m_candidateCount = 0;
    QString m_composed;
};

#endif // PINYINENGINE_H
