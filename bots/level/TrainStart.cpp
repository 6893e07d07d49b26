/*
 * Ties an animator flag to the server's game-start event, keeping the subscription's id both to
 * avoid a second one and to remove it later.
 */
#include "bots/level/TrainStart.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "match/common/GameEventAdapter.h"

namespace Wobbly
{

void TrainStart::InitGearClient()
{
    CorvidGearBase::InitGearClient();
    TrainAnim = GetSceneObject()->GetComponent<Engine::Animator>();
}

void TrainStart::InitGearServer()
{
    CorvidGearBase::InitGearServer();
    // Fetched here as well, since StartTrain needs the animator on a server.
    TrainAnim = GetSceneObject()->GetComponent<Engine::Animator>();
    // The start re-runs the connected set-up, which reaches here again on a server.
    if (isServer() && gameStartSubscription == 0)
        gameStartSubscription = GameEventAdapter::OnServerGameStart.Add([this] { StartTrain(); });
}

void TrainStart::StartTrain()
{
    CorvidGearBase::OnStartClient();
    if (Engine::Animator* animator = TrainAnim.Get())
        animator->SetBool(kGameStartParameter, true);
}

void TrainStart::OnDestroyed()
{
    if (gameStartSubscription != 0)
        GameEventAdapter::OnServerGameStart.Remove(gameStartSubscription);
    // Zero means not subscribed, so a repeated call removes nothing and IsSubscribed turns false.
    gameStartSubscription = 0;
    CorvidGearBase::OnDestroyed();
}

} // namespace Wobbly
