/*
 * Checks the debug manager in whichever build is compiled: with the tools, each role's object must
 * carry exactly its own components; without them, no role gets an object and the test scenes'
 * components stay unregistered.
 */
#include "apps/common/DevelopmentTools.h"

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/FacadeTestSupport.h"

#if CORVID_DEV_TOOLS
#include "match/debug/DebugTools.h"
#include "match/tools/MessageSpy.h"
#include "match/tools/PlayerSpy.h"
#include "match/tools/ServerCommand.h"
#endif

namespace Wobbly
{
namespace
{

using DevelopmentToolsTest = Corvid::Network::Testing::OfflineFacadeTest;

#if CORVID_DEV_TOOLS
TEST_F(DevelopmentToolsTest, EachRoleGetsItsTools)
{
    struct Case
    {
        RuntimeType role;
        bool spies;
        bool commands;
    };
    for (const Case c : {Case{RuntimeType::server, false, true}, Case{RuntimeType::client, true, false},
                         Case{RuntimeType::host, true, true}})
    {
        // Switched off again for each case, so the value checked below comes from this role.
        // Otherwise the host would inherit the client's switched-on monitor.
        Corvid::Network::CorvidNetwork::SetEnableNetworkMonitor(false);
        Engine::SceneObject* debug = StartDevelopmentTools(c.role);
        ASSERT_NE(debug, nullptr);
        EXPECT_EQ(debug->GetComponent<MessageSpy>() != nullptr, c.spies) << static_cast<int>(c.role);
        EXPECT_EQ(debug->GetComponent<PlayerSpy>() != nullptr, c.spies) << static_cast<int>(c.role);
        EXPECT_EQ(debug->GetComponent<PlayerCheat>() != nullptr, c.spies) << static_cast<int>(c.role);
        EXPECT_EQ(debug->GetComponent<ServerCommand>() != nullptr, c.commands) << static_cast<int>(c.role);
        EXPECT_EQ(Corvid::Network::CorvidNetwork::EnableNetworkMonitor(), c.spies);
        // The exact count catches extra components as well: server 1 + 0 + 1 = 2, client 1 + 3 + 0
        // = 4, host 1 + 3 + 1 = 5.
        EXPECT_EQ(debug->ComponentCount(), 1 + (c.spies ? 3 : 0) + (c.commands ? 1 : 0))
            << "the transform too";
        // The object is kept across scene loads, so each case removes its own before the next one
        // is created.
        Engine::Object::DestroyImmediate(debug);
    }
    EXPECT_TRUE(Engine::ComponentRegistry::Contains("StayArea")) << "test scenes can name their components";
}
#else
TEST_F(DevelopmentToolsTest, ABuildWithoutTheToolsHasNoDebugManager)
{
    for (const RuntimeType role : {RuntimeType::server, RuntimeType::client, RuntimeType::host})
        EXPECT_EQ(StartDevelopmentTools(role), nullptr);
    EXPECT_FALSE(Engine::ComponentRegistry::Contains("StayArea"));
}
#endif

} // namespace
} // namespace Wobbly
