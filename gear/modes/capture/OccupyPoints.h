#pragma once
// A stand-on pad that fills a progress ring while enough characters stand on it. No game rule: it scores
// nothing. The battle server only decides when the pad counts as entered ("RpcPlayEnter" /
// "RpcPlayerExit"); each client fills and empties its ring itself, and a host's `timer`, `isEnter` and
// `progress` travel in the pad's packed state. Main thread only.
#include "engine/rendering/Renderer.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"

namespace Wobbly
{

class OccupyPoints : public CorvidGearBase
{
public:
    static constexpr const char* kProgress = "Progress";

    void InitGearClient() override;
    void CharacterEnter() override;
    void CharacterExit() override;
    void UpdateGearPresentation(float deltaTime) override;

    // Client handlers.
    void RpcPlayEnter();
    void RpcPlayerExit();
    // `progress` from the timer, written to both rings.
    void SetPrograss();
    void ResetSlide();

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::MeshRenderer> airSlide;
    Engine::Ref<Engine::MeshRenderer> groundSlide;
    Engine::Ref<Engine::SceneObject> airSlideObj;
    float occupyTime = 0.0f;     // level data
    int32_t Numberofplayers = 0; // level data
    float timer = 0.0f;          // synchronised
    bool isEnter = false;        // synchronised
    float progress = 0.0f;       // synchronised

    CORVID_RPC_CLASS(OccupyPoints, CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcPlayEnter),
                     CORVID_RPC_SERVER_ONLY(RpcPlayerExit))

private:
    void WriteRings(float value);
    float AirRing();
};

} // namespace Wobbly
