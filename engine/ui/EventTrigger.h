/*
 * Each handler override passes its kind and the event to one private method, which calls the
 * matching entries in list order. The class implements all nine handler interfaces whatever its
 * entries are, so a handler search going up the hierarchy stops here even for kinds without an
 * entry. A trigger with only a click entry, for example, still takes the drags that a parent would
 * otherwise get.
 */
#pragma once
// Relays the pointer events that reach its object to the callbacks of its entries, one entry per event
// kind (the engine's numbering of the kinds).
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIEvent.h"

#include <vector>

namespace Engine
{

// Kinds without an override below, such as Drop, Scroll or Submit, can have entries, but this
// class does not raise them.
enum class EventTriggerType : int32_t
{
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler
{
public:
    struct Entry
    {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<PointerEventData&> callback;
    };
    // Adding entries can move the stored ones, so a callback reference from EntryFor should not be
    // kept across later additions.
    std::vector<Entry> triggers;

    // The entry of a kind, added when missing.
    UIEvent<PointerEventData&>& EntryFor(EventTriggerType kind);

    void OnPointerEnter(PointerEventData& e) override { Raise(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Raise(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override
    {
        Raise(EventTriggerType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }

private:
    // Duplicate entries of a kind all run, although EntryFor returns only the first. Callbacks
    // must not add or remove entries meanwhile, because the loop is walking the vector.
    void Raise(EventTriggerType kind, PointerEventData& e)
    {
        for (const Entry& entry : triggers)
            if (entry.eventID == kind)
                entry.callback.Invoke(e);
    }
};

} // namespace Engine
