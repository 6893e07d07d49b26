/*
 * Runs three battle widgets from timers, routines and game events. The count-down ticks through a
 * repeating invoke. The medal popup works through its queue with two routines that start each
 * other: LoadAssets fills and animates the popup, and CloseMedalUI waits, drops the shown medal
 * and moves on. The distance strip is set up again on each OnClientCount event and then redrawn
 * once per frame. Event callbacks hold a Ref instead of a raw pointer, and the subscriptions are
 * removed in OnDestroyed.
 */
#include "ui/hud/BattleWidgets.h"

#include "engine/animation/ClipAnimation.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/localization/LocalizeManager.h"
#include "gear/modes/survive/Monster.h"
#include "match/GameFlowController.h"
#include "player/character/PlayerBase.h"
#include "ui/toolkit/InterfaceComponents.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace Wobbly;

// ---------------- CountDownUI ----------------

void CountDownUI::Fields(Engine::FieldVisitor& f)
{
    f.Field("CountDownNum", CountDownNum);
}

// Stays hidden until CountDown switches it on.
void CountDownUI::OnBegin()
{
    GetSceneObject()->SetActive(false);
}

void CountDownUI::OnDestroyed()
{
    CancelInvoke("DoCountDown");
}

void CountDownUI::CountDown()
{
    if (Engine::Text* text = CountDownNum.Get())
        text->SetText(std::to_string(static_cast<int32_t>(_num)));
    GetSceneObject()->SetActive(true);
    // Cancelled first so that a second call restarts the rhythm instead of leaving two ticks
    // running.
    CancelInvoke("DoCountDown");
    InvokeRepeating("DoCountDown", 1.0f, 1.0f, [this] { DoCountDown(); });
}

void CountDownUI::DoCountDown()
{
    // A tick that finds _num at 1 or less ends the count. Starting from 3, the text would read 3,
    // 2, 1 and the third tick would hide the widget.
    if (_num > 1.0f)
    {
        _num -= 1.0f;
        if (Engine::Text* text = CountDownNum.Get())
            text->SetText(std::to_string(static_cast<int32_t>(_num)));
        return;
    }
    // Put back for the next run, since CountDown starts from whatever _num holds.
    _num = _initNum;
    GetSceneObject()->SetActive(false);
    CancelInvoke("DoCountDown");
}

// ---------------- MedalUI ----------------

void MedalUI::Fields(Engine::FieldVisitor& f)
{
    f.Field("MedalImage", MedalImage);
    f.Field("tmp", tmp);
    f.Field("Anim", Anim);
    f.Field("LevelAnimations", LevelAnimations);
}

void MedalUI::OnCreated()
{
    // Both callbacks only set a flag. Game over does not cut a medal short; CloseMedalUI reads the
    // flag once the medal on show has finished.
    Engine::Ref<MedalUI> self(this);
    _gameOver = GameEventAdapter::OnClientGameOver.Add(
        [self]
        {
            if (MedalUI* popup = self.Get())
                popup->isGameOver = true;
        });
    _gameStart = GameEventAdapter::OnClientGameStart.Add(
        [self]
        {
            if (MedalUI* popup = self.Get())
                popup->isGameOver = false;
        });
}

void MedalUI::OnDestroyed()
{
    GameEventAdapter::OnClientGameOver.Remove(_gameOver);
    GameEventAdapter::OnClientGameStart.Remove(_gameStart);
    // The loading and closing routines use members of this object after their waits, so they must
    // not outlive it.
    StopAllRoutines();
}

// Queues a medal and starts the chain of routines if none is running. The front entry is the one
// on show and stays queued until CloseMedalUI removes it.
void MedalUI::OpenMedalUI(const std::string& medalImage, const std::string& medalDescription,
                          const std::string& baseAnimation)
{
    GetSceneObject()->SetActive(true);
    int32_t number = 0;
    // The whole string has to be a number: "3" gives 3, while "3a", "+3" and a value too large for
    // int32_t all give 0.
    const auto [end, error] = std::from_chars(baseAnimation.data(), baseAnimation.data() + baseAnimation.size(), number);
    // Not a number: no clip is chosen.
    animationNum = error == std::errc() && end == baseAnimation.data() + baseAnimation.size() ? number : 0;
    open.push_back({medalImage, medalDescription, animationNum});
    // The running chain reaches the new entry by itself; a second LoadAssets would overwrite the
    // medal on show.
    if (hasOpen)
        return;
    hasOpen = true;
    StartRoutine(LoadAssets(open.front()));
}

