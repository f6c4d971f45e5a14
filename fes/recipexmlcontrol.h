#ifndef RECIPEXMLCONTROL_H
#define RECIPEXMLCONTROL_H

#include <QList>
#include <QString>

class QDomElement;

// One muscle's stimulation window in a recipe file.
struct ST_RecipeParam
{
    int ID = 0;
    QString name;
    int startAngle = 0; // crank angle where stimulation starts, degrees
    int stopAngle = 0;  // crank angle where it stops, degrees
};

// The FES recipes: in which window of the crank revolution each muscle is
// stimulated, for forward and for reverse pedalling, read once from the two
// recipe files. Entry k of each file belongs to muscle k + 1 of a body side.
// The boxes compare the angles themselves; the console only hands them over.
class RecipeXmlControl
{
public:
    static const char *const ForwardFile; // "./DependFile/ConfigFile/FESRecipeList.xml"
    static const char *const ReverseFile; // "./DependFile/ConfigFile/FESRecipeListReverse.xml"

    explicit RecipeXmlControl(const QString &forwardPath = QString::fromLatin1(ForwardFile),
                              const QString &reversePath = QString::fromLatin1(ReverseFile));

    QList<ST_RecipeParam> getRecipeParamList() const { return recipeParamList; }
    QList<ST_RecipeParam> getRecipeParamReverseList() const { return recipeParamReverseList; }

    // The forward and reverse windows of a muscle id 1-30; false when either
    // file lacks the muscle's entry (a missing or short file).
    bool windowsOf(int muscleId, ST_RecipeParam *forward, ST_RecipeParam *reverse) const;

private:
    static bool readFile(const QString &path, const char *openFailure, const char *parseFailure,
                         QList<ST_RecipeParam> *list);
    static ST_RecipeParam entryOf(const QDomElement &element);

    QList<ST_RecipeParam> recipeParamList;
    QList<ST_RecipeParam> recipeParamReverseList;
};

#endif // RECIPEXMLCONTROL_H
