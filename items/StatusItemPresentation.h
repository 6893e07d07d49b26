#pragma once
// What the status items show on a phone or host beyond the item slot's effects: the character effect
// spawner's dash, hide, rise and descent effects, the see-through overlay and the client's occluded
// drawing passes. A phone's presentation registers itself; a battle server has none.
#include <string>

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class IStatusItemPresentation
{
public:
    virtual ~IStatusItemPresentation() = default;
    // Each spawn replaces a current one of the kind.
    virtual void SpawnDashEffect(Engine::SceneObject& character) = 0;
    virtual void DestroyDashEffect(Engine::SceneObject& character) = 0;
    virtual void SpawnHideEffect(Engine::SceneObject& character) = 0;
    virtual void SpawnHighJumpUpEffects(Engine::SceneObject& character) = 0;
    // Does nothing while one exists.
    virtual void SpawnHighJumpUpDown(Engine::SceneObject& character) = 0;
    virtual void DestroyHighJumpDownEffect(Engine::SceneObject& character) = 0;
    // The battle interface's see-through overlay (opening with its animation).
    virtual void SetPerspectiveUI(bool shown) = 0;
    // An extra pass of the first renderer description by name: false when there is none of that name.
    virtual bool SetRenderPassActive(const std::string& passName, bool active) = 0;

    static IStatusItemPresentation* Current();
    static void SetCurrent(IStatusItemPresentation* presentation);
};

} // namespace Wobbly
