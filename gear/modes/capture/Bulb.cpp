/*
 * Turns the capture of a point into what players see and what their teams score. OccupyComplete is
 * the centre: it switches the bulb's look, moves the points, sends the new team to the clients,
 * then informs the managers, the log and the bots. The client handlers rebuild the same look from
 * the team or progress they receive. The running flow decides which materials or colours are used,
 * and a team of -1 means no owner. Whether the bulb is lit is not stored apart: it is the active
 * flag of the light object, so switching that object also changes which bots may claim the bulb.
 */
#include "gear/modes/capture/Bulb.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/modes/capture/BulbManager.h"
#include "gear/modes/capture/CaptureLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "net/room/wire/Value.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <cmath>
#include <string>

namespace Wobbly
{
namespace
{
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

constexpr const char* kProgress = "_Progress";
constexpr const char* kRingColour = "_Color";
// The stable ring takes its colour under another property name than the progress ring, so copying
// between them reads _Color and writes _RingColor.
constexpr const char* kStableColour = "_RingColor";
constexpr const char* kBodyColour = "_BaseColor";
constexpr Engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Engine::Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// Passes a material list through the visitor as names. If the visitor leaves the names alone, the
// list keeps its pointers; if it changes even one, all entries are looked up again in the library.
void MaterialList(Engine::FieldVisitor& f, std::string_view name,
                  std::vector<std::shared_ptr<Engine::Material>>& list)
{
    std::vector<std::string> names;
    names.reserve(list.size());
    // A null material becomes an empty name instead of being dropped, so the later entries keep
    // their index, which is the team number.
    for (const auto& material : list)
        names.push_back(material ? material->name : std::string());
    const std::vector<std::string> before = names;
    f.Field(name, names);
    if (names == before)
        return;
    list.clear();
    for (const std::string& each : names)
        list.push_back(Engine::MaterialLibrary::Get(each));
}

PlayerBase* Playing(int32_t nr)
{
    PlayerManager* roster = PlayerManager::Instance();
    return roster != nullptr ? roster->GetPlayingPlayer(nr) : nullptr;
}

bool IsLevel(std::string_view name)
{
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    return flow != nullptr && flow->levelName == name;
}
} // namespace

void Bulb::EachTeamBelongObject::Fields(Engine::FieldVisitor& f)
{
    f.Field("selfBelongObject", selfBelongObject);
}

// ---------------- server entry hooks ----------------

void Bulb::OnPlayerEnterServer(PlayerBase& player)
{
    OccupyGearBase::OnPlayerEnterServer(player);
    Engine::SceneObject* object = player.GetSceneObject();
    IOccupyBotInput* bot = object != nullptr ? object->GetComponent<IOccupyBotInput>() : nullptr;
    // Only a bot that is still searching is given this bulb, and only while it is unlit. A bot
    // busy with something else keeps its state.
    if (bot != nullptr && bot->GetOccupyState() == OccupyState::Find && !IsLit())
    {
        bot->SetOccupyState(OccupyState::Occupy);
        bot->SetBulb(this);
    }
}

void Bulb::OnPlayerExitServer(PlayerBase& player)
{
    OccupyGearBase::OnPlayerExitServer(player);
    Engine::SceneObject* object = player.GetSceneObject();
    // Leaving sends a bot back to searching whatever its state was, unlike entering, which checks
    // it first.
    if (IOccupyBotInput* bot = object != nullptr ? object->GetComponent<IOccupyBotInput>() : nullptr)
        bot->SetOccupyState(OccupyState::Find);
}

bool Bulb::IsLit() const
{
    const Engine::SceneObject* light = bulbLight.Get();
    return light != nullptr && light->ActiveSelf();
}

float Bulb::AiScore(int32_t team) const
{
    // Team numbers are shifted so that the lowest one uses slot 0. Teams outside the range read as
    // 0 and their writes are dropped, so AddAiScore does nothing for them.
    const int32_t at = team - kLowestCostTeam;
    return at >= 0 && at < kCostTeams ? aiScore[static_cast<size_t>(at)] : 0.0f;
}

void Bulb::SetAiScore(int32_t team, float value)
{
    const int32_t at = team - kLowestCostTeam;
    if (at >= 0 && at < kCostTeams)
        aiScore[static_cast<size_t>(at)] = value;
}

void Bulb::AddAiScore(int32_t team, float amount)
{
    SetAiScore(team, AiScore(team) + amount);
}

// ---------------- hooks of the capture point ----------------

void Bulb::OccupyEnter()
{
    // No colour is sent while no team holds the point or once it is occupied.
    if (occupierTeamIndex == -1 || IsOccupied())
        return;
    // A process that is only a server runs the client handler itself, so its own ring gets the
    // colour too.
    if (isServerOnly())
        RpcSetOccupyProgressBarColorClient(occupierTeamIndex);
    FloorGear::ClientRpc(*this, "RpcSetOccupyProgressBarColorClient",
                         Value(ObjectArray{{Value(occupierTeamIndex)}}));
}

void Bulb::OccupyExit()
{
    // Read once, so the local ring and the clients get the same number.
    const float progress = occupyProgress();
    if (Engine::MeshRenderer* ring = occupyRenderer.Get())
        if (auto material = ring->GetSharedMaterial())
            material->SetFloat(kProgress, progress);
    FloorGear::ClientRpc(*this, "RpcOccupyProgressClient", Value(ObjectArray{{Value(progress)}}));
}

void Bulb::OccupyStay(bool shouldUpdate)
{
    if (shouldUpdate)
        WriteRingProgress();
}

void Bulb::WriteRingProgress()
{
    if (Engine::MeshRenderer* ring = occupyRenderer.Get())
        if (auto material = ring->GetMaterial())
            material->SetFloat(kProgress, occupyProgress());
}

std::shared_ptr<Engine::Material> Bulb::Entry(const std::vector<std::shared_ptr<Engine::Material>>& list,
                                              int32_t team, const char* listName) const
{
    // An empty list means that none was set up and gives null quietly; a list too short for the
    // team is reported. Callers keep the material they have on null.
    if (list.empty())
        return nullptr;
    if (team < 0 || static_cast<size_t>(team) >= list.size())
    {
        Engine::Log::Warning("Bulb " + GetSceneObject()->GetName() + ": " + listName +
                             " holds no entry for team " + std::to_string(team));
        return nullptr;
    }
    return list[static_cast<size_t>(team)];
}

void Bulb::ShowTeamObjects(int32_t team)
{
    // The index is the team, so showing one team's objects hides those of the others. A team
    // without an entry hides them all.
    for (size_t i = 0; i < teamBelongObject.size(); ++i)
        for (const auto& object : teamBelongObject[i].selfBelongObject)
            if (Engine::SceneObject* each = object.Get())
                each->SetActive(static_cast<int32_t>(i) == team);
}

void Bulb::ShowStableRing(int32_t team)
{
    Engine::MeshRenderer* stable = stableRenderer.Get();
    if (stable == nullptr)
        return;
    stable->SetEnabled(true);
    // A filled list has the last word: if it lacks the team, the ring keeps its material and the
    // colour copy below is not tried.
    if (!stableMaterialGroup.empty())
    {
        if (auto material = Entry(stableMaterialGroup, team, "stableMaterialGroup"))
            stable->SetSharedMaterial(material);
        return;
    }
    // Without a list the colour comes from the progress ring, so that ring must have the team's
    // colour before this runs.
    Engine::MeshRenderer* ring = occupyRenderer.Get();
    auto ringMaterial = ring != nullptr ? ring->GetMaterial() : nullptr;
    if (auto material = stable->GetMaterial(); material && ringMaterial)
        material->SetColor(kStableColour, ringMaterial->GetColor(kRingColour));
}

// Leaves the progress ring and the team objects as they are; RpcLightUpClient writes the progress
// itself afterwards.
void Bulb::ShowUnlit()
{
    if (Engine::MeshRenderer* stable = stableRenderer.Get())
        stable->SetEnabled(false);
    if (defaultBulbMaterial)
        SetBodyMaterial(defaultBulbMaterial);
    if (Engine::SceneObject* light = bulbLight.Get())
        light->SetActive(false);
}

void Bulb::SetBodyMaterial(const std::shared_ptr<Engine::Material>& material)
{
    // Null is ignored, which lets callers pass on the result of Entry or of a flow directly.
    if (Engine::MeshRenderer* body = bulbRenderer.Get(); body != nullptr && material)
        body->SetSharedMaterial(material);
}

void Bulb::SetBodyColour(Engine::Color colour)
{
    if (Engine::MeshRenderer* body = bulbRenderer.Get())
        if (auto material = body->GetMaterial())
            material->SetColor(kBodyColour, colour);
}

void Bulb::ShowOwnerBody(int32_t team)
{
    // The first flow found wins: team flow, then bulb flow, then tutorial. With none of them the
    // body stays as it is.
    if (const ITeamFlow* teamFlow = GFM_T())
        SetBodyMaterial(teamFlow->GetEmissionMateral(team));
    else if (const IBulbFlow* bulbFlow = IBulbFlow::Current())
    {
        if (bulbMaterialGroup.empty())
            SetBodyColour(bulbFlow->GetEmissionColor(team));
        else
            SetBodyMaterial(Entry(bulbMaterialGroup, team, "bulbMaterialGroup"));
    }
    else if (const INewbieFlow* tutorial = INewbieFlow::Current())
        SetBodyMaterial(tutorial->bulbEmissionMateral());
}

// ---------------- capture on the server ----------------

void Bulb::OccupyComplete(int32_t lastOwner, int32_t currentOwner)
{
    if (isClient())
        GameSoundPlayer::Play(SoundType::LightUp, GetTransform());
    // The point has become neutral: the last owner loses the score it got for the capture, and
    // nobody gains. A bulb that had no owner costs nothing.
    if (currentOwner == -1)
    {
        ShowUnlit();
        if (lastOwner >= 0)
        {
            if (IBulbFlow* bulbFlow = IBulbFlow::Current())
                bulbFlow->AddGroupPoint(-score, lastOwner);
            if (ITeamFlow* teamFlow = GFM_T())
                teamFlow->AddGroupPoint(-score, lastOwner);
        }
        FloorGear::ClientRpc(*this, "RpcLightUpClient", Value(ObjectArray{{Value(-1)}}));
        return;
    }
    const int32_t c = currentOwner;
    ShowTeamObjects(c);
    if (canReOccupy)
    {
        // Empties the ring for the next capture, as the point can be taken again at once.
        if (!needEmptyOccupy)
            if (Engine::MeshRenderer* ring = occupyRenderer.Get())
                if (auto material = ring->GetMaterial())
                    material->SetFloat(kProgress, 0.0f);
        ShowStableRing(c);
    }
    // The bulb flow is missing from this choice because CreditCapture sets the body for it.
    if (const ITeamFlow* teamFlow = GFM_T())
        SetBodyMaterial(teamFlow->GetEmissionMateral(c));
    else if (const INewbieFlow* tutorial = INewbieFlow::Current())
        SetBodyMaterial(tutorial->bulbEmissionMateral());
    // The light goes on before the bots are sent searching below, because OnPlayerEnterServer
    // gives an unlit bulb to any searching bot that enters.
    if (Engine::SceneObject* light = bulbLight.Get())
        light->SetActive(true);
    CreditCapture(lastOwner, c);
    FloorGear::ClientRpc(*this, "RpcLightUpClient", Value(ObjectArray{{Value(occupierTeamIndex)}}));
    TellManagers(c);
    LogCapture(c);
    RedirectBotsToFind();
    if (BulbMgr_Level14* level14 = BulbMgr_Level14::Instance())
    {
        level14->OnOccupyComplete(*this, c);
        // A bulb with "top" in its object's name also keeps the numbers of the players who made
        // this capture.
        if (GetSceneObject()->GetName().find("top") != std::string::npos)
            OccupyPlayerNR = PlayerInOccupyNR;
    }
}

void Bulb::CreditCapture(int32_t lastOwner, int32_t c)
{
    if (ITeamFlow* teamFlow = GFM_T())
    {
        // The old owner pays only where a point can be retaken. With a score of 3 taken by team 1
        // from team 0, team 0 gets -3, team 1 gets +3 and each player on the point is credited 3.
        if (lastOwner != -1 && canReOccupy)
            teamFlow->AddGroupPoint(-score, lastOwner);
        teamFlow->AddGroupPoint(score, c);
        for (const int32_t nr : PlayerInOccupyNR)
            teamFlow->AddRelatePlayerScore(nr, score);
    }
    // Not an else: if both kinds of flow are present, both are credited.
    if (IBulbFlow* bulbFlow = IBulbFlow::Current())
    {
        if (bulbMaterialGroup.empty())
            SetBodyColour(bulbFlow->GetEmissionColor(c));
        else
            SetBodyMaterial(Entry(bulbMaterialGroup, c, "bulbMaterialGroup"));
        // Taking a bulb from another owner also counts one release for each capturing player who
        // has a character in play. The score below goes by player number and needs no character.
        if (lastOwner != -1 && canReOccupy)
        {
            bulbFlow->AddGroupPoint(-score, lastOwner);
            for (const int32_t nr : PlayerInOccupyNR)
                if (PlayerBase* character = Playing(nr))
                    bulbFlow->AddRelese(*character, 1);
        }
        bulbFlow->AddGroupPoint(score, c);
        for (const int32_t nr : PlayerInOccupyNR)
            bulbFlow->AddRelatePlayerScore(nr, score);
    }
}

void Bulb::TellManagers(int32_t)
{
    BulbManager* manager = BulbManager::Instance();
    if (manager == nullptr)
        return;
    manager->OneLightUp(*this);
    for (const int32_t nr : PlayerInOccupyNR)
        manager->AddOccupyCount(Playing(nr));
    // The flag belongs to the manager, so it covers all bulbs together: the first capture of one
    // with "Big" in its name gives the medal to everyone on the point, and later ones give none.
    if (GetSceneObject()->GetName().find("Big") != std::string::npos && manager->isFirstOccupyBigBubble)
    {
        manager->isFirstOccupyBigBubble = false;
        for (const int32_t nr : PlayerInOccupyNR)
            if (PlayerBase* character = Playing(nr))
                FloorGear::AwardMedal(*character, kFirstBigBulbMedal);
    }
}

void Bulb::LogCapture(int32_t c)
{
    Aclogger* log = Aclogger::instance;
    if (log == nullptr)
        return;
    for (const int32_t nr : PlayerInOccupyNR)
    {
        PlayerBase* character = Playing(nr);
        // The cast also fails for a null character, so both missing players and characters that
        // are not a Player are passed over.
        if (dynamic_cast<Player*>(character) == nullptr)
            continue;
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        const Engine::Vector3 at = GetTransform()->Position();
        // Two levels have a log entry of their own, each with different player data; on other
        // levels nothing is written.
        if (IsLevel("Level_Name_1011"))
        {
            if (record && record->BasicInfo())
                log->AcLogLevel11Light(ToAcLogProfile(*record->BasicInfo()), c, at);
        }
        else if (IsLevel("Level_Name_1014") && record)
            log->AcLogLevel14Light(record->UID(), c, at);
        // Ends the loop at the first Player found, so a capture is logged at most once however
        // many stood on the point.
        return;
    }
}

// Sends each bot still on the point back to searching, whatever its state, since this bulb is now
// taken.
void Bulb::RedirectBotsToFind()
{
    // Setting a bot's state may reach back into this bulb: walk a copy.
    const auto present = playerEnterTime;
    for (const auto& [who, time] : present)
    {
        (void)time;
        // A character may be gone by now, so each link down to the bot component is checked for
        // null.
        PlayerBase* character = who.Get();
        Engine::SceneObject* object = character != nullptr ? character->GetSceneObject() : nullptr;
        if (IOccupyBotInput* bot = object != nullptr ? object->GetComponent<IOccupyBotInput>() : nullptr)
            bot->SetOccupyState(OccupyState::Find);
    }
}

// ---------------- client handlers ----------------

void Bulb::RpcSetOccupyProgressBarColorClient(int32_t team)
{
    // A new capture has begun on a point that can be retaken, so the mark set by the last
    // RpcLightUpClient no longer holds.
    if (canReOccupy && isOccupyCompleteOnClient)
        isOccupyCompleteOnClient = false;
    Engine::MeshRenderer* ring = occupyRenderer.Get();
    if (ring == nullptr)
        return;
    auto colour = [ring](Engine::Color value)
    {
        if (auto material = ring->GetMaterial())
            material->SetColor(kRingColour, value);
    };
    if (const ITeamFlow* teamFlow = GFM_T())
    {
        if (auto material = teamFlow->GetTeamMateral(team))
            ring->SetSharedMaterial(material);
    }
    else if (IBulbFlow::Current() != nullptr)
    {
        // With a material list the team's entry is used and the fixed colours are not. Without
        // one, teams 0 and 1 turn red and blue and other teams leave the ring unchanged.
        if (!progressMaterialGroup.empty())
        {
            if (auto material = Entry(progressMaterialGroup, team, "progressMaterialGroup"))
                ring->SetSharedMaterial(material);
        }
        else if (team == 0)
            colour(kRed);
        else if (team == 1)
            colour(kBlue);
    }
    else
    {
        const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
        // The tutorial keeps the ring's own colour.
        if (flow != nullptr && flow->FlowType == GameFlowType::Newbie)
            return;
        // Outside the flows above the same team numbers mean other colours: 0 is green and 1 is
        // red.
        if (team == 0)
            colour(kGreen);
        else if (team == 1)
            colour(kRed);
    }
}

void Bulb::RpcOccupyProgressClient(float progress)
{
    // The number comes over the network, and NaN or infinity must not reach the material. Finite
    // values are passed on without clamping.
    if (!std::isfinite(progress))
        return;
    if (Engine::MeshRenderer* ring = occupyRenderer.Get())
        if (auto material = ring->GetMaterial())
            material->SetFloat(kProgress, progress);
}

void Bulb::RpcLightUpClient(int32_t team)
{
    if (team == -1)
    {
        ShowUnlit();
        // Writes this client's own progress to the ring, since ShowUnlit doesn't touch it.
        OccupyStay(true);
        return;
    }
    ShowTeamObjects(team);
    if (canReOccupy)
    {
        if (!needEmptyOccupy)
        {
            // The timer is changed before OccupyStay, so the progress written to the ring is read
            // after the change. The other branch keeps the same order with the full time.
            timer = 0.0f;
            isOccupyCompleteOnClient = true;
        }
        OccupyStay(true);
        // Comes after the ring update because it may copy the ring's colour.
        ShowStableRing(team);
    }
    else
    {
        timer = occupyTime;
        OccupyStay(true);
        isOccupyCompleteOnClient = true;
    }
    // Covers all three flows in one place, whereas on the server the bulb flow's body is set while
    // the points are credited.
    ShowOwnerBody(team);
    if (Engine::SceneObject* light = bulbLight.Get())
    {
        light->SetActive(true);
        // The light's material depends on the team; without an entry it keeps the one it has.
        if (auto* renderer = light->GetComponent<Engine::MeshRenderer>())
            if (auto material = Entry(bulbLightMaterialGroup, team, "bulbLightMaterialGroup"))
                renderer->SetSharedMaterial(material);
    }
}

void Bulb::RpcLightOffClient()
{
    // Only the light goes off. The body and the stable ring keep the owner's look, unlike in
    // ShowUnlit, but IsLit is false from here on.
    if (Engine::SceneObject* light = bulbLight.Get())
        light->SetActive(false);
}

void Bulb::RpcLightOff()
{
    FloorGear::ClientRpc(*this, "RpcLightOffClient");
}

void Bulb::Fields(Engine::FieldVisitor& f)
{
    OccupyGearBase::Fields(f);
    f.Field("occupyRenderer", occupyRenderer);
    f.Field("stableRenderer", stableRenderer);
    f.Field("bulbRenderer", bulbRenderer);
    f.Field("bulbLight", bulbLight);
    f.Field("isBigBulb", isBigBulb);
    f.Field("score", score);
    f.Field("groupIndex", groupIndex);
    // Material lists go through their names, so loading resolves them in the library; the other
    // members are passed to the visitor directly.
    MaterialList(f, "progressMaterialGroup", progressMaterialGroup);
    MaterialList(f, "stableMaterialGroup", stableMaterialGroup);
    Engine::MaterialField(f, "defaultBulbMaterial", defaultBulbMaterial);
    MaterialList(f, "bulbMaterialGroup", bulbMaterialGroup);
    MaterialList(f, "bulbLightMaterialGroup", bulbLightMaterialGroup);
    f.Field("teamBelongObject", teamBelongObject);
}

} // namespace Wobbly
