#pragma once
// The in-app web view holder: LoadFromFile makes a web view over the manager's rectangle, shows it
// (no fade, no edge slide, 0.4 s) and loads the address; the view closes, released and destroyed, when
// the user closes it or the page sends a message whose path is "close". Only the app's packaged pages
// and https addresses on the allow-list (the app settings' WebViewAllowedUrls, empty by default) open;
// any other address is refused with a warning.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/WebView.h"

#include <string>
#include <string_view>
#include <vector>

namespace FrameWork
{

class WebViewManager : public Engine::Component
{
public:
    static WebViewManager* Instance();

    // Address of the web-view template; empty: a bare web view object.
    std::string _webViewTemplate;
    std::vector<std::string> AllowedUrls;

    // False when the address is refused or a view could not be made.
    bool LoadFromFile(std::string_view address);
    Engine::WebView* View() const { return _webView.Get(); }
    // A packaged page (a relative path inside the app's pages), or https on the allow-list.
    bool IsAllowed(std::string_view address) const;

    void OnCreated() override;
    void OnDestroyed() override;

private:
    void CloseView();
    Engine::Ref<Engine::WebView> _webView;
};

} // namespace FrameWork
