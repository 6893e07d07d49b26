#pragma once
// Spectating for a phone whose own character is out: the interface hides, the follow camera follows and
// looks at another active player, and moves on by itself when that player disappears. The level's rule
// object adds it on clients and starts and stops it (IObserveControl); the front end steps it with
// ObserveNext / ObservePrevious and hears whom it watches through updateObserveUI. Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "match/ObserveLinks.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Wobbly
{

class PlayerBase;
struct PlayerBasicInfo;

class ObserveControl : public Engine::Component, public IObserveControl
{
public:
    static constexpr float kCheckInterval = 0.5f;

    std::vector<Engine::Ref<PlayerBase>> observeList;
    int32_t observeListCusor = 0;
    std::function<void(const PlayerBasicInfo*)> updateObserveUI;
    bool isObserving = false;

    // The watched player, or null for an empty list or a player that is gone.
    PlayerBase* currentObservePlayer() const;

    // ---- IObserveControl ----
    void StartObserving(CorvidGameFlowManager& flow) override;
    void StopObserving() override;
    bool IsObserving() const override { return isObserving; }

    void Init(CorvidGameFlowManager& flow);
    void InitObserveList(CorvidGameFlowManager& flow);
    void ObserveNext();
    void ObservePrevious();
    void Observe(bool backward);
    bool CurrentObservePlayerNotAlive() const;
    void RemoveCurrentObservePlayer();
    void ChangCamAndUpdateUI();

private:
    Engine::Routine Observing();
    Engine::RoutineHandle _routine;
};

} // namespace Wobbly
