/*
 * Runs a capture zone that teams fill by standing in it. Enter and exit calls keep a list of who
 * is inside and a head count per team; once the game has started, the server tick turns those
 * counts into progress on timer, either capturing for one team or draining an owner's hold.
 * Clients do not count anybody: they receive a direction and a speed index when the mode changes
 * and advance their own timer from these. Derived gears react through OccupyEnter, OccupyStay,
 * OccupyExit and OccupyComplete.
 */
#include "gear/modes/capture/OccupyGearBase.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/modes/capture/CaptureLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "net/room/wire/Value.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"

#include <algorithm>
#include <string>

namespace Wobbly
{
namespace
{
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

// One total for the whole process, shared by all gears and never reset, so compare two readings
// instead of expecting an absolute value.
uint64_t gRefusedTeamIndices = 0;
constexpr int32_t kDefaultTeamCount = 4;
} // namespace

OccupyGearBase::OccupyGearBase() = default;
OccupyGearBase::~OccupyGearBase() = default;

uint64_t OccupyGearBase::RefusedTeamIndices()
{
    return gRefusedTeamIndices;
}

ITeamFlow* OccupyGearBase::GFM_T()
{
    return ITeamFlow::Current();
}

float OccupyGearBase::GameClock()
{
    return Engine::Time::TimeSinceStart();
}

void OccupyGearBase::OnCreated()
{
    CorvidGearBase::OnCreated();
    const IBulbFlow* bulbFlow = IBulbFlow::Current();
    // The number of teams is fixed here, so a bulb flow has to be current before the gear is
    // created; otherwise four slots are used. A negative count becomes 0, and then no team is in
    // range.
    const int32_t teams = bulbFlow != nullptr ? std::max(bulbFlow->TeamCount(), 0) : kDefaultTeamCount;
    teamMemberCount.assign(static_cast<size_t>(teams), 0);
    _counted.reserve(16);
    playerEnterTime.reserve(16);
    PlayerInOccupyNR.reserve(16);
}

void OccupyGearBase::OnActivated()
{
    CorvidGearBase::OnActivated();
    // A subscription id of 0 means not subscribed. Testing it together with _gameStart prevents a
    // second handler on reactivation and a pointless one after the start.
    if (_gameStartSubscription == 0 && !_gameStart)
        _gameStartSubscription = GameEventAdapter::OnServerGameStart.Add([this] { OnServerGameStart(); });
}

void OccupyGearBase::OnDeactivated()
{
    CorvidGearBase::OnDeactivated();
    // The handler captures this, so it must not stay registered while the gear is inactive.
    if (_gameStartSubscription != 0)
        GameEventAdapter::OnServerGameStart.Remove(_gameStartSubscription);
    _gameStartSubscription = 0;
}

void OccupyGearBase::OnServerGameStart()
{
    // The start is needed once only, so the handler unsubscribes itself. _gameStart then stays set
    // and opens UpdateGearOrientation.
    if (_gameStartSubscription != 0)
        GameEventAdapter::OnServerGameStart.Remove(_gameStartSubscription);
    _gameStartSubscription = 0;
    _gameStart = true;
}

int32_t OccupyGearBase::TeamIndexOf(const PlayerBase& character) const
{
    // The team flow is asked first, then the bulb flow. With neither, the object name decides: a
    // name containing "Guard" is team 1 and any other is team 0.
    if (const ITeamFlow* team = GFM_T())
        return team->GetPlayerTeamIndex(character);
    if (const IBulbFlow* bulb = IBulbFlow::Current())
        return bulb->GetPlayerTeamIndex(character);
    const Engine::SceneObject* object = character.GetSceneObject();
    return object != nullptr && object->GetName().find("Guard") != std::string::npos ? 1 : 0;
}

bool OccupyGearBase::TeamInRange(int32_t team) const
{
    return team >= 0 && static_cast<size_t>(team) < teamMemberCount.size();
}

int32_t OccupyGearBase::CountOf(int32_t team) const
{
    return TeamInRange(team) ? teamMemberCount[static_cast<size_t>(team)] : 0;
}

bool OccupyGearBase::IgnoresEntries() const
{
    // A gear that can be retaken listens at all times. Otherwise entries and exits are both
    // ignored once it is occupied, or while a team flow exists and play is not running.
    if (canReOccupy)
        return false;
    return isOccupied || (GFM_T() != nullptr && !CaptureFlow::IsGaming());
}

float OccupyGearBase::EnterTimeOf(const PlayerBase& character) const
{
    for (const auto& [who, time] : playerEnterTime)
        if (who.Get() == &character)
            return time;
    // Negative means no recorded time, which OnPlayerEnterServer uses to keep the first entry time
    // of a character already in the list.
    return -1.0f;
}

void OccupyGearBase::OnPlayerEnterServer(PlayerBase& player)
{
    if (IgnoresEntries())
        return;
    PlayerBase* character = nullptr;
    int32_t team = -1;
    const int32_t nr = player.GetPlayerNr();
    const bool listed =
        std::find(PlayerInOccupyNR.begin(), PlayerInOccupyNR.end(), nr) != PlayerInOccupyNR.end();
    Engine::SceneObject* object = player.GetSceneObject();
    // A guide character is counted without asking the roster and always for team 0. The true flag
    // in its record makes DropGoneCharacters skip the roster check for it as well.
    if (object != nullptr && object->GetComponent<IGuideCharacterInput>() != nullptr)
    {
        if (listed)
            return;
        character = &player;
        team = 0;
        PlayerInOccupyNR.push_back(nr);
        _counted.push_back({nr, Engine::Ref<PlayerBase>(character), team, true});
    }
    else
    {
        PlayerManager* roster = PlayerManager::Instance();
        character = roster != nullptr ? roster->GetPlayingPlayer(nr) : nullptr;
        // An already listed number is ignored, so a repeated enter call cannot raise the head
        // count twice.
        if (character == nullptr || listed)
            return;
        team = TeamIndexOf(*character);
        // A team beyond the table is refused before anything is recorded, so a later exit finds no
        // entry and changes nothing. With four slots, index 4 is refused.
        if (team >= 0 && !TeamInRange(team))
        {
            ++gRefusedTeamIndices;
            Engine::Log::Warning("OccupyGearBase " + GetSceneObject()->GetName() + ": team index " +
                                 std::to_string(team) + " of player " + std::to_string(nr) +
                                 " is outside its team counts; not counted");
            return;
        }
        // A player whose flow reports no team is listed but not counted. The record keeps the
        // negative team, which lets CountOut remove it later without touching the counts.
        PlayerInOccupyNR.push_back(nr);
        _counted.push_back({nr, Engine::Ref<PlayerBase>(character), team});
        if (team < 0 && (GFM_T() != nullptr || IBulbFlow::Current() != nullptr))
            return;
    }
    if (!TeamInRange(team))
        return;
    ++teamMemberCount[static_cast<size_t>(team)];
    if (EnterTimeOf(*character) < 0.0f)
        playerEnterTime.emplace_back(Engine::Ref<PlayerBase>(character), GameClock());
    OccupyEnter();
}

void OccupyGearBase::OnPlayerExitServer(PlayerBase& player)
{
    if (IgnoresEntries())
        return;
    PlayerManager* roster = PlayerManager::Instance();
    PlayerBase* character = roster != nullptr ? roster->GetPlayingPlayer(player.GetPlayerNr()) : nullptr;
    if (character == nullptr)
        return;
    const int32_t nr = character->GetPlayerNr();
    const auto counted =
        std::find_if(_counted.begin(), _counted.end(), [nr](const Counted& c) { return c.nr == nr; });
    // Only somebody whose entry was recorded can leave, which keeps exits from lowering a count
    // they never raised.
    if (counted == _counted.end())
        return;
    const int32_t team = TeamIndexOf(*character);
    if (team >= 0 && !TeamInRange(team))
    {
        // Its team changed while inside: it leaves with the team it was counted in.
        CountOut(static_cast<size_t>(counted - _counted.begin()), counted->team);
        return;
    }
    CountOut(static_cast<size_t>(counted - _counted.begin()), team);
}

void OccupyGearBase::CountOut(size_t countedIndex, int32_t team)
{
    // Copied, not referenced, because the erase on the next line would invalidate a reference that
    // is still needed below.
    const Counted gone = _counted[countedIndex];
    _counted.erase(_counted.begin() + static_cast<std::ptrdiff_t>(countedIndex));
    PlayerInOccupyNR.erase(std::remove(PlayerInOccupyNR.begin(), PlayerInOccupyNR.end(), gone.nr),
                           PlayerInOccupyNR.end());
    if (team < 0 && (GFM_T() != nullptr || IBulbFlow::Current() != nullptr))
        return;
    // Whoever was listed without a team never raised a count, so nothing is lowered and OccupyExit
    // is not called.
    if (!TeamInRange(team) || gone.team < 0)
        return;
    teamMemberCount[static_cast<size_t>(team)] = std::max(0, teamMemberCount[static_cast<size_t>(team)] - 1);
    RemoveEnterTime(gone.character.Get());
    OccupyExit();
}

void OccupyGearBase::RemoveEnterTime(const PlayerBase* character)
{
    // Also clears entries whose character no longer exists, so dead references do not pile up.
    playerEnterTime.erase(std::remove_if(playerEnterTime.begin(), playerEnterTime.end(),
                                         [character](const auto& entry)
                                         { return entry.first.Get() == character || !entry.first; }),
                          playerEnterTime.end());
}

void OccupyGearBase::DropGoneCharacters()
{
    const PlayerManager* roster = PlayerManager::Instance();
    // Walks backwards because CountOut erases the entry at i; the entries still to be visited keep
    // their indices.
    for (size_t i = _counted.size(); i-- > 0;)
    {
        const Counted& c = _counted[i];
        const PlayerBase* character = c.character.Get();
        const Engine::SceneObject* object = character != nullptr ? character->GetSceneObject() : nullptr;
        bool playing = object != nullptr && object->ActiveInHierarchy();
        // The roster must still return this very character for the number. If the player now has a
        // different character, the old one is counted out.
        if (playing && !c.guide)
            playing = roster != nullptr && roster->GetPlayingPlayer(c.nr) == character;
        if (!playing)
            CountOut(i, c.team);
    }
}

int32_t OccupyGearBase::GetNextAvailableTeamIndex() const
{
    const float now = GameClock();
    const PlayerBase* earliest = nullptr;
    float earliestTime = 0.0f;
    for (const auto& [who, time] : playerEnterTime)
    {
        // An entry stamped with the current clock reading does not qualify yet, so a player
        // arriving in this same instant can be picked only once the clock has moved on.
        if (!who || time >= now)
            continue;
        // The strict comparison lets the entry added first win when two times are equal.
        if (earliest == nullptr || time < earliestTime)
        {
            earliest = who.Get();
            earliestTime = time;
        }
    }
    if (earliest == nullptr)
        return -1;
    // The bulb flow has precedence here, the reverse of the order in TeamIndexOf.
    if (const IBulbFlow* bulb = IBulbFlow::Current())
        return bulb->GetPlayerTeamIndex(*earliest);
    return TeamIndexOf(*earliest);
}

void OccupyGearBase::RpcClientProgress(bool shouldIncrease, int32_t speedIndex)
{
    FloorGear::ClientRpc(*this, "RpcUpdateProgressClient",
                         Value(ObjectArray{{Value(shouldIncrease), Value(speedIndex)}}));
}

void OccupyGearBase::RpcUpdateProgressClient(bool shouldIncrease, int32_t speedIndex)
{
    shouldIncreaseOnClient = shouldIncrease;
    speedIndexOnClient = speedIndex;
}

void OccupyGearBase::UpdateGearOrientation(float deltaTime)
{
    if (!_gameStart || (isOccupied && !canReOccupy))
        return;
    // Must run before either tick, since both decide from the head counts and a vanished character
    // would otherwise go on holding the zone.
    DropGoneCharacters();
    if (needEmptyOccupy && isOccupied)
        NeutralisingTick(deltaTime);
    else
        CaptureTick(deltaTime);
}

void OccupyGearBase::NeutralisingTick(float deltaTime)
{
    const int32_t owner = occupyOwner;
    bool anyPresent = false;
    bool otherPresent = false;
    for (size_t t = 0; t < teamMemberCount.size(); ++t)
    {
        if (teamMemberCount[t] <= 0)
            continue;
        anyPresent = true;
        if (static_cast<int32_t>(t) != owner)
            otherPresent = true;
    }
    const bool ownerPresent = CountOf(owner) > 0;
    // With owner 0, counts {0, 2} drain the hold, {1, 1} keep it where it is, and {1, 0} or {0, 0}
    // refill it.
    const bool draining = anyPresent && !ownerPresent;
    const bool holding = !draining && otherPresent && ownerPresent;
    if (draining)
    {
        timer -= emptyOccupySpeed * deltaTime;
        // Clients are told only when the mode changes, because they continue at the last announced
        // rate by themselves.
        if (!lastFrameShouldEmptyOccupy)
            RpcClientProgress(true, kDrainIndex);
        if (timer <= 0.0f)
        {
            isOccupied = false;
            // OccupyComplete runs while occupyOwner still names the old owner and isOccupied is
            // already false. The -1 says that no team takes over.
            OccupyComplete(owner, -1);
            occupyOwner = -1;
            timer = 0.0f;
            return;
        }
        timer = std::max(timer, 0.0f);
    }
    else if (holding)
    {
        if (lastFrameShouldEmptyOccupy || !lastFrameShouldStayOccupy)
            RpcClientProgress(false, kHoldIndex);
    }
    else
    {
        // Refilling stops at occupyTime, so a long undisturbed hold does not make the next drain
        // take longer.
        timer = std::min(timer + emptyOccupySpeed * deltaTime, occupyTime);
        if (lastFrameShouldEmptyOccupy || lastFrameShouldStayOccupy)
            RpcClientProgress(false, kRefillIndex);
    }
    lastFrameShouldEmptyOccupy = draining;
    lastFrameShouldStayOccupy = holding;
    OccupyStay(timer != lastTimer);
    lastTimer = timer;
    preOccupierTeamIndex = occupierTeamIndex;
}

void OccupyGearBase::CaptureTick(float deltaTime)
{
    int32_t present = 0;
    for (const int32_t count : teamMemberCount)
        present += count > 0 ? 1 : 0;
    bool chosen = false;
    // A new occupier is chosen only at zero progress and with a single team inside. The exact
    // comparison works because decay and completion assign a plain 0 to timer. A rival therefore
    // has to wait until the progress left by an absent team has run out.
    if (present == 1 && (occupierTeamIndex == -1 || CountOf(occupierTeamIndex) == 0) && timer == 0.0f)
    {
        occupierTeamIndex = GetNextAvailableTeamIndex();
        chosen = true;
    }
    const bool same = preOccupierTeamIndex == -1 || preOccupierTeamIndex == occupierTeamIndex;
    const bool occIn = occupierTeamIndex != -1 && CountOf(occupierTeamIndex) > 0;
    // With occupier 0, counts {2, 0} capture, {2, 1} freeze the progress and {0, 1} let it decay.
    // The current owner does not capture its own zone again.
    const bool capturing = present == 1 && same && occIn && occupierTeamIndex != occupyOwner;
    if (chosen && occupierTeamIndex != -1)
        OccupyEnter();
    if (capturing)
    {
        // The head count selects the rate, and larger groups share the last entry. With rates {-1,
        // 1, 2}, two members and a tick of 0.02 add 0.04; five members also use index 2.
        const int32_t k =
            std::clamp(CountOf(occupierTeamIndex), 0, static_cast<int32_t>(multiOccupySpeed.size()) - 1);
        timer += multiOccupySpeed[static_cast<size_t>(k)] * deltaTime;
        // A change in head count changes the rate, so it is announced even though the direction
        // stays the same.
        if (!lastFrameShouldIncrease || k != lastFrameMemeberCount)
            RpcClientProgress(true, k);
        lastFrameMemeberCount = k;
        if (timer >= occupyTime)
        {
            isOccupied = true;
            // Receives the previous owner and the new one, so it has to come before occupyOwner is
            // overwritten.
            OccupyComplete(occupyOwner, occupierTeamIndex);
            occupyOwner = occupierTeamIndex;
            // A zone that must be emptied first starts with a full timer for NeutralisingTick to
            // drain; otherwise progress restarts from 0.
            timer = needEmptyOccupy ? occupyTime : 0.0f;
            return;
        }
        timer = std::min(timer, occupyTime);
    }
    else
    {
        if (lastFrameShouldIncrease)
            RpcClientProgress(false, occIn ? kFrozenIndex : kDecayIndex);
        if (occupierTeamIndex != -1)
        {
            const int32_t c = CountOf(occupierTeamIndex);
            // Catches the occupier's return or departure while nobody captures, for example when
            // it leaves a contested zone to its rival and frozen progress begins to decay.
            if (c > 0 && lastFrameMemeberCount == 0)
                RpcClientProgress(false, kFrozenIndex);
            if (c == 0 && lastFrameMemeberCount != 0)
                RpcClientProgress(false, kDecayIndex);
            lastFrameMemeberCount = c;
        }
        // Entry 0 is the rate for an absent occupier and is added, so it has to be negative for
        // progress to fall.
        if (!occIn)
            timer += multiOccupySpeed[0] * deltaTime;
        timer = std::max(timer, 0.0f);
        // Reaching zero releases the claim, which lets the next tick choose another team.
        if (timer == 0.0f)
            occupierTeamIndex = -1;
    }
    // A frozen zone with its occupier inside still reports true, although timer has not moved.
    OccupyStay(occIn && !capturing ? true : timer != lastTimer);
    lastTimer = timer;
    lastFrameShouldIncrease = capturing;
    preOccupierTeamIndex = occupierTeamIndex;
}

void OccupyGearBase::UpdateGearPresentation(float deltaTime)
{
    // The server's timer is already advanced by the ticks; running this there too would count the
    // time twice.
    if (isServer() || isOccupyCompleteOnClient)
        return;
    const int32_t index = speedIndexOnClient;
    // Negative indices are the modes of an owned zone and use emptyOccupySpeed: drain lowers the
    // timer, hold leaves it and the remaining case refills it. Other indices follow the rates of
    // CaptureTick.
    if (index < 0)
    {
        if (index == kDrainIndex)
            timer = std::clamp(timer - emptyOccupySpeed * deltaTime, 0.0f, occupyTime);
        else if (index != kHoldIndex)
            timer = std::clamp(timer + emptyOccupySpeed * deltaTime, 0.0f, occupyTime);
    }
    else if (shouldIncreaseOnClient)
    {
        // Only the upper end needs limiting, because negative indices were handled in the branch
        // above.
        const size_t k =
            static_cast<size_t>(std::min<int32_t>(index, static_cast<int32_t>(multiOccupySpeed.size()) - 1));
        timer = std::clamp(timer + multiOccupySpeed[k] * deltaTime, 0.0f, occupyTime);
    }
    else if (index == kDecayIndex)
        timer = std::max(timer + multiOccupySpeed[0] * deltaTime, 0.0f);
    OccupyStay(index == kFrozenIndex ? true : timer != lastTimerOnClient);
    lastTimerOnClient = timer;
}

void OccupyGearBase::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("canReOccupy", canReOccupy);
    f.Field("needEmptyOccupy", needEmptyOccupy);
    f.Field("occupyTime", occupyTime);
    f.Field("emptyOccupySpeed", emptyOccupySpeed);
    // The visitor works on a copy, and only entries present in both lists are written back. A
    // shorter list leaves the remaining rates unchanged, and surplus values are ignored.
    std::vector<float> speeds(multiOccupySpeed.begin(), multiOccupySpeed.end());
    f.Field("multiOccupySpeed", speeds);
    for (size_t i = 0; i < multiOccupySpeed.size() && i < speeds.size(); ++i)
        multiOccupySpeed[i] = speeds[i];
}

} // namespace Wobbly
