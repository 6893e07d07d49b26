#include "engine/animation/TimelinePlayer.h"

#include "engine/animation/SignalReceiver.h"
#include "engine/assets/AssetStore.h"
#include "engine/loop/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

class Receiver final : public Component, public SignalReceiver
{
public:
    bool OnSignal(std::string_view name) override
    {
        signals.emplace_back(name);
        return true;
    }
    std::vector<std::string> signals;
};

using TimelinePlayerTest = EngineTest;

TEST_F(TimelinePlayerTest, PlaysForItsDurationAndSendsSignalsToBoundObjects)
{
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    AssetStore store(std::string(root ? root : ".") + "/content");
    auto asset = TimelineAsset::Load(store, "engine_anim_test/intro_timeline");
    ASSERT_TRUE(asset);

    SceneObject* director = SceneObject::Create("Intro");
    Receiver* own = director->AddComponent<Receiver>();
    SceneObject* gate = SceneObject::Create("Gate");
    Receiver* gateReceiver = gate->AddComponent<Receiver>();
    TimelinePlayer* player = director->AddComponent<TimelinePlayer>();
    player->SetAsset(asset);
    player->SetBinding("Gate", gate);
    EXPECT_DOUBLE_EQ(player->Duration(), 4.0);

    player->Play();
    EXPECT_EQ(player->State(), TimelinePlayer::PlayState::Playing);
    Frames(45, 1.0f / 30.0f); // 1.5 s
    EXPECT_EQ(own->signals, (std::vector<std::string>{"Begin"}));
    EXPECT_EQ(gateReceiver->signals, (std::vector<std::string>{"ShowGate"}));
    EXPECT_NEAR(player->Time(), 1.5, 1e-3);
    Frames(90, 1.0f / 30.0f); // past the end
    EXPECT_EQ(gateReceiver->signals, (std::vector<std::string>{"ShowGate", "OpenGate"}));
    EXPECT_EQ(player->State(), TimelinePlayer::PlayState::Paused);
    EXPECT_DOUBLE_EQ(player->Time(), 4.0);

    // Played again from the start; a destroyed binding target gets nothing.
    Object::DestroyImmediate(gate);
    player->Play();
    Frames(150, 1.0f / 30.0f);
    EXPECT_EQ(own->signals, (std::vector<std::string>{"Begin", "Begin"}));
}

} // namespace
