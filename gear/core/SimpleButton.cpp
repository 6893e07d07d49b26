/*
 * Turns a character's entry into a single press. `CharacterEnter` decides on the server and fires
 * the event, then the visible change reaches clients through `RpcSetButton`. `DoSetButton` is the
 * one place that changes height, material and `hasPushed`, so the reset goes through it as well.
 */
#include "gear/core/SimpleButton.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/FloorGearLinks.h"
#include "net/room/wire/Value.h"

namespace Wobbly
{

void SimpleButton::OnStartServer()
{
    RecordMaterial();
}

void SimpleButton::OnStartClient()
{
    RecordMaterial();
}

void SimpleButton::RecordMaterial()
{
    // This must run before the first press: afterwards the mesh carries the highlight, and that
    // would be saved as the normal look.
    if (Engine::MeshRenderer* mesh = buttonMesh.Get())
        savedMaterial = mesh->GetSharedMaterial();
}

void SimpleButton::CharacterEnter()
{
    if (!isServer() || hasPushed)
        return;
    Engine::Log::Info("SimpleButton: " + GetSceneObject()->GetName() + " pressed");
    onPush.Invoke();
    // A host's copy receives its own call like every client's.
    if (!isClient())
        DoSetButton(false);
    SetButton(false);
}

void SimpleButton::SetButton(bool enable)
{
    FloorGear::ClientRpc(
        *this, "RpcSetButton",
        Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(enable)}}));
}

void SimpleButton::RpcSetButton(bool enable)
{
    if (isClient())
        DoSetButton(enable);
}

void SimpleButton::DoSetButton(bool enable)
{
    // Pressing a pressed button, or raising a raised one, would move it twice.
    if (hasPushed != enable)
        return;
    hasPushed = !enable;
    // With `distance` 0.5 a press moves the button 0.5 down and a raise moves it 0.5 up along the
    // world axis, so a pair ends at the starting height whatever the button's rotation.
    GetTransform()->Translate(Engine::Vector3::Up() * (enable ? distance : -distance), Engine::Space::World);
    if (Engine::MeshRenderer* mesh = buttonMesh.Get())
        mesh->SetSharedMaterial(enable ? savedMaterial : highlightMaterial);
    if (!enable)
        GameSoundPlayer::Play(SoundType::Button_Push, GetTransform()->Position());
}

void SimpleButton::ResetGear()
{
    _CorvidGearBase::ResetGear();
    // This changes only the local copy and sends no call.
    if (hasPushed)
        DoSetButton(true);
}

void SimpleButton::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("buttonMesh", buttonMesh);
    Engine::MaterialField(f, "highlightMaterial", highlightMaterial);
    f.Field("onPush", onPush);
    f.Field("distance", distance);
}

} // namespace Wobbly
