#pragma once
// The phone's two result panels, as their templates lay them out: the level's result (its round, the
// own place and what became of the player) and the battle's final standings (the same, and a list of
// rows, the own one marked). The panel's tweens (a PanelTweenContainer on its panel) show it. Main
// thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/stages/BattleStandings.h"

#include <vector>

namespace Engine
{
class FieldVisitor;
class LabelBase;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class ResultRow : public Engine::Component
{
public:
    Engine::Ref<Engine::LabelBase> Rank, Name, Score;
    // Shown on the phone's own row.
    Engine::Ref<Engine::SceneObject> Mine;

    void Show(const StandingRow& row);
    void Fields(Engine::FieldVisitor& f);
};

class ResultPanel : public Engine::Component
{
public:
    // The object that shows and hides (it carries the tweens).
    Engine::Ref<Engine::SceneObject> Panel;
    Engine::Ref<Engine::LabelBase> Level, Rank, RankSuffix, Detail;
    // One of them is shown by the outcome.
    Engine::Ref<Engine::SceneObject> Qualified, Eliminated, Out, Winner, Lost;
    std::vector<Engine::Ref<ResultRow>> Rows;

    // Fills the panel and plays its show tweens from the start. With fewer rows than the standings, the
    // first ones are shown and, when the own row is below them, it takes the last place.
    void Show(const LevelStandings& standings);
    void Hide();
    bool Shown() const;
    void Fields(Engine::FieldVisitor& f);
};

} // namespace Wobbly
