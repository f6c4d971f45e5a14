#ifndef PAGENAMES_H
#define PAGENAMES_H

#include <QMetaType>

// The page numbers every page change is made with. The underlying type is
// fixed so that any int handed to the page-switch hub is a valid value; numbers
// outside 0..10 name no page.
enum E_PAGENAME : int {
    MAIN_PAGE = 0,              // home page, full screen, title bar hidden
    GAME_START = 1,             // starts the chosen game; no page change
    USER_PAGE = 2,
    SETTING_PAGE = 3,
    BICYCLE_PARAM_PAGE = 4,     // set-up page, ordinary cycling
    FES_PARAM_PAGE = 5,         // FES page, pure stimulation
    FES_BICYCLE_PARAM_PAGE = 6, // set-up page, cycling with FES
    FES_BICYCLE_FES_PAGE = 7,   // FES page, cycling with FES
    TRAIN_PARAM_PAGE = 8,
    BRAIN_PAGE = 9,
    VISION_PAGE = 10
};
Q_DECLARE_METATYPE(E_PAGENAME)

// Registers E_PAGENAME for queued and string-based connections; safe to call
// more than once.
inline int registerPageNameType()
{
    return qRegisterMetaType<E_PAGENAME>("E_PAGENAME");
}

#endif // PAGENAMES_H
