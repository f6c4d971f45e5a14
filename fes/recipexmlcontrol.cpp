/*
 * Loads the forward and reverse recipe lists from XML once, at construction, and answers lookups
 * by muscle id. readFile opens and parses one file, appending one entry per child element of the
 * root. entryOf reads the attributes, and a missing or non-numeric one gives 0. windowsOf maps a
 * muscle id to the entry both sides share and copies both windows.
 */
#include "fes/recipexmlcontrol.h"

#include "app/logcategories.h"
#include "fes/musclerecords.h"

#include <QDomDocument>
#include <QFile>

const char *const RecipeXmlControl::ForwardFile = "./DependFile/ConfigFile/FESRecipeList.xml";
const char *const RecipeXmlControl::ReverseFile = "./DependFile/ConfigFile/FESRecipeListReverse.xml";

// The reverse file is read only when the forward one was.
RecipeXmlControl::RecipeXmlControl(const QString &forwardPath, const QString &reversePath)
{
    // If the forward read fails, both lists stay empty, so every windowsOf call returns false.
    if (!readFile(forwardPath, "read FESRecipeList failed", "gameList error", &recipeParamList))
        return;
    qCDebug(lcFes) << "recipeParamList.count()" << recipeParamList.count();
    if (!readFile(reversePath, "read FESRecipeListReverse failed", "gameList2 error", &recipeParamReverseList))
        return;
    qCDebug(lcFes) << "recipeParamReverseList.count()" << recipeParamReverseList.count();
}

bool RecipeXmlControl::readFile(const QString &path, const char *openFailure, const char *parseFailure,
                                QList<ST_RecipeParam> *list)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcFes) << openFailure;
        return false;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // setContent reports the parser's message, line and column, logged below to locate a broken
    // file.
    const bool parsed = document.setContent(&file, &message, &line, &column);
    file.close();
    if (!parsed) {
        qCWarning(lcFes).noquote() << parseFailure << message << line << column;
        return false;
    }
    // Every element under the root is an entry, whatever its tag.
    for (QDomElement entry = document.documentElement().firstChildElement(); !entry.isNull();
         entry = entry.nextSiblingElement())
        list->append(entryOf(entry));
    return true;
}

ST_RecipeParam RecipeXmlControl::entryOf(const QDomElement &element)
{
    ST_RecipeParam recipe;
    recipe.ID = element.attribute(QStringLiteral("ID")).toInt();
    recipe.name = element.attribute(QStringLiteral("name"));
    recipe.startAngle = element.attribute(QStringLiteral("startAngle")).toInt();
    recipe.stopAngle = element.attribute(QStringLiteral("stopAngle")).toInt();
    return recipe;
}

bool RecipeXmlControl::windowsOf(int muscleId, ST_RecipeParam *forward, ST_RecipeParam *reverse) const
{
    if (muscleId < 1 || muscleId > 2 * FesChannel::MusclesPerSide)
        return false;
    // For example, id 17 on the right side gives entry 1, the same entry as id 2 on the left.
    const int entry = FesChannel::recipeEntryOf(muscleId);
    // Checks both lists, so a short reverse file cannot leave the forward window returned on its
    // own.
    if (entry >= recipeParamList.size() || entry >= recipeParamReverseList.size())
        return false;
    *forward = recipeParamList.at(entry);
    *reverse = recipeParamReverseList.at(entry);
    return true;
}
