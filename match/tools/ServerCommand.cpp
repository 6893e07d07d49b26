/*
 * Polls the keyboard each frame and acts on two separate parts of the battle: the current bot
 * provider while the flow controller waits, then the current level while it is gaming. Nothing is
 * kept between frames.
 */
#include "match/tools/ServerCommand.h"

#include "engine/math/Vector3.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Input.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameFlowController.h"
#include "match/IAIProvider.h"

namespace Wobbly
{

using Engine::Input;
using Engine::KeyCode;

void ServerCommand::OnFrame()
{
    const GameFlowController* controller = GameFlowController::Instance();
    if (controller != nullptr && controller->IsWaiting())
    {
        if (IAIProvider* bots = IAIProvider::Current())
        {
            if (Input::GetKeyDown(KeyCode::Z))
                bots->SpawnAI();
            if (Input::GetKeyDown(KeyCode::C))
                bots->DeSpawnOneAI();
        }
    }

    CorvidGameFlowManager* level = CorvidGameFlowManager::instance;
    if (level == nullptr || !level->IsGaming())
        return;
    const bool back = Input::GetKey(KeyCode::V);
    const bool forward = Input::GetKey(KeyCode::B);
    if (back || forward)
    {
        // Looked up by name on each frame a key is held, so nothing holds a stale pointer; with
        // both keys held the two moves cancel out.
        if (Engine::SceneObject* goal = Engine::SceneObject::Find(kGoalName))
        {
            if (back)
                goal->GetTransform()->Translate(Engine::Vector3::Back(), Engine::Space::World);
            if (forward)
                goal->GetTransform()->Translate(Engine::Vector3::Forward(), Engine::Space::World);
        }
    }
    // One cut per press, however long the key is held: 30 becomes 10.
    if (Input::GetKeyDown(KeyCode::N))
        level->gameDuration -= kCutSeconds;
}

} // namespace Wobbly
