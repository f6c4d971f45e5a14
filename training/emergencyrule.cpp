/*
 * Turns the emergency flag and the page's situation into the actions the run page applies.
 */
#include "training/emergencyrule.h"

EmergencyRule::Actions EmergencyRule::decide(bool pressed, const Situation &situation)
{
    Actions actions;
    actions.pressed = pressed;
    // On release a shown dialog is closed, and the record reaches the game only as training data.
    if (!pressed) {
        actions.closeDialog = situation.dialogVisible;
        actions.sendGameData = situation.training;
        return actions;
    }
    // Shown once: while the dialog is up the record is not handled further.
    if (situation.dialogVisible) {
        actions.handleRest = false;
        return actions;
    }
    actions.showDialog = true;
    if (situation.trainingStarted) {
        actions.stopTraining = true;
        actions.stopGame = true;
    } else {
        // Before a training starts, the game is told to stop only while the page is on screen.
        actions.stopGame = situation.pageVisible;
    }
    return actions;
}
