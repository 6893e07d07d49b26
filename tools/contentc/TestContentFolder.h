#pragma once
// Test helper: a content folder of its own with compiled tables, served through ResourceLoader.
#include "engine/assets/AssetStore.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/tables/ConfigManager.h"
#include "tools/contentc/TableCompiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace Corvid::Tools
{

class TestContentFolder
{
public:
    TestContentFolder()
    {
        std::random_device rd;
        _folder = std::filesystem::temp_directory_path() / ("corvid_content_" + std::to_string(rd()));
        std::filesystem::create_directories(_folder);
        _store = std::make_unique<Engine::AssetStore>(_folder.string());
        FrameWork::ResourceLoader::SetAssetStore(_store.get());
        Wobbly::ConfigManager::Reset();
    }
    ~TestContentFolder()
    {
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        Wobbly::ConfigManager::Reset();
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }

    // Compiles rows into the asset of that table name (no catalogue: the address is the file).
    void Table(const std::string& name, const nlohmann::json& rows)
    {
        std::string error;
        const auto bytes = TableCompiler::Compile(name, rows, error);
        ASSERT_TRUE(bytes) << error;
        Bytes(name, *bytes);
    }
    void Bytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(_folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::filesystem::path& Path() const { return _folder; }

private:
    std::filesystem::path _folder;
    std::unique_ptr<Engine::AssetStore> _store;
};

} // namespace Corvid::Tools
