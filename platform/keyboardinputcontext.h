#ifndef KEYBOARDINPUTCONTEXT_H
#define KEYBOARDINPUTCONTEXT_H

#include "platform/onscreenkeyboard.h"
#include "platform/pinyinengine.h"

#include <QPoint>
#include <QPointer>
#include <qpa/qplatforminputcontext.h>

class QWidget;

// The console's input method: the on-screen keyboard for the text field the
// operator taps, English or Chinese (pinyin) letters and a keypad for numbers.
// It opens for a field tapped, closes when the focus leaves text entry, and
// keeps the field and its form's buttons above the keys by moving the field's
// window up while it is open. Chosen with QT_IM_MODULE=velmorant.
class KeyboardInputContext : public QPlatformInputContext
{
    Q_OBJECT
public:
    KeyboardInputContext();
    ~KeyboardInputContext() override;

    bool isValid() const override { return true; }
    bool hasCapability(Capability capability) const override;
    void setFocusObject(QObject *object) override;
    void showInputPanel() override;
    void hideInputPanel() override;
    bool isInputPanelVisible() const override;
    QRectF keyboardRect() const override;
    void reset() override;
    void commit() override;
    void update(Qt::InputMethodQueries queries) override;

    // Chinese (pinyin) for fields that take any text, as the operator last
    // chose; the console starts it in its interface language.
    static void setPreferChinese(bool chinese);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchTaps();
    void fieldTapped(QWidget *field);
    void openKeys();
    void closeKeys();
    OnScreenKeyboard *keyboard(QWidget *window);
    void fitKeysToField();
    void typeText(const QString &text);
    void typeKey(int key);
    void backspace();
    void enter();
    void space();
    void toggleChinese();
    void chooseCandidate(int indexOnPage);
    void turnPage(int direction);
    void showComposition();
    void commitText(const QString &text);
    void clearComposition();
    void liftWindow();
    void restoreWindow();
    QWidget *focusWidget() const;
    bool chineseAllowed() const;

    QPointer<QObject> m_focus;
    QPointer<QObject> m_pressedOn;
    QPointer<QWidget> m_openFor;
    bool m_watching = false;
    QPointer<OnScreenKeyboard> m_keyboard;
    QPointer<QWidget> m_lifted;
    QPoint m_liftedFrom;
    PinyinEngine m_pinyin;
    int m_page = 0;
    bool m_visible = false;
};

#endif // KEYBOARDINPUTCONTEXT_H
