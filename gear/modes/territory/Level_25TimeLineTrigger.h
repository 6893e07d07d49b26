#pragma once
// Presentation of the territory level without network code. `Level_25TimeLineTrigger` sits on the
// intro scene's cells: while the intro moves a red and a blue actor over the floor, the cells show
// trails, a return home filling the enclosed cells, and a blue crossing wiping the red trail.
// `FloorMaterialPropertyBlock` gives every renderer under an object the two colours of one material.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/modes/territory/FloorManagerLevel25.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
class Material;
class MeshRenderer;
} // namespace Engine

namespace Wobbly
{

class Level_25TimeLineTrigger : public Engine::Component
{
public:
    static constexpr const char* kOverlayPath = "PR_root/IceSurface";

    ~Level_25TimeLineTrigger() override;
    void OnCreated() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void Fields(Engine::FieldVisitor& f);

    std::string blueTeamName;
    std::string redTeamName;
    Engine::Ref<Engine::MeshRenderer> colorMesh;
    FloorPropertyLevel25::FloorType floorType = FloorPropertyLevel25::FloorType::None;
    std::shared_ptr<Engine::Material> redTempMaterial;
    std::shared_ptr<Engine::Material> redOccupyMaterial;
    std::shared_ptr<Engine::Material> blueTempMaterial;
    std::shared_ptr<Engine::Material> blueOccupyMaterial;
    std::vector<Engine::Ref<Level_25TimeLineTrigger>> ToRedOccupy;
    std::vector<Engine::Ref<Level_25TimeLineTrigger>> ToBlueOccupy;
    std::vector<Engine::Ref<Level_25TimeLineTrigger>> ToRedDestory;
    bool isTriggerToDistory = false;
    bool isTriggerBlueTeamCanOccupy = false;

    static bool redOut;
    static bool blueOut;

private:
    void Show(const std::shared_ptr<Engine::Material>& material);
    void Hide();
};

class FloorMaterialPropertyBlock : public Engine::Component
{
public:
    void OnBegin() override;
    void Fields(Engine::FieldVisitor& f);

    std::string ColorName;
    std::string FresnalColorName;
    std::shared_ptr<Engine::Material> material;
};

} // namespace Wobbly
