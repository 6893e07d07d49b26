#pragma once
// The item battle's pick-up tip: a small icon over the local character naming the kind just taken
// (power, bomb count, speed, shield). It faces the follow camera and hides after the given time; each
// call schedules its own hide, so an earlier one still hides it at its time. Clients only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Engine
{
class FieldVisitor;
class Image;
class Sprite;
} // namespace Engine

class PropsTips : public Engine::Component
{
public:
    Engine::Ref<Engine::Image> _propIconImg;
    // Sprite addresses per kind.
    std::string PowerSprite;
    std::string SpeedSprite;
    std::string CDSprite;
    std::string ShieldSprite;

    void Fields(Engine::FieldVisitor& f);
    void OnDeactivated() override;
    void OnLateFrame() override;

    // Kinds: 0 power, 1 bomb count, 2 speed, 3 shield; another shows nothing. A time that is not a finite
    // number hides at the next frame.
    void SetData(int32_t propType, float cd);
    void DoHide();

private:
    void BuildTable();
    std::map<int32_t, std::shared_ptr<const Engine::Sprite>> _spriteDic;
    bool _isInit = false;
};
