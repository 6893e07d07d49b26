// The phone's battle screen against the real battle server: one headless client and bots race level 1,
// the client plays only through its screen (a finger on the stick, taps on the jump button) and writes
// pictures. Its HUD lines show the matching count while it waits, the intro's timeline on the main
// camera, the count-down display at the count, the server's last synced time as the clock in play, the
// hidden screen with an empty item button and the level's result panel with its place at level over,
// and the final standings at game over; its character went forward. Its five pictures (intro,
// count-down, play, level over, game over) are of the screen's size and show more than one colour, and
// the widget tree beside each of the last four holds the panels of its moment; the client ends after
// game over.
#include "engine/rendering/PngCodec.h"
#include "engine/rendering/Texture.h"
#include "tests/e2e/BattleProcess.h"
#include "tests/e2e/ScreenTrees.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>

namespace
{
namespace fs = std::filesystem;
using E2e::Read;

class BattleScreenProcess : public E2e::BattleProcessTest<>
{
protected:
    std::string ScratchName() const override { return "battle_screen"; }
};

// The first line that holds `part`, or empty.
std::string LineWith(const std::string& text, const std::string& part)
{
    const size_t at = text.find(part);
    if (at == std::string::npos)
        return {};
    const size_t start = text.rfind('\n', at);
    const size_t end = text.find('\n', at);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       (end == std::string::npos ? text.size() : end) -
                           (start == std::string::npos ? 0 : start + 1));
}

