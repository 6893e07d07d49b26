#pragma once
// The hide buff: for its lifetime the user's body is drawn with `hideMaterial` on every peer, and on
// every peer that does not own the user it also blinks (shown `blinkAppearTime` / 2, then hidden
// `blinkHideTime`, shown `blinkAppearTime`, ...). The walker's `isHide` flag holds meanwhile; the server
// sets it at the use for every user (so that its own gear, an aimed cannon for one, sees the user
// hidden) and watches it: once anything clears it (an ink splash), the server ends the buff. A phone's
// watch only drops its own copy.
#include "engine/rendering/Material.h"
#include "engine/scene/Ref.h"
#include "items/ItemBuffBase.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Engine
{
class SkinnedMeshRenderer;
}

namespace Wobbly
{

class Hide : public ItemBuffBase
{
public:
    enum class BlinkState : int32_t
    {
        Disappearing = 0,
        Hide = 1,
        Appearing = 2,
    };

    Hide();
    ~Hide() override;

    void OnBegin() override;
    void OnUsed() override;
    void Use() override;
    void DoClean() override;

    // The hide look: the hide effect, every body mesh in `hideMaterial`, the blink where not owned.
    void OpenHideEffect();
    BlinkState Blink() const { return blinkState; }
    // The character is hidden by a hide item (what other gear reads).
    static bool IsHidden(const AdvancedWalkerController& walker);

    void Fields(Engine::FieldVisitor& f);

    std::shared_ptr<Engine::Material> hideMaterial;
    float blinkAppearTime = 1.0f;
    float blinkHideTime = 1.0f;
    bool isGameOver = false;
    std::vector<
        std::pair<Engine::Ref<Engine::SkinnedMeshRenderer>, std::vector<std::shared_ptr<Engine::Material>>>>
        savedCharMaterials;

    CORVID_RPC_CLASS(Hide, ItemBuffBase)

private:
    bool AnotherOneActive(const AdvancedWalkerController& walker) const;
    Engine::Routine DoBlink();
    Engine::Routine WaitToCleanHide();
    void ShowSaved(bool shown);
    Engine::RoutineHandle blink;
    BlinkState blinkState = BlinkState::Disappearing;
    bool watching = false;
    uint64_t levelCompleted = 0;
};

} // namespace Wobbly
