#pragma once
// Item boxes on the second gear base; they show and hide on clients by remote calls. The server serves
// every touching character in the physics step of a stay:
//   - _ItemBox logs a pick per human, gives nothing to duck bots alone and, when self-controlled, shows
//     again `interval` after a hand-out (a box field drives the others);
//   - ItemBoxOnce rolls with the item manager and is destroyed at its hand-out.
// `gravitationArea` is the bots' lure of the box (a component implementing IItemBoxLure), switched with
// the box.
#include "engine/scene/Ref.h"
#include "gear/core/_CorvidGearBase.h"

namespace Wobbly
{

// The bots' attraction volume of a box, as the box switches it.
class IItemBoxLure
{
public:
    virtual ~IItemBoxLure() = default;
    virtual void Enable(bool enable) = 0;
};

class _ItemBox : public _CorvidGearBase
{
public:
    static constexpr const char* kEnableInvoke = "EnableItemBox";

    void OnActivated() override;
    void InitGearServer() override;
    void InitGearClient() override;
    void CharacterEnter() override;
    void TriggerStay(Engine::Collider& collider) override;
    // Ducks count as touching (they are served beside others), never alone.
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;

    void EnableItemBox();
    void DisableItemBox();
    void ShowItemBox(bool show);
    void RpcEnableItemBoxClient();
    void RpcDisableItemBoxClient();
    bool IsEnabled() const { return enablePRroot; }

    void Fields(Engine::FieldVisitor& f);

    float interval = 3.0f;
    bool justEnable = false;
    bool selfControlled = true;
    bool isChosen = false;
    Engine::Ref<Engine::Component> gravitationArea;

    CORVID_RPC_CLASS(_ItemBox, _CorvidGearBase, CORVID_RPC(RpcEnableItemBoxClient),
                     CORVID_RPC(RpcDisableItemBoxClient))

protected:
    void EnableLure(bool enable);
};

class ItemBoxOnce : public _CorvidGearBase
{
public:
    void InitGearClient() override;
    void TriggerStay(Engine::Collider& collider) override;
    bool IsEnabled() const { return enablePRroot; }

private:
    bool handedOut = false;
};

} // namespace Wobbly
