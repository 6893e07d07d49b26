/*
 * Checks that the pool returns a copy at its pose, inactive and with no component created, and
 * that the loader can take it back. The fixture writes a small template to a temporary folder and
 * points the loader at a store over it; a probe component counts creations.
 */
#include "net/objects/pools/AssetPool.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/loop/EngineTest.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/loading/ResourceLoader.h"

#include <filesystem>
#include <fstream>

namespace Corvid::Network
{
namespace
{

// Counts its creations, as a component that decides at creation whose object it is would run.
class CreationProbe : public Engine::Component
{
public:
    void OnCreated() override { ++created; }
    static inline int created = 0;
};

class AssetPoolTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        _folder = std::filesystem::temp_directory_path() /
                  ("corvid_asset_pool_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(_folder / "templates");
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the store is asked for it.
        std::ofstream(_folder / "templates" / "Probe.json")
            << R"({"root": {"name": "Probe", "components": [{"type": "CreationProbe"}],
                  "children": [{"name": "Part", "components": [{"type": "CreationProbe"}]}]}})";
        Engine::ComponentRegistry::Register<CreationProbe>("CreationProbe");
        // The counter is static and would otherwise carry over from an earlier test.
        CreationProbe::created = 0;
        _store = std::make_unique<Engine::AssetStore>(_folder.string());
        FrameWork::ResourceLoader::SetAssetStore(_store.get());
        FrameWork::ResourceLoader::ResetCatalog();
    }
    void TearDown() override
    {
        // The loader holds a plain pointer to the store, so it is cleared before the store is
        // destroyed.
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        FrameWork::ResourceLoader::ResetCatalog();
        _store.reset();
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
        EngineTest::TearDown();
    }

    std::filesystem::path _folder;
    std::unique_ptr<Engine::AssetStore> _store;
};

// The facade gives a copy its view ids before it activates it: the pool must not create its components.
TEST_F(AssetPoolTest, TheCopyComesBackInactiveAtItsPoseWithNoComponentCreatedYet)
{
    AssetPool pool;
    const Engine::Vector3 at{1.0f, 2.0f, 3.0f};
    Engine::SceneObject* copy = pool.Instantiate("templates/Probe.json", at, Engine::Quaternion::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform()->GetParent(), nullptr) << "taken out of the holder";
    // Measured once the copy has left the holder, so the holder must not have shifted its
    // position.
    EXPECT_LT((copy->GetTransform()->Position() - at).Magnitude(), 1e-5f);
    EXPECT_EQ(CreationProbe::created, 0);

    copy->SetActive(true);
    EXPECT_EQ(CreationProbe::created, 2) << "the root's and the child's, at the activation";

    // The loader tracks the copy, so that a removal gives it back.
    EXPECT_TRUE(FrameWork::ResourceLoader::Store().ReleaseInstance(copy));
    // An empty name and a missing file both give null.
    EXPECT_EQ(pool.Instantiate("", at, Engine::Quaternion::Identity()), nullptr);
    EXPECT_EQ(pool.Instantiate("templates/Missing.json", at, Engine::Quaternion::Identity()), nullptr);
}

} // namespace
} // namespace Corvid::Network
