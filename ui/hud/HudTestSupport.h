#pragma once
// Shared pieces of the battle interface's tests: a roster scene with a battle controller whose local
// player the test names, a content folder of the test's own tables and sprites, an overlay canvas, and
// widgets built like their templates.
#include "engine/rendering/PngCodec.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UITesting.h"
#include "framework/io/ByteArray.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/tables/ConfigManager.h"
#include "framework/tables/GameMessage.h"
#include "framework/tables/RelaxLevels.h"
#include "gear/core/RosterTestSupport.h"
#include "match/GameFlowController.h"
#include "ui/hud/GameMessageManager.h"
#include "ui/toolkit/ToolkitComponents.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

namespace Wobbly::Testing
{

// Fills a table row's fields by name (the others stay zero or empty).
struct RowValues
{
    std::map<std::string, double, std::less<>> numbers;
    std::map<std::string, std::string, std::less<>> texts;

    template <class T>
        requires std::is_arithmetic_v<T>
    void Field(std::string_view name, T& value)
    {
        if (const auto it = numbers.find(name); it != numbers.end())
            value = static_cast<T>(it->second);
    }
    void Field(std::string_view name, std::string& value)
    {
        if (const auto it = texts.find(name); it != texts.end())
            value = it->second;
    }
    void Field(std::string_view, std::array<float, 4>&) {}
    void Field(std::string_view, std::vector<int32_t>&) {}
    template <class R>
        requires(!std::is_arithmetic_v<R>)
    void Field(std::string_view, R& record)
    {
        R::Visit(record, *this);
    }
};

class HudSceneTest : public RosterSceneTest
{
protected:
    void SetUp() override
    {
        RosterSceneTest::SetUp();
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / ("corvid_hud_" + std::to_string(rd()));
        std::filesystem::create_directories(folder);
        store = std::make_unique<Engine::AssetStore>(folder.string());
        FrameWork::ResourceLoader::SetAssetStore(store.get());
        ConfigManager::Reset();
        Engine::RegisterUIComponents();
        FrameWork::UI::RegisterToolkitComponents();
        AppConfig::SetInstance(std::make_unique<AppConfig>());
        AppConfig::Instance()->IsTestOnly = true;
        As(RuntimeType::client);
        controller = Engine::SceneObject::Create("Controller")->AddComponent<GameFlowController>();
        GameMessageManager::Reset();
        canvas = Engine::UITesting::MakeCanvas();
    }
    void TearDown() override
    {
        GameMessageManager::Reset();
        Engine::Runtime::Reset();
        AppConfig::SetInstance(nullptr);
        ConfigManager::Reset();
        RosterSceneTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    template <class Row> void Table(const std::string& name, const std::vector<RowValues>& rows)
    {
        FrameWork::IO::ByteArray data;
        data.Write(static_cast<int32_t>(rows.size()));
        for (RowValues values : rows)
        {
            Row row;
            Row::Visit(row, values);
            row.Serialize(data);
        }
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.Bytes().data()), static_cast<std::streamsize>(data.Bytes().size()));
        ConfigManager::Reset();
    }
    // A message configuration row.
    static RowValues Message(int id, int area, const std::string& trigger, const std::string& effect, float window)
    {
        return {{{"Id", id}, {"MessageArea", area}, {"UseArea", 1}, {"CombineScope", window}},
                {{"TriggerIcon", trigger}, {"EffectIcon", effect}}};
    }
    void Messages(const std::vector<RowValues>& rows) { Table<Template::GameMessage>("gamemessage", rows); }

    // A plain square PNG of one colour at that address.
    void Png(const std::string& address, Engine::Color color, int size = 8)
    {
        Engine::Texture2D texture(address, size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                texture.SetPixel(x, y, Engine::Color32(color));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(Engine::PngCodec::Encode(texture, bytes));
        std::ofstream out(folder / (address + ".png"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The address itself is a sprite record of the whole texture, as content addresses are.
        std::ofstream(folder / address) << R"({"texture": ")" << address << R"(.png"})";
    }

    // A human started in the roster with its lobby and battle team; `own` makes it the local player.
    PlayerBase& Human(int32_t nr, uint64_t lobby, int32_t battleTeam, bool own = false, const std::string& nick = "")
    {
        GearCharacter c = Member("p" + std::to_string(nr), 0, nr, own ? Who::Own : Who::Remote);
        PlayerBase& character = Character(c);
        const auto& profile = character.PlayerWrap()->BasicInfo();
        profile->LobbyTeamId = lobby;
        profile->BattleTeamId = battleTeam;
        profile->NickName = nick.empty() ? "p" + std::to_string(nr) : nick;
        character.PlayerWrap()->SetBattleTeamId(battleTeam);
        if (own)
            controller->SetLocalPlayer(&character);
        return character;
    }
    static GamePlayerInfoStruct Record(uint64_t uid, uint64_t lobby = 0, int32_t battleTeam = -1,
                                       const std::string& nick = "", uint32_t role = 10, int32_t color = 2)
    {
        GamePlayerInfoStruct r;
        r.UID = uid;
        r.RoleId = role;
        r.LobbyTeamId = lobby;
        r.BattleTeamId = battleTeam;
        r.GroupColor = color;
        // Appended: GCC 12 misreads a prepended literal as an overlapping copy.
        r.NickName = nick.empty() ? std::string("n").append(std::to_string(uid)) : nick;
        return r;
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine::AssetStore> store;
    GameFlowController* controller = nullptr;
    Engine::SceneObject* canvas = nullptr;
};

} // namespace Wobbly::Testing
