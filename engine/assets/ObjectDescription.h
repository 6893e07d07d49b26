#pragma once
// The parsed, validated form of one object tree of a template or scene file. Field values of
// components stay JSON until instantiation, when the component's own field list reads them.
#include "engine/assets/JsonFieldReader.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

struct ComponentDescription
{
    std::string type;
    // Local id for references; 0 when the file gives none.
    int64_t id = 0;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
    // Where it sits in the file, for messages ("root.children[0].components[1]").
    std::string path;
};

struct ObjectDescription
{
    int64_t id = 0;
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int32_t layer = 0;
    bool active = true;
    // Local pose under the parent.
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
    std::string path;
};

// Limits that keep a hostile or broken file from exhausting the stack or memory.
struct ObjectTreeLimits
{
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxObjects = 100000;
};

// Reads `trees` (one object, or an array of objects when `isList`) into `out`. Checks shapes, layer
// range, local ids (positive and unique in the file) and the limits; reports into `errors`. Returns
// false on any error, and `out` is then unspecified.
bool ParseObjectTrees(const nlohmann::json& trees, std::string_view path, bool isList,
                      std::vector<ObjectDescription>& out, LoadErrors& errors);

} // namespace Engine
