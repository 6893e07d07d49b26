#pragma once
// The see-through item: for `duration` seconds its user's own phone draws the characters hidden behind
// other geometry (two extra passes of its rendering set-up) and shows the see-through overlay. Only that
// phone changes; the server keeps the item's lifetime and tells a human user's phone by one targeted
// call. A bot's use changes no screen.
#include "items/ItemBase.h"

namespace Wobbly
{

class SeeThrough : public ItemBase
{
public:
    static constexpr const char* kTeamMemberPass = "TeamMemberOcclude";
    static constexpr const char* kEnemyPass = "EnemyOcclude";

    SeeThrough();
    ~SeeThrough() override;

    void OnUsed() override;
    void OnDestroyed() override;
    // The user's own phone: passes and overlay on, a frame later.
    void TargetRpcUseTarget();
    bool PassesOn() const { return passesOn; }

    void Fields(Engine::FieldVisitor& f);

    float duration = 3.0f;

    CORVID_RPC_CLASS(SeeThrough, ItemBase, CORVID_RPC_TARGET_ONLY(TargetRpcUseTarget))

private:
    Engine::Routine UseNextFrame();
    bool UserIsThisPhonesPlayer() const;
    void SetPasses(bool on);
    bool passesOn = false;
};

} // namespace Wobbly
