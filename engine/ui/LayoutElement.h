#pragma once
// What a layout asks of an element: its minimum, preferred and flexible sizes per axis (-1: no
// opinion) and the priority among several answers on one object. LayoutElement answers with set values.
#include "engine/scene/Component.h"

namespace Engine
{

class FieldVisitor;

class ILayoutElement
{
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float FlexibleWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float FlexibleHeight() const = 0;
    virtual int LayoutPriority() const = 0;
};

class LayoutElement : public Component, public ILayoutElement
{
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    int32_t layoutPriority = 1;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }

    void Fields(FieldVisitor& f);
};

// The answer of the highest-priority enabled layout element on an object for one property (getter),
// or `fallback` when none has an opinion.
float LayoutProperty(const SceneObject* object, float (ILayoutElement::*getter)() const, float fallback);

} // namespace Engine
