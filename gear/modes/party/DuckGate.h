#pragma once
// A team's gate of the duck level. On the battle server a duck entering the gate during play is pulled
// to the aim point and removed over the network; its points go to every player in the duck's warning
// area and to the gate's team, and the phones count the team's score on three digit plates above the
// door ("ShowGateEffect"), opening it, with a gold effect for ducks worth 2 or more. A duck is scored
// once: the gate keeps every duck it took until that duck is gone.
// No synchronised fields. Main thread only.
#include "engine/scene/Ref.h"
#include "gear/core/_CorvidGearBase.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Engine
{
class Animator;
class FieldVisitor;
class Material;
class MeshRenderer;
class ParticleSystem;
class Transform;
} // namespace Engine

namespace Wobbly
{

class DuckGate : public _CorvidGearBase
{
public:
    static constexpr float kPullSeconds = 1.0f;

    void OnStartInit() override;
    void OtherEnter(Engine::SceneObject& object) override;
    // A duck is never a character here, whether or not the bots installed their duck test.
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;

    void ShowGateEffect(int32_t duckScore);
    void SetDoorScoreShow();
    void ShowGoldDuckBigEffect();
    // Digit d from 1 to 9 is index d - 1; digit 0 is index 9.
    static int32_t GetNumberIndex4Material(int32_t digit) { return digit == 0 ? 9 : digit - 1; }
    // Whether the duck of the view was taken and is not gone yet.
    bool Taken(int32_t viewId) const { return _takenDucks.count(viewId) != 0; }

    void Fields(Engine::FieldVisitor& f);

    int32_t teamId = 1;
    Engine::Ref<Engine::Animator> doorAnimator;
    std::shared_ptr<Engine::Material> numberMaterial;
    Engine::Ref<Engine::MeshRenderer> baiWei;
    Engine::Ref<Engine::MeshRenderer> shiWei;
    Engine::Ref<Engine::MeshRenderer> geWei;
    std::shared_ptr<Engine::Material> _baiWeiShow;
    std::shared_ptr<Engine::Material> _shiWeiShow;
    std::shared_ptr<Engine::Material> _geWeiShow;
    Engine::Ref<Engine::SceneObject> goldChickenEffect;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particleSystems4Door;
    int32_t _currentScore = 0;
    Engine::Ref<Engine::Transform> duckAimTransform;
    int32_t _lastDuckViewID = -1;

    CORVID_RPC_CLASS(DuckGate, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(ShowGateEffect))

private:
    void Score(Engine::SceneObject& duck);

    std::set<int32_t> _takenDucks;
    bool _particlesCollected = false;
};

} // namespace Wobbly
