#pragma once
// The tutorial's opening text: localised lines typed out character by character on a full-screen
// panel, kept for a moment and faded away; then the first room step begins. A tap skips the typing,
// a second tap the wait.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class LabelBase;
} // namespace Engine

namespace Wobbly
{

class NewbieTextLine : public Engine::Component
{
public:
    // The step the faded text starts.
    static constexpr int32_t kFirstRoomStep = 11001;
    // Forces a step on the tutorial flow when that flow is the current level flow; the flow lies in a
    // layer below the interface and sets this when it is created. Unset: the fade starts nothing.
    static std::function<void(int32_t step)> forceTutorialStep;

    float readTime = 10.0f;
    float lineTime = 1.0f;
    float waitTime = 3.0f;
    float textCleanTime = 1.0f;
    float screenCleanRatio = 0.3f;
    float screenCleanTime = 0.3f;
    std::vector<std::string> textLines;
    Engine::Ref<Engine::LabelBase> text;
    std::string content;

    void StartRead();
    void SkipRead();
    void SkipWait();

    // Seconds each character waits for `lines` of `characters` characters in all: 0 when there are no
    // characters or the line pauses alone take longer than readTime.
    float CharacterTime(std::size_t lines, std::size_t characters) const;

    void Fields(Engine::FieldVisitor& f);
    void OnActivated() override;

private:
    Engine::Routine DoRead();
    Engine::Routine WaitToClear();
    Engine::Routine DoClear();

    // The localised lines, as code points.
    std::vector<std::u32string> _lines;
};

} // namespace Wobbly
