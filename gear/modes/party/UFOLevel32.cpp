/*
 * Moves and animates a companion object above its owner on clients. The server's Init sends a view
 * id, RpcInit turns it into ownerGO, and OnFrame then follows that object. Independently of this,
 * the light event drives AnimationClipChange, which chooses between flashing and spinning; OnFrame
 * reads the resulting _enableRotate and _rotateSpeed.
 */
#include "gear/modes/party/UFOLevel32.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "gear/core/FloorGearLinks.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"

namespace Wobbly
{

void UFOLevel32::OnStartInit()
{
    if (isClient())
        _lightChange =
            WoodenManLight::OnLightChange.Add([this](int32_t index) { AnimationClipChange(index); });
    // Fetched once and kept; without a mesh _mat stays null and the flashing is skipped, while the
    // rotation still works.
    if (Engine::MeshRenderer* mesh = _targetMesh.Get())
        _mat = mesh->GetMaterial();
}

void UFOLevel32::OnDestroyed()
{
    // The handler captures this, so it must be gone before the object is.
    WoodenManLight::OnLightChange.Remove(_lightChange);
    _colorSeq.Kill(false);
}

void UFOLevel32::Init(int32_t viewId)
{
    if (!isServer())
        return;
    FloorGear::ClientRpc(
        *this, "RpcInit",
        Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(viewId)}}));
}

void UFOLevel32::RpcInit(int32_t viewId)
{
    // If the view is not found, ownerGO keeps its value; while that is empty, the object stays in
    // place and only rotates.
    if (Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetwork::GetNetworkView(viewId))
        ownerGO = view->GetSceneObject();
}

void UFOLevel32::OnFrame()
{
    if (!isClient())
        return;
    Engine::Transform* own = GetTransform();
    if (Engine::SceneObject* owner = ownerGO.Get())
    {
        // Follows the owner out of sight. Its own frame work ends here, before the position is
        // touched.
        if (!owner->ActiveInHierarchy())
        {
            GetSceneObject()->SetActive(false);
            return;
        }
        own->SetPosition(owner->GetTransform()->Position() + Engine::Vector3::Up() * upPos);
    }
    if (_enableRotate)
        own->Rotate(Engine::Vector3::Up() * (_rotateSpeed * Engine::Time::DeltaTime()));
}

void UFOLevel32::AnimationClipChange(int32_t index)
{
    if (index == 0)
    {
        if (_mat)
        {
            _mat->SetColor(EmissionColor, _startColor);
            // The tween callbacks hold the material itself and not this object, so it lives as
            // long as the sequence does.
            std::shared_ptr<Engine::Material> material = _mat;
            auto get = [material] { return material->GetColor(EmissionColor); };
            auto set = [material](Engine::Color c) { material->SetColor(EmissionColor, c); };
            _colorSeq.Kill(false);
            _colorSeq = Engine::Tweens::NewSequence();
            // With the default times, one flash rises for 0.15 seconds and falls for 0.05, five
            // flashes a second, repeated until the next change of light.
            _colorSeq.Append(Engine::Tweens::To(get, set, _endColor, _yellow_AniTime1))
                .Append(Engine::Tweens::To(get, set, _startColor, _yellow_AniTime2));
            _colorSeq.SetLoops(-1, Engine::LoopType::Restart);
        }
        _enableRotate = false;
        _rotateSpeed = _rotateSpeed_other;
        return;
    }
    if (_colorSeq.IsActive() && _colorSeq.IsPlaying())
        _colorSeq.Kill(true);
    _enableRotate = true;
    // Only index 1 spins fast. At the default 100, a frame of 0.02 seconds turns the object by 2
    // units, against 0.5 at 25.
    _rotateSpeed = index == 1 ? _rotateSpeed_red : _rotateSpeed_other;
}

void UFOLevel32::Fields(Engine::FieldVisitor& f)
{
    f.Field("upPos", upPos);
    f.Field("_targetMesh", _targetMesh);
    f.Field("_rotateSpeed_red", _rotateSpeed_red);
    f.Field("_rotateSpeed_other", _rotateSpeed_other);
    f.Field("_yellow_AniTime1", _yellow_AniTime1);
    f.Field("_yellow_AniTime2", _yellow_AniTime2);
    f.Field("_startColor", _startColor);
    f.Field("_endColor", _endColor);
}

} // namespace Wobbly
