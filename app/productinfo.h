#ifndef PRODUCTINFO_H
#define PRODUCTINFO_H

#include <QCoreApplication>
#include <QString>

// The system's name as the login dialog shows it; reports put it in their title.
namespace ProductInfo {

inline const char *nameSource()
{
    return QT_TRANSLATE_NOOP("LoginWidget", "Velmorant上下肢主被动康复训练系统");
}

inline QString name()
{
    return QCoreApplication::translate("LoginWidget", nameSource());
}

} // namespace ProductInfo

#endif // PRODUCTINFO_H
