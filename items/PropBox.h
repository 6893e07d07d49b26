#pragma once
// Boxes that give something other than an item, on the second gear base. They follow the plain item
// box's show/hide pattern with a rise: a show spawns the networked rise object "CreatProp" 7 m below
// the box and makes the box takeable 2.6 s later; the rise object goes when the rise is over, and a
// hide during the rise stops it (so a box field's hidden box does not pop up outside its round). The
// server serves every touching character in the physics step of a stay; clients only show and hide the
// visual on remote calls.
//   - BombChange, the item battle's prop box: power, capacity, speed or a shield from the item battle's
//     flow, for every character inside (ducks too), never for ducks alone;
//   - SetItemNum, the item-flight race's count box: `itemNum` more uses for each human inside, through
//     the race's flight charges; a bot hides it and gains nothing.
#include "engine/scene/Ref.h"
#include "gear/core/_CorvidGearBase.h"

#include <cstdint>
#include <map>

namespace Wobbly
{

class PropBoxBase : public _CorvidGearBase
{
public:
    static constexpr const char* kEnableInvoke = "EnableItemBox";
    static constexpr const char* kEnableBoxRoutine = "EnableBox";
    static constexpr const char* kRiseTemplate = "CreatProp";
    static constexpr float kRiseDepth = 7.0f;
    static constexpr float kRiseTime = 2.6f;

    void InitGearServer() override;
    void InitGearClient() override;
    void CharacterEnter() override;
    void TriggerStay(Engine::Collider& collider) override;
    // Ducks count as touching (they are served beside others), never alone.
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;

    // Server: the rise, then the box is takeable.
    void EnableItemBox();
    // Server: hidden at once; a pending show and a running rise stop.
    void DisableItemBox();
    virtual void ShowItemBox(bool show);
    void RpcEnableItemBoxClient();
    void RpcDisableItemBoxClient();
    bool IsEnabled() const { return enablePRroot; }
    // Whether a rise is running, and its networked rise object (server).
    bool IsRising() const { return rising; }
    Engine::SceneObject* RiseObject() const { return riseObject.Get(); }

    void Fields(Engine::FieldVisitor& f);

    float interval = 3.0f;
    bool justEnable = false;
    bool selfControlled = true;
    bool isChosen = false;
    // The bots' lure of the box (a component implementing IItemBoxLure), switched with the box.
    Engine::Ref<Engine::Component> gravitationArea;

    CORVID_RPC_CLASS(PropBoxBase, _CorvidGearBase, CORVID_RPC(RpcEnableItemBoxClient),
                     CORVID_RPC(RpcDisableItemBoxClient))

protected:
    // Whether a recorded character lets the box be taken (before ducks are ruled out).
    virtual bool CanTake(const Engine::SceneObject& character) const;
    // Whether the flow this box serves runs the level; without it the box gives nothing and stays.
    virtual bool FlowPresent() const = 0;
    // Serves the recorded characters.
    virtual void Give(const std::map<int32_t, GearPlayerInfo>& inside) = 0;

private:
    Engine::Routine EnableBox();
    void EnableLure(bool enable);
    void RemoveRiseObject();

    bool rising = false;
    Engine::Ref<Engine::SceneObject> riseObject;
};

class BombChange : public PropBoxBase
{
public:
    enum class ItemBuffType : int32_t
    {
        Power = 0,
        Num = 1,
        Speed = 2,
        Shield = 3,
    };

    void Fields(Engine::FieldVisitor& f);

    ItemBuffType itemBuffType = ItemBuffType::Power;

    CORVID_RPC_CLASS(BombChange, PropBoxBase)

protected:
    bool CanTake(const Engine::SceneObject& character) const override;
    bool FlowPresent() const override;
    void Give(const std::map<int32_t, GearPlayerInfo>& inside) override;
};

class SetItemNum : public PropBoxBase
{
public:
    // The name falls outside the patterns: declared as the server's call.
    void GetItemEffect(int32_t viewId);
    void ShowItemBox(bool show) override;

    void Fields(Engine::FieldVisitor& f);

    int32_t itemNum = 3;

    CORVID_RPC_CLASS(SetItemNum, PropBoxBase, CORVID_RPC_SERVER_ONLY(GetItemEffect))

protected:
    bool FlowPresent() const override;
    void Give(const std::map<int32_t, GearPlayerInfo>& inside) override;
};

} // namespace Wobbly
