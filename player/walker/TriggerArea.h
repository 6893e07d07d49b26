#pragma once
// The trigger volume of a character's attack: while active it reports every other character body
// that enters it, once per activation, to its owning character, which applies the hit.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine
{
class Rigidbody;
}

namespace Wobbly
{

class IWalkerCharacter;

class TriggerArea : public Engine::Component
{
public:
    std::vector<Engine::Ref<Engine::Rigidbody>> playersRigidInArea;
    IWalkerCharacter* owner = nullptr;

    bool IsHit() const { return isHit; }
    void SetIsHit(bool hit) { isHit = hit; }
    // The nearest character among the area's parents; again after the avatar is rebuilt.
    void Init();

    void OnBegin() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnDeactivated() override;

private:
    void Report(Engine::Collider& other);

    bool isHit = false;
};

} // namespace Wobbly
