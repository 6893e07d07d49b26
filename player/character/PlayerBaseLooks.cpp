// PlayerBase: team colours, materials, group ids and the name panel's markers.
#include "player/character/PlayerBase.h"

#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/tables/ConfigManager.h"
#include "framework/text/StringFormat.h"
#include "player/character/CharacterArgs.h"
#include "player/character/CharacterRendering.h"
#include "player/character/CharacterServices.h"
#include "player/character/PlayerBaseInternal.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <charconv>

namespace Wobbly
{

using Engine::Vector3;

namespace
{
// The suit material's colour switches. Code that sets one clears all four first, so a new team
// colour needs its switch listed here or it would stay on after a change.
const char* const kTriggerSwitches[] = {"_TriggerRed", "_TriggerBlue", "_TriggerYellow", "_TriggerPurple"};

// The team texture suffix and suit switch of a colour; null for White and Black.
struct ColorArt
{
    const char* suffix;
    const char* trigger;
};
// The entries are static, so the returned pointer stays valid for good. A colour added to the enum
// without a case here falls to the default and gets no recolouring.
const ColorArt* ArtOf(PlayerBase::TeamColor color)
{
    static const ColorArt blue{"01", "_TriggerBlue"};
    static const ColorArt yellow{"02", "_TriggerYellow"};
    static const ColorArt red{"03", "_TriggerRed"};
    static const ColorArt purple{"04", "_TriggerPurple"};
    switch (color)
    {
    case PlayerBase::TeamColor::Blue:
        return &blue;
    case PlayerBase::TeamColor::Yellow:
        return &yellow;
    case PlayerBase::TeamColor::Red:
        return &red;
    case PlayerBase::TeamColor::Purple:
        return &purple;
    default:
        return nullptr;
    }
}

// The match is exact and case-sensitive: "Red" parses, while "red" gives nullopt.
std::optional<PlayerBase::TeamColor> ParseTeamColor(std::string_view name)
{
    static const std::pair<const char*, PlayerBase::TeamColor> names[] = {
        {"White", PlayerBase::TeamColor::White}, {"Black", PlayerBase::TeamColor::Black},
        {"Blue", PlayerBase::TeamColor::Blue},   {"Purple", PlayerBase::TeamColor::Purple},
        {"Red", PlayerBase::TeamColor::Red},     {"Yellow", PlayerBase::TeamColor::Yellow}};
    for (const auto& [n, c] : names)
        if (name == n)
            return c;
    return std::nullopt;
}

// The inverse of ParseTeamColor. The spellings must agree with its table, because
// GenerateGroupArrow turns a colour into a name that SetTeamColorOnClient parses again.
const char* TeamColorName(PlayerBase::TeamColor color)
{
    switch (color)
    {
    case PlayerBase::TeamColor::White:
        return "White";
    case PlayerBase::TeamColor::Black:
        return "Black";
    case PlayerBase::TeamColor::Blue:
        return "Blue";
    case PlayerBase::TeamColor::Purple:
        return "Purple";
    case PlayerBase::TeamColor::Red:
        return "Red";
    case PlayerBase::TeamColor::Yellow:
        return "Yellow";
    }
    // Reached by a value outside the enum, such as one cast from an integer.
    return "Black";
}
} // namespace

namespace PlayerBaseInternal
{
std::string SkinOfRole(uint32_t roleId)
{
    const std::string rig = ConfigManager::GetSkeleton(roleId);
    // Without an underscore find returns npos and substr keeps the whole rig name.
    return rig.substr(0, rig.find('_'));
}
} // namespace PlayerBaseInternal

// ---------------------------------------------------------------------------------------------
// Team colours, materials and markers

std::vector<Engine::SkinnedMeshRenderer*> PlayerBase::SkinnedMeshes() const
{
    // Gathers live skinned renderers from the controller's own list, whereas the material cache
    // walks the children of this object; the two sets need not be equal.
    std::vector<Engine::SkinnedMeshRenderer*> out;
    if (controller == nullptr)
        return out;
    for (const auto& mesh : controller->skinnedMeshList())
        if (auto* renderer = dynamic_cast<Engine::SkinnedMeshRenderer*>(mesh.Get()))
            out.push_back(renderer);
    return out;
}

// Turns the name into a colour, the colour into a texture suffix and suit switch, and applies
// those to the renderers according to their object names. An unknown name is logged and changes
// nothing.
void PlayerBase::SetTeamColorOnClient(std::string_view colorName)
{
    const std::optional<TeamColor> color = ParseTeamColor(colorName);
    if (!color)
    {
        Engine::Log::Error("Could not parse " + std::string(colorName));
        return;
    }
    // Worked out on first use and then kept, so a later change of role does not alter the skin
    // name while skinType is filled.
    if (skinType.empty())
        skinType = PlayerBaseInternal::SkinOfRole(RoleId());
    const ColorArt* art = ArtOf(*color);
    // White and Black stop here and leave the current look as it is; they do not restore the
    // original materials.
    if (art == nullptr)
        return;
    // For example, skin "duck" with Red gives "duck_diffuse_03".
    const std::string texture = skinType + "_diffuse_" + art->suffix;
    const bool found = CharacterAssets::HasTexture(texture);
    // The result is recorded even when the texture is missing, which is why this comes before the
    // early return.
    if (IAvatarBuilder* builder = GetComponentInChildren<IAvatarBuilder>(true))
        builder->AddCacheAsset(texture, found);
    if (!found)
        return;
    // The duckling's renderers are matched under the name "duck", while its texture name above
    // keeps "duckling".
    const std::string model = skinType == "duckling" ? "duck" : skinType;
    for (Engine::SkinnedMeshRenderer* renderer : SkinnedMeshes())
    {
        const std::shared_ptr<Engine::Material> material = renderer->GetMaterial();
        if (!material)
            continue;
        const std::string& name = renderer->GetSceneObject()->GetName();
        // Body meshes, including the one called "Temp", get the team texture. Suit and equipment
        // meshes keep their texture and have a switch set instead, and other names are left alone.
        if (name == model + "_lod1" || name == "Temp" || name == model + "_lod2" || name == model + "_lod3")
        {
            material->SetTexture(CharacterAssets::kBaseMap, texture);
        }
        else if (name.find("suit") != std::string::npos || name.find("equipment") != std::string::npos)
        {
            // Cleared before the new one is set, because the previous team's switch may still be
            // on: going from Blue to Red must not leave both at 1.
            for (const char* trigger : kTriggerSwitches)
                material->SetInt(trigger, 0);
            material->SetInt(art->trigger, 1);
        }
    }
}

// The layer is relative to the local player, so one character can be "TeamMember" on one client
// and "Enemy" on another. With no match or no local player yet, the answer is "Enemy".
int32_t PlayerBase::GetSkinLayerByTeam()
{
    ICharacterMatch* match = ICharacterMatch::Current();
    PlayerBase* local = match != nullptr ? match->LocalPlayer() : nullptr;
    const bool sameGroup = local != nullptr && match->IsSameGroup(*local, *this);
    return Engine::PhysicsLayers::NameToLayer(sameGroup ? "TeamMember" : "Enemy");
}

void PlayerBase::GenerateMainArrow()
{
    if (ICharacterPresentation* presentation = ICharacterPresentation::Current())
        presentation->SpawnEffect(mainArrowTemplate, GetTransform()->Position() + Vector3::Up() * 2.7f,
                                  GetTransform()->Rotation(), GetTransform());
}

// Maps the arrow's name to a team and applies both its look and its colour type: "arrowsGroup2"
// recolours to Yellow and stores Yellow. An unknown name stores Black and does not touch the
// materials.
void PlayerBase::GenerateGroupArrow(std::string_view arrowName)
{
    static const std::pair<const char*, TeamColor> arrows[] = {{"arrowsGroup0", TeamColor::Red},
                                                               {"arrowsGroup1", TeamColor::Blue},
                                                               {"arrowsGroup2", TeamColor::Yellow},
                                                               {"arrowsGroup3", TeamColor::Purple}};
    for (const auto& [name, color] : arrows)
    {
        if (arrowName == name)
        {
            SetTeamColorOnClient(TeamColorName(color));
            SetTeamColorType(color);
            return;
        }
    }
    SetTeamColorType(TeamColor::Black);
}

// The arrow decides the look, but the number sent along has the last word on the stored colour
// type, so this order matters.
void PlayerBase::RpcGenerateGroupArrow(const std::string& arrowName, int32_t teamColor)
{
    GenerateGroupArrow(arrowName);
    // The range test relies on White being the lowest and Yellow the highest enum value. A colour
    // added past Yellow would be turned into Black until this bound is moved.
    const bool defined = teamColor >= static_cast<int32_t>(TeamColor::White) &&
                         teamColor <= static_cast<int32_t>(TeamColor::Yellow);
    SetTeamColorType(defined ? static_cast<TeamColor>(teamColor) : TeamColor::Black);
}

// Remembers the materials for ResetMaterials. Names already cached are kept, so a repeated call
// after a recolour does not overwrite the original look.
void PlayerBase::CacheMaterials()
{
    if (!_materialCaches)
        _materialCaches = std::make_shared<std::map<std::string, std::shared_ptr<Engine::Material>>>();
    if (!_textureCaches)
        _textureCaches = std::make_shared<std::map<std::string, std::string>>();
    for (Engine::SkinnedMeshRenderer* renderer : GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
    {
        const std::string& name = renderer->GetSceneObject()->GetName();
        AddMaterialCache(name, renderer->GetMaterial());
        // The first suitable "_lod" material is also stored under "Temp", so that a renderer with
        // that name can be restored too.
        if (name.find("_lod") != std::string::npos)
            AddMaterialCache("Temp", renderer->GetMaterial());
    }
}

void PlayerBase::AddMaterialCache(const std::string& name, const std::shared_ptr<Engine::Material>& material)
{
    // The first material for a name wins. One without a base map is skipped, as there would be no
    // texture to put back.
    if (!_materialCaches || !_textureCaches || _materialCaches->count(name) != 0 || !material ||
        !material->HasProperty(CharacterAssets::kBaseMap))
        return;
    // The material as built: later recolouring changes the renderer's instance, not the cache.
    (*_materialCaches)[name] = std::make_shared<Engine::Material>(*material);
    (*_textureCaches)[name] = std::string(material->GetTexture(CharacterAssets::kBaseMap));
}

// Gives renderers a fresh copy of their cached material. Those whose name was never cached keep
// what they have.
void PlayerBase::ResetMaterials()
{
    if (!_materialCaches || !_textureCaches)
        return;
    for (Engine::SkinnedMeshRenderer* renderer : GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
    {
        const std::string& name = renderer->GetSceneObject()->GetName();
        auto cached = _materialCaches->find(name);
        if (cached == _materialCaches->end())
            continue;
        // The switches are cleared on the cached material before it is copied, so the copy starts
        // with no team colour on the suit.
        for (const char* trigger : kTriggerSwitches)
            cached->second->SetInt(trigger, 0);
        // The renderer gets its own copy; handing out the cached object would let the next
        // recolour change the cache. The texture lookup finds its entry because AddMaterialCache
        // fills both maps together.
        auto material = std::make_shared<Engine::Material>(*cached->second);
        material->SetTexture(CharacterAssets::kBaseMap, (*_textureCaches)[name]);
        renderer->SetMaterial(std::move(material));
    }
}

// An empty name is a valid request: clients answer it by restoring the cached materials.
void PlayerBase::SetMat(const std::string& materialName)
{
    ClientRpc("RpcSetMatClient", Args(materialName));
}

void PlayerBase::RpcSetMatClient(const std::string& materialName)
{
    if (materialName.empty())
    {
        ResetMaterials();
        return;
    }
    const std::vector<Engine::SkinnedMeshRenderer*> renderers =
        GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true);
    if (renderers.empty())
        return;
    const std::shared_ptr<Engine::Material> material = CharacterAssets::FindMaterial(materialName);
    // Reports a failed lookup as well as a successful one, so it must stay ahead of the null
    // check.
    if (IAvatarBuilder* builder = GetComponentInChildren<IAvatarBuilder>(true))
        builder->AddCacheAsset(materialName, material != nullptr);
    if (!material)
        return;
    // A separate copy per renderer keeps later switch and texture changes on one mesh from showing
    // on the others.
    for (Engine::SkinnedMeshRenderer* renderer : renderers)
        renderer->SetMaterial(std::make_shared<Engine::Material>(*material));
}

void PlayerBase::RpcAddPointLightToGhost(const Corvid::Network::CustomObject& color, float intensity,
                                         float range)
{
    // An existing light is reused, so repeated calls adjust one light and do not stack several.
    PointLight* light = GetComponent<PointLight>();
    if (light == nullptr)
        light = GetSceneObject()->AddComponent<PointLight>();
    // If the payload holds some other type, any_cast yields null and the light keeps its colour,
    // while range and intensity still change.
    if (const auto* c = std::any_cast<Engine::Color>(&color.object))
        light->color = *c;
    light->range = range;
    light->intensity = intensity;
}

// Stores the id here and in the roster entry, then relays it to RpcSetGroupID. Handlers are chosen
// by their exact name, and RPCSetGroupId below differs from that one just in its capitals.
void PlayerBase::SetGroupId(int32_t id)
{
    groupId = id;
    if (_playerWrap)
        _playerWrap->SetBattleGroupId(id);
    ClientRpc("RpcSetGroupID", Args(groupId));
}

void PlayerBase::SetBattleTeamId(int32_t id)
{
    if (_playerWrap)
        _playerWrap->SetBattleTeamId(id);
    ClientRpc("RpcSetBattleTeamId", Args(id));
}

// Updates the roster entry alone and leaves groupId untouched, unlike RPCSetGroupId.
void PlayerBase::RpcSetGroupID(int32_t id)
{
    if (_playerWrap)
        _playerWrap->SetBattleGroupId(id);
}

void PlayerBase::RpcSetBattleTeamId(int32_t id)
{
    if (_playerWrap)
        _playerWrap->SetBattleTeamId(id);
}

// Sets team and group together, including this character's groupId. The team comes first in the
// argument list, and swapping the two integers would still compile.
void PlayerBase::RPCSetGroupId(int32_t teamId, int32_t newGroupId)
{
    groupId = newGroupId;
    if (_playerWrap)
    {
        _playerWrap->SetBattleTeamId(teamId);
        _playerWrap->SetBattleGroupId(newGroupId);
    }
}

void PlayerBase::RPCSetGroupConferenceId(const std::string& conferenceId)
{
    uint64_t id = 0;
    const char* end = conferenceId.data() + conferenceId.size();
    const auto [ptr, ec] = std::from_chars(conferenceId.data(), end, id);
    // The whole text must be one unsigned decimal number. "12ab" stops at the "a" and is refused,
    // as are "-1", an empty text and a number too big for 64 bits; a refused id changes nothing.
    if (ec != std::errc() || ptr != end || conferenceId.empty())
    {
        Engine::Log::Warning("Could not parse the conference id " + conferenceId);
        return;
    }
    if (_playerWrap)
        _playerWrap->GroupConferenceId = id;
    if (ICharacterMatch* match = ICharacterMatch::Current())
        match->SetGroupConferenceId(id);
    // Raised last, so listeners already find the new id in the roster entry and the match.
    if (ICharacterEvents* events = ICharacterEvents::Current();
        events != nullptr && events->HasConferenceIdListeners())
        events->RaiseGroupConferenceId(id);
}

// Shows the name panel with nickname, flag and number. An index of 0 or less is ignored and does
// not hide a panel already shown.
void PlayerBase::SetTeamFlag(int32_t index)
{
    Engine::SceneObject* panel = namePanelObj.Get();
    if (index <= 0 || panel == nullptr)
        return;
    // The labels are looked up while the name label is unknown and kept afterwards. The first
    // label of each kind wins.
    if (namePanelText == nullptr)
    {
        const auto labels = panel->GetComponentsInChildren<NamePanelText>(true);
        for (NamePanelText* label : labels)
        {
            if (label->kind == NamePanelText::Kind::Name && namePanelText == nullptr)
                namePanelText = label;
            if (label->kind == NamePanelText::Kind::TeamNumber && teamNumberText == nullptr)
                teamNumberText = label;
        }
        if (Engine::Transform* flag = panel->GetTransform()->Find("rankicon"))
            m_FlagSp = flag->GetSceneObject();
    }
    ShowNamePanel();
    ShowTeamFlag(true);
    FillNamePanel(_playerWrap ? _playerWrap->NickName() : std::string());
    // Must follow the lookup above, which fills the label this writes to.
    SetLobbyTeamNumber(index);
}

void PlayerBase::SetLobbyTeamNumber(int32_t number)
{
    NamePanelText* label = teamNumberText.Get();
    if (label == nullptr)
    {
        Engine::Log::Error("Text is Null");
        return;
    }
    label->text = FrameWork::Format("{0}", number);
}

// Writes the battle team id from the roster, or -1 without a roster entry. A missing label is
// passed over quietly, whereas SetLobbyTeamNumber logs an error.
void PlayerBase::SetTeamNumber()
{
    if (NamePanelText* label = teamNumberText.Get())
        label->text = FrameWork::Format("{0}", _playerWrap ? _playerWrap->BattleTeamId() : -1);
}

// Has no effect while m_FlagSp is empty; SetTeamFlag fills it from the panel's "rankicon" child.
void PlayerBase::ShowTeamFlag(bool visible)
{
    if (Engine::SceneObject* flag = m_FlagSp.Get())
        flag->SetActive(visible);
}

void PlayerBase::ShowNamePanel()
{
    if (Engine::SceneObject* panel = namePanelObj.Get())
        panel->SetActive(true);
}

void PlayerBase::HideNamePanel()
{
    if (Engine::SceneObject* panel = namePanelObj.Get())
        panel->SetActive(false);
}

// Hides the panel as a whole. The flag's own active state is unchanged, so ShowNamePanel brings it
// back as it was.
void PlayerBase::HideFlags()
{
    HideNamePanel();
}

void PlayerBase::FillNamePanel(const std::string& name)
{
    if (NamePanelText* label = namePanelText.Get())
        label->text = name;
}

} // namespace Wobbly
