/*
 * Adds a role's testing tools to a scene object and implements the save-point cheats, the keyboard
 * moves, the debug canvas, the debug console and the frame-rate label. The player, sound and
 * camera actions look up their target through a process-wide instance at the moment of use and do
 * nothing when it is absent. The X key and the console option both collect groups with
 * CollectSavePointGroups, but each keeps its own list and index.
 */
#include "match/debug/DebugTools.h"

#include "engine/loop/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Input.h"
#include "engine/services/Screen.h"
#include "engine/time/Time.h"
#include "framework/config/AppConfig.h"
#include "framework/log/Log.h"
#include "framework/tables/ConfigManager.h"
#include "framework/text/StringFormat.h"
#include "gear/core/GearPresentation.h"
#include "match/GameFlowController.h"
#include "match/common/PlayerInfoList.h"
#include "match/tools/MessageSpy.h"
#include "match/tools/PlayerSpy.h"
#include "match/tools/ServerCommand.h"
#include "player/character/Player.h"
#include "player/respawn/SavePointGroup.h"
#include "player/walker/AdvancedWalkerController.h"

#include <nlohmann/json.hpp>

namespace Wobbly
{

namespace
{
// The cast also gives null when the local player is unset or is another kind of PlayerBase, so
// callers need a single test.
Player* LocalHuman()
{
    GameFlowController* battle = GameFlowController::Instance();
    return battle != nullptr ? dynamic_cast<Player*>(battle->LocalPlayer()) : nullptr;
}

std::string VectorText(Engine::Vector3 v)
{
    return FrameWork::Format("({0:0.00}, {1:0.00}, {2:0.00})", v.x, v.y, v.z);
}
} // namespace

void AddDebugTools(Engine::SceneObject* self, RuntimeType role)
{
    // Each test excludes one role instead of naming one, so a host passes both: a client gets
    // three tools, a server one and a host four.
    if (role != RuntimeType::server)
    {
        self->AddComponent<MessageSpy>();
        self->AddComponent<PlayerCheat>();
        self->AddComponent<PlayerSpy>();
    }
    if (role != RuntimeType::client)
        self->AddComponent<ServerCommand>();
}

void DebugManager::OnBegin()
{
    const AppConfig* config = AppConfig::Instance();
    // Without a configuration the process counts as a server and gets only the keyboard commands.
    AddDebugTools(GetSceneObject(), config != nullptr ? config->Platform() : RuntimeType::server);
}

std::vector<Engine::Ref<Engine::SceneObject>> CollectSavePointGroups()
{
    std::vector<Engine::Ref<Engine::SceneObject>> groups;
    const Engine::Scene* scene = Engine::Runtime::Get().Scenes().GetActiveScene();
    if (scene == nullptr)
        return groups;
    for (Engine::SceneObject* root : scene->GetRootObjects())
        for (SavePointGroup* group : root->GetComponentsInChildren<SavePointGroup>(true))
            groups.emplace_back(group->GetSceneObject());
    return groups;
}

void PlayerCheat::OnCreated()
{
    // The list is taken once, at creation, so the groups must already be in the scene; with an
    // empty list OnFrame returns early.
    saveGroupObjs = CollectSavePointGroups();
}

void PlayerCheat::OnFrame()
{
    Player* human = LocalHuman();
    if (human == nullptr || saveGroupObjs.empty() || !Engine::Input::GetKeyDown(Engine::KeyCode::X))
        return;
    p = human;
    // The index is wrapped before use, not after the increment. With 3 groups it stands at 3 after
    // the third jump, and the fourth press starts again at 0.
    if (curSavePointIndex >= static_cast<int32_t>(saveGroupObjs.size()) || curSavePointIndex < 0)
        curSavePointIndex = 0;
    // The index advances even when the group is gone or there is no controller, so the next press
    // moves past a dead entry.
    Engine::SceneObject* group = saveGroupObjs[curSavePointIndex++].Get();
    if (group != nullptr && human->controller != nullptr)
        human->controller->ResetPosition(group->GetTransform()->Position(), Engine::Quaternion::Identity());
}

// The keys are tested one after another, so several can act in one frame and a later one works on
// the position an earlier one left. T and R together end at height 50. Changes of velocity and
// force are skipped without a rigidbody.
void CheatOn::OnFrame()
{
    using Engine::Input;
    using Engine::KeyCode;
    Engine::Transform* transform = GetTransform();
    auto* body = GetComponent<Engine::Rigidbody>();
    Engine::Vector3 forward = transform->Forward();
    if (Input::GetKeyDown(KeyCode::T))
    {
        const Engine::Vector3 at = transform->Position();
        // The vertical part of the facing direction is ignored. From (2, 1, 3) facing (0, 0, 1)
        // the object lands at (2, 21, 53).
        transform->SetPosition(Engine::Vector3(at.x + forward.x * 50.0f, at.y + 20.0f, at.z + forward.z * 50.0f));
    }
    if (body != nullptr && Input::GetKey(KeyCode::Q))
    {
        const Engine::Vector3 v = body->Velocity();
        // Q acts in each frame it is held, while E acts once per press, so the factor compounds: a
        // speed of 2 becomes 6 and then 18 if nothing slows the body in between.
        body->SetVelocity(Engine::Vector3(v.x * 3.0f, v.y, v.z * 3.0f));
    }
    if (body != nullptr && Input::GetKeyDown(KeyCode::E))
    {
        const Engine::Vector3 v = body->Velocity();
        body->SetVelocity(Engine::Vector3(v.x, v.y * 5.0f, v.z));
    }
    if (Input::GetKey(KeyCode::R))
    {
        const Engine::Vector3 at = transform->Position();
        // The height is set to 50 again in each frame the key is held, so gravity cannot pull the
        // object down meanwhile.
        transform->SetPosition(Engine::Vector3(at.x, 50.0f, at.z));
        if (body != nullptr)
            body->AddForce(forward, Engine::ForceMode::Acceleration);
    }
    if (Input::GetKeyDown(KeyCode::Y))
        transform->SetPosition(Engine::Vector3(-19.52147f, 3.0f, 461.8001f));
}

DebugCanvas* DebugCanvas::instance = nullptr;

void DebugCanvas::Fields(Engine::FieldVisitor& f)
{
    f.Field("timeText", timeText);
    f.Field("debugText", debugText);
    f.Field("debugTransform", debugTransform);
}

void DebugCanvas::OnBegin()
{
    // A canvas that begins later takes over. That is why the destroy hook and the destructor clear
    // the pointer only if it still names their own canvas.
    instance = this;
}

void DebugCanvas::OnFrame()
{
    // While a transform is watched, its position replaces whatever else was passed to Log by the
    // next frame.
    if (Engine::Transform* watched = debugTransform.Get())
        Log(VectorText(watched->Position()));
}

// A runtime torn down frees its objects without their destroy hooks.
DebugCanvas::~DebugCanvas()
{
    if (instance == this)
        instance = nullptr;
}

void DebugCanvas::OnDestroyed()
{
    if (instance == this)
        instance = nullptr;
}

void DebugCanvas::Log(const std::string& text)
{
    // OnFrame calls this each frame, so the label is written only when the text differs.
    if (Engine::Text* label = debugText.Get(); label != nullptr && label->GetText() != text)
        label->SetText(text);
}

void DebugCanvas::LogTime(const std::string& text)
{
    if (Engine::Text* label = timeText.Get())
        label->SetText(text);
}

void DebugCanvas::networkTest()
{
    if (Player* human = LocalHuman())
        human->bNetworkDelayTest = true;
}

void DebugConsole::AddOperation(std::string name, std::function<void()> operation)
{
    // The map sorts by name, so the order of registration is kept separately for Names. The copy
    // must come before the move on the next line, which may leave the name empty.
    _order.push_back(name);
    _operations[std::move(name)] = std::move(operation);
}

void DebugConsole::AddProperty(std::string name, std::function<std::string()> get,
                               std::function<bool(const std::string&)> set)
{
    _order.push_back(name);
    _properties[std::move(name)] = Property{std::move(get), std::move(set)};
}

bool DebugConsole::Invoke(std::string_view name)
{
    const auto it = _operations.find(name);
    // An empty function is treated like an unknown name, because calling it would throw
    // std::bad_function_call.
    if (it == _operations.end() || !it->second)
        return false;
    it->second();
    return true;
}

std::optional<std::string> DebugConsole::Get(std::string_view name) const
{
    const auto it = _properties.find(name);
    if (it == _properties.end() || !it->second.get)
        return std::nullopt;
    return it->second.get();
}

bool DebugConsole::Set(std::string_view name, const std::string& value)
{
    const auto it = _properties.find(name);
    // Evaluated left to right, so the setter runs only if the property exists and has one; its own
    // verdict is the result.
    return it != _properties.end() && it->second.set && it->second.set(value);
}

std::vector<std::string> DebugConsole::Names() const
{
    return _order;
}

void DebugConsoleOptions::Register(DebugConsole& console)
{
    // The entries capture this object by pointer, so it must outlive their use through the
    // console.
    console.AddOperation("LogPlayerInfo", [this] { LogPlayerInfo(); });
    console.AddOperation("LogCurLevelInfo", [this] { LogCurLevelInfo(); });
    console.AddOperation("ReachNextSavePoint", [this] { ReachNextSavePoint(); });
    console.AddProperty(
        "SoundType", [this] { return std::to_string(static_cast<int32_t>(_soundType)); },
        [this](const std::string& value)
        {
            try
            {
                size_t used = 0;
                const int number = std::stoi(value, &used);
                // stoi stops at the first character that does not belong to the number, so the
                // whole text must have been used: "7x" gives 7 with one of two characters used and
                // is refused.
                if (used != value.size() || number < 0)
                    return false;
                _soundType = static_cast<SoundType>(number);
                return true;
            }
            catch (const std::exception&)
            {
                // stoi throws for a text without a number, such as "seven", and for one beyond the
                // range of int; both count as a refused value.
                return false;
            }
        });
    console.AddOperation("PlaySound", [this] { PlaySound(); });
    console.AddOperation("ResetPlayerCamere", [this] { ResetPlayerCamere(); });
}

void DebugConsoleOptions::LogPlayerInfo()
{
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (const auto& [uid, record] : PlayerInfoList::Instance().GetAllPlayerInfo())
        table[std::to_string(uid)] = {{"UID", record.UID},
                                      {"RoleId", record.RoleId},
                                      {"LobbyTeamId", record.LobbyTeamId},
                                      {"BattleTeamId", record.BattleTeamId},
                                      {"BattleGroupId", record.BattleGroupId},
                                      {"GroupColor", record.GroupColor},
                                      {"NickName", record.NickName}};
    Framework::Log::Error(table.dump());
}

void DebugConsoleOptions::LogCurLevelInfo()
{
    const Engine::Scene* scene = Engine::Runtime::Get().Scenes().GetActiveScene();
    const LevelConfig& level = ConfigManager::GetLevelConfig(scene != nullptr ? scene->Name() : std::string());
    const nlohmann::ordered_json record = {{"Id", level.Id},
                                           {"Name", level.Name},
                                           {"Bgm", level.Bgm},
                                           {"Volume", level.Volume},
                                           {"UseableGameMessage", level.UseableGameMessage}};
    Framework::Log::Error(record.dump());
}

void DebugConsoleOptions::ReachNextSavePoint()
{
    const Engine::Scene* scene = Engine::Runtime::Get().Scenes().GetActiveScene();
    const std::string sceneName = scene != nullptr ? scene->Name() : std::string();
    // The scene is recognised by its name. A change drops the old scene's groups and starts again
    // at the first new one.
    if (sceneName != _curScenenName)
    {
        _curScenenName = sceneName;
        _curSavePointIndex = 0;
        saveGroupObjs = CollectSavePointGroups();
    }
    // An empty list is collected again on each call, so groups that appear later in the same scene
    // are still found. A filled list stays until the scene changes.
    if (saveGroupObjs.empty())
        saveGroupObjs = CollectSavePointGroups();
    if (saveGroupObjs.empty())
        return;
    if (_curSavePointIndex >= static_cast<int32_t>(saveGroupObjs.size()) || _curSavePointIndex < 0)
        _curSavePointIndex = 0;
    Engine::SceneObject* group = saveGroupObjs[_curSavePointIndex].Get();
    ++_curSavePointIndex;
    GameFlowController* battle = GameFlowController::Instance();
    PlayerBase* local = battle != nullptr ? battle->LocalPlayer() : nullptr;
    // Unlike the X key, this moves any kind of local player and also takes over the group's
    // rotation.
    if (group != nullptr && local != nullptr && local->controller != nullptr)
        local->controller->ResetPosition(group->GetTransform()->Position(), group->GetTransform()->Rotation());
}

void DebugConsoleOptions::PlaySound()
{
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->Play(_soundType);
}

void DebugConsoleOptions::ResetPlayerCamere()
{
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->ResetCamera();
}

} // namespace Wobbly

