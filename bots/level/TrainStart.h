#pragma once
// The train of a train level: its animation starts ("GameStart") at the server's game start, after the
// gear's client set-up runs again. The server subscribes once, and unsubscribes when the train goes, so
// that a later level's game start does not reach a train already destroyed.
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"

#include <cstdint>

namespace Engine
{
class Animator;
}

namespace Wobbly
{

class TrainStart : public CorvidGearBase
{
public:
    static constexpr const char* kGameStartParameter = "GameStart";

    Engine::Ref<Engine::Animator> TrainAnim;

    void InitGearClient() override;
    void InitGearServer() override;
    // At the server's game start.
    void StartTrain();
    bool IsSubscribed() const { return gameStartSubscription != 0; }

    void OnDestroyed() override;

    CORVID_RPC_CLASS(TrainStart, CorvidGearBase)

private:
    uint64_t gameStartSubscription = 0;
};

} // namespace Wobbly
