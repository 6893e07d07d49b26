#pragma once
// What the two-side flows (uneven groups, cannon hunt, hunt) share: a side's live members, moving a
// character onto its start point (a phone's own character by a call to that phone only), and the one
// settlement rule of a small side that hunts a large one. Main thread only.
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "match/GameModeController.h"
#include "match/MatchCalls.h"
#include "modes/LevelFlowHelpers.h"
#include "modes/team/TeamRecords.h"
#include "net/room/wire/Value.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/respawn/SavePoint.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvid::Network
{
class Player;
} // namespace Corvid::Network

namespace Wobbly::SideFlow
{

using Profile = std::shared_ptr<PlayerBasicInfo>;

inline bool Holds(const TeamProperty& side, const PlayerBase& character)
{
    return std::any_of(side.teamPlayerList.begin(), side.teamPlayerList.end(),
                       [&](const Engine::Ref<PlayerBase>& member) { return member.Get() == &character; });
}

// False when the character was no member.
inline bool Remove(TeamProperty& side, const PlayerBase& character)
{
    const auto before = side.teamPlayerList.size();
    std::erase_if(side.teamPlayerList,
                  [&](const Engine::Ref<PlayerBase>& member) { return member.Get() == &character; });
    return side.teamPlayerList.size() != before;
}

// The members whose characters still exist, in list order.
inline std::vector<PlayerBase*> Members(const TeamProperty& side)
{
    std::vector<PlayerBase*> members;
    members.reserve(side.teamPlayerList.size());
    for (const Engine::Ref<PlayerBase>& member : side.teamPlayerList)
        if (PlayerBase* character = member.Get())
            members.push_back(character);
    return members;
}

inline int32_t LiveCount(const TeamProperty& side)
{
    return static_cast<int32_t>(std::count_if(side.teamPlayerList.begin(), side.teamPlayerList.end(),
                                              [](const Engine::Ref<PlayerBase>& m)
                                              { return m.Get() != nullptr; }));
}

// A bot, the local character and a character without a phone are moved here; a phone's character by
// "TargetRpcSetPosition" to that phone only. The point's save point, when it has one, becomes the
// character's.
inline void MoveToStart(PlayerBase& character, Corvid::Network::Player* participant, Engine::Transform& point)
{
    const Engine::Vector3 position = point.Position();
    const Engine::Quaternion rotation = point.Rotation();
    if (!LevelFlow::IsHuman(character) || character.isLocalPlayer() || character.IsCommandEnabled() ||
        participant == nullptr)
        character.SetPosition(position, rotation);
    else
        character.TargetRpc(
            "TargetRpcSetPosition", participant,
            MatchCalls::Args(
                Corvid::Network::CorvidVector3{position.x, position.y, position.z},
                Corvid::Network::CorvidQuaternion{rotation.x, rotation.y, rotation.z, rotation.w}));
    if (SavePoint* save = point.GetSceneObject()->GetComponent<SavePoint>())
        if (auto* reset = character.GetComponent<ResetBehaviourBase>())
            reset->SetSavePoint(save);
}

inline bool Listed(const std::vector<Profile>& list, const Profile& profile)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const Profile& p) { return p && p->UID == profile->UID; });
}

// The result of a large side hunted by a small one. The large side empty: the small side wins and the
// put-out members (already in the losers) lose. Otherwise the large side wins whole: the put-out
// members move to the winners, each remaining member takes the next order number; the small side
// loses. Leavers are settled with their own side. Both lists by order number, highest first.
inline void SettleSides(GameModeController& mode, const std::vector<PlayerBase*>& small,
                        const std::vector<PlayerBase*>& large,
                        const std::array<std::vector<Profile>, 2>& leavers, int32_t& innerScore)
{
    constexpr size_t kLarge = 0;
    constexpr size_t kSmall = 1;
    const int64_t now = Engine::Time::UnixTimeMs();
    std::vector<Profile>& winners = mode.WinnersInfo;
    std::vector<Profile>& losers = mode.LosersInfo;
    winners.clear();
    const auto add = [now](std::vector<Profile>& list, const Profile& profile)
    {
        if (!profile || Listed(list, profile))
            return;
        profile->QuitTime = now;
        list.push_back(profile);
    };
    if (large.empty())
    {
        for (PlayerBase* member : small)
            add(winners, LevelFlow::ProfileOf(*member));
        for (const Profile& leaver : leavers[kSmall])
            add(winners, leaver);
        for (const Profile& leaver : leavers[kLarge])
            add(losers, leaver);
    }
    else
    {
        winners = losers;
        losers.clear();
        for (PlayerBase* member : large)
        {
            const Profile profile = LevelFlow::ProfileOf(*member);
            if (!profile)
                continue;
            profile->InnerScore = innerScore++;
            add(winners, profile);
        }
        for (const Profile& leaver : leavers[kLarge])
            add(winners, leaver);
        for (PlayerBase* member : small)
            add(losers, LevelFlow::ProfileOf(*member));
        for (const Profile& leaver : leavers[kSmall])
            add(losers, leaver);
    }
    const auto byScore = [](const Profile& a, const Profile& b) { return a->InnerScore > b->InnerScore; };
    std::stable_sort(winners.begin(), winners.end(), byScore);
    std::stable_sort(losers.begin(), losers.end(), byScore);
}

} // namespace Wobbly::SideFlow
