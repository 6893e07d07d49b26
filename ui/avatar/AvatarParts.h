#pragma once
// The avatar assembly's companions.
// - AvatarLODInfo: names the object of the visible level of one body part after the first level
//   (m_activeName), the others "Temp", so the team-colour code finds the body renderer by name.
// - AvatarCollector: keeps the assets of lobby avatars (built without a builder) and releases them
//   when "GameLobbyScene" is loaded again. It sets itself up on first use.
// - PlayerSkinChanger: once the battle room exists, puts its texture on the first skinned mesh below.
// - CharacterRelateEffect and FrameWork::TemplateReference (framework/loading): data for the builder on
//   avatar templates.
// - BakedData: a light-map record.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/loading/TemplateReference.h"
#include "ui/avatar/CombineSkinnedMgr.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class ObjectTemplate;
class SceneObject;
class SkinnedMeshRenderer;
class Texture2D;
class Transform;
} // namespace Engine

namespace Wobbly
{

class AvatarLODInfo : public Engine::Component
{
public:
    std::array<Engine::Ref<Engine::SkinnedMeshRenderer>, 3> skinList;
    std::string m_activeName;
    bool shouldUpdate = false;
    Engine::Ref<Engine::SkinnedMeshRenderer> lastVisiableSMR;

    void CheckUpdate(const std::array<Engine::SkinnedMeshRenderer*, 3>& renderers, const std::string& name);
    void OnActivated() override;
    void OnFrame() override;

private:
    bool _allNamedHidden = false;
};

class AvatarCollector
{
public:
    static constexpr const char* kLobbySceneName = "GameLobbyScene";
    // Subscribes the release to the engine's scene loads (again after the engine was reset).
    static void Init();
    static void Cache(AvatarAsset asset);
    // The release of a scene load: the queue as it stands goes on the lobby scene only.
    static void DealWithCachedAssets(const std::string& sceneName);
    static size_t CachedCount();
    static void Reset();
};

class PlayerSkinChanger : public Engine::Component
{
public:
    std::shared_ptr<const Engine::Texture2D> texture;
    // Content names it by address (loaded when the component is created).
    std::string textureAddress;

    void OnCreated() override;
    void OnBegin() override;
    void Fields(Engine::FieldVisitor& f);

private:
    Engine::Routine SetTexture();
};

class CharacterRelateEffect : public Engine::Component
{
public:
    std::string shouGongji_Left;
    std::string shouGongji_Right;
    std::string shouGongji_Both;
    std::vector<Engine::Ref<Engine::SceneObject>> attackTriggerList;
    std::vector<Engine::Ref<Engine::SceneObject>> catchTriggerList;
    Engine::Ref<Engine::SceneObject> bottomBone;
    void Fields(Engine::FieldVisitor& f);
};

class BakedData
{
public:
    BakedData(std::string name, float length, const Engine::Texture2D& texture);
    const std::string& Name() const { return _name; }
    float LightCount() const { return _lightCount; }
    const std::vector<uint8_t>& RawLightMap() const { return _rawLightMap; }
    int32_t LightMapWidth() const { return _lightMapWidth; }
    int32_t LightMapHeight() const { return _lightMapHeight; }

private:
    std::string _name;
    float _lightCount = 0.0f;
    std::vector<uint8_t> _rawLightMap;
    int32_t _lightMapWidth = 0;
    int32_t _lightMapHeight = 0;
};

} // namespace Wobbly
