/*
 * Does all its work once, at creation: anywhere but on a client, it resolves and loads the
 * controller and hands it to the animator on the same object. After that the animator advances by
 * itself. A missing piece ends the set-up before the animator is changed.
 */
#include "gear/modes/survive/CarrierAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/services/Log.h"
#include "framework/loading/ResourceLoader.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

namespace Wobbly
{

void CarrierAnimation::OnCreated()
{
    if (Corvid::Network::NetworkBehaviorAdapter::RuntimeType == RuntimeType::client)
        return;
    Engine::Animator* animator = GetComponent<Engine::Animator>();
    if (animator == nullptr || controller.empty())
    {
        Engine::Log::Error("CarrierAnimation " + GetName() + ": no animator or no controller to play");
        return;
    }
    auto loaded = Engine::AnimatorController::Load(FrameWork::ResourceLoader::Store(),
                                                   FrameWork::ResourceLoader::Resolve(controller));
    if (!loaded)
        return;
    animator->updateMode = Engine::Animator::UpdateMode::AnimatePhysics;
    animator->SetController(std::move(loaded));
    // A zero-length update evaluates the pose without advancing the clip, so it must follow
    // SetController.
    animator->Update(0.0f);
}

void CarrierAnimation::Fields(Engine::FieldVisitor& f)
{
    f.Field("controller", controller);
}

} // namespace Wobbly
