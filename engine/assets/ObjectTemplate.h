#pragma once
// An object template: one described object tree, parsed and checked once, instantiated any number of
// times. Each instance is independent; its root is named after the template's root plus "(Clone)".
#include "engine/assets/ObjectDescription.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine
{

class SceneObject;
class Transform;

class ObjectTemplate
{
public:
    static constexpr const char* kCloneSuffix = "(Clone)";

    // Reads {"root": {...}}; null with errors on failure. `file` names the source in messages.
    static std::shared_ptr<const ObjectTemplate> Parse(const nlohmann::json& document,
                                                       const std::string& file, LoadErrors& errors);

    // Under `parent` (a root of the active scene when null). Without `worldSpace` the template's pose
    // is taken as local to the parent; with it, as the world pose. Null (errors logged) on failure.
    SceneObject* Instantiate(Transform* parent = nullptr, bool worldSpace = false) const;
    // At a world pose, under `parent` when set.
    SceneObject* Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;

    const ObjectDescription& Root() const { return trees_[0]; }
    const std::string& File() const { return file_; }

private:
    SceneObject* Build(Transform* parent, const std::optional<std::pair<Vector3, Quaternion>>& worldPose,
                       bool worldSpace) const;

    std::vector<ObjectDescription> trees_;
    std::string file_;
};

} // namespace Engine
