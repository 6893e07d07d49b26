#include "engine/assets/ObjectTemplate.h"

#include "engine/assets/ObjectTreeBuilder.h"
#include "engine/scene/SceneObject.h"

namespace Engine
{

std::shared_ptr<const ObjectTemplate> ObjectTemplate::Parse(const nlohmann::json& document,
                                                            const std::string& file, LoadErrors& errors)
{
    if (!document.is_object() || !document.contains("root"))
    {
        errors.Add({}, "a template file is an object with a \"root\" object");
        return nullptr;
    }
    auto t = std::shared_ptr<ObjectTemplate>(new ObjectTemplate());
    t->file_ = file;
    if (!ParseObjectTrees(document["root"], "root", false, t->trees_, errors))
        return nullptr;
    return t;
}

SceneObject* ObjectTemplate::Instantiate(Transform* parent, bool worldSpace) const
{
    return Build(parent, std::nullopt, worldSpace);
}

SceneObject* ObjectTemplate::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const
{
    return Build(parent, std::make_pair(position, rotation), false);
}

SceneObject* ObjectTemplate::Build(Transform* parent,
                                   const std::optional<std::pair<Vector3, Quaternion>>& worldPose,
                                   bool worldSpace) const
{
    LoadErrors errors(file_);
    std::vector<SceneObject*> roots;
    std::vector<bool> active;
    if (!ObjectTreeBuilder::Build(trees_, nullptr, parent, errors, roots, active))
    {
        errors.LogAll();
        return nullptr;
    }
    SceneObject* root = roots[0];
    root->SetName(trees_[0].name + kCloneSuffix);
    Transform* t = root->GetTransform();
    if (worldPose)
        t->SetPositionAndRotation(worldPose->first, worldPose->second);
    else if (worldSpace && parent != nullptr)
    {
        // The described pose is meant in world space: re-place it after parenting.
        t->SetPositionAndRotation(trees_[0].position, trees_[0].rotation);
    }
    if (active[0])
        root->SetActive(true);
    return root;
}

} // namespace Engine