// Takes the Ref by value because the wait asks again over many frames. A destroyed popup counts as
// not playing, which ends the wait.
bool MedalUI::Playing(Engine::Ref<MedalUI> popup)
{
    const MedalUI* p = popup.Get();
    if (p == nullptr)
        return false;
    const Engine::ClipAnimation* a = p->Anim.Get();
    const FrameWork::PanelTweenContainer* tweens = p->GetComponent<FrameWork::PanelTweenContainer>();
    return (a != nullptr && a->IsPlaying()) || (tweens != nullptr && tweens->IsPlaying());
}

// The entry is taken by value, so the routine keeps its own strings across the wait whatever
// happens to the queue.
Engine::Routine MedalUI::LoadAssets(Entry entry)
{
    if (Engine::ClipAnimation* anim = Anim.Get())
    {
        // For example, 3 needs at least three clips and three names and picks LevelAnimations[2].
        // The 0 that OpenMedalUI stores for a non-number falls below the range.
        const int32_t n = entry.animation;
        // Numbers run from 1 to the clip count; any other keeps the current clip.
        if (n >= 1 && n <= anim->GetClipCount() && static_cast<std::size_t>(n) <= LevelAnimations.size())
            if (Engine::ClipAnimationState* state = anim->GetState(LevelAnimations[static_cast<std::size_t>(n - 1)]))
                anim->clip = state->clip;
        anim->Play();
    }
    // The popup's own tweens (when its template has them) are its entrance, run again for every medal.
    if (FrameWork::PanelTweenContainer* tweens = GetComponent<FrameWork::PanelTweenContainer>())
    {
        tweens->ResetTween();
        tweens->PlayTweens(true);
    }
    // Shared with the load: the routine may be stopped before the load completes.
    auto loaded = std::make_shared<std::shared_ptr<const Engine::Sprite>>();
    std::shared_ptr<Engine::AsyncOperation> load = FrameWork::ResourceLoader::LoadAsync<Engine::Sprite>(
        entry.image, [loaded](std::shared_ptr<const Engine::Sprite> sprite) { *loaded = std::move(sprite); });
    co_await Engine::WaitUntil(&Engine::AsyncOperation::IsDone, load);
    // Image and text change together, so a failed load leaves both as they were and never pairs a
    // new text with an old picture.
    if (*loaded)
    {
        if (Engine::Image* image = MedalImage.Get())
            image->SetSprite(*loaded);
        if (Engine::Text* text = tmp.Get())
        {
            using FrameWork::Localization::LocalizeManager;
            using FrameWork::Localization::SystemLanguage;
            text->SetText(LocalizeManager::GetLang(entry.description,
                                                   LocalizeManager::ForcedLanguage(SystemLanguage::ChineseSimplified)));
        }
    }
    // Reached after a failed load too, so a missing image does not hold up the queue.
    StartRoutine("CloseMedalUI", CloseMedalUI());
}

// Resetting hasOpen is what lets the next OpenMedalUI start a new chain.
void MedalUI::Close()
{
    hasOpen = false;
    open.clear();
    GetSceneObject()->SetActive(false);
}

// Waits for the entrance to end, then decides what follows. With two medals queued, the first is
// dropped and the second loaded; when the queue is empty or the game is over, the popup closes and
// any remaining medals are discarded.
Engine::Routine MedalUI::CloseMedalUI()
{
    const Engine::Ref<MedalUI> self(this);
    co_await Engine::WaitWhile(&MedalUI::Playing, self);
    if (!open.empty())
        open.pop_front();
    if (!open.empty() && !isGameOver)
    {
        // hasOpen stays true across this hand-over, so medals opened meanwhile join the same
        // chain.
        StartRoutine(LoadAssets(open.front()));
        co_return;
    }
    const bool over = isGameOver;
    Close();
    if (over)
        StopAllRoutines();
}

