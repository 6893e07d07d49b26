#pragma once
// Tests of the start-up shell: links that record the start-up calls and answer the version check as
// told, a boot folder (start-up files, settings asset, assembly manifest) in a temporary folder, and a
// boot object built like the boot scene's.
#include "engine/assets/AssetStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/hotfix/ScriptDomain.h"
#include "framework/io/ByteArray.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/localization/Localize.h"
#include "framework/sdk/SdkTestSupport.h"
#include "framework/startup/GameConfig.h"
#include "framework/startup/GameStart.h"
#include "framework/startup/UpdateAlert.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace FrameWork::Testing
{

class RecordingStartupLinks : public RecordingBackendLinks
{
public:
    // What the version check gets: the body, or null for a check without a reply. Without an answer
    // the check waits for Answer().
    std::optional<std::optional<std::string>> answer;
    int checks = 0;

    void Answer(const std::optional<std::string>& body) { ReportVersionCheck(body ? &*body : nullptr); }

    void SetUpTls() override { calls.push_back("SetUpTls"); }
    void SetDeployEnv(Framework::EDeployEnv env) override
    {
        calls.push_back("SetDeployEnv " + std::to_string(static_cast<int>(env)));
        BackendLinks::SetDeployEnv(env);
    }
    void SetGateHost(std::string host) override
    {
        calls.push_back("SetGateHost " + host);
        BackendLinks::SetGateHost(std::move(host));
    }
    void CheckForUpdate(std::string_view code, std::string_view name) override
    {
        ++checks;
        calls.push_back("CheckForUpdate " + std::string(code) + " " + std::string(name));
        if (answer)
            Answer(*answer);
    }
    void StartUp() override { calls.push_back("StartUp " + GateHost()); }
    void Destroy() override { calls.push_back("Destroy"); }
    void AddMainThreadQueue(Engine::SceneObject& shell) override { calls.push_back("AddMainThreadQueue " + shell.GetName()); }
    void SetReceiverObjectMethod(std::string_view name) override
    {
        calls.push_back("SetReceiverObjectMethod " + std::string(name));
    }

    int Count(std::string_view prefix) const
    {
        int n = 0;
        for (const auto& call : calls)
            n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

inline std::string ReplyOf(int status, std::vector<std::string> gates, const std::string& updateUrl = "")
{
    std::string text = "{\"StatusCode\": " + std::to_string(status) + ", \"UpdateUrl\": \"" + updateUrl +
                       "\", \"GateList\": [";
    for (size_t i = 0; i < gates.size(); ++i)
        text += (i ? ", " : "") + std::string("{\"GateName\": \"g") + std::to_string(i) + "\", \"GateUrl\": \"" +
                gates[i] + "\"}";
    return text + "]}";
}

// A temporary boot folder, used as streaming assets and asset store while it lives.
class BootFolder
{
public:
    static constexpr const char* kManifestAddress = "Hotfix/Frontend.manifest";

    explicit BootFolder(const std::string& tag)
        : path(std::filesystem::temp_directory_path() / ("corvid_boot_" + tag + "_" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / "Hotfix");
        WriteScrambled("app_config.bytes", R"({"ChannelId": "c", "DeployEnv": "preview", "EnableLog": false})");
        WriteScrambled("version.bytes", R"({"VersionName": "1.4.2", "VersionCode": 37})");
        Write("app_settings.json", R"({"IsDebug": false})");
        store = std::make_unique<Engine::AssetStore>(path.string());
        ResourceLoader::SetAssetStore(store.get());
        ResourceLoader::ResetCatalog();
        Engine::Application::SetStreamingAssetsPath(path.string());
    }
    ~BootFolder()
    {
        ResourceLoader::SetAssetStore(nullptr);
        ResourceLoader::ResetCatalog();
        Engine::Application::SetStreamingAssetsPath("");
        std::filesystem::remove_all(path);
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(path / name, std::ios::binary) << text;
    }
    void WriteScrambled(const std::string& name, std::string text)
    {
        IO::ByteArray::DeOrEncrypt(text);
        Write(name, text);
    }
    void Remove(const std::string& name) { std::filesystem::remove(path / name); }
    void WriteManifest(const std::vector<std::string>& types)
    {
        std::string text = std::string(BuiltInScriptDomain::kManifestMarker) + "\n";
        for (const auto& type : types)
            text += type + "\n";
        Write(kManifestAddress, text);
    }

    std::filesystem::path path;
    std::unique_ptr<Engine::AssetStore> store;
};

// The boot scene's objects: the shell with its settings, the loading screen and the dialog on an
// overlay canvas.
struct BootObjects
{
    Engine::SceneObject* shell = nullptr;
    GameStart* start = nullptr;
    GameConfig* config = nullptr;
    UpdateAlert* alert = nullptr;
    Engine::SceneObject* loading = nullptr;

    static Engine::SceneObject* Rect(Engine::SceneObject* parent, const char* name, Engine::Vector2 size,
                                     Engine::Vector2 position = Engine::Vector2::Zero())
    {
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->GetTransform()->SetParent(parent->GetTransform(), false);
        auto* rect = o->AddComponent<Engine::RectTransform>();
        rect->SetAnchors(Engine::Vector2(0.5f, 0.5f), Engine::Vector2(0.5f, 0.5f));
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return o;
    }

    static BootObjects Make(const std::string& entryClass, const std::string& entryMethod,
                            const std::string& dllName = BootFolder::kManifestAddress)
    {
        BootObjects boot;
        Engine::SceneObject* canvas = Engine::SceneObject::Create("UIRoot");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>()->Refresh();
        boot.loading = Rect(canvas, "Loading", Engine::Vector2(1920, 1080));
        boot.loading->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.1f, 0.1f, 0.2f, 1.0f));
        boot.loading->SetActive(false);
        Engine::SceneObject* dialog = Rect(canvas, "UpdateAlert", Engine::Vector2(900, 420));
        dialog->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.95f, 0.95f, 0.95f, 1.0f));
        auto* desc = Rect(dialog, "Desc", Engine::Vector2(820, 220), Engine::Vector2(0, 60))->AddComponent<Engine::Text>();
        desc->SetFontSize(34);
        desc->SetColor(Engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
        desc->SetAlignment(Engine::TextAnchor::MiddleCenter);
        Engine::SceneObject* button = Rect(dialog, "Confirm", Engine::Vector2(300, 90), Engine::Vector2(0, -130));
        button->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.2f, 0.6f, 0.3f, 1.0f));
        auto* confirm = button->AddComponent<Engine::Button>();
        auto* captionObject = Rect(button, "Caption", Engine::Vector2(300, 90));
        auto* caption = captionObject->AddComponent<Engine::Text>();
        caption->SetFontSize(36);
        caption->SetAlignment(Engine::TextAnchor::MiddleCenter);
        auto* localize = captionObject->AddComponent<Localization::Localize>();
        localize->SetKey("UI_POPUP_Confirm");
        dialog->SetActive(false);
        boot.alert = dialog->AddComponent<UpdateAlert>();
        boot.alert->_buttonConfirm = confirm;
        boot.alert->_desc = desc;
        boot.alert->_txtConfirm = localize;

        boot.shell = Engine::SceneObject::Create("GameStart");
        boot.shell->SetActive(false);
        boot.config = boot.shell->AddComponent<GameConfig>();
        boot.config->EntryClassName = entryClass;
        boot.config->EntryMethodName = entryMethod;
        boot.config->DllName = dllName;
        boot.config->_loading = boot.loading;
        boot.start = boot.shell->AddComponent<GameStart>();
        boot.start->_updateAlert = boot.alert;
        dialog->SetActive(true);
        boot.shell->SetActive(true);
        return boot;
    }
};

} // namespace FrameWork::Testing
