/*
 * Works in two halves joined by one remote call. On the server OtherEnter admits a duck, remembers
 * its view id, starts the pull and calls Score, which hands out the points and sends
 * ShowGateEffect. That call carries the points of one duck, not a total, so each peer running it
 * adds them to its own _currentScore before redrawing the plates. The plates need the material
 * copies made in OnStartInit; a plate without one is skipped.
 */
#include "gear/modes/party/DuckGate.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/modes/capture/CaptureLinks.h"
#include "gear/modes/party/PartyLinks.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/RespawnServices.h"
#include "player/roster/PlayerWrapper.h"

namespace Wobbly
{
namespace
{
constexpr const char* kNumber = "_Number";

// The digit is a material property, so plates sharing one material would all show the same digit.
// The shared material is assigned first and GetMaterial then yields the plate's own copy, which
// starts at digit 0, index 9. Without a shared material the copy comes from what the plate already
// has.
std::shared_ptr<Engine::Material> OwnCopy(Engine::MeshRenderer* plate,
                                          const std::shared_ptr<Engine::Material>& shared)
{
    if (plate == nullptr)
        return nullptr;
    if (shared)
        plate->SetSharedMaterial(shared);
    std::shared_ptr<Engine::Material> own = plate->GetMaterial();
    if (own)
        own->SetFloat(kNumber, static_cast<float>(DuckGate::GetNumberIndex4Material(0)));
    return own;
}
} // namespace

void DuckGate::OnStartInit()
{
    _CorvidGearBase::OnStartInit();
    _baiWeiShow = OwnCopy(baiWei.Get(), numberMaterial);
    _shiWeiShow = OwnCopy(shiWei.Get(), numberMaterial);
    _geWeiShow = OwnCopy(geWei.Get(), numberMaterial);
}

// Returning null keeps the base class from recording a duck as a character, even when the duck is
// built like one.
AdvancedWalkerController* DuckGate::GetCharacter(Engine::SceneObject& object)
{
    if (object.GetComponent<IDuckCharacterInput>() != nullptr)
        return nullptr;
    return _CorvidGearBase::GetCharacter(object);
}

void DuckGate::OtherEnter(Engine::SceneObject& object)
{
    if (!isServer() || !CaptureFlow::IsGaming())
        return;
    Corvid::Network::CorvidNetworkView* view =
        object.GetComponentInParent<Corvid::Network::CorvidNetworkView>();
    if (view == nullptr)
        return;
    const int32_t id = view->ViewID();
    Engine::SceneObject* duck = view->GetSceneObject();
    // The id stays in _takenDucks for the whole pull, so a duck that touches the gate again
    // meanwhile is turned away here.
    if (Taken(id) || duck->GetComponent<IDuckCharacterInput>() == nullptr)
        return;
    _takenDucks.insert(id);
    _lastDuckViewID = id;
    // The duck may disappear by other means during the pull; the reference then yields null and
    // the callback only forgets the id.
    Engine::Ref<Engine::SceneObject> held(duck);
    const Engine::Vector3 aim = duckAimTransform ? duckAimTransform->Position() : GetTransform()->Position();
    Engine::Tweens::Move(duck->GetTransform(), aim, kPullSeconds)
        .OnComplete(
            [this, held, id]
            {
                if (Engine::SceneObject* gone = held.Get())
                    Corvid::Network::CorvidNetwork::Destroy(gone);
                _takenDucks.erase(id);
            });
    // The points count on entry, not when the pull ends.
    Score(*duck);
}

// Without a team flow neither points nor effect follow. A duck without IDuckGateDuck counts as 0
// points, yet the effect is still sent.
void DuckGate::Score(Engine::SceneObject& duck)
{
    ITeamFlow* flow = ITeamFlow::Current();
    if (flow == nullptr)
        return;
    const IDuckGateDuck* scoring = duck.GetComponent<IDuckGateDuck>();
    const int32_t s = scoring != nullptr ? scoring->DuckScore() : 0;
    if (scoring != nullptr)
        for (PlayerBase* player : scoring->WarningAreaPlayers())
        {
            if (player == nullptr)
                continue;
            // Scored ahead of the log conditions, so bots and players without a record get their
            // points and are only left out of the log.
            flow->AddRelatePlayerScore(player->GetPlayerNr(), s);
            const std::shared_ptr<PlayerWrapper>& record = player->PlayerWrap();
            Aclogger* log = Aclogger::instance;
            if (log != nullptr && record && record->BasicInfo() &&
                !CarriesBotCharacter(*player->GetSceneObject()))
                log->AcLogLevel23Score(ToAcLogProfile(*record->BasicInfo()), s);
        }
    // teamId counts from 1 and the flow's groups from 0, so team 2 is group 1.
    flow->AddGroupPoint(s, teamId - 1);
    FloorGear::ClientRpc(*this, "ShowGateEffect",
                         Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(s)}}));
}

void DuckGate::ShowGateEffect(int32_t duckScore)
{
    _currentScore += duckScore;
    SetDoorScoreShow();
    Engine::Animator* door = doorAnimator.Get();
    if (duckScore < 2)
    {
        if (door != nullptr)
            door->Play("Door_ani_02");
        return;
    }
    if (door != nullptr)
        door->Play("Door_ani_03");
    ShowGoldDuckBigEffect();
}

// Shows the last three digits: 105 sets indexes 0, 9 and 4, and 1234 reads 234. A negative total
// is shown as 0, because the remainder of a negative number would give negative digits.
void DuckGate::SetDoorScoreShow()
{
    const int32_t score = _currentScore < 0 ? 0 : _currentScore;
    const auto show = [](const std::shared_ptr<Engine::Material>& plate, int32_t digit)
    {
        if (plate)
            plate->SetFloat(kNumber, static_cast<float>(GetNumberIndex4Material(digit)));
    };
    show(_baiWeiShow, (score / 100) % 10);
    show(_shiWeiShow, (score / 10) % 10);
    show(_geWeiShow, score % 10);
}

void DuckGate::ShowGoldDuckBigEffect()
{
    Engine::SceneObject* effect = goldChickenEffect.Get();
    if (effect == nullptr)
        return;
    // Activating an inactive effect is enough to show it. On one that is already active SetActive
    // would change nothing, so its particle systems are played again instead.
    if (!effect->ActiveSelf())
    {
        effect->SetActive(true);
        return;
    }
    // A flag instead of a test for an empty list, so an effect without particle systems is
    // searched only once.
    if (!_particlesCollected)
    {
        _particlesCollected = true;
        for (Engine::ParticleSystem* system : effect->GetComponentsInChildren<Engine::ParticleSystem>(true))
            _particleSystems4Door.emplace_back(system);
    }
    for (const auto& system : _particleSystems4Door)
        if (Engine::ParticleSystem* s = system.Get())
            s->Play();
}

void DuckGate::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("teamId", teamId);
    f.Field("doorAnimator", doorAnimator);
    Engine::MaterialField(f, "numberMaterial", numberMaterial);
    f.Field("baiWei", baiWei);
    f.Field("shiWei", shiWei);
    f.Field("geWei", geWei);
    f.Field("goldChickenEffect", goldChickenEffect);
    f.Field("duckAimTransform", duckAimTransform);
}

} // namespace Wobbly
