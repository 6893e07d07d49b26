// Hotstage: the phones' handlers of the server's calls.
#include "gear/modes/survive/Hotstage.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/modes/survive/HotstageInternal.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"

#include <cmath>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Engine::Quaternion;
using Engine::Vector3;

namespace
{
// Screens vectors that arrive in a call: a NaN or infinite component makes the handler drop the
// whole call before it touches a transform.
bool Finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(Quaternion q)
{
    // Besides finite parts, the squared length must exceed 1e-6, because the handlers normalize
    // the rotation and a zero quaternion has no direction to keep. A unit quaternion gives 1 and
    // passes.
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) > 1e-6f;
}

Engine::SceneObject* ViewObject(int32_t viewId)
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    return view != nullptr ? view->GetSceneObject() : nullptr;
}
} // namespace

// ---------------- calls ----------------

void Hotstage::RpcSetNextStageClient(int32_t viewId)
{
    Engine::SceneObject* object = ViewObject(viewId);
    // An unknown view id clears nextStage, and the Next getters then fall back to their defaults.
    nextStage = Engine::Ref<Hotstage>(object != nullptr ? object->GetComponent<Hotstage>() : nullptr);
}

void Hotstage::RpcOpenDoorClient()
{
    if (isServer())
        return;
    if (HotStageDoor* gate = hotStageDoor.Get())
        gate->OpenDoor();
}

void Hotstage::RpcCreateHotStageDoorClient(Vector3 localPosition)
{
    // The server made its own gate in CreateDoor before sending this, so a second copy is avoided.
    if (isServer() || !Finite(localPosition))
        return;
    DoCreateHotStageDoor(localPosition);
}

void Hotstage::RpcSetParentClient(int32_t viewId)
{
    // A stage cannot be parented to itself or to an object it already hangs under, since that
    // would close a loop in the hierarchy.
    if (Engine::SceneObject* object = ViewObject(viewId))
        if (object != GetSceneObject() && !GetTransform()->IsChildOf(object->GetTransform()))
            object->GetTransform()->SetParent(GetTransform(), true);
}

void Hotstage::RpcSpawnBlockTransformClient(int32_t index, Vector3 localPosition, Quaternion blockRotation,
                                            Vector3 scale)
{
    // The index selects from this peer's own template list, so both ends need the same list.
    // Blocks have no view id here; each is a fresh local copy.
    if (index < 0 || static_cast<size_t>(index) >= stageBlockTemplates.size() || !Finite(localPosition) ||
        !Finite(blockRotation) || !Finite(scale))
        return;
    Engine::SceneObject* block = LocalPiece(stageBlockTemplates[static_cast<size_t>(index)],
                                            "RpcSpawnBlockTransformClient", GetTransform());
    if (block == nullptr)
        return;
    block->GetTransform()->SetLocalPosition(localPosition);
    // The rotation is in world space although the position is stage-local, matching what BlockCall
    // reads.
    block->GetTransform()->SetRotation(Quaternion::Normalize(blockRotation));
    HotstageInternal::SetPieceScale(*block, scale);
}

void Hotstage::RpcSetPropPosition(int32_t viewId, Vector3 localPosition, Quaternion propRotation)
{
    if (!Finite(localPosition) || !Finite(propRotation))
        return;
    // Going through the stage's transform gives the right place whether or not the prop has been
    // parented yet.
    if (Engine::SceneObject* object = ViewObject(viewId))
        object->GetTransform()->SetPositionAndRotation(GetTransform()->TransformPoint(localPosition),
                                                       Quaternion::Normalize(propRotation));
}

void Hotstage::RpcSetWoodPosition(int32_t viewId, Vector3 position, Quaternion woodRotation, bool turn)
{
    if (!Finite(position) || !Finite(woodRotation))
        return;
    Engine::SceneObject* object = ViewObject(viewId);
    if (object == nullptr)
        return;
    // The position here is in world space, unlike that of the item boxes.
    object->GetTransform()->SetPositionAndRotation(position, Quaternion::Normalize(woodRotation));
    // The turn is a world rotation, so it has to follow the parent's rotation, which would
    // otherwise carry the child along.
    if (turn)
        if (Engine::Transform* root = object->GetTransform()->Find("PR_root"))
            root->SetRotation(HotstageInternal::kHalfTurn);
}

} // namespace Wobbly
