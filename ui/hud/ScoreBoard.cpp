/*
 * Shows two scores as pairs of digit cards, each with two text faces, one showing and one hidden.
 * A new score starts one routine per digit, which writes the hidden face and turns the card half a
 * circle. Tickets, counted separately for each colour, keep a later score from turning cards that
 * an earlier one is still using.
 */
#include "ui/hud/ScoreBoard.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace
{
Engine::Ref<ScoreBoard>& TheBoard()
{
    static Engine::Ref<ScoreBoard> board;
    return board;
}
} // namespace

ScoreBoard* ScoreBoard::instance()
{
    return TheBoard().Get();
}

void ScoreBoard::Fields(Engine::FieldVisitor& f)
{
    f.Field("blueTens", blueTens);
    f.Field("blueOnes", blueOnes);
    f.Field("redTens", redTens);
    f.Field("redOnes", redOnes);
    f.Field("rotationTime", rotationTime);
}

void ScoreBoard::OnBegin()
{
    TheBoard() = this;
    // A negative time becomes zero, which Flip treats as a turn made in a single step.
    rotationTime = std::max(rotationTime, 0.0f);
    Reset();
}

// Writes both faces, so the result is right whichever one is showing; the front flags and ticket
// counts stay as they are.
void ScoreBoard::Reset()
{
    for (auto* list : {&blueTens, &blueOnes, &redTens, &redOnes})
        for (const Engine::Ref<Engine::Text>& face : *list)
            if (Engine::Text* text = face.Get())
                text->SetText("0");
}

// Group 1 is blue and group 0 is red; another index changes nothing.
void ScoreBoard::UpdateGroupScore(int32_t groupIndex, int32_t score)
{
    if (groupIndex == 1)
        UpdateBlueScore(score);
    else if (groupIndex == 0)
        UpdateRedScore(score);
}

void ScoreBoard::UpdateRedScore(int32_t score)
{
    // A score of 37 sends 3 to the tens card and 7 to the ones card.
    StartRoutine(UpdateRedBit(score / 10, ColorBit::RedTen));
    StartRoutine(UpdateRedBit(score % 10, ColorBit::RedOne));
}

void ScoreBoard::UpdateBlueScore(int32_t score)
{
    StartRoutine(UpdateBlueBit(score / 10, ColorBit::BlueTen));
    StartRoutine(UpdateBlueBit(score % 10, ColorBit::BlueOne));
}

Engine::Routine ScoreBoard::UpdateBlueBit(int32_t number, ColorBit bit)
{
    return Flip(number, bit, false);
}

Engine::Routine ScoreBoard::UpdateRedBit(int32_t number, ColorBit bit)
{
    return Flip(number, bit, true);
}

// True once enough flips of this colour have finished, or when the board is gone, so that no
// routine waits for it forever.
bool ScoreBoard::Turned(Engine::Ref<ScoreBoard> board, bool red, int32_t ticket)
{
    const ScoreBoard* b = board.Get();
    return b == nullptr || (red ? b->redCurrentIndex : b->blueCurrentIndex) >= ticket;
}

Engine::Routine ScoreBoard::Flip(int32_t number, ColorBit bit, bool red)
{
    int32_t& tickets = red ? redTicketIndex : blueTicketIndex;
    const int32_t ticket = tickets++;
    const int32_t finished = red ? redCurrentIndex : blueCurrentIndex;
    // Tickets pair up as the two digits of one score. Ticket 2 or 3 starts at once if two flips
    // have finished; otherwise 2 waits for two finishes and 3 for three, so it follows ticket 2.
    if (finished < (ticket / 2) * 2)
        co_await Engine::WaitUntil(&ScoreBoard::Turned, Engine::Ref<ScoreBoard>(this), red, ticket);
    if (UpdateBit(number, bit, ticket))
    {
        const std::vector<Engine::Ref<Engine::Text>>& faces = *GetTexts(bit);
        // UpdateBit returned true, so the list exists and holds exactly two faces. Their shared
        // card is the parent of the first.
        Engine::Ref<Engine::Transform> card(faces[0].Get() != nullptr ? faces[0]->GetTransform()->GetParent() : nullptr);
        float turned = 0.0f;
        float timer = 0.0f;
        while (card.Get() != nullptr && turned < 180.0f)
        {
            const float dt = Engine::Time::DeltaTime();
            timer += dt;
            float step = rotationTime > 0.0f ? dt * 180.0f / rotationTime : 180.0f;
            // The last step is cut to land on exactly 180 degrees. With rotationTime 0.5 and
            // frames of 0.2 s the steps are 72, 72 and 36.
            if (timer >= rotationTime || turned + step > 180.0f)
                step = 180.0f - turned;
            card->Rotate(Engine::Vector3{0.0f, 0.0f, 1.0f}, step);
            turned += step;
            co_await Engine::NextFrame();
        }
    }
    else
        co_await Engine::NextFrame();
    // Reached for an unchanged digit too; without this count the later tickets of the colour would
    // wait forever.
    UpdateTicket(bit);
}

void ScoreBoard::UpdateTicket(ColorBit bit)
{
    if (bit == ColorBit::BlueTen || bit == ColorBit::BlueOne)
        ++blueCurrentIndex;
    else if (bit == ColorBit::RedTen || bit == ColorBit::RedOne)
        ++redCurrentIndex;
}

bool ScoreBoard::GetIsFront(ColorBit bit) const
{
    switch (bit)
    {
    case ColorBit::BlueTen:
        return blueTenFront;
    case ColorBit::BlueOne:
        return blueOneFront;
    case ColorBit::RedTen:
        return redTenFront;
    case ColorBit::RedOne:
        return redOneFront;
    }
    return false;
}

void ScoreBoard::UpdateIsFront(ColorBit bit)
{
    switch (bit)
    {
    case ColorBit::BlueTen:
        blueTenFront = !blueTenFront;
        break;
    case ColorBit::BlueOne:
        blueOneFront = !blueOneFront;
        break;
    case ColorBit::RedTen:
        redTenFront = !redTenFront;
        break;
    case ColorBit::RedOne:
        redOneFront = !redOneFront;
        break;
    }
}

std::vector<Engine::Ref<Engine::Text>>* ScoreBoard::GetTexts(ColorBit bit)
{
    switch (bit)
    {
    case ColorBit::BlueTen:
        return &blueTens;
    case ColorBit::BlueOne:
        return &blueOnes;
    case ColorBit::RedTen:
        return &redTens;
    case ColorBit::RedOne:
        return &redOnes;
    }
    return nullptr;
}

// Returns true only if a turn is needed. With the front flag set, face 0 shows and face 1 gets the
// new digit. The flag flips before the card has turned, so the next comparison already reads the
// new digit.
bool ScoreBoard::UpdateBit(int32_t number, ColorBit bit, int32_t)
{
    std::vector<Engine::Ref<Engine::Text>>* faces = GetTexts(bit);
    if (faces == nullptr || faces->size() != 2)
        return false;
    const bool front = GetIsFront(bit);
    Engine::Text* showing = (*faces)[front ? 0 : 1].Get();
    Engine::Text* hidden = (*faces)[front ? 1 : 0].Get();
    const std::string digits = std::to_string(number);
    if (showing == nullptr || showing->GetText() == digits || hidden == nullptr)
        return false;
    hidden->SetText(digits);
    UpdateIsFront(bit);
    return true;
}
