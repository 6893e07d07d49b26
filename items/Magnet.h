#pragma once
// The magnet: placed in front of its user, it captures every other character that comes into its
// field inside a narrow cone ahead of it, once: the character runs at half speed and is dragged
// towards the magnet, harder the closer it is, until it leaves the radius or the magnet's time is up.
// A character is pulled by one magnet at a time. The server decides the capture (ItemObjectBase); the
// pull runs where the character is simulated, and each peer counts the magnet's clock itself.
#include "engine/scene/Ref.h"
#include "items/ItemObjectBase.h"
#include "items/ItemTransmitterBase.h"

#include <string>
#include <vector>

namespace Engine
{
class LineRenderer;
}

namespace Wobbly
{

class MagnetTransmitter : public ItemTransmitterBase
{
public:
    void OnUsed() override;
    void ShowItemController(AdvancedWalkerController& owner) override;

    void Fields(Engine::FieldVisitor& f);

    std::string magnet;
    float radius = 17.0f;
    int32_t angle = 30;

    CORVID_RPC_CLASS(MagnetTransmitter, ItemBase)
};

class Magnet : public ItemObjectBase
{
public:
    // The server removes the magnet this long after its `liveTime`.
    static constexpr float kRemoveAfter = 1.0f;

    Magnet();

    void InitGearServer() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    void OnPhysicsStep() override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    bool IsHitTarget(PlayerBase& victim) override;
    void ApplyHit(PlayerBase& victim, int32_t draw) override;
    void OnPlayerEnterServer(PlayerBase& player) override;
    void OnDestroyed() override;

    // Whether the position lies within the capture cone: at most `angle` / 2 (integer halves) from
    // the magnet's forward, measured horizontally.
    bool InCone(Engine::Vector3 position) const;
    // One physics step's pull of a character at `position`; `inside` false once outside the radius.
    Engine::Vector3 PullOf(Engine::Vector3 position, bool& inside) const;
    // Characters this magnet pulls on this peer.
    size_t Pulling() const { return pulls.size(); }
    // Whether any magnet pulls the character on this peer.
    static bool IsPulled(const AdvancedWalkerController& walker);

    void Fields(Engine::FieldVisitor& f);

    float charMaxSpeed = 0.5f;
    float charMaxJump = 0.5f;
    float magnetPower = 0.0f;
    float effectTime = 0.0f;
    Engine::Vector3 orig;
    float radius = 0.0f;
    int32_t angle = 0;

    CORVID_RPC_CLASS(Magnet, ItemObjectBase)

private:
    struct Pull
    {
        Engine::Ref<AdvancedWalkerController> walker;
        // This peer moves the character (else the server only follows the capture's end).
        bool apply = false;
    };
    void Capture(AdvancedWalkerController& walker, bool apply);
    void Release(Pull& pull);
    std::vector<Pull> pulls;
};

// On the magnet-line effect: the line's first point follows the effect (on the captured character).
class MagnetLine : public Engine::Component
{
public:
    void OnBegin() override;
    void OnFrame() override;

    Engine::Ref<Engine::LineRenderer> line;
};

} // namespace Wobbly
