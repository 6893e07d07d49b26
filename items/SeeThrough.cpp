/*
 * A use starts on the server, which passes the effect to the user's own screen and arms the timer
 * that destroys the item. On that screen the passes and the overlay go on one frame later and go
 * off in the destruction callback. Both are shared by the whole screen, so instances register
 * themselves in one process-wide list, and an item being removed looks there for another that
 * still needs them.
 */
#include "items/SeeThrough.h"

#include <algorithm>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "framework/audio/GameSoundPlayer.h"
#include "items/StatusItemPresentation.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/Player.h"

namespace Wobbly
{

namespace
{
std::vector<SeeThrough*>& LiveSeeThroughs()
{
    static std::vector<SeeThrough*> live;
    return live;
}
} // namespace

SeeThrough::SeeThrough()
{
    LiveSeeThroughs().push_back(this);
}

SeeThrough::~SeeThrough()
{
    std::erase(LiveSeeThroughs(), this);
}

void SeeThrough::Fields(Engine::FieldVisitor& f)
{
    ItemBase::Fields(f);
    f.Field("duration", duration);
}

void SeeThrough::OnUsed()
{
    if (!isServer())
        return;
    AdvancedWalkerController* walker = OwnerWalker();
    Corvid::Network::CorvidNetworkView* view = OwnerPlayer.Get();
    if (walker != nullptr && view != nullptr && walker->GetComponent<Player>() != nullptr)
    {
        // A host's own player is told here.
        Corvid::Network::Player* participant = view->Owner();
        // A direct call covers a user on this very peer; another participant gets the call over
        // the network. With no participant and a view that is not ours, nothing is sent.
        if (view->IsMine() || (participant != nullptr && participant->IsLocal()))
            TargetRpcUseTarget();
        else if (participant != nullptr)
            TargetRpc("TargetRpcUseTarget", participant);
    }
    // Armed outside the owner check, so the item is destroyed after `duration` even when no walker
    // or view was found.
    Invoke("WaitToDestroy", duration,
           [this]
           {
               const Corvid::Network::ViewStateScope scope(corvidView());
               Corvid::Network::CorvidNetwork::Destroy(GetSceneObject());
           });
}

void SeeThrough::TargetRpcUseTarget()
{
    if (!isClient())
        return;
    StartRoutine(UseNextFrame());
}

Engine::Routine SeeThrough::UseNextFrame()
{
    co_await Engine::NextFrame{};
    // Asked again because the owner or the role may have changed during the frame's wait.
    if (!isClient() || !UserIsThisPhonesPlayer())
        co_return;
    SetPasses(true);
    if (IStatusItemPresentation* presentation = IStatusItemPresentation::Current())
        presentation->SetPerspectiveUI(true);
    GameSoundPlayer::Play(SoundType::SeeThrough);
}

bool SeeThrough::UserIsThisPhonesPlayer() const
{
    const Corvid::Network::CorvidNetworkView* view = OwnerPlayer.Get();
    const AdvancedWalkerController* walker = OwnerWalker();
    return view != nullptr && walker != nullptr && view->IsMine() &&
           walker->GetComponent<Player>() != nullptr;
}

void SeeThrough::SetPasses(bool on)
{
    // Set even when there is no presentation, because OnDestroyed of other instances reads this
    // flag.
    passesOn = on;
    if (IStatusItemPresentation* presentation = IStatusItemPresentation::Current())
    {
        presentation->SetRenderPassActive(kTeamMemberPass, on);
        presentation->SetRenderPassActive(kEnemyPass, on);
    }
}

void SeeThrough::OnDestroyed()
{
    ItemBase::OnDestroyed();
    if (!isClient() || !UserIsThisPhonesPlayer())
        return;
    // A later one already switched them on again (its call may come before this removal).
    const bool later = std::any_of(LiveSeeThroughs().begin(), LiveSeeThroughs().end(),
                                   [this](const SeeThrough* other)
                                   { return other != this && !other->IsDestroyed() && other->PassesOn(); });
    // With the default 3 s, an item used at 0 s and a second used at 2 s overlap: the first one's
    // removal at 3 s finds the second's flag set and leaves the screen alone, and the second
    // switches it off at 5 s.
    if (later)
        return;
    SetPasses(false);
    if (IStatusItemPresentation* presentation = IStatusItemPresentation::Current())
        presentation->SetPerspectiveUI(false);
}

} // namespace Wobbly
