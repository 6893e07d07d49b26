#include "engine/behaviour/BehaviourTreeAsset.h"

#include "engine/assets/AssetStore.h"
#include "engine/behaviour/Task.h"
#include "engine/behaviour/TaskRegistry.h"

namespace Engine
{
namespace
{

bool ReadValue(const nlohmann::json& v, TreeVariableType type, TreeValue& out)
{
    switch (type)
    {
    case TreeVariableType::Float:
        if (!v.is_number())
            return false;
        out = v.get<float>();
        return true;
    case TreeVariableType::Int:
        if (!v.is_number_integer())
            return false;
        out = v.get<int32_t>();
        return true;
    case TreeVariableType::Bool:
        if (!v.is_boolean())
            return false;
        out = v.get<bool>();
        return true;
    case TreeVariableType::Vector3:
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return false;
        out = Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        return true;
    case TreeVariableType::Transform:
    case TreeVariableType::TransformList:
        return v.is_null();
    }
    return false;
}

bool ParseNode(const nlohmann::json& j, const std::string& path, int depth, size_t& count,
               BehaviourTreeAsset::Node& node, LoadErrors& errors)
{
    if (depth > BehaviourTreeAsset::kMaxDepth)
    {
        errors.Add(path, "tree is nested too deeply");
        return false;
    }
    if (++count > BehaviourTreeAsset::kMaxNodes)
    {
        errors.Add(path, "tree has too many nodes");
        return false;
    }
    if (!j.is_object() || !j.contains("task") || !j["task"].is_string())
    {
        errors.Add(path, "a node needs a \"task\" name");
        return false;
    }
    node.task = j["task"].get<std::string>();
    if (j.contains("fields"))
    {
        if (!j["fields"].is_object())
        {
            errors.Add(path + ".fields", "expected an object");
            return false;
        }
        node.fields = j["fields"];
    }
    if (j.contains("children"))
    {
        const nlohmann::json& c = j["children"];
        if (!c.is_array())
        {
            errors.Add(path + ".children", "expected an array");
            return false;
        }
        if (c.size() > BehaviourTreeAsset::kMaxNodes)
        {
            errors.Add(path + ".children", "tree has too many nodes");
            return false;
        }
        node.children.resize(c.size());
        for (size_t i = 0; i < c.size(); ++i)
        {
            if (!ParseNode(c[i], path + ".children[" + std::to_string(i) + "]", depth + 1, count,
                           node.children[i], errors))
                return false;
        }
    }
    return true;
}

std::unique_ptr<Task> Build(const BehaviourTreeAsset::Node& node, const std::string& path, LoadErrors& errors)
{
    std::unique_ptr<Task> task = TaskRegistry::Create(node.task);
    if (!task)
    {
        errors.Add(path, "unknown task \"" + node.task + "\"");
        return nullptr;
    }
    JsonFieldReader reader(node.fields, path + ".fields", errors);
    task->Fields(reader);
    for (size_t i = 0; i < node.children.size(); ++i)
    {
        std::unique_ptr<Task> child =
            Build(node.children[i], path + ".children[" + std::to_string(i) + "]", errors);
        if (!child)
            return nullptr;
        task->AddChild(std::move(child));
    }
    return task;
}

} // namespace

std::shared_ptr<const BehaviourTreeAsset> BehaviourTreeAsset::Load(std::string_view address)
{
    return Load(AssetStore::Main(), address);
}

std::shared_ptr<const BehaviourTreeAsset> BehaviourTreeAsset::Load(const AssetStore& store,
                                                                   std::string_view address)
{
    LoadErrors errors{std::string(address)};
    std::optional<nlohmann::json> doc = store.LoadJson(address, errors);
    if (!doc)
    {
        errors.LogAll();
        return nullptr;
    }
    auto asset = Parse(*doc, errors);
    if (!asset)
    {
        errors.LogAll();
        return nullptr;
    }
    std::const_pointer_cast<BehaviourTreeAsset>(asset)->name = std::string(address);
    return asset;
}

std::shared_ptr<const BehaviourTreeAsset> BehaviourTreeAsset::Parse(const nlohmann::json& document,
                                                                    LoadErrors& errors)
{
    if (!document.is_object())
    {
        errors.Add("", "expected an object");
        return nullptr;
    }
    auto asset = std::make_shared<BehaviourTreeAsset>();
    if (document.contains("variables"))
    {
        const nlohmann::json& vars = document["variables"];
        if (!vars.is_array() || vars.size() > kMaxVariables)
        {
            errors.Add("variables", "expected an array of at most 1024 variables");
            return nullptr;
        }
        for (size_t i = 0; i < vars.size(); ++i)
        {
            const std::string path = "variables[" + std::to_string(i) + "]";
            const nlohmann::json& v = vars[i];
            TreeVariable var;
            if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("type") ||
                !v["type"].is_string() || !ParseTreeVariableType(v["type"].get<std::string>(), var.type))
            {
                errors.Add(path, "a variable needs a name and a known type");
                return nullptr;
            }
            var.name = v["name"].get<std::string>();
            var.value = DefaultTreeValue(var.type);
            if (v.contains("value") && !ReadValue(v["value"], var.type, var.value))
            {
                errors.Add(path + ".value", "value does not fit the type");
                return nullptr;
            }
            for (const TreeVariable& other : asset->variables)
            {
                if (other.name == var.name)
                {
                    errors.Add(path, "variable \"" + var.name + "\" is declared twice");
                    return nullptr;
                }
            }
            asset->variables.push_back(std::move(var));
        }
    }
    if (!document.contains("root"))
    {
        errors.Add("", "missing \"root\"");
        return nullptr;
    }
    size_t count = 0;
    if (!ParseNode(document["root"], "root", 0, count, asset->root, errors))
        return nullptr;
    return asset;
}

std::unique_ptr<Task> BehaviourTreeAsset::Instantiate(LoadErrors& errors) const
{
    return Build(root, "root", errors);
}

} // namespace Engine
