#include "match/GameFlowController.h"

#include <gtest/gtest.h>

#include "match/BattleClientTestSupport.h"
#include "match/common/GameEventAdapter.h"
#include "net/room/model/Room.h"
#include "player/character/Player.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/respawn/SavePoint.h"

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetwork;
using Corvid::Network::RpcTarget;

// What the phone's controller raises on the event hub, in order.
class HubRecorder
{
public:
    HubRecorder()
    {
        _ids.push_back({&GameEventAdapter::OnClientAuthenticated,
                        GameEventAdapter::OnClientAuthenticated.Add([this] { events.push_back("authenticated"); })});
        _ids.push_back({&GameEventAdapter::OnStartClient,
                        GameEventAdapter::OnStartClient.Add([this] { events.push_back("start client"); })});
        _ids.push_back({&GameEventAdapter::OnAsyncSceneLoaded,
                        GameEventAdapter::OnAsyncSceneLoaded.Add([this] { events.push_back("scene loaded"); })});
        _ids.push_back({&GameEventAdapter::OnNetworkError,
                        GameEventAdapter::OnNetworkError.Add([this] { events.push_back("network error"); })});
        _ids.push_back({&GameEventAdapter::OnClientGameOver,
                        GameEventAdapter::OnClientGameOver.Add(
                            [this]
                            {
                                events.push_back("game over");
                                gameOverAt = Engine::Time::TimeSinceStartAsDouble();
                            })});
        _errorId = GameEventAdapter::OnAuthResponseError.Add([this](int32_t code) { refusals.push_back(code); });
        _dropId = GameEventAdapter::OnDisconnected.Add([this](Corvid::Network::DisconnectCause)
                                                       { events.push_back("disconnected"); });
        _levelId = GameEventAdapter::OnClientLevelCompleted.Add([this](const std::string& text)
                                                                { results.push_back(text); });
    }
    ~HubRecorder()
    {
        for (auto& [event, id] : _ids)
            event->Remove(id);
        GameEventAdapter::OnAuthResponseError.Remove(_errorId);
        GameEventAdapter::OnDisconnected.Remove(_dropId);
        GameEventAdapter::OnClientLevelCompleted.Remove(_levelId);
    }
    int Count(const std::string& event) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    std::vector<std::string> events;
    std::vector<int32_t> refusals;
    std::vector<std::string> results;
    double gameOverAt = -1.0;

private:
    std::vector<std::pair<GameEvent<>*, uint64_t>> _ids;
    uint64_t _errorId = 0;
    uint64_t _dropId = 0;
    uint64_t _levelId = 0;
};

class BattleClientTest : public Testing::BattleClientFixture
{
protected:
    // The server's side up to the phone's entry: the match, the buffered load signal, then the phone's
    // battle object, its join and the start index the server gives it.
    void EnterBattle(bool independent, int32_t startIndex)
    {
        PublishMatch(independent);
        SendToPhones("RpcReadyToLoadGameScene", {}, RpcTarget::OthersBuffered);
        PhoneBattle();
        ASSERT_TRUE(PumpUntil([] { return PhoneActor() > 0; })) << "the phone joins";
        ASSERT_TRUE(PumpUntil([&] { return ServerSees(PhoneActor()); }));
        SendTo(PhoneActor(), "RpcSyncStartPositionIndex", MatchCalls::Args(startIndex));
    }
    bool LevelIn()
    {
        return PumpUntil([] { return Flow() != nullptr && Flow()->IsInitCompleted(); });
    }
    static CorvidGameFlowManager* Flow() { return CorvidGameFlowManager::instance; }
    static Engine::Transform* StartPoint(int32_t index)
    {
        return CorvidGameFlowManager::GetStartPosition(index);
    }
    Player* Character() const { return dynamic_cast<Player*>(controller->LocalPlayer()); }
};

// ---------------- own character ----------------

struct CharacterCase
{
    const char* name;
    bool independent;
    uint8_t answer;
    int32_t startIndex;
    bool placed;
    // Start point whose position and save point the character takes; -1: the origin, none.
    int32_t at;
};

class OwnCharacterTest : public BattleClientTest, public ::testing::WithParamInterface<CharacterCase>
{
};

TEST_P(OwnCharacterTest, ThePhonePlacesItsCharacterWhereTheServerSaysOnceItMayEnter)
{
    const CharacterCase& c = GetParam();
    HubRecorder hub;
    serverAuthenticator->answer = c.answer;
    serverAuthenticator->hold = !c.independent;
    EnterBattle(c.independent, c.startIndex);
    ASSERT_TRUE(LevelIn()) << "the level scene loads 8 s after the signal";
    EXPECT_EQ(hub.Count("scene loaded"), 1);

    if (!c.independent)
    {
        ASSERT_TRUE(PumpUntil([&] { return serverAuthenticator->requests == 1; }));
        PumpFor(2.0f);
        EXPECT_EQ(Character(), nullptr) << "no character before the server's answer";
        server->Run([&] { serverAuthenticator->Answer(); });
    }
    else
    {
        EXPECT_EQ(serverAuthenticator->requests, 0) << "an independent server asks for no authentication";
    }

    if (!c.placed)
    {
        ASSERT_TRUE(PumpUntil([&] { return !hub.refusals.empty(); }));
        EXPECT_EQ(hub.refusals, (std::vector<int32_t>{c.answer}));
        PumpFor(2.0f);
        EXPECT_EQ(Character(), nullptr) << "a refused phone gets no character";
        EXPECT_EQ(hub.Count("authenticated"), 0);
        return;
    }
    ASSERT_TRUE(PumpUntil([&] { return Character() != nullptr; })) << "the character starts as local player";
    EXPECT_EQ(hub.Count("authenticated"), 1);
    EXPECT_EQ(hub.Count("start client"), 1);
    Player* character = Character();
    const Engine::Transform* point = c.at >= 0 ? StartPoint(c.at) : nullptr;
    const Engine::Vector3 expected = point != nullptr ? point->Position() : Engine::Vector3::Zero();
    EXPECT_LT((character->GetTransform()->Position() - expected).Magnitude(), 0.5f)
        << character->GetTransform()->Position().x << "," << character->GetTransform()->Position().z;
    const ResetBehaviourBase* respawn = character->GetComponent<ResetBehaviourBase>();
    ASSERT_NE(respawn, nullptr);
    const SavePoint* savePoint = point != nullptr ? point->GetSceneObject()->GetComponent<SavePoint>() : nullptr;
    EXPECT_EQ(respawn->CurrentSavePoint(), savePoint);
    // The server holds the phone's character too.
    const int32_t viewId = Corvid::Network::CorvidNetworkView::Get(*character->GetSceneObject())->ViewID();
    EXPECT_TRUE(PumpUntil([&] { return server->View(viewId) != nullptr; }));
    PumpFor(1.0f);
    EXPECT_EQ(Engine::Object::FindObjectsOfType<Player>(true).size(), 2u) << "one character, and its server copy";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnCharacterTest,
    ::testing::Values(CharacterCase{"IndependentServerNoAuthentication", true, 0, 1, true, 1},
                      CharacterCase{"AuthenticatedWithCode0", false, 0, 2, true, 2},
                      CharacterCase{"RefusedWithCode1", false, 1, 0, false, -1},
                      CharacterCase{"StartIndexBeyondThePoints", true, 0, 7, true, -1}),
    [](const ::testing::TestParamInfo<CharacterCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Wobbly
