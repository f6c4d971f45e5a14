#ifndef LANGUAGEMANAGER_H
#define LANGUAGEMANAGER_H

#include <QObject>
#include <QString>

class QTranslator;

enum E_LANGUAGE {
    E_LANGUAGE_CN = 0,
    E_LANGUAGE_EN = 1
};
Q_DECLARE_METATYPE(E_LANGUAGE)

// Owns the interface language: loads and installs the translation file and
// remembers the choice across runs under "language" in "<application
// directory>/conf/IDconf.ini". Pages ask it for the index to pick their
// language-specific pictures and prompts.
class LanguageManager : public QObject
{
    Q_OBJECT
public:
    static LanguageManager *getInstance();

    // A separate manager keeping its choice in confDir (the process uses
    // getInstance(), whose folder is the application directory's "conf").
    explicit LanguageManager(const QString &confDir, QObject *parent = nullptr);

    int getLanguage() const { return m_language; }
    void switchLanguage(int index);

    static QString translationFile(int index);

signals:
    // Declared for listeners; pages follow the framework's language-change event.
    void signalLanguageChanged(E_LANGUAGE language);

private:
    QString settingsPath() const;
    void switchQtTexts(int index);

    QString m_confDir;
    QTranslator *m_translator;
    QTranslator *m_qtTranslator;
    int m_language = E_LANGUAGE_CN;
};

#endif // LANGUAGEMANAGER_H
