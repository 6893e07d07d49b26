#pragma once
// The grab feature of a character: the left shift key on the local player's phone toggles between
// asking the server to grab what the area senses and to release it.
#include "engine/scene/Ref.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class GrabArea;
class Grabable;

class GrabBehaviour : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    Engine::Ref<GrabArea> area;
    bool isGrabing = false;
    Engine::Ref<Grabable> grabable;

    void OnFrame() override;
    void Behave();
    void CmdGrab();
    void CmdRelease();
    void Fields(Engine::FieldVisitor& f);

    CORVID_RPC_CLASS(GrabBehaviour, NetworkBehaviorAdapter, CORVID_RPC(CmdGrab), CORVID_RPC(CmdRelease))
};

} // namespace Wobbly