TEST_F(BattleScreenProcess, OneClientRacesThroughItsScreen)
{
    constexpr int kPlaces = 8;
    nlohmann::json config = Configuration();
    FixRelaxLevel(config, 1, kPlaces, 4);
    ASSERT_NO_FATAL_FAILURE(StartBattle(config));

    const fs::path pictures = folder / "pictures";
    ASSERT_NO_FATAL_FAILURE(StartPhones(1, 240, {"--pictures", pictures.string()}));
    const fs::path& phoneOut = outputs[0];

    ASSERT_EQ(battleServer->Wait(240 * 20), 0) << Read(serverOut);
    EXPECT_EQ(phones[0]->Wait(200), 0) << Read(phoneOut);
    const std::string said = Read(phoneOut);
    const std::string who = "client 1001: ";

    // Waiting: "n/PlayerNum".
    const std::string waiting = LineWith(said, who + "HUD waiting matching=");
    ASSERT_FALSE(waiting.empty()) << said;
    EXPECT_TRUE(std::regex_search(waiting, std::regex("matching=[0-9]+/" + std::to_string(kPlaces) + "$")))
        << waiting;
    // The intro: its timeline plays on the main camera.
    const std::string intro = LineWith(said, who + "HUD intro");
    EXPECT_NE(intro.find("timeline=playing camera at "), std::string::npos) << said;
    // The count: the display is up and the waiting dots have stopped.
    const std::string count = LineWith(said, who + "HUD count");
    EXPECT_NE(count.find("display=shown"), std::string::npos) << said;
    EXPECT_NE(count.find("waiting=stopped"), std::string::npos) << count;
    // Play: the clock reads the server's last synced time.
    const std::string play = LineWith(said, who + "HUD play");
    std::smatch clock;
    ASSERT_TRUE(
        std::regex_search(play, clock, std::regex("clock=([0-9]{2}:[0-9]{2}) synced=([0-9]{2}:[0-9]{2})")))
        << said;
    EXPECT_EQ(clock[1].str(), clock[2].str()) << play;
    EXPECT_NE(play.find("interface=shown"), std::string::npos) << play;
    // Level over: hidden, no item; the character went forward driven by the screen alone.
    const std::string over = LineWith(said, who + "HUD level over");
    EXPECT_NE(over.find("interface=hidden item=empty"), std::string::npos) << said;
    std::smatch moved;
    ASSERT_TRUE(std::regex_search(
        over, moved, std::regex("forward=(-?[0-9.]+) stick touches=([0-9]+) jump taps=([0-9]+)")))
        << over;
    EXPECT_GT(std::stod(moved[1].str()), 5.0) << over;
    EXPECT_GT(std::stoi(moved[2].str()), 0) << over;
    EXPECT_GT(std::stoi(moved[3].str()), 0) << over;
    // The result panel with the own place among the places, then the final standings with the same.
    std::smatch place;
    ASSERT_TRUE(std::regex_search(over, place, std::regex("result=shown rank=([0-9]+) of=([0-9]+)"))) << over;
    const std::string rank = place[1].str();
    EXPECT_EQ(place[2].str(), std::to_string(kPlaces)) << over;
    EXPECT_GE(std::stoi(rank), 1);
    EXPECT_LE(std::stoi(rank), kPlaces);
    EXPECT_NE(said.find(who + "game over"), std::string::npos) << said;
    const std::string standings = LineWith(said, who + "HUD game over");
    EXPECT_NE(standings.find("standings=shown rank=" + rank + " of="), std::string::npos) << said;

    // Five pictures of the screen's size, none of one colour, each with its widget tree.
    std::vector<fs::path> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(pictures))
        if (entry.path().extension() == ".png")
            written.push_back(entry.path());
    std::sort(written.begin(), written.end());
    ASSERT_EQ(written.size(), 5u) << said;
    for (const fs::path& path : written)
    {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        const std::shared_ptr<Engine::Texture2D> picture = Engine::PngCodec::Decode(bytes, path.string());
        ASSERT_NE(picture, nullptr) << path;
        EXPECT_EQ(picture->Width(), 1920) << path;
        EXPECT_EQ(picture->Height(), 1080) << path;
        const Engine::Color32 first = picture->GetPixel(0, 0);
        bool varied = false;
        for (int y = 0; y < picture->Height() && !varied; y += 7)
            for (int x = 0; x < picture->Width() && !varied; x += 7)
            {
                const Engine::Color32 c = picture->GetPixel(x, y);
                varied = c.r != first.r || c.g != first.g || c.b != first.b;
            }
        EXPECT_TRUE(varied) << path;
        EXPECT_NE(said.find(who + "picture " + path.string()), std::string::npos) << said;
    }

    // What each picture shows, by its widget tree.
    const std::string hud = "Gameplayui(Clone)";
    const auto tree = [&](const char* moment)
    {
        const auto at = std::find_if(written.begin(), written.end(),
                                     [&](const fs::path& p)
                                     { return p.filename().string().find(moment) != std::string::npos; });
        EXPECT_NE(at, written.end()) << moment;
        std::optional<E2e::ScreenTree> read = at != written.end() ? E2e::ScreenTree::Of(*at) : std::nullopt;
        EXPECT_TRUE(read.has_value()) << moment;
        return read;
    };
    // The count-down: its first number over the shown controls.
    if (const auto count = tree("_count"))
    {
        EXPECT_TRUE(count->Shows("GameCountDown(Clone)/Number3")) << count->Dump();
        EXPECT_EQ(count->Text("GameCountDown(Clone)/Number3"), "3");
        EXPECT_FALSE(count->Shows("GameCountDown(Clone)/Number2"));
        EXPECT_TRUE(count->Shows(hud + "/AttackAndJump/JumpButton")) << count->Dump();
        EXPECT_TRUE(count->Shows(hud + "/Joystick"));
    }
    // Play: the controls and the clock, whose digits are its one time.
    if (const auto play = tree("_play"))
    {
        EXPECT_TRUE(play->Shows(hud + "/AttackAndJump/JumpButton")) << play->Dump();
        EXPECT_TRUE(play->Shows(hud + "/GameTime/Min"));
        EXPECT_FALSE(play->Shows(hud + "/GameTime/CountDownText"));
        EXPECT_FALSE(play->Shows(hud + "/GameTime/Seconds"));
        EXPECT_EQ(play->Find("GameCountDown(Clone)"), nullptr);
    }
    // Level over: the result panel with the own place; the controls gone.
    if (const auto level = tree("_level_over"))
    {
        EXPECT_TRUE(level->Shows("LevelResultPanel(Clone)/Panel")) << level->Dump();
        EXPECT_EQ(level->Text("LevelResultPanel(Clone)/Panel/Rank"), rank);
        EXPECT_EQ(level->Text("LevelResultPanel(Clone)/Panel/Detail"), "/" + std::to_string(kPlaces));
        EXPECT_TRUE(level->Shows("LevelResultPanel(Clone)/Panel/Qualified") ||
                    level->Shows("LevelResultPanel(Clone)/Panel/Eliminated"));
        EXPECT_FALSE(level->Shows(hud + "/AttackAndJump/JumpButton"));
    }
    // Game over: the standings, the first place on the first row and the own place marked.
    if (const auto final = tree("_game_over"))
    {
        const std::string panel = "GameOverStandings(Clone)/Panel";
        EXPECT_TRUE(final->Shows(panel)) << final->Dump();
        EXPECT_EQ(final->Text(panel + "/Rank"), rank);
        EXPECT_EQ(final->Text(panel + "/Row1/Rank"), "1");
        EXPECT_FALSE(final->Text(panel + "/Row1/Name").empty());
        bool marked = false;
        for (int row = 1; row <= 8; ++row)
        {
            const std::string at = panel + "/Row" + std::to_string(row);
            if (final->Shows(at + "/Mine"))
            {
                marked = true;
                EXPECT_EQ(final->Text(at + "/Rank"), rank);
            }
        }
        EXPECT_TRUE(marked) << final->Dump();
        EXPECT_EQ(final->Find("LevelResultPanel(Clone)"), nullptr) << "the standings took the level's place";
    }
}

} // namespace
