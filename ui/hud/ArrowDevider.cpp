/*
 * Fits a row of equal cells to its parent's width by hiding children from the end and centring
 * what is left. Creation measures the width and the starting position, activation hides and
 * shifts, and deactivation undoes the shift.
 */
#include "ui/hud/ArrowDevider.h"

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void ArrowDevider::OnCreated()
{
    rect = GetComponent<Engine::RectTransform>();
    if (Engine::RectTransform* own = rect.Get())
    {
        if (const Engine::RectTransform* parent = own->ParentRect())
            length = parent->GetRect().width;
        originalPosition = own->AnchoredPosition();
    }
    index = GetTransform()->ChildCount() - 1;
    // A negative width would make the used width negative; at zero nothing is hidden.
    cellWidth = std::max(cellWidth, 0.0f);
}

void ArrowDevider::OnActivated()
{
    Engine::RectTransform* own = rect.Get();
    if (own == nullptr)
        return;
    position = own->AnchoredPosition();
    delta = position.x - originalPosition.x;
    float used = cellWidth * static_cast<float>(index + 1);
    const float free = length - delta;
    Engine::Transform* t = GetTransform();
    // With length 280, padding 10 and six cells of 50, 300 exceeds 290, so the last cell is hidden
    // and 250 fits. The row then moves right by (280 - 250) / 2 = 15. The index is a member, so a
    // later activation goes on from the last cell not yet hidden.
    while (index >= 0 && used > free + padding)
    {
        if (Engine::Transform* child = t->GetChild(index))
            child->GetSceneObject()->SetActive(false);
        int visible = 0;
        for (int i = 0; i < t->ChildCount(); ++i)
            visible += t->GetChild(i)->GetSceneObject()->ActiveSelf() ? 1 : 0;
        used = cellWidth * static_cast<float>(visible);
        --index;
    }
    if (free - used > 0.0f)
        own->SetAnchoredPosition({position.x + (free - used) / 2.0f, position.y});
}

void ArrowDevider::OnDeactivated()
{
    if (Engine::RectTransform* own = rect.Get())
        own->SetAnchoredPosition(position);
}
