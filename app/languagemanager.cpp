/*
 * Holds the chosen interface language as an index stored under the key language in
 * conf/IDconf.ini. The index is read at construction and written by each switchLanguage. Switching
 * swaps two translators: one for the application's own .qm file and one for Qt's texts, which is
 * loaded only for Chinese. It also tells the input method whether to prefer Chinese.
 */
#include "app/languagemanager.h"

#include "app/logcategories.h"
#include "platform/inputmethod.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

namespace {
const char *const LanguageKey = "language";
}

LanguageManager *LanguageManager::getInstance()
{
    // Built once, with its conf folder beside the executable, and never deleted.
    static LanguageManager *instance =
        new LanguageManager(QCoreApplication::applicationDirPath() + QStringLiteral("/conf/"));
    return instance;
}

LanguageManager::LanguageManager(const QString &confDir, QObject *parent)
    : QObject(parent)
    , m_confDir(confDir)
    , m_translator(new QTranslator(this))
    , m_qtTranslator(new QTranslator(this))
{
    qRegisterMetaType<E_LANGUAGE>("E_LANGUAGE");
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    // A missing key gives 0. No translator is loaded until switchLanguage runs.
    m_language = int(settings.value(QLatin1String(LanguageKey), 0).toUInt());
}

// Qt's own texts (the buttons of standard boxes, "OK", "Cancel", "Retry", and
// the calendar's day names) come from the platform's Qt translations; the
// English interface uses Qt's built-in English.
void LanguageManager::switchQtTexts(int index)
{
    // Removed first so that switching to English leaves no Chinese Qt texts behind.
    QCoreApplication::removeTranslator(m_qtTranslator);
    if (index != E_LANGUAGE_CN)
        return;
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (m_qtTranslator->load(QStringLiteral("qtbase_zh_CN"), folder))
        QCoreApplication::installTranslator(m_qtTranslator);
    else
        qCInfo(lcApp) << "Qt's own Chinese texts are not installed in" << folder;
}

QString LanguageManager::settingsPath() const
{
    return QDir(m_confDir).filePath(QStringLiteral("IDconf.ini"));
}

QString LanguageManager::translationFile(int index)
{
    switch (index) {
    // These paths are relative to the working directory, not to the executable's folder.
    case E_LANGUAGE_CN: return QStringLiteral("./Velmorant_CN.qm");
    case E_LANGUAGE_EN: return QStringLiteral("./Velmorant_EN.qm");
    default: return QString();
    }
}

void LanguageManager::switchLanguage(int index)
{
    const QString file = translationFile(index);
    // An unknown index keeps the current application translation but still updates Qt's texts, the
    // stored index and the input method.
    if (!file.isEmpty()) {
        QCoreApplication::removeTranslator(m_translator);
        // When loading fails, the translator has already been removed and stays out, so tr()
        // returns the source texts.
        if (m_translator->load(file))
            QCoreApplication::installTranslator(m_translator);
        else
            qCWarning(lcApp) << "cannot load the translation" << file;
    }
    switchQtTexts(index);
    m_language = index;
    InputMethod::setPreferChinese(index == E_LANGUAGE_CN);

    // The folder is created if it is missing, so that the settings file can be written.
    QDir().mkpath(m_confDir);
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(LanguageKey), uint(index));
    settings.sync();
}
