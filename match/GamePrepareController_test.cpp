#include "match/GamePrepareController.h"

#include <gtest/gtest.h>

#include "match/AuthMessages.h"
#include "match/GameFlowTestSupport.h"
#include "net/objects/adaptor/CorvidNetworkAuthenticator.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "net/room/protocol/CustomEvent.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Testing::TestHuman;

constexpr float kFrame = 0.25f;

// Phones as the battle server sees them: a phone enters the server's room, sends its authentication
// request (no backend, so it is answered at once), and its character starts once the level scene has
// loaded on the phone, CLIENT_DELAY_LOAD_SCENE seconds after the scene-load signal. A refused phone's
// connection is closed, so it leaves the room.
class WaitingRoomTest : public Testing::BattleFixture
{
protected:
    struct Phone
    {
        int32_t actor = 0;
        bool accepted = false;
        // The frame its character starts; -1 for a phone that never makes one.
        int32_t characterFrame = -1;
        bool started = false;
    };

    void SetUp() override
    {
        BattleFixture::SetUp();
        // A bot provider that removes bots as the spawner does: the object goes at the end of the frame.
        bots.deferredDespawn = true;
    }

    // A level of `places` places whose bots come one a second up to `botNum`.
    void Level(int32_t places, int32_t botNum)
    {
        config().relaxConfig.relaxLevels = {RelaxLevel(1, "big_level", places, 1, false)};
        config().relaxConfig.aiNum = botNum;
        WriteLevel("big_level", R"("gameDuration": 60)");
        Battle(RuntimeType::server);
        ASSERT_TRUE(FramesUntil([] { return CorvidNetwork::InRoom(); }));
        manager->authenticator->OnServerAuthenticated.Add([this] { ++accepts; });
    }

    void Join(bool makesCharacter = true)
    {
        Corvid::Network::Room* room = CorvidNetwork::CurrentRoom();
        Phone phone;
        phone.actor = CorvidNetwork::LocalActorNumber() + 1 + static_cast<int32_t>(phones.size());
        room->StorePlayer(std::make_shared<Corvid::Network::Player>("phone", phone.actor, false));

        AuthRequestMessage request;
        request.authUID = 5000 + static_cast<uint64_t>(phone.actor);
        request.fromPlayerAr = phone.actor;
        Corvid::Network::CustomEvent event;
        event.senderActorNr = phone.actor;
        event.EventCode = Corvid::Network::EventCodeType::ClientAuthRequest;
        event.EventContent = Corvid::Network::Value(Corvid::Network::CustomObject{std::any(request)});
        const int before = accepts;
        manager->authenticator->OnMessageEvent(event);
        phone.accepted = accepts > before;
        if (!phone.accepted)
            room->RemovePlayer(phone.actor);
        else if (makesCharacter)
            // Phones load at slightly different speeds: one frame apart.
            phone.characterFrame =
                Engine::Time::FrameCount() +
                static_cast<int32_t>(GameFlowController::CLIENT_DELAY_LOAD_SCENE / kFrame) +
                static_cast<int32_t>(phones.size());
        phones.push_back(phone);
    }

