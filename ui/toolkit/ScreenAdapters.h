#pragma once
// Adapters of the interface to the phone's screen shape, on clients:
// - Game::CorrectCanvasScaler: on a long screen (one side more than twice the other) the canvas
//   matches the height, else the width.
// - Game::CorrectUIPosition, CorrectUISizePosition, CorrectUIoffsetMin: on a long screen move (and
//   resize) a widget by the side the phone is turned to, per the device lists and `deviceModel`.
// - Game::DynamicResolution: renders at the 1280 x 720 design size stretched to the screen's shape.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string_view>

namespace Engine
{
class CanvasScaler;
class FieldVisitor;
class RectTransform;
} // namespace Engine

namespace Game
{

namespace ScreenShape
{
// Width over height or height over width above 2.
bool IsLong(int32_t width, int32_t height);
bool IsLongScreen();
bool OnSkipList(std::string_view model);
bool OnSpecialList(std::string_view model);
} // namespace ScreenShape

class CorrectCanvasScaler : public Engine::Component
{
public:
    Engine::Ref<Engine::CanvasScaler> _scaler;
    void OnCreated() override;
};

// Turn tracking shared by the widget adapters: 1 landscape left, 2 landscape right.
class TurnAdapter : public Engine::Component
{
public:
    int32_t isLeftorRight = 1;
    int32_t deviceModel = 0;
    bool boolLeftorRight = false;

    void OnCreated() override;
    void OnFrame() override;
    int32_t Corrections() const { return _corrections; }

protected:
    virtual void Correct() = 0;
    Engine::RectTransform* Rect();
    // The left/right rule of the position and offset adapters.
    void CorrectBySide(Engine::Vector2 left, Engine::Vector2 right,
                       void (*apply)(Engine::RectTransform&, Engine::Vector2));
    void TurnFields(Engine::FieldVisitor& f);

private:
    void RunCorrection();
    Engine::Ref<Engine::RectTransform> _rect;
    int32_t _corrections = 0;
};

class CorrectUIPosition : public TurnAdapter
{
public:
    Engine::Vector2 Position;
    Engine::Vector2 RightPosition;
    void Fields(Engine::FieldVisitor& f);

protected:
    void Correct() override;
};

class CorrectUISizePosition : public TurnAdapter
{
public:
    Engine::Vector2 size;
    Engine::Vector2 Rightsize;
    Engine::Vector2 Position;
    Engine::Vector2 RightPosition;
    void Fields(Engine::FieldVisitor& f);

protected:
    void Correct() override;
};

class CorrectUIoffsetMin : public TurnAdapter
{
public:
    Engine::Vector2 LeftPositionMin;
    Engine::Vector2 RightPositionMin;
    void Fields(Engine::FieldVisitor& f);

protected:
    void Correct() override;
};

class DynamicResolution : public Engine::Component
{
public:
    static constexpr int32_t kDesignWidth = 1280;
    static constexpr int32_t kDesignHeight = 720;

    int32_t _scaleWidth = 0;
    int32_t _scaleHeight = 0;

    void SetDesignContentScale();
    void OnBegin() override { SetDesignContentScale(); }
    void OnApplicationPause(bool paused) override;
};

// Registers the adapters, "Game.DynamicResolution" among them (the start-up shell adds it by that name).
void RegisterScreenAdapters();

} // namespace Game
