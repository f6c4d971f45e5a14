#ifndef DATABASEACCESS_H
#define DATABASEACCESS_H

// How the open patient database answers when it is asked without waiting.
enum class DatabaseAccess {
    Ready,   // readable now
    Locked,  // another program holds a lock on it
    Damaged, // not a database, or its pages are broken
    Unreachable, // a database server that cannot be reached now
};

#endif // DATABASEACCESS_H
