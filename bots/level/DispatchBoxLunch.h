#pragma once
// A level's bot dispatcher: collects the bot inputs of the playing characters for level scripts, on
// the battle server, after a delay. The level's one dispatcher is `Instance` while it lives.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class NpcCharacterInput;

enum class DeadMethod : int32_t
{
    SetRandomMove = 0,
};

class DispatchBoxLunch : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    static DispatchBoxLunch* Instance;

    DeadMethod Method = DeadMethod::SetRandomMove;
    // Appended to, never emptied.
    std::vector<Engine::Ref<NpcCharacterInput>> AIs;

    // On the battle server: waits `delay` seconds, then DoPickOne. Elsewhere it ends at once.
    Engine::Routine PickOneToDie(float delay);
    void DoPickOne();
    void SetRandomMove() {}

    void OnCreated() override;
    void OnDestroyed() override;

    void Fields(Engine::FieldVisitor& f);

    CORVID_RPC_CLASS(DispatchBoxLunch, NetworkBehaviorAdapter)
};

} // namespace Wobbly