    // One frame: the characters that are due start; the highest playing count is kept.
    void Frame()
    {
        for (Phone& phone : phones)
        {
            if (!phone.started && phone.characterFrame >= 0 &&
                Engine::Time::FrameCount() >= phone.characterFrame)
            {
                phone.started = true;
                TestHuman::Join(phone.actor);
            }
        }
        Frames(1, kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        mostPlaying = std::max(mostPlaying, roster->TotalPlaying());
    }
    template <class F> bool FramesWhile(F condition, int limit)
    {
        for (int i = 0; i < limit && condition(); ++i)
            Frame();
        return !condition();
    }
    int32_t Accepted() const
    {
        return static_cast<int32_t>(
            std::count_if(phones.begin(), phones.end(), [](const Phone& phone) { return phone.accepted; }));
    }

    std::vector<Phone> phones;
    int accepts = 0;
    int32_t mostPlaying = 0;
};

struct JoinCase
{
    const char* moment;
    int32_t places;
    int32_t botNum;
    // The phones join when this many bots are in (0: as soon as the room is open, before the level).
    int32_t botsAtJoin;
    int32_t phones;
};

void PrintTo(const JoinCase& c, std::ostream* out)
{
    *out << c.moment;
}

class PhonesJoiningTest : public WaitingRoomTest, public ::testing::WithParamInterface<JoinCase>
{
};

// The fault this guards: bots filled the places of phones that had joined but whose characters had not
// started yet; once those characters came the roster held more than the places and the battle waited
// for ever.
TEST_P(PhonesJoiningTest, NeverLeaveTheBattleWaitingNorPlayBeyondThePlaces)
{
    const JoinCase& c = GetParam();
    Level(c.places, c.botNum);
    ASSERT_TRUE(FramesWhile([&] { return roster->AiCount() < c.botsAtJoin; }, 200));
    for (int32_t i = 0; i < c.phones; ++i)
        Join();
    ASSERT_TRUE(FramesWhile([this] { return controller->IsWaiting(); }, 400))
        << roster->TotalPlaying() << " playing of " << c.places << ", " << roster->AiCount() << " bots";

    const int32_t admitted = std::min(c.phones, c.places);
    EXPECT_EQ(Accepted(), admitted) << "a phone beyond the places is refused while the battle waits";
    EXPECT_LE(mostPlaying, c.places) << "never more playing than places";
    EXPECT_EQ(roster->TotalPlaying(), c.places);
    EXPECT_EQ(roster->UserCount(), admitted) << "every admitted phone plays";
    EXPECT_EQ(controller->ModeController().UserCountAtStart, admitted);
    EXPECT_EQ(roster->AiCount(), c.places - admitted);
}

INSTANTIATE_TEST_SUITE_P(Moments, PhonesJoiningTest,
                         ::testing::Values(JoinCase{"BeforeTheFillNearlyFillingThePlaces", 10, 10, 0, 9},
                                           JoinCase{"BeforeTheFill", 10, 10, 0, 3},
                                           JoinCase{"DuringTheFill", 10, 10, 4, 3},
                                           JoinCase{"WhenOnePlaceIsLeft", 10, 10, 9, 3},
                                           JoinCase{"AfterTheFillIntoPlacesBotsHold", 10, 7, 7, 5},
                                           JoinCase{"MorePhonesThanPlaces", 10, 10, 2, 12}),
                         [](const ::testing::TestParamInfo<JoinCase>& info)
                         { return std::string(info.param.moment); });

TEST_F(WaitingRoomTest, APhoneThatNeverMakesItsCharacterHoldsItsPlaceOnlyForAWhile)
{
    Level(10, 10);
    Join(/*makesCharacter=*/false);
    const int32_t joined = Engine::Time::FrameCount();
    ASSERT_TRUE(FramesWhile([this] { return roster->AiCount() < 9; }, 200));
    Frames(8, kFrame);
    EXPECT_EQ(roster->AiCount(), 9) << "the last place is the phone's";
    EXPECT_TRUE(controller->IsWaiting());

    ASSERT_TRUE(FramesWhile([this] { return controller->IsWaiting(); }, 400));
    EXPECT_GE((Engine::Time::FrameCount() - joined) * kFrame, GamePrepareController::kJoinHoldSeconds);
    EXPECT_EQ(roster->AiCount(), 10);
}

TEST_F(WaitingRoomTest, MoreHumansThanPlacesStillStartTheBattle)
{
    // Humans that came in beyond the places (no bot left to make way for them) are not sent away by the
    // waiting; the battle starts with them rather than wait for a count it can no longer reach.
    config().relaxConfig.autoAddAI = false;
    Level(4, 0);
    for (int32_t actor = 2; actor <= 6; ++actor)
        TestHuman::Join(actor);
    ASSERT_TRUE(FramesWhile([this] { return controller->IsWaiting(); }, 40));
    EXPECT_EQ(controller->ModeController().UserCountAtStart, 5);
}

} // namespace
} // namespace Wobbly
