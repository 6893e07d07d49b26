/*
 * Holds the tutorial's progress in one process-wide State and offers it to scripts through a
 * registered type with static methods. Install fills the state, registers the type and builds the
 * bridge with its domain; after that a save updates the state and is reported through the output.
 * Uninstall undoes the bridge and the state.
 */
#include "apps/host/UserGuideStandIn.h"

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "framework/hotfix/AppdomainManager.h"
#include "framework/hotfix/ScriptDomain.h"
#include "framework/hotfix/ScriptTypes.h"

#include <string_view>

namespace Wobbly
{

namespace
{
struct State
{
    int32_t progress = 0;
    std::vector<uint32_t> saves;
    UserGuideStandIn::Output output;
    Engine::Ref<Engine::SceneObject> bridge;
};

// Built on first use, so nothing here depends on the order in which statics are initialised.
State& S()
{
    static State state;
    return state;
}

// The script type the bridge calls by name.
class UserGuideMediator : public FrameWork::ScriptObject
{
public:
    static void ServerSetUserGuideProgress(uint32_t progress)
    {
        // Repeats are kept: saving 2 twice leaves two entries in the list and a progress of 2.
        S().saves.push_back(progress);
        // The lobby keeps the saved room as the next start.
        S().progress = static_cast<int32_t>(progress);
        // Calling an empty std::function throws, so this test lets Install be given no output.
        if (S().output)
            S().output("progress saved " + std::to_string(progress));
    }
    static int32_t GetCurrentProgress() { return S().progress; }
    static void Declare(FrameWork::ScriptClass<UserGuideMediator>& c)
    {
        c.Static("ServerSetUserGuideProgress", &UserGuideMediator::ServerSetUserGuideProgress)
            .Static("GetCurrentProgress", &UserGuideMediator::GetCurrentProgress);
    }
};
} // namespace

bool UserGuideStandIn::Install(int32_t progress, Output output)
{
    // Must run before the assignments below, since it resets the whole state; it also keeps a
    // second Install from leaving two bridges.
    Uninstall();
    S().progress = progress;
    S().output = std::move(output);
    FrameWork::ScriptTypes::Register<UserGuideMediator>(FrameWork::AppdomainManager::kUserGuideType);
    Engine::SceneObject* bridge = Engine::SceneObject::Create("HotfixBridge");
    Engine::Object::KeepAcrossLoads(bridge);
    S().bridge = bridge;
    auto* domain = bridge->AddComponent<FrameWork::AppdomainManager>();
    // Two lines of text, the marker and then the same type name as registered above, handed over
    // as raw bytes.
    const std::string manifest = std::string(FrameWork::BuiltInScriptDomain::kManifestMarker) + "\n" +
                                 FrameWork::AppdomainManager::kUserGuideType + "\n";
    const std::vector<uint8_t> bytes(manifest.begin(), manifest.end());
    // After a refusal the bridge and the state stay until Uninstall or the next Install.
    if (!domain->Register(&bytes, nullptr, "host user guide"))
    {
        Engine::Log::Error("host: the user-guide stand-in was refused: " + domain->LastError());
        return false;
    }
    return true;
}

void UserGuideStandIn::Uninstall()
{
    if (Engine::SceneObject* bridge = S().bridge.Get())
        Engine::Object::DestroyImmediate(bridge);
    // Comes after the bridge is destroyed, because the reference to it lives in this state.
    S() = State{};
}

int32_t UserGuideStandIn::Progress()
{
    return S().progress;
}

const std::vector<uint32_t>& UserGuideStandIn::Saves()
{
    // The live list, not a copy: it grows with later saves and is emptied by Uninstall.
    return S().saves;
}

} // namespace Wobbly
