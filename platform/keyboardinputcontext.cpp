#include "platform/keyboardinputcontext.h"

#include "app/logcategories.h"
#include "platform/keyboardplacement.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTextCharFormat>
#include <QWidget>

namespace {
constexpr int CandidatesPerPage = 8;
bool s_preferChinese = true;

QVariant query(QObject *object, Qt::InputMethodQuery what)
{
    if (!object)
        return QVariant();
    QInputMethodQueryEvent event(what);
    QCoreApplication::sendEvent(object, &event);
    return event.value(what);
}

Qt::InputMethodHints hintsOf(QObject *object)
{
    return Qt::InputMethodHints(query(object, Qt::ImHints).toInt());
}

bool takesText(QObject *object)
{
    return object && query(object, Qt::ImEnabled).toBool();
}
}

KeyboardInputContext::KeyboardInputContext()
{
    watchTaps();
    if (!m_pinyin.open())
        qCWarning(lcPlatform) << "on-screen keyboard without Chinese: no pinyin dictionary";
}

// The keys belong to the window they were last shown over and go with it.
KeyboardInputContext::~KeyboardInputContext() = default;

void KeyboardInputContext::setPreferChinese(bool chinese)
{
    s_preferChinese = chinese;
}

bool KeyboardInputContext::hasCapability(Capability capability) const
{
    Q_UNUSED(capability)
    return true;
}

QWidget *KeyboardInputContext::focusWidget() const
{
    return qobject_cast<QWidget *>(m_focus.data());
}

void KeyboardInputContext::watchTaps()
{
    if (m_watching || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_watching = true;
}

// Without a window manager a tap does not give a window the keyboard focus:
// a field tapped in a window that is not active (a form shown over the page)
// activates it, as a window manager would, and the keys open once the focus
// has arrived.
void KeyboardInputContext::fieldTapped(QWidget *field)
{
    if (!field || !field->isEnabled() || !field->testAttribute(Qt::WA_InputMethodEnabled))
        return;
    if (field != m_focus) {
        m_openFor = field;
        field->activateWindow();
        field->setFocus(Qt::MouseFocusReason);
        return;
    }
    if (takesText(field))
        openKeys();
}

void KeyboardInputContext::setFocusObject(QObject *object)
{
    watchTaps();
    // A field's list of completions takes the focus for the field.
    if (auto *widget = qobject_cast<QWidget *>(object); widget && widget->focusProxy())
        object = widget->focusProxy();
    if (object == m_focus)
        return;
    clearComposition();
    m_focus = object;
    if (!takesText(object)) {
        closeKeys();
        return;
    }
    // A field given the focus by the program (a dialog opening) gets the keys
    // only when they are open; a tap opens them (see eventFilter).
    const bool tapped = object == m_openFor;
    m_openFor = nullptr;
    if (m_visible || tapped)
        openKeys();
}

// The keys open when a text field is tapped: pressed and released on it.
// Qt's own request to show them on any release over a field (a page that
// changed under the finger on the press) is not followed.
bool KeyboardInputContext::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched->isWidgetType())
            m_pressedOn = watched;
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_pressedOn && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            fieldTapped(qobject_cast<QWidget *>(watched));
        break;
    default:
        break;
    }
    return false;
}

// Qt asks for the keys on any release over a field, also when the page
// changed under the finger: only keys already open follow the focus.
void KeyboardInputContext::showInputPanel()
{
    if (m_visible)
        openKeys();
}

void KeyboardInputContext::openKeys()
{
    QWidget *field = focusWidget();
    if (!field || !takesText(field))
        return;
    OnScreenKeyboard *keys = keyboard(field->window());
    fitKeysToField();
    const QRect screen = field->window()->screen() ? field->window()->screen()->geometry()
                                                   : QRect(0, 0, 1920, 1080);
    const int height = OnScreenKeyboard::stripHeight();
    keys->setGeometry(screen.x(), screen.bottom() + 1 - height, screen.width(), height);
    const bool wasVisible = m_visible;
    m_visible = true;
    keys->show();
    keys->raise();
    liftWindow();
    if (!wasVisible) {
        qCDebug(lcPlatform) << "on-screen keyboard shown";
        emitInputPanelVisibleChanged();
        emitKeyboardRectChanged();
    }
}

