/*
 * Turns a key press into a server command and carries it out there. Behave picks the command from
 * isGrabing and flips the flag at once; the server side looks up the object through the area and
 * keeps it in `grabable` until the release.
 */
#include "player/character/GrabBehaviour.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/services/Input.h"
#include "player/character/GrabArea.h"
#include "player/character/Grabable.h"

namespace Wobbly
{

void GrabBehaviour::Fields(Engine::FieldVisitor& f)
{
    f.Field("area", area);
}

void GrabBehaviour::OnFrame()
{
    if (isClient() && isLocalPlayer() && Engine::Input::GetKeyDown(Engine::KeyCode::LeftShift))
        Behave();
}

void GrabBehaviour::Behave()
{
    // The command must be chosen before the flag flips, as the old value decides it.
    CommandRpc(isGrabing ? "CmdRelease" : "CmdGrab");
    isGrabing = !isGrabing;
}

void GrabBehaviour::CmdGrab()
{
    if (!isServer())
        return;
    Grabable* found = nullptr;
    if (GrabArea* a = area.Get())
        a->TryGetGrabable(found);
    // Stored even when null, so a release after an empty grab finds nothing to let go.
    grabable = found;
    if (found == nullptr)
        return;
    found->OnGrabed(GetSceneObject());
    isGrabing = true;
}

void GrabBehaviour::CmdRelease()
{
    if (!isServer())
        return;
    Grabable* held = grabable.Get();
    if (held == nullptr)
        return;
    held->OnRelease();
    isGrabing = false;
    grabable = nullptr;
}

} // namespace Wobbly
