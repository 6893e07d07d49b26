/*
 * Hides the user by setting the walker's `isHide` flag and swapping the materials of its skinned
 * meshes, and undoes both at clean-up. The flag belongs to the walker and is shared by every hide
 * on it, so a list of live instances tells the one being cleaned whether another still needs it. A
 * watching routine ends the item once the flag is cleared elsewhere. Peers that do not own the
 * user's view also run a blink, which briefly shows the figure.
 */
#include "items/Hide.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/GearCommon.h"
#include "items/StatusItemPresentation.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

namespace
{
std::vector<Hide*>& LiveHides()
{
    // Built on first use, so it exists before the first constructor registers. The pointers own
    // nothing: each instance adds itself and its destructor takes it out.
    static std::vector<Hide*> live;
    return live;
}
} // namespace

Hide::Hide()
{
    LiveHides().push_back(this);
}

Hide::~Hide()
{
    std::erase(LiveHides(), this);
    // The handler captures `this` and must not outlive it; 0 means there is no subscription.
    if (levelCompleted != 0)
        GameEventAdapter::OnClientLevelCompleted.Remove(levelCompleted);
}

void Hide::Fields(Engine::FieldVisitor& f)
{
    ItemBuffBase::Fields(f);
    Engine::MaterialField(f, "hideMaterial", hideMaterial);
    f.Field("blinkAppearTime", blinkAppearTime);
    f.Field("blinkHideTime", blinkHideTime);
}

bool Hide::IsHidden(const AdvancedWalkerController& walker)
{
    return walker.isHide;
}

void Hide::OnBegin()
{
    ItemBuffBase::OnBegin();
    if (isClient() && levelCompleted == 0)
        levelCompleted =
            GameEventAdapter::OnClientLevelCompleted.Add([this](const std::string&) { isGameOver = true; });
}

bool Hide::AnotherOneActive(const AdvancedWalkerController& walker) const
{
    // Cleaned or destroyed instances do not count. With two hides on one walker, the first to end
    // finds the second and leaves the flag on; the second finds none and clears it.
    return std::any_of(LiveHides().begin(), LiveHides().end(),
                       [&](const Hide* other) {
                           return other != this && !other->Cleaned() && !other->IsDestroyed() &&
                                  other->Owner.Get() == &walker;
                       });
}

void Hide::OnUsed()
{
    // The server's own gear sees every user hidden, whoever simulates it.
    if (AdvancedWalkerController* walker = OwnerWalker())
        walker->isHide = true;
    ItemBuffBase::OnUsed();
    // OnUsed and Use can both run on one peer; `watching` keeps it to a single routine.
    if (!watching)
    {
        watching = true;
        StartRoutine(WaitToCleanHide());
    }
}

void Hide::Use()
{
    AdvancedWalkerController* walker = OwnerWalker();
    if (walker == nullptr)
        return;
    walker->SetPlayerHideAnimation();
    walker->isHide = true;
    // Without the server role only the peer of the local player or local AI watches; other peers'
    // copies stay until they are removed from outside.
    if (!watching && (OwnerIsLocalPlayer() || OwnerIsLocalAI()))
    {
        watching = true;
        StartRoutine(WaitToCleanHide());
    }
    OpenHideEffect();
    GameSoundPlayer::Play(SoundType::Hide, walker->GetTransform());
}