// Qt asks to hide the keys whenever a field loses the focus, also when the
// focus has already moved on to another field (a form's window activated
// after its field was tapped): they stay while a field has the focus.
void KeyboardInputContext::hideInputPanel()
{
    if (m_focus && m_focus == QGuiApplication::focusObject() && takesText(m_focus))
        return;
    closeKeys();
}

void KeyboardInputContext::closeKeys()
{

    if (!m_visible)
        return;
    commit();
    m_visible = false;
    if (m_keyboard)
        m_keyboard->hide();
    restoreWindow();
    qCDebug(lcPlatform) << "on-screen keyboard hidden";
    emitInputPanelVisibleChanged();
    emitKeyboardRectChanged();
}

bool KeyboardInputContext::isInputPanelVisible() const
{
    return m_visible && m_keyboard && m_keyboard->isVisible();
}

QRectF KeyboardInputContext::keyboardRect() const
{
    return isInputPanelVisible() ? QRectF(m_keyboard->geometry()) : QRectF();
}

// Clicking elsewhere in the field drops the letters not yet turned into text.
void KeyboardInputContext::reset()
{
    clearComposition();
}

// The focus leaving the field keeps what it shows.
void KeyboardInputContext::commit()
{
    if (m_pinyin.isComposing())
        commitText(m_pinyin.preedit());
}

void KeyboardInputContext::update(Qt::InputMethodQueries queries)
{
    if (m_visible && (queries & Qt::ImHints))
        fitKeysToField();
}

OnScreenKeyboard *KeyboardInputContext::keyboard(QWidget *window)
{
    // A tool window of the window typed into: above it, and not blocked while
    // that window is modal.
    if (m_keyboard && m_keyboard->parentWidget() == window)
        return m_keyboard;
    if (m_keyboard) {
        m_keyboard->setParent(window, m_keyboard->windowFlags());
        return m_keyboard;
    }
    m_keyboard = new OnScreenKeyboard(window);
    connect(m_keyboard, &OnScreenKeyboard::textTyped, this, &KeyboardInputContext::typeText);
    connect(m_keyboard, &OnScreenKeyboard::backspacePressed, this, &KeyboardInputContext::backspace);
    connect(m_keyboard, &OnScreenKeyboard::enterPressed, this, &KeyboardInputContext::enter);
    connect(m_keyboard, &OnScreenKeyboard::spacePressed, this, &KeyboardInputContext::space);
    connect(m_keyboard, &OnScreenKeyboard::hidePressed, this, &KeyboardInputContext::closeKeys);
    connect(m_keyboard, &OnScreenKeyboard::chineseToggled, this, &KeyboardInputContext::toggleChinese);
    connect(m_keyboard, &OnScreenKeyboard::candidateChosen, this, &KeyboardInputContext::chooseCandidate);
    connect(m_keyboard, &OnScreenKeyboard::pageTurned, this, &KeyboardInputContext::turnPage);
    return m_keyboard;
}

bool KeyboardInputContext::chineseAllowed() const
{
    const Qt::InputMethodHints hints = hintsOf(m_focus);
    return m_pinyin.isOpen()
        && !(hints & (Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhLatinOnly | Qt::ImhEmailCharactersOnly
                      | Qt::ImhUrlCharactersOnly));
}

void KeyboardInputContext::fitKeysToField()
{
    if (!m_keyboard)
        return;
    const Qt::InputMethodHints hints = hintsOf(m_focus);
    const bool digits = hints & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhDialableCharactersOnly);
    m_keyboard->setKeys(digits ? OnScreenKeyboard::Keys::Digits : OnScreenKeyboard::Keys::Letters);
    // User names and passwords start in English; other text as last chosen.
    const bool chinese = s_preferChinese && !(hints & Qt::ImhPreferLatin);
    m_keyboard->setChinese(chinese, chineseAllowed());
    showComposition();
}

void KeyboardInputContext::toggleChinese()
{
    if (!m_keyboard || !chineseAllowed())
        return;
    commit();
    const bool chinese = !m_keyboard->isChinese();
    if (!(hintsOf(m_focus) & Qt::ImhPreferLatin))
        s_preferChinese = chinese;
    m_keyboard->setChinese(chinese, true);
}

void KeyboardInputContext::typeText(const QString &text)
{
    const bool chinese = m_keyboard && m_keyboard->isChinese() && chineseAllowed();
    if (chinese && text.size() == 1 && text.at(0).isLetter() && text.at(0).unicode() < 0x80) {
        m_pinyin.addLetter(text.at(0));
        m_page = 0;
        showComposition();
        return;
    }
    // A digit or a mark after pinyin letters takes the best reading first.
    QString pending;
    if (m_pinyin.isComposing()) {
        pending = m_pinyin.candidate(0);
        m_pinyin.reset();
    }
    commitText(pending + text);
}

