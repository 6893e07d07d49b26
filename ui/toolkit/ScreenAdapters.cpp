/*
 * Adapts the interface to long screens and to the side the device is turned to, and can lower the
 * rendering resolution. TurnAdapter polls the orientation each frame and calls the subclass's
 * Correct at creation and after a turn. Two subclasses pass their values through CorrectBySide,
 * while CorrectUISizePosition makes its own checks. They share isLeftorRight, where 1 is landscape
 * left, 2 is landscape right and other values leave the widget as it is.
 */
#include "ui/toolkit/ScreenAdapters.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/services/Screen.h"
#include "engine/services/SystemInfo.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/log/Log.h"

#include <array>
#include <cmath>

namespace Game
{

namespace ScreenShape
{

namespace
{
constexpr std::array<std::string_view, 8> kSkip = {"phone M-N960F", "phone M-N960U", "phone M-N9600",
                                                   "phone M-N950U", "phone M-N950W", "phone M-N950F",
                                                   "phone M-N950N", "phone M-N9500"};
constexpr std::array<std::string_view, 9> kSpecial = {"phone M-G9700", "phone M-G9750", "phone M-G970W",
                                                      "phone M-G970U", "phone M-G977N", "phone M-G977U",
                                                      "phone M-G975U", "phone M-G975W", "phone M-G975F"};

// Compares whole strings, so a model name with anything added or in other case does not match.
template <size_t N> bool Listed(const std::array<std::string_view, N>& list, std::string_view model)
{
    for (std::string_view m : list)
        if (m == model)
            return true;
    return false;
}
} // namespace

// Works for both orientations: one of the two quotients exceeds 2 on a long screen. 2340 x 1080
// gives about 2.17 and is long; 2000 x 1000 gives exactly 2 and is not. Sizes of zero or less are
// refused before the division.
bool IsLong(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return false;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    return h / w > 2.0f || w / h > 2.0f;
}

bool IsLongScreen()
{
    return IsLong(Engine::Screen::Width(), Engine::Screen::Height());
}

bool OnSkipList(std::string_view model)
{
    return Listed(kSkip, model);
}

bool OnSpecialList(std::string_view model)
{
    return Listed(kSpecial, model);
}

} // namespace ScreenShape

void CorrectCanvasScaler::OnCreated()
{
    _scaler = GetComponent<Engine::CanvasScaler>();
    Engine::CanvasScaler* scaler = _scaler.Get();
    if (scaler == nullptr)
        return;
    scaler->screenMatchMode = Engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    // Decided once at creation; a later change of the screen size does not revisit it.
    scaler->matchWidthOrHeight = ScreenShape::IsLongScreen() ? 1.0f : 0.0f;
}

Engine::RectTransform* TurnAdapter::Rect()
{
    // Looked up on first use, because Correct can ask for it as early as OnCreated.
    if (_rect.Get() == nullptr)
        _rect = GetComponent<Engine::RectTransform>();
    return _rect.Get();
}

void TurnAdapter::OnCreated()
{
    // Uses the side stored in the component's fields, as no orientation has been read yet. The
    // first frames then correct it if the device is turned the other way.
    RunCorrection();
}

void TurnAdapter::OnFrame()
{
    const Engine::ScreenOrientation o = Engine::Screen::Orientation();
    // Comparing with the remembered side gives one correction per turn instead of one per frame.
    // Other orientations leave the side alone, so going to portrait and back to the same side
    // corrects nothing.
    if (o == Engine::ScreenOrientation::LandscapeLeft && isLeftorRight != 1)
    {
        isLeftorRight = 1;
        boolLeftorRight = true;
    }
    else if (o == Engine::ScreenOrientation::LandscapeRight && isLeftorRight != 2)
    {
        isLeftorRight = 2;
        boolLeftorRight = true;
    }
    if (boolLeftorRight)
    {
        boolLeftorRight = false;
        RunCorrection();
    }
}

void TurnAdapter::RunCorrection()
{
    // Counts calls, including those in which Correct returns without moving anything.
    ++_corrections;
    Correct();
}

void TurnAdapter::CorrectBySide(Engine::Vector2 left, Engine::Vector2 right,
                                void (*apply)(Engine::RectTransform&, Engine::Vector2))
{
    if (!ScreenShape::IsLongScreen())
        return;
    Engine::RectTransform* rect = Rect();
    if (rect == nullptr)
        return;
    const std::string& model = Engine::SystemInfo::Facts().deviceModel;
    if (ScreenShape::OnSkipList(model))
        return;
    // On the special list every positive deviceModel moves; elsewhere every widget but deviceModel 1.
    const bool moves = ScreenShape::OnSpecialList(model) ? deviceModel > 0 : deviceModel != 1;
    // On a listed phone deviceModel 0 stays while 1 and 2 move; on other phones 1 stays while 0
    // and 2 move.
    if (!moves)
        return;
    if (isLeftorRight == 1)
        apply(*rect, left);
    else if (isLeftorRight == 2)
        apply(*rect, right);
}

void TurnAdapter::TurnFields(Engine::FieldVisitor& f)
{
    f.Field("isLeftorRight", isLeftorRight);
    f.Field("deviceModel", deviceModel);
}

void CorrectUIPosition::Correct()
{
    // The lambda must not capture anything, since CorrectBySide takes a plain function pointer.
    CorrectBySide(Position, RightPosition,
                  [](Engine::RectTransform& r, Engine::Vector2 v) { r.SetAnchoredPosition(v); });
}

void CorrectUIPosition::Fields(Engine::FieldVisitor& f)
{
    f.Field("Position", Position);
    f.Field("RightPosition", RightPosition);
    TurnFields(f);
}

void CorrectUIoffsetMin::Correct()
{
    // Logged at every correction, also on screens that are not long and so are left alone.
    Framework::Log::Info("CorrectUIoffsetMin device model " + Engine::SystemInfo::Facts().deviceModel);
    CorrectBySide(LeftPositionMin, RightPositionMin,
                  [](Engine::RectTransform& r, Engine::Vector2 v) { r.SetOffsetMin(v); });
}

void CorrectUIoffsetMin::Fields(Engine::FieldVisitor& f)
{
    f.Field("LeftPositionMin", LeftPositionMin);
    f.Field("RightPositionMin", RightPositionMin);
    TurnFields(f);
}

void CorrectUISizePosition::Correct()
{
    if (!ScreenShape::IsLongScreen())
        return;
    const std::string& model = Engine::SystemInfo::Facts().deviceModel;
    // Unlike in CorrectBySide, phones on the special list are left alone here whatever their
    // deviceModel is.
    if (ScreenShape::OnSkipList(model) || ScreenShape::OnSpecialList(model) || deviceModel == 1)
        return;
    Engine::RectTransform* rect = Rect();
    if (rect == nullptr)
        return;
    if (isLeftorRight == 1)
    {
        rect->SetAnchoredPosition(Position);
        rect->SetSizeDelta(size);
    }
    else if (isLeftorRight == 2)
    {
        rect->SetAnchoredPosition(RightPosition);
        rect->SetSizeDelta(Rightsize);
    }
}

void CorrectUISizePosition::Fields(Engine::FieldVisitor& f)
{
    f.Field("size", size);
    f.Field("Rightsize", Rightsize);
    f.Field("Position", Position);
    f.Field("RightPosition", RightPosition);
    TurnFields(f);
}

// The size is worked out on the first call that succeeds and kept; later calls only change the
// width by one and set the resolution again.
void DynamicResolution::SetDesignContentScale()
{
    if (_scaleWidth == 0)
    {
        if (_scaleHeight != 0)
            return;
        const int32_t screenWidth = Engine::Screen::Width();
        const int32_t screenHeight = Engine::Screen::Height();
        if (screenWidth <= 0 || screenHeight <= 0)
            return;
        const float ratio = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
        constexpr float kDesignRatio = 1.7777778f;
        int32_t width = kDesignWidth;
        int32_t height = kDesignHeight;
        // Keeps the screen's shape: a screen wider than the design keeps the design height and
        // gains width, and a narrower one keeps the design width and gains height.
        if (ratio > kDesignRatio)
            width = static_cast<int32_t>(std::floor(ratio * kDesignHeight));
        else if (ratio < kDesignRatio)
            height = static_cast<int32_t>(std::floor(kDesignWidth / ratio));
        // The resolution is only ever lowered. Both stored values stay 0 here, so the next call
        // works the size out afresh.
        if (width >= screenWidth)
            return;
        _scaleWidth = width;
        _scaleHeight = height;
    }
    if (_scaleWidth >= 1 && _scaleHeight >= 1)
    {
        // Alternating between two neighbouring widths makes every call a real change of resolution.
        _scaleWidth += (_scaleWidth % 2 != 0) ? -1 : 1;
        // An even width goes up and an odd one down, so 1500 becomes 1501 and then 1500 again and
        // never drifts.
        Engine::Screen::SetResolution(_scaleWidth, _scaleHeight, true);
    }
}

// Acts on return to the application, not when it is paused.
void DynamicResolution::OnApplicationPause(bool paused)
{
    if (!paused)
        SetDesignContentScale();
}

// These names carry the namespace prefix as part of the key. TurnAdapter has no entry, as it only
// serves as the base of three of these types.
void RegisterScreenAdapters()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<CorrectCanvasScaler>("Game.CorrectCanvasScaler");
    ComponentRegistry::Register<CorrectUIPosition>("Game.CorrectUIPosition");
    ComponentRegistry::Register<CorrectUISizePosition>("Game.CorrectUISizePosition");
    ComponentRegistry::Register<CorrectUIoffsetMin>("Game.CorrectUIoffsetMin");
    ComponentRegistry::Register<DynamicResolution>("Game.DynamicResolution");
}

} // namespace Game
