#pragma once
// What the tutorial's flow, rooms and gate reach outside the modes layer: networked creation and removal
// (the guide, the guards), the battle screen's switches of the move control and the jump and attack
// buttons, and the level cameras. The battle screen installs the presentation on a host or phone; a
// dedicated server has none and the calls are skipped. Tests replace the creation hooks. Main thread only.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <string>

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

struct NewbieNetwork
{
    // Creates a networked object of the template (interest group 0, no data); null when none was made.
    static std::function<Engine::SceneObject*(const std::string& templateName, Engine::Vector3 position,
                                              Engine::Quaternion rotation)>
        Instantiate;
    static std::function<void(Engine::SceneObject* object)> Destroy;
    // Back to the network facade's calls.
    static void Reset();
};

// The battle screen as the tutorial switches it.
class INewbiePresentation
{
public:
    virtual ~INewbiePresentation() = default;
    virtual bool EnableMove() const = 0;
    virtual void SetEnableMove(bool enable) = 0;
    virtual bool EnableJump() const = 0;
    virtual void SetEnableJump(bool enable) = 0;
    virtual bool EnableAttack() const = 0;
    virtual void SetEnableAttack(bool enable) = 0;
    // The follow camera's object and the camera stack's object on or off.
    virtual void SetLevelCamerasActive(bool active) { (void)active; }

    static INewbiePresentation* Current();
    static void SetCurrent(INewbiePresentation* presentation);
};

} // namespace Wobbly
