#pragma once
// The bot input of the bumper arenas: every 4 s, once the level has sent its bots on their paths, the
// bot heads for one of the arena's aim points (the "BumpperGenerator" scene object's points): the
// usable point whose score minus its distance is lowest, so far points and little-chosen points win.
// Each choice makes its point 60 dearer, which spreads the bots over the arena. Server only.
#include "bots/inputs/NpcCharacterInput.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class AiPoint;
class BumpperGenerator;

class NpcCharacterInputBumpper : public NpcCharacterInput
{
public:
    static constexpr const char* kGeneratorName = "BumpperGenerator";
    static constexpr float kPathPeriod = 4.0f;
    static constexpr int32_t kChosenScore = 60;

    void Start() override;

    // The aim point of a bot at `from`: the lowest `Score` - distance among the usable points (the
    // earlier one of equal values); the first point when none is usable; null without points. The
    // chosen point's score rises by 60.
    static AiPoint* ChooseAimPoint(const std::vector<Engine::Ref<Engine::SceneObject>>& points,
                                   Engine::Vector3 from);
    // One wake-up of the path routine: in FindPath, a path to a newly chosen aim point.
    void Replan();

    Engine::Ref<BumpperGenerator> bumpperGenerator;

private:
    Engine::Routine PathRoutine();
    BumpperGenerator* Generator();

    bool _generatorLooked = false;
};

} // namespace Wobbly
