#ifndef PASSWORDSTORE_H
#define PASSWORDSTORE_H

#include <QByteArray>
#include <QString>

// The installation's login credentials in "./DependFile/conf/IDconf.ini": the
// user name ("userName") and the password as a salted PBKDF2-SHA256 hash
// ("passwordHash", "passwordSalt", "passwordIterations", hex and decimal).
// The password itself is never stored. A file from an older installation that
// still holds a plain "password" accepts it once and then keeps its hash
// instead. Without any stored password the password is the empty string.
//
// A remembered login is a token bound to the user name and the current hash
// by a random key of the installation ("rememberKey", beside the hash), so it
// stops working as soon as the password changes.
class PasswordStore
{
public:
    // The factory credentials: "Login/defaultUserName" and
    // "Login/defaultPassword" in "./DependFile/conf/platform.ini".
    class LoginDefaults
    {
    public:
        static const char *const SettingsPath;
        static QString userName();
        static QString password();
    };

    static const char *const ConfDir;
    static const char *const FilePath;
    static const int Iterations = 200000;

    static QString userName();
    // True when user is the stored user name and password matches the stored one.
    static bool verify(const QString &user, const QString &password);
    // True when password matches the stored one (the user name aside).
    static bool verifyPassword(const QString &password);
    // Stores a new password (new salt) and drops any plain one; false when
    // the file could not be written.
    static bool setPassword(const QString &password);
    // Puts the factory password back; false when the file could not be written.
    static bool resetToDefault();

    // A token that logs user in while the password stays as it is now.
    static QByteArray rememberToken(const QString &user);
    static bool checkRememberToken(const QString &user, const QByteArray &token);

private:
    static QByteArray rememberKey();
    static QByteArray storedHashState();
    static QByteArray derive(const QString &password, const QByteArray &salt, int iterations);
    static QByteArray randomBytes(int count);
    static bool constantTimeEquals(const QByteArray &a, const QByteArray &b);
};

#endif // PASSWORDSTORE_H
