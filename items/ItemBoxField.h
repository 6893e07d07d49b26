#pragma once
// Box fields: one gear that owns the boxes beneath it and makes them available together in timed
// rounds. The server runs the rounds once the level plays: before each round a random choice of the
// boxes is marked by beams falling from the sky, then the marked boxes drop into place and can be
// taken, and when the round's stay time is over the field dissolves, hides its boxes and cools down.
// After the last round the field switches its object off. Phases subtract their length from
// `tickTime` (strictly greater compares), so a frame's overshoot is carried into the next phase.
// Clients draw the beams, the drop and the dissolve from the server's calls and the synced `tickTime`.
//   - ItemBoxManager drives item boxes (_ItemBox), whose chosen flag is synced: beams on every phone;
//   - ItemBoxAddManager drives item-count boxes (SetItemNum), which sync nothing: their chosen flag is
//     the server's, so beams show only where the server is also a client (a host).
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/_CorvidGearBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class LineRenderer;
class Material;
class ObjectTemplate;
} // namespace Engine

namespace Wobbly
{

class ItemBoxFieldBase : public CorvidGearBase
{
public:
    enum class State : int32_t
    {
        BeforeStart = 0,
        Appearing = 1,
        Stay = 2,
        Disappearing = 3,
        CoolDown = 4,
    };
    static constexpr float lightHeight = 50.0f;
    static constexpr float kBeamWidth = 2.5f;
    static constexpr const char* kWaitForGamingRoutine = "WaitForGaming";
    static constexpr const char* kDissolveProperty = "_Dissolve";

    void InitGearServer() override;
    void InitGearClient() override;
    void UpdateGearOrientation(float deltaTime) override;

    // Server senders of the calls below.
    void RpcResetBoxMaterial();
    void RpcCreateItemBoxLight();
    void RpcMoveItemBoxLight();
    void RpcClearItemBoxLight();
    void RpcStartChangeBoxMaterial();
    void RpcSparkItemBox();

    // Client handlers.
    void RpcResetBoxMaterialClient();
    void RpcCreateItemBoxLightClient();
    void RpcMoveItemBoxLightClient();
    void RpcClearItemBoxLightClient();
    void RpcStartChangeBoxMaterialClient();
    void RpcSparkItemBoxClient();

    std::size_t BoxCount() const { return itemBoxes.size(); }
    _CorvidGearBase* BoxAt(std::size_t index) const { return itemBoxes[index].Get(); }
    bool IsChosen(std::size_t index) { return ChosenFlag(*itemBoxes[index]); }
    bool IsBoxEnabled(std::size_t index) const { return itemBoxes[index]->enablePRroot; }

    void Fields(Engine::FieldVisitor& f);

    State state = State::BeforeStart;
    int32_t itemBoxNumber = 0;
    float beforeStartDelay = 0.0f;
    float appearingTime = 0.0f;
    std::vector<float> stayTime;
    float disappearingTime = 0.0f;
    float CDTime = 0.0f;
    float SetHeight = 0.0f;
    std::shared_ptr<Engine::Material> boxMaterial;
    std::shared_ptr<Engine::Material> boxMaterial_TP;
    // The local effect template's catalogue address.
    std::string FallDownEffect;
    Engine::Vector3 EffectPos;
    float FallDownTime = 0.0f;
    float tickTime = 0.0f; // synchronised
    int32_t round = 0;
    bool gameStarted = false;
    bool isEnterCoolDownStateAfterAllItemDisable = false;

    CORVID_RPC_CLASS(ItemBoxFieldBase, CorvidGearBase, CORVID_RPC(RpcResetBoxMaterialClient),
                     CORVID_RPC(RpcCreateItemBoxLightClient), CORVID_RPC(RpcMoveItemBoxLightClient),
                     CORVID_RPC(RpcClearItemBoxLightClient), CORVID_RPC(RpcStartChangeBoxMaterialClient),
                     CORVID_RPC(RpcSparkItemBoxClient))

protected:
    // The boxes on the field's object and beneath it, inactive ones included, in order.
    virtual void GatherBoxes() = 0;
    virtual void EnableBox(_CorvidGearBase& box) = 0;
    virtual void DisableBox(_CorvidGearBase& box) = 0;
    virtual void ShowBox(_CorvidGearBase& box, bool show) = 0;
    virtual bool& SelfControlledFlag(_CorvidGearBase& box) = 0;
    virtual bool& ChosenFlag(_CorvidGearBase& box) = 0;
    // The looks of the reset, the dissolve's start and its step (t: the synced time in the phase).
    virtual void ResetLook() = 0;
    virtual void StartDissolveLook() = 0;
    virtual void DissolveStep(float t) = 0;

    std::vector<Engine::Ref<_CorvidGearBase>> itemBoxes;

private:
    Engine::Routine WaitForGaming();
    Engine::Routine HideVisualsNextFrame();
    // A box destroyed during the level leaves the rounds.
    void DropMissingBoxes();
    void ChooseBoxes();
    void ShowChosenBoxes();
    void HideAllBoxes();
    void SpawnFallDownEffect(_CorvidGearBase& box);

    std::shared_ptr<const Engine::ObjectTemplate> fallDownTemplate;
};

class ItemBoxManager : public ItemBoxFieldBase
{
public:
    void Fields(Engine::FieldVisitor& f);

    // A fresh copy of the dissolving look at each reset: the one shown while dissolving.
    std::shared_ptr<Engine::Material> boxMaterial_TPChange;

    CORVID_RPC_CLASS(ItemBoxManager, ItemBoxFieldBase)

protected:
    void GatherBoxes() override;
    void EnableBox(_CorvidGearBase& box) override;
    void DisableBox(_CorvidGearBase& box) override;
    void ShowBox(_CorvidGearBase& box, bool show) override;
    bool& SelfControlledFlag(_CorvidGearBase& box) override;
    bool& ChosenFlag(_CorvidGearBase& box) override;
    void ResetLook() override;
    void StartDissolveLook() override;
    void DissolveStep(float t) override;
};

class ItemBoxAddManager : public ItemBoxFieldBase
{
public:
    void Fields(Engine::FieldVisitor& f);

    CORVID_RPC_CLASS(ItemBoxAddManager, ItemBoxFieldBase)

protected:
    void GatherBoxes() override;
    void EnableBox(_CorvidGearBase& box) override;
    void DisableBox(_CorvidGearBase& box) override;
    void ShowBox(_CorvidGearBase& box, bool show) override;
    bool& SelfControlledFlag(_CorvidGearBase& box) override;
    bool& ChosenFlag(_CorvidGearBase& box) override;
    void ResetLook() override;
    void StartDissolveLook() override;
    void DissolveStep(float t) override;
};

} // namespace Wobbly
