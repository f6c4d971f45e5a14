/*
 * Builds the on-screen keyboard strip as a frameless window that refuses focus: a candidate bar on
 * top, then a stacked layout holding a letter page and a numeric keypad page, which setKeys
 * switches between. Keys only emit signals such as textTyped, backspacePressed or candidateChosen,
 * and whoever connects them decides what that does to a field. Shift and the Chinese mode are kept
 * here only to choose captions: setShift, setChinese and retranslate all end in updateCaptions,
 * and a letter key types whatever caption it shows. The constructor must build both pages before
 * calling retranslate, because retranslate walks the key lists those builders fill.
 */
#include "platform/onscreenkeyboard.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariant>

namespace {
constexpr int KeyHeight = 56;
constexpr int KeyGap = 8;
constexpr int KeyColumns = 22; // half-key units across the letter block
// Eight candidate buttons are made once; showComposition fills them from a list and disables those
// past its end.
constexpr int CandidatesPerPage = 8;
constexpr int BarHeight = 56;
constexpr int Margin = 10;

// Buttons are styled by their role property: unset for character keys, function for control keys,
// candidate for the bar.
const char *const StyleSheet = R"(
OnScreenKeyboard { background: #27313c; }
OnScreenKeyboard QPushButton {
    background: #f3f5f7; color: #1d2630; border: none; border-radius: 8px;
    font-size: 30px; min-height: 56px; padding: 0 6px;
}
OnScreenKeyboard QPushButton[role="function"] { background: #b9c3cd; font-size: 26px; }
OnScreenKeyboard QPushButton[role="function"]:checked { background: #ffffff; color: #1565c0; }
OnScreenKeyboard QPushButton:pressed, OnScreenKeyboard QPushButton[role="function"]:pressed {
    background: #1e88e5; color: #ffffff;
}
OnScreenKeyboard QPushButton[role="candidate"] {
    background: transparent; color: #ffffff; font-size: 34px; text-align: center; border-radius: 6px;
}
OnScreenKeyboard QPushButton[role="candidate"]:pressed { background: #1e88e5; }
OnScreenKeyboard QPushButton[role="candidate"]:disabled { color: #5d6b78; }
OnScreenKeyboard QLabel { color: #a9d1ff; font-size: 28px; }
)";

// Each character becomes one key on the letter page; only the letters among them change case with
// shift.
const char *const LetterRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm,.-"};

// key_a, key_1, key_comma: the names tests and tools tap the keys by.
QString keyName(QChar character)
{
    // Punctuation gets a spelled-out name; any character not listed is appended to key_ as it is.
    switch (character.unicode()) {
    case ',': return QStringLiteral("key_comma");
    case '.': return QStringLiteral("key_period");
    case '-': return QStringLiteral("key_minus");
    case '\'': return QStringLiteral("key_apostrophe");
    case '@': return QStringLiteral("key_at");
    case 0x00B7: return QStringLiteral("key_middleDot");
    default: return QStringLiteral("key_") + character;
    }
}
}

// A frameless tool window kept above other windows that never accepts focus, so the field being
// typed into keeps it.
OnScreenKeyboard::OnScreenKeyboard(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          | Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint)
{
    setObjectName(QStringLiteral("onScreenKeyboard"));
    // Showing the strip leaves the field's window active instead of activating the strip.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Lets the style sheet's background paint on this plain QWidget subclass.
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QString::fromLatin1(StyleSheet));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(Margin, Margin / 2, Margin, Margin);
    column->setSpacing(Margin / 2);
    column->addWidget(buildCandidateBar());
    m_pages = new QStackedLayout;
    m_letters = buildLetters();
    m_digits = buildDigits();
    m_pages->addWidget(m_letters);
    m_pages->addWidget(m_digits);
    column->addLayout(m_pages);
    // Runs after both pages exist: the space, enter and hide keys are built with no text and get
    // their captions here.
    retranslate();
    setFixedHeight(stripHeight());
}

int OnScreenKeyboard::stripHeight()
{
    // 5 + 56 + 5 + 5×56 + 4×8 + 10 = 388 pixels: half a margin above the bar, the bar, the layout
    // spacing, five key rows with four gaps, and a full margin below.
    return Margin / 2 + BarHeight + Margin / 2 + 5 * KeyHeight + 4 * KeyGap + Margin;
}

QWidget *OnScreenKeyboard::buildCandidateBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("candidate_Bar"));
    bar->setFixedHeight(BarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_spelling = new QLabel;
    m_spelling->setMinimumWidth(260);
    row->addWidget(m_spelling);
    // Each button keeps its fixed slot i, so candidateChosen reports a position on the current
    // page, not in the whole candidate list.
    for (int i = 0; i < CandidatesPerPage; ++i) {
        auto *button = new QPushButton;
        button->setFocusPolicy(Qt::NoFocus);
        button->setProperty("role", QStringLiteral("candidate"));
        button->setObjectName(QStringLiteral("candidate_%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { emit candidateChosen(i); });
        m_candidateButtons << button;
        row->addWidget(button, 1);
    }
    m_previous = new QPushButton(QStringLiteral("‹"));
    m_next = new QPushButton(QStringLiteral("›"));
    for (QPushButton *button : {m_previous, m_next}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setProperty("role", QStringLiteral("candidate"));
        button->setFixedWidth(90);
        row->addWidget(button);
    }
    connect(m_previous, &QPushButton::clicked, this, [this] { emit pageTurned(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { emit pageTurned(1); });
    // Starts with an empty bar, every candidate disabled and the arrows hidden; it must follow the
    // arrows' creation, since showComposition touches them.
    showComposition(QString(), {}, false, false);
    return bar;
}

QPushButton *OnScreenKeyboard::addKey(QGridLayout *grid, int row, int column, int span, const QString &text,
                                      const QString &role)
{
    auto *key = new QPushButton(text);
    key->setFocusPolicy(Qt::NoFocus);
    // Ignored width with no minimum lets the grid's column stretches, not the caption, decide
    // every key's width.
    key->setMinimumWidth(0);
    key->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    key->setFixedHeight(KeyHeight);
    if (!role.isEmpty())
        key->setProperty("role", role);
    grid->addWidget(key, row, column, 1, span);
    return key;
}

// A block of keys centred on its page, at most (or exactly) width wide.
QGridLayout *OnScreenKeyboard::keyGrid(QWidget *page, int width, bool exactly)
{
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *block = new QWidget;
    // The keypad is fixed at 720 pixels; the letter block is at most 1500 and narrows with the
    // screen.
    if (exactly)
        block->setFixedWidth(width);
    else
        block->setMaximumWidth(width);
    outer->addWidget(block);
    auto *grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(KeyGap);
    grid->setVerticalSpacing(KeyGap);
    return grid;
}

// Ten keys to a row in half-key units, the rows offset as on a typewriter.
QWidget *OnScreenKeyboard::buildLetters()
{
    auto *page = new QWidget;
    QGridLayout *grid = keyGrid(page, 1500, false);
    // All 22 columns stretch equally, so a key spanning two is about one eleventh of the block,
    // less gaps.
    for (int c = 0; c < KeyColumns; ++c)
        grid->setColumnStretch(c, 1);

    // Row 2 starts at column 1 and row 3 at column 2; row 3's ten two-column keys then end at
    // column 21, the last one.
    const int offsets[] = {0, 0, 1, 2};
    for (int r = 0; r < 4; ++r) {
        const QString keys = QString::fromLatin1(LetterRows[r]);
        for (int i = 0; i < keys.size(); ++i) {
            QPushButton *key = addKey(grid, r, offsets[r] + 2 * i, 2, keys.mid(i, 1));
            key->setObjectName(keyName(keys.at(i)));
            // Reads the caption at click time, so the key types the case updateCaptions last gave
            // it, before typeCharacter applies shift.
            connect(key, &QPushButton::clicked, this, [this, key] { typeCharacter(key->text()); });
            if (keys.at(i).isLetter())
                m_letterKeys << key;
        }
    }
    // Backspace fills columns 20–21 after the digits; enter spans 19–21 after the nine letters of
    // row 2, which end at column 18.
    QPushButton *backspace = addKey(grid, 0, 20, 2, QStringLiteral("⌫"), QStringLiteral("function"));
    backspace->setObjectName(QStringLiteral("backspace_Key"));
    // Held down, the key repeats its click and so deletes again and again.
    backspace->setAutoRepeat(true);
    connect(backspace, &QPushButton::clicked, this, &OnScreenKeyboard::backspacePressed);
    QPushButton *enter = addKey(grid, 2, 19, 3, QString(), QStringLiteral("function"));
    enter->setObjectName(QStringLiteral("enter_Key"));
    connect(enter, &QPushButton::clicked, this, &OnScreenKeyboard::enterPressed);
    m_enterKeys << enter;
    QPushButton *apostrophe = addKey(grid, 1, 20, 2, QStringLiteral("'"));
    apostrophe->setObjectName(keyName(QLatin1Char('\'')));
    connect(apostrophe, &QPushButton::clicked, this, [this] { typeCharacter(QStringLiteral("'")); });

    m_shiftKey = addKey(grid, 3, 0, 2, QStringLiteral("⇧"), QStringLiteral("function"));
    m_shiftKey->setObjectName(QStringLiteral("shift_Key"));
    m_shiftKey->setCheckable(true);
    connect(m_shiftKey, &QPushButton::clicked, this, [this](bool on) { setShift(on); });

    // The bottom row fills all 22 columns: mode 0–3, dot 4–5, space 6–15, @ 16–17, hide 18–21.
    m_modeKey = addKey(grid, 4, 0, 4, QString(), QStringLiteral("function"));
    m_modeKey->setObjectName(QStringLiteral("mode_Key"));
    m_modeKey->setCheckable(true);
    connect(m_modeKey, &QPushButton::clicked, this, &OnScreenKeyboard::chineseToggled);
    QPushButton *dot = addKey(grid, 4, 4, 2, QStringLiteral("·"));
    dot->setObjectName(keyName(QChar(0x00B7)));
    connect(dot, &QPushButton::clicked, this, [this] { typeCharacter(QStringLiteral("·")); });
    QPushButton *space = addKey(grid, 4, 6, 10, QString(), QStringLiteral("function"));
    space->setObjectName(QStringLiteral("space_Key"));
    connect(space, &QPushButton::clicked, this, &OnScreenKeyboard::spacePressed);
    m_spaceKeys << space;
    QPushButton *at = addKey(grid, 4, 16, 2, QStringLiteral("@"));
    at->setObjectName(keyName(QLatin1Char('@')));
    connect(at, &QPushButton::clicked, this, [this] { typeCharacter(QStringLiteral("@")); });
    QPushButton *hide = addKey(grid, 4, 18, 4, QString(), QStringLiteral("function"));
    hide->setObjectName(QStringLiteral("hide_Key"));
    connect(hide, &QPushButton::clicked, this, &OnScreenKeyboard::hidePressed);
    m_hideKeys << hide;
    return page;
}

QWidget *OnScreenKeyboard::buildDigits()
{
    auto *page = new QWidget;
    QGridLayout *grid = keyGrid(page, 720, true);
    const QString pad = QStringLiteral("123456789.0-");
    for (int i = 0; i < pad.size(); ++i) {
        // Three keys to a row: i / 3 and i % 3 put '.' at row 3, column 0, and '-' at row 3,
        // column 2.
        QPushButton *key = addKey(grid, i / 3, i % 3, 1, pad.mid(i, 1));
        // Cuts the four-character key_ prefix, giving names such as pad_1 and pad_period.
        key->setObjectName(QStringLiteral("pad_") + keyName(pad.at(i)).mid(4));
        // Keypad keys emit textTyped directly, so shift never applies to them.
        connect(key, &QPushButton::clicked, this, [this, key] { emit textTyped(key->text()); });
    }
    QPushButton *backspace = addKey(grid, 0, 3, 1, QStringLiteral("⌫"), QStringLiteral("function"));
    backspace->setObjectName(QStringLiteral("pad_backspace"));
    backspace->setAutoRepeat(true);
    connect(backspace, &QPushButton::clicked, this, &OnScreenKeyboard::backspacePressed);
    QPushButton *enter = addKey(grid, 1, 3, 1, QString(), QStringLiteral("function"));
    enter->setObjectName(QStringLiteral("pad_enter"));
    connect(enter, &QPushButton::clicked, this, &OnScreenKeyboard::enterPressed);
    m_enterKeys << enter;
    // Row 2 of the fourth column stays empty; hide goes in row 3.
    QPushButton *hide = addKey(grid, 3, 3, 1, QString(), QStringLiteral("function"));
    hide->setObjectName(QStringLiteral("pad_hide"));
    connect(hide, &QPushButton::clicked, this, &OnScreenKeyboard::hidePressed);
    m_hideKeys << hide;
    // The keypad sits a row lower than the letters, under the empty bar.
    grid->setRowMinimumHeight(4, KeyHeight);
    return page;
}

void OnScreenKeyboard::setKeys(Keys keys)
{
    m_keys = keys;
    m_pages->setCurrentWidget(keys == Keys::Digits ? m_digits : m_letters);
    // Switching pages drops any pending shift.
    setShift(false);
}

void OnScreenKeyboard::setChinese(bool chinese, bool allowed)
{
    // Chinese can be on only where it is allowed, and a disallowed field also disables the mode
    // key so it cannot be switched on.
    m_chinese = chinese && allowed;
    m_chineseAllowed = allowed;
    m_modeKey->setEnabled(allowed);
    updateCaptions();
}

void OnScreenKeyboard::showComposition(const QString &spelling, const QStringList &candidates, bool hasPrevious,
                                       bool hasNext)
{
    m_spelling->setText(spelling);
    for (int i = 0; i < m_candidateButtons.size(); ++i) {
        QPushButton *button = m_candidateButtons.at(i);
        // value(i) gives an empty string past the list's end; those buttons are disabled, which
        // the style sheet greys.
        button->setText(candidates.value(i));
        button->setEnabled(i < candidates.size());
    }
    // The arrows are hidden when neither way has a page, and shown disabled on a side that has
    // none.
    m_previous->setVisible(hasPrevious || hasNext);
    m_next->setVisible(hasPrevious || hasNext);
    m_previous->setEnabled(hasPrevious);
    m_next->setEnabled(hasNext);
}

void OnScreenKeyboard::typeCharacter(const QString &text)
{
    // Shift lasts one character: the text is upper-cased while it is on, then shift is cleared.
    emit textTyped(m_shift ? text.toUpper() : text);
    setShift(false);
}

void OnScreenKeyboard::setShift(bool on)
{
    m_shift = on;
    m_shiftKey->setChecked(on);
    updateCaptions();
}

void OnScreenKeyboard::updateCaptions()
{
    for (QPushButton *key : qAsConst(m_letterKeys))
        key->setText(m_shift ? key->text().toUpper() : key->text().toLower());
    // The key names the mode it is in, in that mode's own script.
    m_modeKey->setText(m_chinese ? QStringLiteral("中文") : QStringLiteral("EN"));
    m_modeKey->setChecked(m_chinese);
}

void OnScreenKeyboard::changeEvent(QEvent *event)
{
    // A language change sets the translatable captions again before the base class handles the
    // event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void OnScreenKeyboard::retranslate()
{
    // Runs at construction and on every language change, so the tr captions follow the current
    // translation.
    for (QPushButton *space : qAsConst(m_spaceKeys))
        space->setText(tr("空格"));
    for (QPushButton *enter : qAsConst(m_enterKeys))
        enter->setText(tr("确定"));
    for (QPushButton *hide : qAsConst(m_hideKeys))
        hide->setText(tr("收起键盘"));
    updateCaptions();
}