// ---------------- StageDistanceUI ----------------

void StageDistanceUI::Fields(Engine::FieldVisitor& f)
{
    // Width, sector length and the player list are not visited, because Init works them out.
    f.Field("monster", monster);
    f.Field("monsterIndicator", monsterIndicator);
    f.Field("meIndicator", meIndicator);
    f.Field("otherIndicatorTemplate", otherIndicatorTemplate);
    f.Field("otherIndicatorParent", otherIndicatorParent);
    f.Field("ratio", ratio);
    f.Field("warnings", warnings);
    f.Field("warningDistance", warningDistance);
}

void StageDistanceUI::OnBegin()
{
    // A negative distance becomes 0, which Step treats as no warning glow.
    warningDistance = std::max(warningDistance, 0.0f);
    GetSceneObject()->SetActive(false);
    Engine::Ref<StageDistanceUI> self(this);
    _count = GameEventAdapter::OnClientCount.Add(
        [self]
        {
            if (StageDistanceUI* strip = self.Get())
                strip->Init();
        });
}

void StageDistanceUI::OnDestroyed()
{
    GameEventAdapter::OnClientCount.Remove(_count);
}

// Sets the strip up and may run again on a later count event. Without a monster nothing changes;
// without a local player it stops after renewing the player list and does not switch the strip on.
void StageDistanceUI::Init()
{
    const ChasingMonster* chaser = monster.Get();
    if (chaser == nullptr)
        return;
    // The list is gathered only here, so a player who appears later gets no marker before the next
    // Init.
    playerList.clear();
    for (Engine::SceneObject* object : Engine::SceneObject::FindObjectsWithTag("Player"))
        playerList.emplace_back(object);
    const GameFlowController* controller = GameFlowController::Instance();
    me = controller != nullptr ? controller->LocalPlayer() : nullptr;
    const PlayerBase* local = me.Get();
    if (local == nullptr)
        return;
    meZ = local->GetTransform()->Position().z;
    monsterZ = chaser->GetTransform()->Position().z;
    sectorDistance = kSectorDistance;
    for (const Engine::Ref<Engine::Image>& warning : warnings)
        if (Engine::Image* image = warning.Get())
            image->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    if (const auto* rect = GetComponent<Engine::RectTransform>())
        UILength = rect->GetRect().width;
    GetSceneObject()->SetActive(true);
    // Stopped by name first, because an earlier loop may still be going and two would step the
    // strip twice per frame.
    StopRoutine("UpdateUI");
    StartRoutine("UpdateUI", UpdateUI());
}

Engine::Routine StageDistanceUI::UpdateUI()
{
    while (monster.Get() != nullptr)
    {
        Step();
        co_await Engine::NextFrame();
    }
}

namespace
{
// Moves a marker along the strip with its y kept, and shows it, so a hidden marker returns simply
// by being placed.
void PlaceX(Engine::RectTransform* marker, float x)
{
    if (marker == nullptr)
        return;
    marker->GetSceneObject()->SetActive(true);
    marker->SetAnchoredPosition({x, marker->AnchoredPosition().y});
}

void Hide(Engine::RectTransform* marker)
{
    if (marker != nullptr)
        marker->GetSceneObject()->SetActive(false);
}
} // namespace