void Hide::OpenHideEffect()
{
    AdvancedWalkerController* walker = OwnerWalker();
    if (walker == nullptr)
        return;
    if (IStatusItemPresentation* presentation = IStatusItemPresentation::Current())
        presentation->SpawnHideEffect(*walker->GetSceneObject());
    savedCharMaterials.clear();
    // The argument includes inactive children, so parts that are switched off now are saved and
    // restored too.
    for (Engine::SkinnedMeshRenderer* renderer :
         walker->GetSceneObject()->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
    {
        std::vector<std::shared_ptr<Engine::Material>> materials;
        for (size_t i = 0; i < renderer->MaterialCount(); ++i)
            materials.push_back(renderer->GetSharedMaterial(i));
        // Saved before the swap below, which would otherwise make the hide material the one to
        // restore.
        savedCharMaterials.emplace_back(Engine::Ref<Engine::SkinnedMeshRenderer>(renderer),
                                        std::move(materials));
        // One material replaces the whole list, whatever its length. Without a hide material the
        // look stays, but the blink still works.
        if (hideMaterial)
            renderer->SetSharedMaterials({hideMaterial});
    }
    const Corvid::Network::CorvidNetworkView* view = OwnerPlayer.Get();
    // The user's own peer sees the steady hide material and no blinking.
    if (view != nullptr && !view->IsMine())
        blink = StartRoutine(DoBlink());
}

void Hide::ShowSaved(bool shown)
{
    for (const auto& [renderer, materials] : savedCharMaterials)
    {
        if (Engine::SkinnedMeshRenderer* r = renderer.Get())
            r->SetEnabled(shown);
    }
}

// The figure is visible for both halves of `blinkAppearTime` and off for `blinkHideTime`: with 1
// and 2 it shows for 0.5 seconds at first, then repeats 2 off and 1 on. The loop has no end of its
// own; DoClean stops it.
Engine::Routine Hide::DoBlink()
{
    float timer = 0.0f;
    blinkState = BlinkState::Disappearing;
    for (;;)
    {
        switch (blinkState)
        {
        case BlinkState::Disappearing:
            if (timer > blinkAppearTime * 0.5f)
            {
                // Subtracting instead of zeroing carries the overshoot into the next phase, so the
                // rhythm does not drift with the frame rate: 0.52 against a limit of 0.5 leaves
                // 0.02.
                timer -= blinkAppearTime * 0.5f;
                blinkState = BlinkState::Hide;
                ShowSaved(false);
            }
            break;
        case BlinkState::Hide:
            if (timer > blinkHideTime)
            {
                timer -= blinkHideTime;
                blinkState = BlinkState::Appearing;
                ShowSaved(true);
            }
            break;
        case BlinkState::Appearing:
            if (timer > blinkAppearTime * 0.5f)
            {
                timer -= blinkAppearTime * 0.5f;
                blinkState = BlinkState::Disappearing;
            }
            break;
        }
        timer += Engine::Time::DeltaTime();
        co_await Engine::NextFrame{};
    }
}

Engine::Routine Hide::WaitToCleanHide()
{
    for (;;)
    {
        const AdvancedWalkerController* walker = Owner.Get();
        // The flag is the signal: any code that clears `isHide` on the walker thereby ends this
        // item within a frame.
        if (walker == nullptr || !walker->isHide || Cleaned())
            break;
        co_await Engine::NextFrame{};
    }
    // If clean-up has already run, it may itself have cleared the flag, and nothing is left to
    // end.
    if (Cleaned() || IsDestroyed())
        co_return;
    if (isServer())
    {
        const Corvid::Network::ViewStateScope scope(corvidView());
        Corvid::Network::CorvidNetwork::Destroy(GetSceneObject());
    }
    else
    {
        // The server ends the buff itself; this peer only drops its copy.
        DestroySelf();
    }
}

void Hide::DoClean()
{
    // Done before the walker check, so the subscription goes even when the user is already gone;
    // the zero keeps the destructor from removing it again.
    if (levelCompleted != 0)
        GameEventAdapter::OnClientLevelCompleted.Remove(levelCompleted);
    levelCompleted = 0;
    AdvancedWalkerController* walker = Owner.Get();
    if (walker == nullptr)
        return;
    if (OwnerIsLocalPlayer() ||
        (isServer() && (GearCommon::CarriesBot(*walker) || GearCommon::IsCommandEnabled(*walker))))
    {
        walker->EnableRagdoll();
        walker->enableStayCheck = true;
    }
    if (!AnotherOneActive(*walker))
        walker->isHide = false;
    // After the level is complete the figure keeps its present look; the flag and the ragdoll have
    // been dealt with above.
    if (isGameOver)
        return;
    if (blink.IsRunning())
        StopRoutine(blink);
    for (const auto& [renderer, materials] : savedCharMaterials)
    {
        Engine::SkinnedMeshRenderer* r = renderer.Get();
        if (r == nullptr || r->IsDestroyed())
            continue;
        // The blink may have been stopped in its hidden phase, with the renderers off.
        r->SetEnabled(true);
        if (!materials.empty())
            r->SetSharedMaterials(materials);
    }
    savedCharMaterials.clear();
}

} // namespace Wobbly
