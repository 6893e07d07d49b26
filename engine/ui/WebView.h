#pragma once
// The in-app web view as a model: whether it shows, over which screen rectangle, which page, and the
// two ways a page talks back: asking whether the view may close (the user's close button) and messages
// sent as addresses ("corvid://close?reason=done": path "close", arguments by name). The platform's
// view, or a test, drives RequestClose and ReceiveMessage.
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIEvent.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Engine
{

class RectTransform;

struct WebViewMessage
{
    std::string rawMessage;
    std::string scheme;
    std::string path;
    std::map<std::string, std::string> args;

    // False for text that is not "scheme://path[?k=v&...]" or longer than kMaxLength.
    static bool Parse(std::string_view url, WebViewMessage& out);
    static constexpr size_t kMaxLength = 4096;
};

class WebView : public Component
{
public:
    // Answers whether the view may close; none: it may.
    std::function<bool(WebView&)> onShouldClose;
    UIEvent<WebView&, const WebViewMessage&> onMessageReceived;
    UIEvent<WebView&> onClosed;

    bool Shown() const { return shown_; }
    void Show(bool fade = false, int edge = 0, float duration = 0.4f);
    void Hide(bool fade = false, int edge = 0, float duration = 0.4f);
    // The screen rectangle the view covers (pixels, origin bottom left).
    Rect Frame() const { return frame_; }
    void SetFrame(Rect frame) { frame_ = frame; }
    // Covers a rectangle of an overlay canvas.
    void UpdateFrame(const RectTransform& rect);
    // A local page of the streaming assets.
    void LoadFromFile(std::string_view fileName);
    // An address as it is (the caller decides which addresses may open).
    void LoadUrl(std::string_view url) { url_ = std::string(url); }
    const std::string& Url() const { return url_; }
    float LastTransitionDuration() const { return lastDuration_; }

    // The user closes the view: asks onShouldClose, then hides it; true when it closed.
    bool RequestClose();
    // A message from the page; malformed ones are dropped (false).
    bool ReceiveMessage(std::string_view url);

private:
    bool shown_ = false;
    Rect frame_;
    std::string url_;
    float lastDuration_ = 0.0f;
};

} // namespace Engine
