/*
 * Reads and writes the login credentials in IDconf.ini, with each call opening its own QSettings
 * on the file. verifyPassword prefers the stored PBKDF2 hash. It falls back to the plain value of
 * older files and, on the first match, upgrades that value to a hash through setPassword.
 * Remembered-login tokens are HMAC-SHA256 values, keyed by a random per-installation key and
 * computed over the user name and storedHashState. Because setPassword always draws a new salt,
 * even setting the same password again invalidates every token. Comparisons of secret bytes go
 * through constantTimeEquals.
 */
#include "app/passwordstore.h"

#include "app/logcategories.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>

#include <cstring>
#include <vector>

#include <openssl/evp.h>

const char *const PasswordStore::LoginDefaults::SettingsPath = "./DependFile/conf/platform.ini";
const char *const PasswordStore::ConfDir = "./DependFile/conf/";
const char *const PasswordStore::FilePath = "./DependFile/conf/IDconf.ini";

namespace {
// The factory credentials, used when platform.ini does not name others.
const char *const FactoryUserName = "qtmv";
const char *const FactoryPassword = "482915";

const char *const UserNameKey = "userName";
const char *const PlainPasswordKey = "password";
const char *const HashKey = "passwordHash";
const char *const SaltKey = "passwordSalt";
const char *const IterationsKey = "passwordIterations";
const char *const RememberKeyKey = "rememberKey";
const char *const ResetUserKey = "user";

const int HashBytes = 32;
const int SaltBytes = 16;
const int RememberKeyBytes = 32;

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

QString storeFile()
{
    return QString::fromLatin1(PasswordStore::FilePath);
}

// A missing key gives an empty array, which callers treat as absent or malformed.
QByteArray hexValue(const QSettings &settings, const char *name)
{
    return QByteArray::fromHex(settings.value(key(name)).toString().toLatin1());
}
} // namespace

QString PasswordStore::LoginDefaults::userName()
{
    const QSettings settings(QString::fromLatin1(SettingsPath), QSettings::IniFormat);
    // The second argument is the fallback when platform.ini lacks the key or does not exist.
    return settings.value(QStringLiteral("Login/defaultUserName"), key(FactoryUserName)).toString();
}

QString PasswordStore::LoginDefaults::password()
{
    const QSettings settings(QString::fromLatin1(SettingsPath), QSettings::IniFormat);
    return settings.value(QStringLiteral("Login/defaultPassword"), key(FactoryPassword)).toString();
}

QString PasswordStore::userName()
{
    const QSettings settings(storeFile(), QSettings::IniFormat);
    return settings.value(key(UserNameKey)).toString();
}

bool PasswordStore::verify(const QString &user, const QString &password)
{
    // The user name is compared first, so a wrong name returns without running the costly
    // derivation.
    return user == userName() && verifyPassword(password);
}

bool PasswordStore::verifyPassword(const QString &password)
{
    const QSettings settings(storeFile(), QSettings::IniFormat);
    if (settings.contains(key(HashKey))) {
        const QByteArray hash = hexValue(settings, HashKey);
        const QByteArray salt = hexValue(settings, SaltKey);
        bool numeric = false;
        const int iterations = settings.value(key(IterationsKey)).toString().toInt(&numeric);
        // A hash of the wrong length, a missing salt, or a non-numeric or zero iteration count
        // rejects every password rather than falling back to the plain value.
        if (hash.size() != HashBytes || salt.isEmpty() || !numeric || iterations < 1) {
            qCWarning(lcApp) << "IDconf.ini: the stored password hash is malformed";
            return false;
        }
        // derive returns an empty array on failure, whose size differs from the 32-byte hash, so a
        // failed derivation never matches.
        return constantTimeEquals(derive(password, salt, iterations), hash);
    }

    // An older installation keeps the password in plain text (or none: the
    // empty password). Compare digests, so the time does not tell the length.
    const QString plain = settings.value(key(PlainPasswordKey)).toString();
    const auto digest = [](const QString &text) {
        return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    };
    // With neither a hash nor a plain key, plain is empty and only the empty password matches.
    if (!constantTimeEquals(digest(password), digest(plain)))
        return false;
    // Only a file that actually held a plain value is rewritten. The match still counts even when
    // that rewrite fails.
    if (settings.contains(key(PlainPasswordKey))) {
        if (setPassword(password))
            qCInfo(lcApp) << "IDconf.ini: the plain password was replaced by its hash";
        else
            qCWarning(lcApp) << "IDconf.ini: the plain password could not be replaced by its hash";
    }
    return true;
}