// Draws one frame from positions along z. The local player's and the monster's markers come first,
// because the other players' markers are worked out from them.
void StageDistanceUI::Step()
{
    const ChasingMonster* chaser = monster.Get();
    if (chaser == nullptr)
        return;
    Engine::RectTransform* meMarker = meIndicator.Get();
    Engine::RectTransform* monsterMarker = monsterIndicator.Get();
    if (const PlayerBase* local = me.Get())
        meZ = local->GetTransform()->Position().z;
    else
        Hide(meMarker);
    monsterZ = chaser->GetTransform()->Position().z;
    const float gap = meZ - monsterZ;
    if (gap < warningDistance && warningDistance > 0.0f)
    {
        // Alpha rises from 0 at warningDistance to 1 at contact: with 15, a gap of 12 gives 0.2.
        // The clamp holds it at 1 when the monster is ahead and the gap is negative.
        const float alpha = std::clamp(1.0f - gap / warningDistance, 0.0f, 1.0f);
        for (const Engine::Ref<Engine::Image>& warning : warnings)
            if (Engine::Image* image = warning.Get())
                image->SetColor({1.0f, 1.0f, 1.0f, alpha});
    }
    // The gap as a share of the strip's width, scaled so that one sector equals ratio.x. With the
    // defaults, a gap of 33 gives 0.333 and 66 gives 0.666.
    const float b = gap / sectorDistance * ratio.x;
    // Here the monster is so far ahead that its marker would pass the right end; with the defaults
    // that is a gap below about -66.
    if (b < ratio.x - 1.0f)
        Hide(monsterMarker);
    else if (b < ratio.x)
    {
        // Close range: the local marker rests at ratio.x and the monster's moves. At width 600, a
        // gap of 16.5 puts the monster near 100 and the local player near 200.
        PlaceX(monsterMarker, UILength * (ratio.x - b));
        if (me.Get() != nullptr)
            PlaceX(meMarker, UILength * ratio.x);
    }
    else if (b < ratio.y)
    {
        // Middle range: the monster is pinned to the left end and the local marker moves instead.
        // At width 600, a gap of 49.5 puts it near 300.
        PlaceX(monsterMarker, 0.0f);
        if (me.Get() != nullptr)
            PlaceX(meMarker, UILength * b);
    }
    else
    {
        // Far range: the monster leaves the strip and the local marker stops at ratio.y.
        Hide(monsterMarker);
        if (me.Get() != nullptr)
            PlaceX(meMarker, UILength * ratio.y);
    }
    // The width is a divisor below, so the other players are skipped while it is not positive.
    if (UILength <= 0.0f)
        return;
    const float meX = meMarker != nullptr ? meMarker->AnchoredPosition().x : 0.0f;
    const float monsterX = monsterMarker != nullptr ? monsterMarker->AnchoredPosition().x : 0.0f;
    std::size_t used = 0;
    for (const Engine::Ref<Engine::SceneObject>& ref : playerList)
    {
        const Engine::SceneObject* other = ref.Get();
        // The local player may be in the tagged list as well, but already has a marker.
        if (other == nullptr || (me.Get() != nullptr && other == me->GetSceneObject()))
            continue;
        // Measured from the local marker on the same scale: with that marker at 0.333, a player
        // 16.5 ahead lands at about 0.5 of the width.
        const float f = meX / UILength + (other->GetTransform()->Position().z - meZ) / sectorDistance * ratio.x;
        // No marker for players beyond either end of the strip or behind the monster's marker.
        if (f < 0.0f || f > 1.0f || f < monsterX / UILength)
            continue;
        // Markers are kept between frames and reused in order; one is made only when those at hand
        // are used up.
        if (used == otherIndicators.size())
        {
            Engine::SceneObject* made = FrameWork::ResourceLoader::Instantiate(otherIndicatorTemplate);
            auto* rect = made != nullptr ? made->GetComponent<Engine::RectTransform>() : nullptr;
            if (rect == nullptr)
                break;
            if (Engine::SceneObject* parent = otherIndicatorParent.Get())
                made->GetTransform()->SetParent(parent->GetTransform(), false);
            otherIndicators.emplace_back(rect);
        }
        PlaceX(otherIndicators[used].Get(), f * UILength);
        ++used;
    }
    // Markers beyond those used this frame are hidden, not destroyed, ready for a frame that needs
    // more.
    for (std::size_t i = used; i < otherIndicators.size(); ++i)
        Hide(otherIndicators[i].Get());
}
