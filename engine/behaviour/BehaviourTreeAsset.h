#pragma once
// A behaviour tree as authored: its variables and its node tree, read from a JSON asset of the form
//
//     { "variables": [ { "name": "distance", "type": "Float", "value": 10 }, ... ],
//       "root": { "task": "Sequence", "children": [ { "task": "Wait", "fields": { "waitTime": 0.5 } } ] } }
//
// Variable types: Float, Int, Bool, Vector3 ([x, y, z]), Transform and TransformList (no authored value).
// Task names are resolved through TaskRegistry when a runner is built from the asset.
#include "engine/assets/JsonFieldReader.h"
#include "engine/behaviour/TreeVariable.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class AssetStore;
class Task;

class BehaviourTreeAsset
{
public:
    struct Node
    {
        std::string task;
        nlohmann::json fields = nlohmann::json::object();
        std::vector<Node> children;
    };

    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxNodes = 4096;
    static constexpr size_t kMaxVariables = 1024;

    // The asset at a content address (AssetStore::Main()), or null with the errors logged.
    static std::shared_ptr<const BehaviourTreeAsset> Load(std::string_view address);
    static std::shared_ptr<const BehaviourTreeAsset> Load(const AssetStore& store, std::string_view address);
    // Null when the document is malformed; every problem goes to errors.
    static std::shared_ptr<const BehaviourTreeAsset> Parse(const nlohmann::json& document,
                                                           LoadErrors& errors);

    const std::string& Name() const { return name; }
    const std::vector<TreeVariable>& Variables() const { return variables; }
    const Node& Root() const { return root; }

    // Builds the task tree: null (errors filled) when a task name is unknown.
    std::unique_ptr<Task> Instantiate(LoadErrors& errors) const;

private:
    std::string name;
    std::vector<TreeVariable> variables;
    Node root;
};

} // namespace Engine
