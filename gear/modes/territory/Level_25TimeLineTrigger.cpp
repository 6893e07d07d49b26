#include "gear/modes/territory/Level_25TimeLineTrigger.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Wobbly
{

bool Level_25TimeLineTrigger::redOut = false;
bool Level_25TimeLineTrigger::blueOut = false;

Level_25TimeLineTrigger::~Level_25TimeLineTrigger()
{
    redOut = false;
    blueOut = false;
}

void Level_25TimeLineTrigger::OnCreated()
{
    redOut = false;
    blueOut = false;
    Engine::Transform* parent = GetTransform()->GetParent();
    Engine::Transform* grand = parent != nullptr ? parent->GetParent() : nullptr;
    if (grand != nullptr && colorMesh.Get() == nullptr)
        if (Engine::Transform* overlay = grand->Find(kOverlayPath))
            if (auto* renderer = overlay->GetSceneObject()->GetComponent<Engine::MeshRenderer>())
                colorMesh = Engine::Ref<Engine::MeshRenderer>(renderer);
}

void Level_25TimeLineTrigger::Show(const std::shared_ptr<Engine::Material>& look)
{
    if (Engine::MeshRenderer* overlay = colorMesh.Get())
    {
        if (look)
            overlay->SetSharedMaterial(look);
        overlay->SetEnabled(true);
    }
}

void Level_25TimeLineTrigger::Hide()
{
    if (Engine::MeshRenderer* overlay = colorMesh.Get())
        overlay->SetEnabled(false);
}

void Level_25TimeLineTrigger::OnTriggerEnter(Engine::Collider& other)
{
    const std::string& name = other.GetSceneObject()->GetName();
    const bool base = floorType == FloorPropertyLevel25::FloorType::Permanent;
    if (name == blueTeamName)
    {
        if (!base)
        {
            if (isTriggerToDistory)
                for (const auto& cell : ToRedDestory)
                    if (Level_25TimeLineTrigger* each = cell.Get())
                        each->Hide();
            if (isTriggerBlueTeamCanOccupy)
                blueOut = true;
            Show(blueTempMaterial);
        }
        else if (blueOut)
            for (const auto& cell : ToBlueOccupy)
                if (Level_25TimeLineTrigger* each = cell.Get())
                    each->Show(blueOccupyMaterial);
        return;
    }
    if (name == redTeamName)
    {
        if (!base)
        {
            Show(redTempMaterial);
            redOut = true;
        }
        else if (redOut)
            for (const auto& cell : ToRedOccupy)
                if (Level_25TimeLineTrigger* each = cell.Get())
                    each->Show(redOccupyMaterial);
    }
}

void Level_25TimeLineTrigger::Fields(Engine::FieldVisitor& f)
{
    f.Field("blueTeamName", blueTeamName);
    f.Field("redTeamName", redTeamName);
    f.Field("colorMesh", colorMesh);
    f.Field("floorType", floorType);
    Engine::MaterialField(f, "redTempMaterial", redTempMaterial);
    Engine::MaterialField(f, "redOccupyMaterial", redOccupyMaterial);
    Engine::MaterialField(f, "blueTempMaterial", blueTempMaterial);
    Engine::MaterialField(f, "blueOccupyMaterial", blueOccupyMaterial);
    f.Field("ToRedOccupy", ToRedOccupy);
    f.Field("ToBlueOccupy", ToBlueOccupy);
    f.Field("ToRedDestory", ToRedDestory);
    f.Field("isTriggerToDistory", isTriggerToDistory);
    f.Field("isTriggerBlueTeamCanOccupy", isTriggerBlueTeamCanOccupy);
}

void FloorMaterialPropertyBlock::OnBegin()
{
    if (!material)
        return;
    auto block = std::make_shared<Engine::Material>(material->name + "_block");
    block->SetColor(ColorName, material->GetColor(ColorName));
    block->SetColor(FresnalColorName, material->GetColor(FresnalColorName));
    for (Engine::MeshRenderer* renderer : GetComponentsInChildren<Engine::MeshRenderer>(true))
        renderer->SetSharedMaterial(block);
}

void FloorMaterialPropertyBlock::Fields(Engine::FieldVisitor& f)
{
    f.Field("ColorName", ColorName);
    f.Field("FresnalColorName", FresnalColorName);
    Engine::MaterialField(f, "material", material);
}

} // namespace Wobbly
