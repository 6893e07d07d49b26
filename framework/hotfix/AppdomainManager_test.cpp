#include "framework/hotfix/AppdomainManager.h"

#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "framework/config/JsonReader.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace FrameWork
{
namespace
{

// Stands in for the script assembly's user-guide and user-info types.
class FakeUserGuide : public ScriptObject
{
public:
    static inline uint32_t saved = 0;
    static inline int32_t progress = 7;
    static inline bool fail = false;
    static void Save(uint32_t value) { saved = value; }
    static int32_t Current()
    {
        if (fail)
            throw std::runtime_error("guide broke");
        return progress;
    }
    static void Declare(ScriptClass<FakeUserGuide>& c)
    {
        c.Static("ServerSetUserGuideProgress", &FakeUserGuide::Save).Static("GetCurrentProgress", &FakeUserGuide::Current);
    }
};

class FakeUserInfo : public ScriptObject
{
public:
    static RoleInfoWrapper Role() { return RoleInfoWrapper{30, 4}; }
    static void Declare(ScriptClass<FakeUserInfo>& c) { c.Static("GetLocalRoleInfo", &FakeUserInfo::Role); }
};

std::vector<uint8_t> Bytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> Manifest(std::initializer_list<const char*> names)
{
    std::string text = std::string(BuiltInScriptDomain::kManifestMarker) + "\n";
    for (const char* name : names)
        text += std::string(name) + "\n";
    return Bytes(text);
}

class AppdomainManagerTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ScriptTypes::Register<FakeUserGuide>(AppdomainManager::kUserGuideType);
        ScriptTypes::Register<FakeUserInfo>(AppdomainManager::kUserInfoType);
        FakeUserGuide::saved = 0;
        FakeUserGuide::fail = false;
        AppdomainManager::ResetHooks();
        ScriptRuntimeHelper::Reset();
        manager = Engine::SceneObject::Create("GameStart")->AddComponent<AppdomainManager>();
    }
    void TearDown() override
    {
        ScriptTypes::Unregister(AppdomainManager::kUserGuideType);
        ScriptTypes::Unregister(AppdomainManager::kUserInfoType);
        AppdomainManager::ResetHooks();
        ScriptRuntimeHelper::Reset();
        EngineTest::TearDown();
    }

    AppdomainManager* manager = nullptr;
};

TEST_F(AppdomainManagerTest, TypesAndNamedCallsBeforeAndAfterRegister)
{
    EXPECT_EQ(AppdomainManager::Instance(), manager);
    EXPECT_TRUE(manager->GetTypes().empty());
    EXPECT_EQ(manager->GetCurrentProgress(), 0);
    EXPECT_FALSE(manager->GetRoleInfo().has_value());
    manager->ServerSetUserGuideProgress(5);
    EXPECT_EQ(FakeUserGuide::saved, 0u);

    const auto manifest = Manifest({AppdomainManager::kUserGuideType, AppdomainManager::kUserInfoType});
    ASSERT_TRUE(manager->Register(&manifest, nullptr));
    const auto types = manager->GetTypes();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0]->fullName, AppdomainManager::kUserGuideType);
    EXPECT_EQ(manager->GetCurrentProgress(), 7);
    manager->ServerSetUserGuideProgress(12);
    EXPECT_EQ(FakeUserGuide::saved, 12u);
    const auto role = manager->GetRoleInfo();
    ASSERT_TRUE(role.has_value());
    EXPECT_EQ(role->roleId, 30u);
    EXPECT_EQ(role->roleLv, 4u);
}

TEST_F(AppdomainManagerTest, MissingTypeGivesTheEmptyResultAndALoggedError)
{
    Engine::LogCapture log;
    const auto manifest = Manifest({AppdomainManager::kUserGuideType});
    ASSERT_TRUE(manager->Register(&manifest, nullptr));
    EXPECT_FALSE(manager->GetRoleInfo().has_value());
    EXPECT_TRUE(log.Contains("no script type Game.UserInfoModel"));
    EXPECT_TRUE(manager->CallStatic(AppdomainManager::kUserGuideType, "NoSuchMethod", {}).has_value() == false);
    EXPECT_TRUE(log.Contains("no static method NoSuchMethod"));
}

TEST_F(AppdomainManagerTest, ScriptExceptionReachesTheCallerAfterTheContextIsReleased)
{
    const auto manifest = Manifest({AppdomainManager::kUserGuideType});
    ASSERT_TRUE(manager->Register(&manifest, nullptr));
    FakeUserGuide::fail = true;
    try
    {
        manager->GetCurrentProgress();
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "guide broke");
        EXPECT_EQ(manager->Appdomain()->ActiveInvocations(), 0);
    }
    // A wrong argument type is the call's own error.
    EXPECT_THROW(manager->CallStatic(AppdomainManager::kUserGuideType, "ServerSetUserGuideProgress",
                                     {std::any(std::string("x"))}),
                 ScriptCallError);
}

