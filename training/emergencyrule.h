#ifndef EMERGENCYRULE_H
#define EMERGENCYRULE_H

// What the run page does with the emergency byte of a real-time record. The
// controller stops the motor by itself while its emergency button is pressed;
// the console shows the emergency dialog, halts the training's countdown and
// tells the game, and sends the controller nothing.
class EmergencyRule
{
public:
    struct Situation
    {
        bool dialogVisible = false;   // the emergency dialog is already shown
        bool trainingStarted = false; // the run command last sent was not a stop
        bool pageVisible = false;     // the run page is on screen
        bool training = false;        // the record is handled as training data
    };

    struct Actions
    {
        bool pressed = false;          // the hub's emergency flag
        bool handleRest = true;        // spasm and FES handling of this record go on
        bool stopTraining = false;     // close the spasm prompt, halt the countdown, clear the
                                       // active and passive time, take the run command as stop
        bool stopGame = false;
        bool showDialog = false;
        bool closeDialog = false;
        bool sendGameData = false;     // the record goes on to the game
    };

    static Actions decide(bool pressed, const Situation &situation);
};

#endif // EMERGENCYRULE_H
