#pragma once
// Item boxes on the first gear base; they show and hide on clients through the synchronised
// `enablePRroot`. The server's frame step serves every touching character of a shown box at once and
// hides it:
//   - ItemBox rolls (box group or item manager), turns while shown and, when self-controlled, shows
//     again after `interval`; characters that stood inside when it re-appeared wait `tickInterval`,
//     one who walks in is served in the next frame.
//   - ItemBoxAssigned hands out one fixed id (when the level's item manager knows it) and does not turn.
#include "gear/core/CorvidGearBase.h"

namespace Wobbly
{

class ItemBox : public CorvidGearBase
{
public:
    static constexpr float kTurnSpeed = 45.0f; // degrees a second

    void OnActivated() override;
    void InitGearServer() override;
    void CharacterEnter() override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    void EnableItemBox();
    void DisableItemBox();
    bool IsEnabled() const { return enablePRroot; }

    void Fields(Engine::FieldVisitor& f);

    float interval = 3.0f;
    float tickTime = 0.0f;
    float tickInterval = 1.0f;
    bool justEnable = false;
    bool selfControlled = true;
    bool isChosen = false;
};

class ItemBoxAssigned : public CorvidGearBase
{
public:
    void CharacterEnter() override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    // `assignItemId` when the item manager has its template, else -1.
    int32_t AssignItemId() const;
    bool IsEnabled() const { return enablePRroot; }

    void Fields(Engine::FieldVisitor& f);

    int32_t assignItemId = -1;
    float interval = 3.0f;
    float tickTime = 0.0f;
    float tickInterval = 1.0f;
    bool justEnable = false;
};

} // namespace Wobbly