TEST_F(AppdomainManagerTest, RefusesEverythingButAManifestOfBuiltInClasses)
{
    std::vector<uint8_t> big = Manifest({AppdomainManager::kUserGuideType});
    big.resize(BuiltInScriptDomain::kMaxManifestBytes + 1, '#');
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"code assembly", Bytes("MZ\x90\x00 this program cannot be run"), "a code assembly"},
        {"too large", big, "larger than"},
        {"no marker", Bytes("Game.View.UI.UserGuideMediator\n"), "no manifest marker"},
        {"empty", {}, "no manifest marker"},
        {"unknown class", Manifest({"Game.Outside.Lobby"}), "Game.Outside.Lobby, which is no built-in"},
        {"no types", Manifest({}), "names no script type"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine::Runtime::Reset();
        auto* fresh = Engine::SceneObject::Create("GameStart")->AddComponent<AppdomainManager>();
        Engine::LogCapture log;
        EXPECT_FALSE(fresh->Register(&c.bytes, nullptr, "Hotfix/Game.dll"));
        EXPECT_EQ(fresh->Appdomain(), nullptr);
        EXPECT_NE(fresh->LastError().find("Hotfix/Game.dll"), std::string::npos) << fresh->LastError();
        EXPECT_NE(fresh->LastError().find(c.reason), std::string::npos) << fresh->LastError();
        EXPECT_TRUE(log.Contains(Engine::LogKind::Error, "Hotfix/Game.dll"));
    }
}

TEST_F(AppdomainManagerTest, NullBytesDoNothingAndSymbolsAreIgnoredWithALogLine)
{
    EXPECT_FALSE(manager->Register(nullptr, nullptr));
    EXPECT_EQ(manager->Appdomain(), nullptr);
    EXPECT_TRUE(manager->LastError().empty());
    Engine::LogCapture log;
    const auto manifest = Manifest({AppdomainManager::kUserGuideType});
    const auto symbols = Bytes("symbols");
    EXPECT_TRUE(manager->Register(&manifest, &symbols));
    EXPECT_TRUE(log.Contains(Engine::LogKind::Log, "debug symbols ignored (7 bytes)"));
}

TEST_F(AppdomainManagerTest, DescriptorsInOrderWithTheHelperHooksAtTheirPlaces)
{
    ScriptRuntimeHelper::Init();
    ScriptRuntimeHelper::Init(); // once per process
    int functionHook = 0;
    AppdomainManager::staticRegisterFunctionDelegate.push_back([&](DelegateRegistry&) { ++functionHook; });
    const auto manifest = Manifest({AppdomainManager::kUserGuideType});
    ASSERT_TRUE(manager->Register(&manifest, nullptr));
    DelegateRegister::Register();
    EXPECT_EQ(functionHook, 1);

    using K = DelegateDescriptor::Kind;
    const auto& d = manager->Appdomain()->Delegates().Descriptors();
    ASSERT_GT(d.size(), 40u);
    const std::vector<DelegateDescriptor> head = {
        {K::Adaptor, "routine (enumerator)"},
        {K::Adaptor, "backend message (merge, write, size, clear)"},
        {K::Adaptor, "asynchronous state machine"},
        {K::MethodSignature, "error object"},
        {K::MethodSignature, "sprite"},
        {K::MethodSignature, "material"},
        {K::MethodSignature, "UserGuideSO"},
        {K::MethodSignature, "bool, bool"},
        {K::MethodSignature, "TeamMatesDisplayData"},
        {K::MethodSignature, "float"},
    };
    EXPECT_EQ(std::vector<DelegateDescriptor>(d.begin(), d.begin() + head.size()), head);
    // Register's end, then DelegateRegister's start.
    size_t json = 0;
    while (json < d.size() && d[json].kind != K::JsonBinding)
        ++json;
    ASSERT_LT(json + 2, d.size());
    EXPECT_EQ(d[json - 3], (DelegateDescriptor{K::Converter, "UI callback (error object)"}));
    EXPECT_EQ(d[json - 2].kind, K::FunctionSignature);
    EXPECT_EQ(d[json + 1], (DelegateDescriptor{K::JsonBinding, "float exported as double, double imported as float"}));
    EXPECT_EQ(d[json + 2], (DelegateDescriptor{K::MethodSignature, "PlayerBasicInfo"}));
    EXPECT_EQ(d.back(), (DelegateDescriptor{K::MethodSignature, "string, uint16"}));
}

struct FloatRecord
{
    float value = 0.0f;
    void Fields(JsonReader& r) { r.Field("value", value); }
};

TEST(FrameworkJsonFloat, AFloatWrittenAsADoubleReadsBackEqual)
{
    const float original = 0.1f;
    nlohmann::json doc;
    doc["value"] = original;
    const std::string text = doc.dump();
    EXPECT_NE(text.find("0.10000000149011612"), std::string::npos) << text; // the float's exact double
    std::string error;
    const auto parsed = JsonReader::Parse(text, "float.json", error);
    ASSERT_TRUE(parsed.has_value()) << error;
    FloatRecord record;
    ASSERT_TRUE(JsonReader::ReadRecord(*parsed, "float.json", record, error)) << error;
    EXPECT_EQ(record.value, original);
}

} // namespace
} // namespace FrameWork