void KeyboardInputContext::typeKey(int key)
{
    if (!m_focus)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(m_focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(m_focus, &release);
}

void KeyboardInputContext::backspace()
{
    if (!m_pinyin.isComposing()) {
        typeKey(Qt::Key_Backspace);
        return;
    }
    m_pinyin.removeLast();
    m_page = 0;
    showComposition();
}

void KeyboardInputContext::enter()
{
    // Enter while composing keeps the letters as typed.
    if (m_pinyin.isComposing()) {
        const QString letters = m_pinyin.spelling();
        m_pinyin.reset();
        commitText(letters);
        return;
    }
    typeKey(Qt::Key_Return);
}

void KeyboardInputContext::space()
{
    if (m_pinyin.isComposing()) {
        const QString best = m_pinyin.candidate(0);
        m_pinyin.reset();
        commitText(best);
        return;
    }
    commitText(QStringLiteral(" "));
}

void KeyboardInputContext::chooseCandidate(int indexOnPage)
{
    if (!m_pinyin.isComposing())
        return;
    if (m_pinyin.choose(m_page * CandidatesPerPage + indexOnPage)) {
        commitText(m_pinyin.composedText());
        return;
    }
    m_page = 0;
    showComposition();
}

void KeyboardInputContext::turnPage(int direction)
{
    const int pages = (m_pinyin.candidateCount() + CandidatesPerPage - 1) / CandidatesPerPage;
    m_page = qBound(0, m_page + direction, qMax(0, pages - 1));
    showComposition();
}

void KeyboardInputContext::showComposition()
{
    if (m_focus && m_pinyin.isComposing()) {
        const QString preedit = m_pinyin.preedit();
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        QList<QInputMethodEvent::Attribute> attributes{
            {QInputMethodEvent::TextFormat, 0, int(preedit.size()), underline},
            {QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()}};
        QInputMethodEvent event(preedit, attributes);
        QCoreApplication::sendEvent(m_focus, &event);
    }
    if (!m_keyboard)
        return;
    const int first = m_page * CandidatesPerPage;
    m_keyboard->showComposition(m_pinyin.spelling(), m_pinyin.candidates(first, CandidatesPerPage), m_page > 0,
                                first + CandidatesPerPage < m_pinyin.candidateCount());
}

void KeyboardInputContext::commitText(const QString &text)
{
    m_pinyin.reset();
    m_page = 0;
    if (m_focus) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(m_focus, &event);
    }
    if (m_keyboard)
        m_keyboard->showComposition(QString(), {}, false, false);
}

void KeyboardInputContext::clearComposition()
{
    if (!m_pinyin.isComposing())
        return;
    m_pinyin.reset();
    m_page = 0;
    if (m_focus) {
        QInputMethodEvent event;
        QCoreApplication::sendEvent(m_focus, &event);
    }
    if (m_keyboard)
        m_keyboard->showComposition(QString(), {}, false, false);
}

void KeyboardInputContext::liftWindow()
{
    QWidget *field = focusWidget();
    if (!field || !m_keyboard)
        return;
    QWidget *window = field->window();
    if (m_lifted && m_lifted != window)
        restoreWindow();
    const int lifted = m_lifted ? m_liftedFrom.y() - window->pos().y() : 0;
    const QRect place(field->mapToGlobal(QPoint(0, 0)), field->size());
    const QRect form = KeyboardPlacement::formAround(field);
    const QRect screen = window->screen() ? window->screen()->geometry() : QRect(0, 0, 1920, 1080);
    const int lift = KeyboardPlacement::liftFor(place.translated(0, lifted), form.translated(0, lifted),
                                                screen.top(), m_keyboard->geometry().top());
    if (lift == 0) {
        restoreWindow();
        return;
    }
    if (!m_lifted) {
        m_lifted = window;
        m_liftedFrom = window->pos();
    }
    window->move(m_liftedFrom - QPoint(0, lift));
    m_keyboard->raise();
}

void KeyboardInputContext::restoreWindow()
{
    if (m_lifted)
        m_lifted->move(m_liftedFrom);
    m_lifted = nullptr;
}
