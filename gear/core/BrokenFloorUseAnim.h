#pragma once
// A floor of a tower level that plays its break animation once the first character stands on it and
// then vanishes; the repeat variant comes back. On the server the first touch also feeds the storey
// record and awards the medal for skipping many storeys at once.
#include "engine/scene/Ref.h"
#include "gear/core/_CorvidGearBase.h"

namespace Wobbly
{

class BrokenFloorUseAnim : public _CorvidGearBase
{
public:
    static constexpr uint32_t kCrossFloorMedal = 26;
    static constexpr float kBreakTime = 0.9f;

    void SelfStayOnServer(const Engine::Contact& contact) override;
    // The break on this peer: the first legacy animation under the gear, and the tile gone 0.9 s later.
    virtual void RpcAnimationPlayOnClient();
    // The call's handler.
    void RpcAnimationPlay();
    void FloorBroken();

    void Fields(Engine::FieldVisitor& f);

    bool isFirst = true;

    CORVID_RPC_CLASS(BrokenFloorUseAnim, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcAnimationPlay))
};

class BrokenFloorUseAnim_Repeat : public BrokenFloorUseAnim
{
public:
    void SelfStayOnServer(const Engine::Contact& contact) override;
    void RpcAnimationPlayOnClient() override;
    void Recover();

    void Fields(Engine::FieldVisitor& f);

    float ResetTime = 5.0f;
    // Level data "animator": the break animation's component, whose renderer shows again on recovery.
    Engine::Ref<Engine::Component> breakAnimation;

    CORVID_RPC_CLASS(BrokenFloorUseAnim_Repeat, BrokenFloorUseAnim)
};

} // namespace Wobbly
