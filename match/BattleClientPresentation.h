#pragma once
// What the client side of the battle controller hands to a phone's presentation: the level camera's
// follow rig, named sounds and the battle-message feed. A phone's presentation registers itself; the
// headless client and the battle server have none, and the calls are skipped.
#include <string>

namespace Engine
{
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class IBattleClientPresentation
{
public:
    virtual ~IBattleClientPresentation() = default;

    // The level camera has arrived for the target; the battle controller has bound its follow camera
    // (ICameraBinding) already, and wired its touch area's right-screen drag to it.
    virtual void BindLevelCamera(Engine::SceneObject& camera, Engine::Transform& target) = 0;
    // A sound by its name in the sound table.
    virtual void PlaySound(const std::string& name) = 0;
    // The battle-message feed ends with the battle.
    virtual void DisposeMessageFeed() = 0;

    static IBattleClientPresentation* Current();
    static void SetCurrent(IBattleClientPresentation* presentation);
};

} // namespace Wobbly