namespace FrameWork
{

void FPSDisplay::OnFrame()
{
    // A running average that moves a tenth of the way to the newest frame time. From 0 with frames
    // of 20 ms it reads 2, 3.8 and then 5.42 ms. Unscaled time keeps slow motion or a pause from
    // changing the figure.
    _deltaTime += (Engine::Time::UnscaledDeltaTime() - _deltaTime) * 0.1f;
}

void FPSDisplay::OnLateFrame()
{
    const int32_t width = Engine::Screen::Width();
    const int32_t height = Engine::Screen::Height();
    // The label is placed and filled anew each frame, so a changed resolution shows at once.
    _label.Ensure(*GetSceneObject(), "FPSDisplay");
    _label.Place(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height) * 0.02f);
    const float ms = _deltaTime * 1000.0f;
    // The average starts at 0, which must not be divided by.
    const float fps = _deltaTime > 0.0f ? 1.0f / _deltaTime : 0.0f;
    // Integer division: a height of 1080 with FontSize 80 gives 13. A FontSize of 0 or less passes
    // 0 instead of dividing by it.
    _label.Show(Format("{0:0.0} ms ({1:0.} fps)({2}x{3})", ms, fps, width, height), Engine::Color(0, 1, 0, 1),
                FontSize > 0 ? height / FontSize : 0);
}

} // namespace FrameWork
