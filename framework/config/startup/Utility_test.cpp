#include "framework/config/startup/Utility.h"

#include "engine/rendering/Sprite.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Framework::ResHelper;
using Framework::ResType;
using Framework::Utility;

namespace
{

TEST(UtilityTest, BytesAndTexts)
{
    const uint8_t bytes[] = {0x00, 0x0f, 0xa0, 0xff};
    EXPECT_EQ(Utility::Bytes::ToHexStr(bytes), "000fa0ff");
    EXPECT_EQ(Utility::Bytes::ToStr(bytes, "D3"), "000015160255");

    EXPECT_EQ(Utility::Text::Format("{0}-{1}", {7, "x"}), "7-x");
    EXPECT_THROW(Utility::Text::Format(nullptr, {1}), std::invalid_argument);
    EXPECT_THROW(Utility::Text::Format("{0}", nullptr), std::invalid_argument);

    EXPECT_EQ(Utility::Text::GetFullName(nullptr, "x"), "Null");
    EXPECT_EQ(Utility::Text::GetFullName(&typeid(Engine::Sprite), ""), "Engine.Sprite");
    EXPECT_EQ(Utility::Text::GetFullName(&typeid(Engine::Sprite), "icon"), "Engine.Sprite.icon");

    // 1 h 2 min 3.456 s in 100 ns ticks.
    EXPECT_EQ(Utility::Text::FormatTicks(37234560000), "1:02:03.456");
    EXPECT_EQ(Utility::Text::FormatTime(65.9, false), "01:05");
    EXPECT_EQ(Utility::Text::FormatTime(65.0, true), "00:01:05");
    EXPECT_EQ(Utility::Text::FormatTime(3725.0, false), "01:02:05");

    const FrameWork::FormatArg items[] = {1, "b", 2.5};
    EXPECT_EQ(Utility::Text::FormatArray(items), "[1, b, 2.5]");
    EXPECT_EQ(Utility::Text::FormatArray({}), "[]");
    EXPECT_EQ(Utility::Text::FormatDictionary({{"a", "1"}, {"b", "2"}}), "{a: 1,b: 2,}");
    EXPECT_EQ(Utility::Text::FormatAppVersion("1.4.0", 27), "1.4.0.27");
}

class Greeter : public FrameWork::ScriptObject
{
public:
    static void Declare(FrameWork::ScriptClass<Greeter>&) {}
};
class Plain : public FrameWork::ScriptObject
{
public:
    static void Declare(FrameWork::ScriptClass<Plain>&) {}
};

TEST(UtilityTest, InstancesByNameAreTheBuiltInScriptClasses)
{
    FrameWork::ScriptTypes::Register<Greeter>("Test.Greeter");
    FrameWork::ScriptTypes::Register<Plain>("Test.Plain");
    EXPECT_NE(dynamic_cast<Greeter*>(Utility::CreateInstance("Test.Greeter").get()), nullptr);
    EXPECT_EQ(Utility::CreateInstance("Test.Nobody"), nullptr);
    EXPECT_NE(Utility::CreateDerivedInstance<Greeter>("Test.Greeter"), nullptr);
    EXPECT_EQ(Utility::CreateDerivedInstance<Greeter>("Test.Plain"), nullptr) << "not a Greeter";
    EXPECT_EQ(Utility::CreateDerivedInstance<Greeter>(""), nullptr);
    ASSERT_NE(Utility::GetTypeInAssembies("Test.Plain"), nullptr);
    EXPECT_EQ(Utility::GetTypeInAssembies("Test.Plain")->fullName, "Test.Plain");
    EXPECT_EQ(Utility::GetTypeInGameAssemblyByFullName(""), nullptr);
    FrameWork::ScriptTypes::Unregister("Test.Greeter");
    FrameWork::ScriptTypes::Unregister("Test.Plain");
}

TEST(ResHelperTest, KindsOutsideTheListHaveNoFilterOrType)
{
    EXPECT_EQ(ResHelper::GetResTypeFilterName(ResType::Sprite), "t:Sprite");
    EXPECT_EQ(ResHelper::GetAssetTypeByResType(ResType::Sprite), &typeid(Engine::Sprite));
    for (int32_t kind = 0; kind < static_cast<int32_t>(ResType::Num); ++kind)
    {
        EXPECT_FALSE(ResHelper::GetResTypeFilterName(static_cast<ResType>(kind)).empty()) << kind;
        EXPECT_NE(ResHelper::GetAssetTypeByResType(static_cast<ResType>(kind)), nullptr) << kind;
    }
    for (const ResType outside : {ResType::None, ResType::Num, static_cast<ResType>(99)})
    {
        EXPECT_TRUE(ResHelper::GetResTypeFilterName(outside).empty());
        EXPECT_EQ(ResHelper::GetAssetTypeByResType(outside), nullptr);
    }
}

} // namespace
