/*
 * Supports assembled avatars with per-frame naming of a body part's visible level, a process-wide
 * queue of asset handles, a texture swap run as a coroutine, and two data holders. CheckUpdate
 * hands over the renderers, and OnFrame then redoes the naming when the visible level changes.
 * Cache subscribes on first use; the scene listener it installs later drains the queue through
 * DealWithCachedAssets.
 */
#include "ui/avatar/AvatarParts.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/camera/Camera.h"
#include "engine/loop/Runtime.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/loading/ResourceLoader.h"
#include "net/objects/facade/CorvidNetwork.h"

#include <cstring>

namespace Wobbly
{

// ---------------- AvatarLODInfo ----------------

void AvatarLODInfo::CheckUpdate(const std::array<Engine::SkinnedMeshRenderer*, 3>& renderers, const std::string& name)
{
    for (size_t i = 0; i < skinList.size(); ++i)
        skinList[i] = renderers[i];
    m_activeName = name;
    // Naming runs for this one name only; with another name OnFrame returns at its first test.
    shouldUpdate = name == "dinosaur_lod1";
    // The new renderers still carry their own names, so even without a camera one more pass has to
    // rename them.
    _allNamedHidden = false;
}

void AvatarLODInfo::OnActivated()
{
    lastVisiableSMR = nullptr;
    _allNamedHidden = false;
}

void AvatarLODInfo::OnFrame()
{
    if (!shouldUpdate || m_activeName.empty())
        return;
    // Without a main camera nothing is visible: once every part carries the hidden name there is
    // nothing to redo until a camera comes (a battle server never has one).
    const bool anyCamera = Engine::Camera::Main() != nullptr;
    if (!anyCamera && _allNamedHidden)
        return;
    // While the renderer that last took the name is still visible, the names stand and the list is
    // not walked.
    if (Engine::SkinnedMeshRenderer* last = lastVisiableSMR.Get(); last != nullptr && last->IsVisible())
        return;
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& entry : skinList)
    {
        Engine::SkinnedMeshRenderer* renderer = entry.Get();
        // A renderer that is gone ends the naming until the next CheckUpdate; earlier entries may
        // already have been renamed in this pass.
        if (renderer == nullptr)
        {
            shouldUpdate = false;
            return;
        }
        if (renderer->IsVisible())
        {
            renderer->SetName(m_activeName);
            // If several are visible, each takes the name and the last in list order is
            // remembered.
            lastVisiableSMR = renderer;
        }
        else
            renderer->SetName("Temp");
    }
    _allNamedHidden = !anyCamera;
}

// ---------------- AvatarCollector ----------------

namespace
{
struct CollectorState
{
    std::deque<AvatarAsset> cached;
    Engine::SceneRegistry* registry = nullptr;
    int handle = 0;
};
CollectorState& Collector()
{
    static CollectorState state;
    return state;
}
} // namespace

void AvatarCollector::Init()
{
    CollectorState& state = Collector();
    Engine::SceneRegistry& registry = Engine::Runtime::Get().Scenes();
    // The registry's address tells whether this engine run is already subscribed, so repeated
    // calls add no second listener.
    if (state.registry == &registry)
        return;
    state.registry = &registry;
    state.handle = registry.AddLoadedListener([](Engine::Scene& scene, Engine::LoadSceneMode)
                                              { DealWithCachedAssets(scene.Name()); });
}

void AvatarCollector::Cache(AvatarAsset asset)
{
    Init();
    Collector().cached.push_back(std::move(asset));
}

void AvatarCollector::DealWithCachedAssets(const std::string& sceneName)
{
    if (sceneName != kLobbySceneName)
        return;
    std::deque<AvatarAsset>& cached = Collector().cached;
    // The count is taken up front, so an asset queued during a Release waits for the next lobby
    // load.
    for (size_t n = cached.size(); n > 0 && !cached.empty(); --n)
    {
        AvatarAsset asset = std::move(cached.front());
        cached.pop_front();
        asset.Release();
    }
}

size_t AvatarCollector::CachedCount()
{
    return Collector().cached.size();
}

void AvatarCollector::Reset()
{
    CollectorState& state = Collector();
    state.cached.clear();
    // Forgetting the registry makes the next Init subscribe again, even to one at the same
    // address.
    state.registry = nullptr;
    state.handle = 0;
}

// ---------------- PlayerSkinChanger ----------------

void PlayerSkinChanger::OnCreated()
{
    // A texture set beforehand wins over the address.
    if (!texture && !textureAddress.empty())
        texture = FrameWork::ResourceLoader::Load<Engine::Texture2D>(textureAddress);
}

void PlayerSkinChanger::OnBegin()
{
    if (texture)
        StartRoutine(SetTexture());
}

namespace
{
bool InRoom()
{
    return Corvid::Network::CorvidNetwork::CurrentRoom() != nullptr;
}
} // namespace

Engine::Routine PlayerSkinChanger::SetTexture()
{
    co_await Engine::WaitUntil(&InRoom);
    Engine::SkinnedMeshRenderer* renderer = GetComponentInChildren<Engine::SkinnedMeshRenderer>(true);
    // A renderer with fewer than two materials, or with an empty first slot, is left as it is.
    if (renderer == nullptr || renderer->MaterialCount() < 2 || !renderer->GetSharedMaterial(0))
        co_return;
    renderer->GetMaterial(0)->SetTexture(CombineSkinnedMgr::kBaseMap, std::const_pointer_cast<Engine::Texture2D>(texture));
}

void PlayerSkinChanger::Fields(Engine::FieldVisitor& f)
{
    f.Field("texture", textureAddress);
}

// ---------------- data components ----------------

void CharacterRelateEffect::Fields(Engine::FieldVisitor& f)
{
    f.Field("shouGongji_Left", shouGongji_Left);
    f.Field("shouGongji_Right", shouGongji_Right);
    f.Field("shouGongji_Both", shouGongji_Both);
    f.Field("attackTriggerList", attackTriggerList);
    f.Field("catchTriggerList", catchTriggerList);
    f.Field("bottomBone", bottomBone);
}

BakedData::BakedData(std::string name, float length, const Engine::Texture2D& texture)
    : _name(std::move(name)), _lightCount(length), _lightMapWidth(texture.Width()), _lightMapHeight(texture.Height())
{
    // Size in bytes: pixel count times the size of one Color32. An empty texture skips the copy,
    // since memcpy must not be given a null pointer even for zero bytes.
    _rawLightMap.resize(texture.Pixels().size() * sizeof(Engine::Color32));
    if (!_rawLightMap.empty())
        std::memcpy(_rawLightMap.data(), texture.Pixels().data(), _rawLightMap.size());
}

} // namespace Wobbly
