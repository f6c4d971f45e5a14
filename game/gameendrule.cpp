/*
 * Maps how a game ended, and whether the trainer is driven, to what the run page does and which
 * notice it shows. decide() picks the Actions; noticeTitle() and noticeText() give the translated
 * prompt for the chosen Notice.
 */
#include "game/gameendrule.h"

GameEndRule::Actions GameEndRule::decide(End end, bool trainerDriven)
{
    Actions actions;
    // A reported end while driven stops the training but keeps the page open, since the page
    // closes only after the stop's report.
    if (end == End::Reported) {
        actions.stopTraining = trainerDriven;
        actions.closePage = !trainerDriven;
        actions.notice = trainerDriven ? Notice::EndedTrainingStopped : Notice::Ended;
        return actions;
    }
    // A vanished game never stops the training: stopTraining keeps its default false.
    actions.closePage = !trainerDriven;
    actions.notice = trainerDriven ? Notice::VanishedTrainingGoesOn : Notice::Vanished;
    return actions;
}

QString GameEndRule::noticeTitle()
{
    return tr("提示");
}

QString GameEndRule::noticeText(Notice notice)
{
    switch (notice) {
    case Notice::EndedTrainingStopped:
        return tr("游戏已自行结束，训练已随之停止。如需继续，请重新开始训练。");
    case Notice::Ended:
        return tr("游戏已自行结束。如需继续，请重新开始训练。");
    case Notice::VanishedTrainingGoesOn:
        return tr("游戏意外退出。训练仍在继续，但没有游戏画面；请按停止按钮结束训练。");
    case Notice::Vanished:
        return tr("游戏意外退出。如需继续，请重新开始训练。");
    }
    // Reached only for a Notice value outside the four cases.
    return QString();
}
