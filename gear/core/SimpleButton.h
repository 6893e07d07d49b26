#pragma once
// A floor button: the first character into its trigger volume fires `onPush` once on the server, the
// button sinks by `distance`, shows its highlight and plays the push sound on every peer; the level's
// game-start reset raises it again.
#include "engine/scene/Ref.h"
#include "gear/core/LevelEventList.h"
#include "gear/core/_CorvidGearBase.h"

#include <memory>

namespace Engine
{
class Material;
class MeshRenderer;
} // namespace Engine

namespace Wobbly
{

class SimpleButton : public _CorvidGearBase
{
public:
    // Only the material is recorded: the button needs none of the base's start steps.
    void OnStartServer() override;
    void OnStartClient() override;
    void CharacterEnter() override;
    void ResetGear() override;

    // Server: tells the clients (true raised, false pressed).
    void SetButton(bool enable);
    void RpcSetButton(bool enable);
    void DoSetButton(bool enable);

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::MeshRenderer> buttonMesh;
    std::shared_ptr<Engine::Material> highlightMaterial;
    OnPushEvent onPush;
    float distance = 0.5f;
    bool hasPushed = false;
    std::shared_ptr<Engine::Material> savedMaterial;

    CORVID_RPC_CLASS(SimpleButton, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcSetButton))

private:
    void RecordMaterial();
};

} // namespace Wobbly
