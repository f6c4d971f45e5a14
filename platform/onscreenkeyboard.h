#ifndef ONSCREENKEYBOARD_H
#define ONSCREENKEYBOARD_H

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedLayout;

// The strip of keys at the bottom of the screen: letters (English, or pinyin
// with a row of Chinese candidates above the keys) or a keypad for numbers.
// It never takes the keyboard focus; what a key means for the field being
// typed into is decided by the input context that shows it.
class OnScreenKeyboard : public QWidget
{
    Q_OBJECT
public:
    enum class Keys { Letters, Digits };

    explicit OnScreenKeyboard(QWidget *parent = nullptr);

    static int stripHeight();
    void setKeys(Keys keys);
    Keys keys() const { return m_keys; }
    // Chinese shows the pinyin candidates; allowed is false for passwords and
    // fields that take Latin letters only.
    void setChinese(bool chinese, bool allowed);
    bool isChinese() const { return m_chinese; }
    // The letters typed and one page of candidates for them.
    void showComposition(const QString &spelling, const QStringList &candidates, bool hasPrevious, bool hasNext);
    void retranslate();

protected:
    void changeEvent(QEvent *event) override;

signals:
    void textTyped(const QString &text);
    void backspacePressed();
    void enterPressed();
    void spacePressed();
    void hidePressed();
    void chineseToggled();
    void candidateChosen(int indexOnPage);
    void pageTurned(int direction);

private:
    QGridLayout *keyGrid(QWidget *page, int width, bool exactly);
    QWidget *buildLetters();
    QWidget *buildDigits();
    QWidget *buildCandidateBar();
    QPushButton *addKey(QGridLayout *grid, int row, int column, int span, const QString &text,
                        const QString &role = QString());
    void typeCharacter(const QString &text);
    void setShift(bool on);
    void updateCaptions();

    Keys m_keys = Keys::Letters;
    bool m_chinese = false;
    bool m_chineseAllowed = true;
    bool m_shift = false;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_letters = nullptr;
    QWidget *m_digits = nullptr;
    QLabel *m_spelling = nullptr;
    QList<QPushButton *> m_candidateButtons;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QList<QPushButton *> m_letterKeys;
    QPushButton *m_shiftKey = nullptr;
    QPushButton *m_modeKey = nullptr;
    QList<QPushButton *> m_spaceKeys;
    QList<QPushButton *> m_enterKeys;
    QList<QPushButton *> m_hideKeys;
};

#endif // ONSCREENKEYBOARD_H
