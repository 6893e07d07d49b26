#pragma once
// The flip-digit score board of two teams (red group 0, blue group 1): each team's score is a tens card
// and a ones card; a changed digit is written on the card's hidden face and the card turns over. The
// two cards of one update turn together; a later update of the team waits for the earlier one.
// Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Text;
} // namespace Engine

class ScoreBoard : public Engine::Component
{
public:
    enum class ColorBit : int32_t
    {
        BlueTen = 0,
        BlueOne = 1,
        RedTen = 2,
        RedOne = 3,
    };

    // The board started last; none once it is destroyed.
    static ScoreBoard* instance();

    std::vector<Engine::Ref<Engine::Text>> blueTens, blueOnes, redTens, redOnes;
    float rotationTime = 0.5f;
    int32_t blueCurrentIndex = 0, redCurrentIndex = 0;
    int32_t blueTicketIndex = 0, redTicketIndex = 0;
    bool blueTenFront = true, blueOneFront = true, redTenFront = true, redOneFront = true;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;

    void Reset();
    void UpdateGroupScore(int32_t groupIndex, int32_t score);
    void UpdateRedScore(int32_t score);
    void UpdateBlueScore(int32_t score);
    Engine::Routine UpdateBlueBit(int32_t number, ColorBit bit);
    Engine::Routine UpdateRedBit(int32_t number, ColorBit bit);
    void UpdateTicket(ColorBit bit);
    bool GetIsFront(ColorBit bit) const;
    void UpdateIsFront(ColorBit bit);
    std::vector<Engine::Ref<Engine::Text>>* GetTexts(ColorBit bit);
    bool UpdateBit(int32_t number, ColorBit bit, int32_t ticket);

private:
    Engine::Routine Flip(int32_t number, ColorBit bit, bool red);
    static bool Turned(Engine::Ref<ScoreBoard> board, bool red, int32_t ticket);
};
