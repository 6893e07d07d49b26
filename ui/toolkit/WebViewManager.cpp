/*
 * Opens one web view at a time for addresses that pass IsAllowed. OnCreated publishes the manager
 * through Instance and reads the allow-list from the app settings. LoadFromFile checks the
 * address, closes the previous view, builds a new one, connects its close callbacks and only then
 * shows and loads it. The close button, the page's close message and the next LoadFromFile all end
 * in CloseView.
 */
#include "ui/toolkit/WebViewManager.h"

#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WebView.h"
#include "framework/config/startup/AppSettings.h"
#include "framework/config/startup/ResDefine.h"
#include "framework/loading/AssetAddressExt.h"
#include "framework/loading/ResourceLoader.h"

namespace FrameWork
{
namespace
{
Engine::Ref<WebViewManager>& TheInstance()
{
    static Engine::Ref<WebViewManager> instance;
    return instance;
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    // substr stops at the end of s, so a shorter s compares unequal instead of reading past it.
    return s.substr(0, prefix.size()) == prefix;
}
} // namespace

WebViewManager* WebViewManager::Instance()
{
    return TheInstance().Get();
}

void WebViewManager::OnCreated()
{
    TheInstance() = this;
    // Without settings AllowedUrls keeps its contents.
    if (const auto settings =
            ResourceLoader::Load<Framework::AppSettings>(Framework::ResDefine::AppSettingsFileName))
        AllowedUrls = settings->WebViewAllowedUrls;
}

void WebViewManager::OnDestroyed()
{
    // A newer manager may have taken the slot, so only the current holder empties it.
    if (TheInstance().Get() == this)
        TheInstance() = nullptr;
}

bool WebViewManager::IsAllowed(std::string_view address) const
{
    if (address.empty() || address.size() > 2048)
        return false;
    if (StartsWith(address, "https://"))
    {
        for (const std::string& allowed : AllowedUrls)
        {
            if (allowed.empty() || !StartsWith(allowed, "https://") || !StartsWith(address, allowed))
                continue;
            // A whole host or path: "https://a.example" must not admit "https://a.example.evil".
            if (address.size() == allowed.size() || allowed.back() == '/')
                return true;
            // The index is in range: the address starts with the entry and is longer, as equal
            // sizes returned above.
            const char next = address[allowed.size()];
            if (next == '/' || next == '?' || next == '#')
                return true;
        }
        return false;
    }
    // A packaged page: relative, without a scheme or a way out of the app's folder.
    if (address.find("://") != std::string_view::npos || address.find(':') != std::string_view::npos ||
        address.front() == '/' || address.front() == '\\')
        return false;
    // Walks the parts between slashes of either kind. "pages/../x" is refused at its second part,
    // while "a..b" is an ordinary name. The <= lets a trailing slash yield one last empty part.
    for (size_t start = 0; start <= address.size();)
    {
        const size_t end = address.find_first_of("/\\", start);
        const std::string_view part =
            address.substr(start, end == std::string_view::npos ? address.npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return true;
}

bool WebViewManager::LoadFromFile(std::string_view address)
{
    if (!IsAllowed(address))
    {
        Engine::Log::Warning("WebViewManager refuses to open \"" + std::string(address.substr(0, 256)) +
                             "\"");
        return false;
    }
    // Runs after the check, so a refused address leaves the open view as it was.
    CloseView();
    Engine::SceneObject* object = _webViewTemplate.empty() ? Engine::SceneObject::Create("WebView")
                                                           : ResourceLoader::Instantiate(_webViewTemplate);
    if (object == nullptr)
        return false;
    Engine::WebView* view = object->GetComponent<Engine::WebView>();
    if (view == nullptr)
        view = object->AddComponent<Engine::WebView>();
    _webView = view;
    if (const Engine::RectTransform* rect = GetComponent<Engine::RectTransform>())
        view->UpdateFrame(*rect);
    // The callbacks hold a Ref, not a raw this, and test it, since they may run after the manager
    // is gone.
    Engine::Ref<WebViewManager> self(this);
    view->onShouldClose = [self](Engine::WebView&)
    {
        if (WebViewManager* m = self.Get())
            m->CloseView();
        return true;
    };
    view->onMessageReceived.AddListener(
        [self](Engine::WebView&, const Engine::WebViewMessage& message)
        {
            if (message.path != "close")
                return;
            if (WebViewManager* m = self.Get())
                m->CloseView();
        });
    view->Show(false, 0, 0.4f);
    if (StartsWith(address, "https://"))
        view->LoadUrl(address);
    else
        view->LoadFromFile(address);
    return true;
}

void WebViewManager::CloseView()
{
    Engine::WebView* view = _webView.Get();
    // Emptied before the release, so View() no longer returns the closing view and a second call
    // does nothing.
    _webView = nullptr;
    if (view != nullptr)
        AssetAddressExt::AssetAddressRelease(view->GetSceneObject());
}

} // namespace FrameWork
