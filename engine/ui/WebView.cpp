/*
 * Splits the addresses a page sends into scheme, path and arguments, and keeps the view's state
 * for its getters: shown or hidden, screen frame and page address. RequestClose asks, hides and
 * then raises the closed event, while ReceiveMessage hands a parsed message to the listeners.
 */
#include "engine/ui/WebView.h"

#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{

bool WebViewMessage::Parse(std::string_view url, WebViewMessage& out)
{
    out = WebViewMessage{};
    // With out reset above, a rejected address leaves an empty message, not the previous one.
    if (url.size() > kMaxLength)
        return false;
    const size_t sep = url.find("://");
    if (sep == std::string_view::npos || sep == 0)
        return false;
    out.rawMessage = std::string(url);
    out.scheme = std::string(url.substr(0, sep));
    std::string_view rest = url.substr(sep + 3);
    const size_t q = rest.find('?');
    out.path = std::string(rest.substr(0, q));
    while (!out.path.empty() && out.path.back() == '/')
        out.path.pop_back();
    if (q == std::string_view::npos)
        return true;
    std::string_view query = rest.substr(q + 1);
    while (!query.empty())
    {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const size_t eq = pair.find('=');
        // Splits at the first '=': "a=b=c" stores "b=c" under a, and a bare "a" stores an empty
        // value. Of two equal names the later wins, and no percent-decoding is done.
        if (!pair.empty())
            out.args[std::string(pair.substr(0, eq))] =
                eq == std::string_view::npos ? std::string() : std::string(pair.substr(eq + 1));
        if (amp == std::string_view::npos)
            break;
        query = query.substr(amp + 1);
    }
    return true;
}

void WebView::Show(bool, int, float duration)
{
    shown_ = true;
    lastDuration_ = duration;
}

void WebView::Hide(bool, int, float duration)
{
    shown_ = false;
    lastDuration_ = duration;
}

void WebView::UpdateFrame(const RectTransform& rect)
{
    // Starts inverted so that the first corner sets both bounds; a rotated rect gets its
    // axis-aligned bounding box.
    Vector2 lo = Vector2::PositiveInfinity(), hi = Vector2::NegativeInfinity();
    for (const Vector3& c : rect.GetWorldCorners())
    {
        lo = Vector2::Min(lo, {c.x, c.y});
        hi = Vector2::Max(hi, {c.x, c.y});
    }
    frame_ = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

void WebView::LoadFromFile(std::string_view fileName)
{
    url_ = "file://" + Application::StreamingAssetsPath() + "/" + std::string(fileName);
}

bool WebView::RequestClose()
{
    if (onShouldClose && !onShouldClose(*this))
        return false;
    // Hidden before the event, so listeners already see Shown() as false.
    Hide();
    onClosed.Invoke(*this);
    return true;
}

bool WebView::ReceiveMessage(std::string_view url)
{
    WebViewMessage message;
    if (!WebViewMessage::Parse(url, message))
    {
        Log::Warning("web view: a malformed message was dropped");
        return false;
    }
    onMessageReceived.Invoke(*this, message);
    return true;
}

} // namespace Engine
