#include "framework/startup/OverlayLabel.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace FrameWork
{

Engine::Text* OverlayLabel::Ensure(Engine::SceneObject& owner, std::string_view name)
{
    if (Engine::Text* label = _label.Get())
        return label;
    Engine::SceneObject* canvasObject = Engine::SceneObject::Create(std::string(name) + "Canvas");
    canvasObject->GetTransform()->SetParent(owner.GetTransform(), false);
    canvasObject->AddComponent<Engine::RectTransform>();
    auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvas->renderMode = Engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    canvas->Refresh();
    Engine::SceneObject* labelObject = Engine::SceneObject::Create(name);
    labelObject->GetTransform()->SetParent(canvasObject->GetTransform(), false);
    auto* rect = labelObject->AddComponent<Engine::RectTransform>();
    rect->SetAnchors(Engine::Vector2(0.0f, 1.0f), Engine::Vector2(0.0f, 1.0f));
    rect->SetPivot(Engine::Vector2(0.0f, 1.0f));
    auto* label = labelObject->AddComponent<Engine::Text>();
    label->SetRaycastTarget(false);
    label->SetAlignment(Engine::TextAnchor::UpperLeft);
    _canvas = canvasObject;
    _label = label;
    return label;
}

void OverlayLabel::Place(float x, float y, float width, float height)
{
    Engine::Text* label = _label.Get();
    if (label == nullptr)
        return;
    auto* rect = label->GetComponent<Engine::RectTransform>();
    rect->SetSizeDelta(Engine::Vector2(width, height));
    rect->SetAnchoredPosition(Engine::Vector2(x, -y));
}

void OverlayLabel::Show(const std::string& text, Engine::Color color, int fontSize)
{
    Engine::Text* label = _label.Get();
    if (label == nullptr)
        return;
    if (label->GetText() != text)
        label->SetText(text);
    if (label->GetColor() != color)
        label->SetColor(color);
    if (label->FontSize() != static_cast<float>(fontSize))
        label->SetFontSize(static_cast<float>(fontSize));
    if (Engine::SceneObject* canvas = _canvas.Get(); canvas != nullptr && !canvas->ActiveSelf())
        canvas->SetActive(true);
}

void OverlayLabel::Hide()
{
    if (Engine::SceneObject* canvas = _canvas.Get(); canvas != nullptr && canvas->ActiveSelf())
        canvas->SetActive(false);
}

} // namespace FrameWork