bool PasswordStore::setPassword(const QString &password)
{
    QDir().mkpath(QString::fromLatin1(ConfDir));
    const QByteArray salt = randomBytes(SaltBytes);
    QSettings settings(storeFile(), QSettings::IniFormat);
    // The iteration count is stored with the hash because verifyPassword derives with the stored
    // count, not the constant.
    settings.setValue(key(HashKey), QString::fromLatin1(derive(password, salt, Iterations).toHex()));
    settings.setValue(key(SaltKey), QString::fromLatin1(salt.toHex()));
    settings.setValue(key(IterationsKey), Iterations);
    // Dropping the plain value changes storedHashState, as does the new salt, so older tokens stop
    // matching.
    settings.remove(key(PlainPasswordKey));
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        qCWarning(lcApp) << "IDconf.ini: the password could not be stored";
        return false;
    }
    return true;
}

bool PasswordStore::resetToDefault()
{
    if (!setPassword(LoginDefaults::password()))
        return false;
    // The reset has always recorded the factory user name under "user" too;
    // the login reads "userName".
    QSettings settings(storeFile(), QSettings::IniFormat);
    settings.setValue(key(ResetUserKey), LoginDefaults::userName());
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QByteArray PasswordStore::rememberToken(const QString &user)
{
    const QByteArray secret = rememberKey();
    if (secret.isEmpty())
        return QByteArray();
    // The zero byte separates the user name from the hash state, so the two parts cannot run into
    // each other.
    return QMessageAuthenticationCode::hash(user.toUtf8() + '\0' + storedHashState(), secret,
                                            QCryptographicHash::Sha256);
}

bool PasswordStore::checkRememberToken(const QString &user, const QByteArray &token)
{
    const QSettings settings(storeFile(), QSettings::IniFormat);
    const QByteArray secret = hexValue(settings, RememberKeyKey);
    // Unlike rememberToken, checking never creates the key; a missing or wrong-length key rejects
    // every token.
    if (secret.size() != RememberKeyBytes || token.isEmpty())
        return false;
    const QByteArray expected = QMessageAuthenticationCode::hash(user.toUtf8() + '\0' + storedHashState(),
                                                                 secret, QCryptographicHash::Sha256);
    return constantTimeEquals(expected, token);
}

// The installation's key for remembered logins, made on first use.
QByteArray PasswordStore::rememberKey()
{
    QSettings settings(storeFile(), QSettings::IniFormat);
    QByteArray secret = hexValue(settings, RememberKeyKey);
    // A stored key of any other length, including none, is replaced by a fresh one, which
    // invalidates every token made with the old key.
    if (secret.size() == RememberKeyBytes)
        return secret;
    QDir().mkpath(QString::fromLatin1(ConfDir));
    secret = randomBytes(RememberKeyBytes);
    settings.setValue(key(RememberKeyKey), QString::fromLatin1(secret.toHex()));
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        qCWarning(lcApp) << "IDconf.ini: the key for remembered logins could not be stored";
        return QByteArray();
    }
    return secret;
}

// Everything a change of the password changes: a token bound to it lapses.
QByteArray PasswordStore::storedHashState()
{
    const QSettings settings(storeFile(), QSettings::IniFormat);
    const QString plain = settings.value(key(PlainPasswordKey)).toString();
    // The fields are joined as they stand in the file; the plain password enters only as its
    // SHA-256 hex digest.
    return settings.value(key(HashKey)).toString().toLatin1() + ':'
        + settings.value(key(SaltKey)).toString().toLatin1() + ':'
        + settings.value(key(IterationsKey)).toString().toLatin1() + ':'
        + QCryptographicHash::hash(plain.toUtf8(), QCryptographicHash::Sha256).toHex();
}

// PBKDF2-HMAC-SHA256 through OpenSSL's libcrypto: the same key as any other
// PBKDF2, about nine times faster than Qt's own, so that 登录 answers at once.
QByteArray PasswordStore::derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray secret = password.toUtf8();
    QByteArray key(HashBytes, Qt::Uninitialized);
    // PKCS5_PBKDF2_HMAC returns 1 on success; any other value gives an empty result.
    if (PKCS5_PBKDF2_HMAC(secret.constData(), secret.size(), reinterpret_cast<const unsigned char *>(salt.constData()),
                          salt.size(), iterations, EVP_sha256(), key.size(),
                          reinterpret_cast<unsigned char *>(key.data())) != 1)
        return QByteArray();
    return key;
}

QByteArray PasswordStore::randomBytes(int count)
{
    // Rounds up to whole 32-bit words: 16 bytes take 4 words, and 18 would take 5, of which only
    // the first 18 bytes are copied.
    std::vector<quint32> words((count + 3) / 4);
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    QByteArray bytes(count, Qt::Uninitialized);
    std::memcpy(bytes.data(), words.data(), size_t(count));
    return bytes;
}

bool PasswordStore::constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    // A size mismatch returns at once. Otherwise differences are OR-ed across all bytes instead of
    // stopping at the first mismatch, so the loop's time depends only on the length.
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}
