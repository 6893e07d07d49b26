#pragma once
// The lane runs: bulls down parallel lanes instead of across an arena. Each lane has a first-row and a
// second-row bull; on the battle server the generator fires a volley at a fixed rhythm from the game
// start: a random set of lanes runs its second-row bull at once, every other lane its first-row bull
// `Interval` seconds later. No warning is shown. A lane bull marks the baffles it touches during a run.
// Main thread only.
#include "gear/modes/bump/Bumpper.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Wobbly
{

class MinatairBumpper : public Bumpper
{
public:
    void OtherStay(Engine::SceneObject& object) override;
    void StartMove(float duration) override;

    void Fields(Engine::FieldVisitor& f);

    bool isCollideBaffle = false;

    CORVID_RPC_CLASS(MinatairBumpper, Bumpper)

protected:
    void OnDashComplete() override;
};

class MinatairBumpperGenerator : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    void OnCreated() override;
    void OnDestroyed() override;

    // Server, at the game start: the volleys' rhythm.
    void Init();
    // One volley.
    void MoveMinatairBumpper();
    // The lanes whose second-row bull runs in a volley of `k` lanes out of `n`; k is clamped to n and
    // the neighbour replacement skips lanes already chosen, so every choice finishes.
    // `drawLane`(n) gives a lane from 0 to n - 1 (the shared generator's uniform draw by default).
    static std::vector<int32_t> ChooseLanes(int32_t n, int32_t k,
                                            const std::function<int32_t(int32_t)>& drawLane = {});
    int32_t LaneCount() const { return static_cast<int32_t>(MinatairBumpperGroup.size() / 2); }

    void Fields(Engine::FieldVisitor& f);

    std::vector<Engine::Ref<MinatairBumpper>> MinatairBumpperGroup;
    float StartDelay = 0.0f;
    float Interval = 1.0f;
    float DuringTime = 1.0f;
    int32_t minCount = 0;
    int32_t maxCount = 0;

    CORVID_RPC_CLASS(MinatairBumpperGenerator, NetworkBehaviorAdapter)

private:
    uint64_t _gameStart = 0;
    std::vector<int32_t> _chosen;
};

} // namespace Wobbly
