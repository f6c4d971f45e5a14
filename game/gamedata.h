#ifndef GAMEDATA_H
#define GAMEDATA_H

#include <QString>

// One data message to the game: the patient's pedalling as the game shows it.
// The force shares are percentages; they are scaled for the game when sent.
struct ST_GameData
{
    int MsgID = 1;
    int ID = 0;           // the current patient's number
    QString userName;     // never sent: the game receives an empty name
    float speed = 0.0f;   // scaled crank speed, as sent
    int forceLeft = 50;   // percent
    int forceRight = 50;  // percent
    int angle = 0;        // crank angle of the limb in training
};

#endif // GAMEDATA_H
