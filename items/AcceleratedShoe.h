#pragma once
// The speed shoe: while it lasts the owner's walker accelerates harder, runs faster and animates
// faster (three entries in the walker's factor lists), and every peer shows the speed-up effect.
#include "items/ItemBuffBase.h"

namespace Wobbly
{

class AcceleratedShoe : public ItemBuffBase
{
public:
    void Use() override;
    void DoClean() override;

    void Fields(Engine::FieldVisitor& f);

    float accelerate = 1.0f;
    float maxSpeed = 1.0f;
    float animationSpeedUp = 1.5f;

protected:
    void UseWalker(AdvancedWalkerController& walker) override;
    void CleanWalker(AdvancedWalkerController& walker) override;
};

// The speed shoe that comes back after each use: a human holds it again at once and sees the item
// button's cool-down ("RpcStartCD"), a bot gets it back after `CD`. 1021 is no buff for the mix rule,
// so a second use runs beside the first.
class UnLtdAcceleratedShoe : public AcceleratedShoe
{
public:
    void OnUsed() override;
    void RpcStartCD(int32_t viewID);

    CORVID_RPC_CLASS(UnLtdAcceleratedShoe, AcceleratedShoe, CORVID_RPC_SERVER_ONLY(RpcStartCD))
};

} // namespace Wobbly
