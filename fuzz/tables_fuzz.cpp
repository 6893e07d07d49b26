// Data-table and localisation-table readers over arbitrary bytes: every table kind and the
// localisation parser must fail cleanly, never read out of bounds or allocate from a wild count.
#include "framework/localization/BytesLocalizeParser.h"
#include "framework/tables/CompetitionLevels.h"
#include "framework/tables/ConfigManager.h"
#include "framework/tables/Dan.h"
#include "framework/tables/Equipments.h"
#include "framework/tables/GameMessage.h"
#include "framework/tables/Level.h"
#include "framework/tables/MedalConfiguration.h"
#include "framework/tables/RelaxLevels.h"
#include "framework/tables/Role.h"
#include "framework/tables/Sound.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Wobbly::Template;
    using Wobbly::ConfigManager;
    if (size == 0)
        return 0;
    // The first byte picks the reader, the rest is the table.
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 10)
    {
    case 0:
        ConfigManager::TryGenerate<Role>(bytes);
        break;
    case 1:
        ConfigManager::TryGenerate<Equipments>(bytes);
        break;
    case 2:
        ConfigManager::TryGenerate<Dan>(bytes);
        break;
    case 3:
        ConfigManager::TryGenerate<Level>(bytes);
        break;
    case 4:
        ConfigManager::TryGenerate<Sound>(bytes);
        break;
    case 5:
        ConfigManager::TryGenerate<GameMessage>(bytes);
        break;
    case 6:
        ConfigManager::TryGenerate<Game::Template::RelaxLevels>(bytes);
        break;
    case 7:
        ConfigManager::TryGenerate<Game::Template::CompetitionLevels>(bytes);
        break;
    case 8:
        ConfigManager::TryGenerate<MedalConfiguration>(bytes);
        break;
    default:
        FrameWork::Localization::BytesLocalizeParser(std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                                     {"English", "Chinese"})
            .Deserialize();
        break;
    }
    return 0;
}
