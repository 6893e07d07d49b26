// HotStageDoor: the gate near a stage's end, whose leaves slide apart on every peer.
#include "gear/modes/survive/Hotstage.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"

namespace Wobbly
{

using Engine::Vector3;

// ---------------- HotStageDoor ----------------

void HotStageDoor::Init()
{
    if (GetTransform()->ChildCount() != 4)
        return;
    GetDoors();
    GetDistance();
}

void HotStageDoor::GetDoors()
{
    Engine::Transform* first = GetTransform()->GetChild(0);
    Engine::Transform* second = GetTransform()->GetChild(1);
    // The leaf with the smaller world x becomes the left one, because OnFrame pushes leftDoor
    // along Vector3::Left. Which of the two comes first among the children does not matter.
    if (first->Position().x < second->Position().x)
    {
        leftDoor = Engine::Ref<Engine::Transform>(first);
        rightDoor = Engine::Ref<Engine::Transform>(second);
    }
    else
    {
        leftDoor = Engine::Ref<Engine::Transform>(second);
        rightDoor = Engine::Ref<Engine::Transform>(first);
    }
}

void HotStageDoor::GetDistance()
{
    if (!leftDoor || !rightDoor)
        return;
    // Leaves of unequal world scale get distance 0, and OpenDoor then refuses to start.
    distance = leftDoor->LossyScale() == rightDoor->LossyScale() ? kSlideDistance : 0.0f;
}

void HotStageDoor::OpenDoor()
{
    if (opened)
        return;
    Init();
    // A call during a running opening is dropped here, so neither the sound nor the slide
    // restarts.
    if (distance <= 0.0f || !leftDoor || !rightDoor || _running)
        return;
    _running = true;
    _sliding = false;
    GameSoundPlayer::Play(SoundType::OpenGate, GetTransform());
}

void HotStageDoor::DoEffect(Engine::SceneObject* effect, float deltaTime)
{
    // effectNum is shared by both leaves and OnFrame calls this twice a frame, so it grows by 2 *
    // deltaTime * effectSpeed; at speed 2 it passes 1.5 after about 0.375 s. It advances even
    // without an effect object, so the phase still ends and the slide can begin.
    if (effectNum < 1.5f)
    {
        if (effect != nullptr)
            if (Engine::Renderer* renderer = effect->GetComponentInChildren<Engine::Renderer>(true))
                if (const std::shared_ptr<Engine::Material> material = renderer->GetMaterial())
                    material->SetFloat("Change", effectNum);
        effectNum += deltaTime * effectSpeed;
    }
    else
        doEffect = false;
}

void HotStageDoor::OnFrame()
{
    if (!_running)
        return;
    const float deltaTime = Engine::Time::DeltaTime();
    if (doEffect)
    {
        if (Engine::SceneObject* effect = OpenEffect.Get())
            effect->SetActive(true);
        DoEffect(LeftEffect.Get(), deltaTime);
        DoEffect(RightEffect.Get(), deltaTime);
        return;
    }
    if (!leftDoor || !rightDoor)
    {
        _running = false;
        return;
    }
    if (!_sliding)
    {
        // The start positions are taken one frame before the first move. Later offsets are
        // measured from them, so errors do not add up over the slide.
        _sliding = true;
        _t = 0.0f;
        _leftStart = leftDoor->Position();
        _rightStart = rightDoor->Position();
        return;
    }
    // Tested before _t grows, so the step that reaches openTime is still applied. With distance 18
    // and openTime 1, _t = 0.5 puts each leaf 9 units from its start.
    if (_t >= openTime)
    {
        _running = false;
        return;
    }
    _t += deltaTime;
    const float d = Engine::Mathf::Lerp(0.0f, distance, openTime > 0.0f ? _t / openTime : 1.0f);
    leftDoor->SetPosition(_leftStart + Vector3::Left() * d);
    rightDoor->SetPosition(_rightStart + Vector3::Right() * d);
}

void HotStageDoor::Fields(Engine::FieldVisitor& f)
{
    f.Field("openTime", openTime);
    f.Field("leftDoor", leftDoor);
    f.Field("rightDoor", rightDoor);
    f.Field("LeftEffect", LeftEffect);
    f.Field("RightEffect", RightEffect);
    f.Field("OpenEffect", OpenEffect);
    f.Field("effectSpeed", effectSpeed);
    f.Field("opened", opened);
}

} // namespace Wobbly
