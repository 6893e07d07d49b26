/*
 * Makes the UI component classes known to the ComponentRegistry under the type names that
 * templates use.
 */
#include "engine/ui/UIComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchGestures.h"
#include "engine/ui/WebView.h"

namespace Engine
{

// Must run before a template that names one of these types is instantiated. The strings are part
// of the data format: a template says "type": "RichText", so changing a string here breaks the
// templates that use it, while a new UI component needs its own line before templates can name it.
void RegisterUIComponents()
{
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
    ComponentRegistry::Register<EventSystem>("EventSystem");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<RawImage>("RawImage");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<RichText>("RichText");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
    ComponentRegistry::Register<LayoutElement>("LayoutElement");
    ComponentRegistry::Register<ScreenDragGesture>("ScreenDragGesture");
    // The picker is not among this component's fields, so one made from a template uses the
    // interface graphic under the finger until code sets a picker.
    ComponentRegistry::Register<TapSelector>("TapSelector");
    // Declares no fields of its own; listeners for onSelect are added in code.
    ComponentRegistry::Register<TouchSelectable>("TouchSelectable");
    ComponentRegistry::Register<WebView>("WebView");
}

} // namespace Engine
