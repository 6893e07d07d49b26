/*
 * Shows an icon for a kind number and schedules its own hiding, with the sprites loaded on the
 * first request and kept for later ones.
 */
#include "ui/hud/PropsTips.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "framework/loading/ResourceLoader.h"
#include "match/common/ICameraBinding.h"

#include <cmath>

void PropsTips::Fields(Engine::FieldVisitor& f)
{
    f.Field("_propIconImg", _propIconImg);
    f.Field("PowerSprite", PowerSprite);
    f.Field("SpeedSprite", SpeedSprite);
    f.Field("CDSprite", CDSprite);
    f.Field("ShieldSprite", ShieldSprite);
}

void PropsTips::BuildTable()
{
    // Set before loading, so the table is built once; a kind whose address is empty or whose
    // sprite fails to load stays without a tip.
    _isInit = true;
    const std::pair<int32_t, const std::string*> kinds[] = {
        {0, &PowerSprite}, {1, &CDSprite}, {2, &SpeedSprite}, {3, &ShieldSprite}};
    for (const auto& [kind, address] : kinds)
        if (!address->empty())
            if (std::shared_ptr<const Engine::Sprite> sprite = FrameWork::ResourceLoader::Load<Engine::Sprite>(*address))
                _spriteDic.emplace(kind, std::move(sprite));
}

void PropsTips::SetData(int32_t propType, float cd)
{
    if (!_isInit)
        BuildTable();
    const auto it = _spriteDic.find(propType);
    Engine::Image* icon = _propIconImg.Get();
    // A kind without a sprite leaves a tip that is already showing, and its pending hide,
    // untouched.
    if (it == _spriteDic.end() || icon == nullptr)
        return;
    GetSceneObject()->SetActive(true);
    icon->SetSprite(it->second);
    Invoke("DoHide", std::isfinite(cd) ? cd : 0.0f, [this] { DoHide(); });
}

void PropsTips::DoHide()
{
    GetSceneObject()->SetActive(false);
}

void PropsTips::OnDeactivated()
{
    // Hiding drops the other pending hides: with 3 s asked at 0 and again at 2, the tip goes at 3
    // and the hide due at 5 is cancelled.
    CancelInvoke();
}

void PropsTips::OnLateFrame()
{
    if (Wobbly::ICameraBinding* camera = Wobbly::ICameraBinding::instance())
        GetTransform()->SetForward(camera->GetCameraForward());
}
