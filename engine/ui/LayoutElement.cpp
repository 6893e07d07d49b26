/*
 * Settles which value a layout uses when several components on one object answer for the same
 * property, and exposes LayoutElement's settings to field visitors.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"

namespace Engine
{

void LayoutElement::Fields(FieldVisitor& f)
{
    f.Field("ignoreLayout", ignoreLayout);
    f.Field("minWidth", minWidth);
    f.Field("minHeight", minHeight);
    f.Field("preferredWidth", preferredWidth);
    f.Field("preferredHeight", preferredHeight);
    f.Field("flexibleWidth", flexibleWidth);
    f.Field("flexibleHeight", flexibleHeight);
    f.Field("layoutPriority", layoutPriority);
}

float LayoutProperty(const SceneObject* object, float (ILayoutElement::*getter)() const, float fallback)
{
    if (object == nullptr)
        return fallback;
    float value = fallback;
    int best = -2147483647;
    for (int i = 0; i < object->ComponentCount(); ++i)
    {
        Component* c = object->GetComponentAt(i);
        const auto* element = dynamic_cast<const ILayoutElement*>(c);
        if (element == nullptr || !c->Enabled())
            continue;
        // Only a LayoutElement can opt out this way; other components on the object still answer.
        if (const auto* le = dynamic_cast<const LayoutElement*>(c); le != nullptr && le->ignoreLayout)
            continue;
        const float v = (element->*getter)();
        // Tested before the priority, so a high-priority element without an opinion does not hide
        // a lower one that has a value.
        if (v < 0.0f)
            continue;
        const int priority = element->LayoutPriority();
        // On equal priority the larger value wins: 30 and 50 give 50 in either order.
        if (priority > best)
        {
            best = priority;
            value = v;
        }
        else if (priority == best && v > value)
            value = v;
    }
    return value;
}

} // namespace Engine
