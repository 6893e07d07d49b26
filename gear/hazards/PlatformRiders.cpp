/*
 * Decides when a moving platform may take a character as its child, lets it go again, and keeps a
 * platform's list of peels in step with their parenting. The peel calls ask the one installed
 * ICarriedItems, a raw pointer in a function-level static that starts null; while it is null they
 * return false and leave the list alone. The lists belong to the caller, so nothing here remembers
 * a rider or a peel between calls.
 */
#include "gear/hazards/PlatformRiders.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "gear/hazards/CarriedItems.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{
namespace
{
ICarriedItems*& Installed()
{
    static ICarriedItems* items = nullptr;
    return items;
}
} // namespace

ICarriedItems* ICarriedItems::Current()
{
    return Installed();
}

void ICarriedItems::SetCurrent(ICarriedItems* items)
{
    Installed() = items;
}

namespace PlatformRiders
{

bool MayParent(const AdvancedWalkerController& walker, const Engine::Transform& root)
{
    const Engine::Transform* self = walker.GetTransform();
    // With the root at y 2.0, a character at 1.95 passes the height test and one at 1.85 does not.
    return !walker.isPlayerOutOfControl && self->GetParent() == nullptr &&
           root.Position().y <= self->Position().y + 0.1f;
}

void Release(Engine::SceneObject& character)
{
    character.GetTransform()->SetParent(nullptr, true);
    Engine::Object::KeepAcrossLoads(&character);
}

float StepLength()
{
    return Engine::Time::FixedDeltaTime();
}

bool IsFinite(Engine::Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsUsableRotation(const Engine::Quaternion& q)
{
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        return false;
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // An all-zero quaternion is finite but has length 0, so it is refused here.
    return std::fabs(length - 1.0f) <= 1e-3f;
}

bool AddPeel(std::vector<Engine::Ref<Engine::SceneObject>>& peels, Engine::SceneObject& object,
             Engine::Transform* root)
{
    ICarriedItems* items = ICarriedItems::Current();
    Engine::SceneObject* peel = items != nullptr ? items->FindBananaPeel(object) : nullptr;
    if (peel == nullptr)
        return false;
    // A peel that enters again is not listed twice, but it is still parented again and reported as
    // true.
    if (std::find(peels.begin(), peels.end(), Engine::Ref<Engine::SceneObject>(peel)) == peels.end())
        peels.emplace_back(peel);
    peel->GetTransform()->SetParent(root, true);
    return true;
}

bool RemovePeel(std::vector<Engine::Ref<Engine::SceneObject>>& peels, Engine::SceneObject& object)
{
    ICarriedItems* items = ICarriedItems::Current();
    Engine::SceneObject* peel = items != nullptr ? items->FindBananaPeel(object) : nullptr;
    if (peel == nullptr)
        return false;
    // A peel that was not listed leaves the list as it is, yet is un-parented and still gives
    // true.
    peels.erase(std::remove(peels.begin(), peels.end(), Engine::Ref<Engine::SceneObject>(peel)), peels.end());
    peel->GetTransform()->SetParent(nullptr, true);
    return true;
}

} // namespace PlatformRiders
} // namespace Wobbly
