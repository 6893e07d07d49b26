#include "engine/assets/ObjectDescription.h"

#include <set>

namespace Engine
{
namespace
{
class TreeParser
{
public:
    explicit TreeParser(LoadErrors& errors) : errors_(errors) {}

    bool Object(const nlohmann::json& j, std::string path, int depth, ObjectDescription& out)
    {
        if (!j.is_object())
        {
            errors_.Add(path, "expected an object");
            return false;
        }
        if (depth > ObjectTreeLimits::kMaxDepth)
        {
            errors_.Add(path, "nested too deeply");
            return false;
        }
        if (++objects_ > ObjectTreeLimits::kMaxObjects)
        {
            errors_.Add(path, "too many objects");
            return false;
        }
        out.path = path;
        JsonFieldReader r(j, path, errors_);
        r.Field("id", out.id);
        r.Field("name", out.name);
        r.Field("tag", out.tag);
        r.Field("layer", out.layer);
        r.Field("active", out.active);
        if (out.layer < 0 || out.layer > 31)
            errors_.Add(path + ".layer", "must be 0 to 31");
        Id(out.id, path + ".id");

        if (const auto t = j.find("transform"); t != j.end())
            Transform(*t, path + ".transform", out);

        if (const auto c = j.find("components"); c != j.end())
        {
            if (!c->is_array())
                errors_.Add(path + ".components", "expected an array");
            else
            {
                out.components.resize(c->size());
                for (size_t i = 0; i < c->size(); ++i)
                    Component((*c)[i], path + ".components[" + std::to_string(i) + "]", out.components[i]);
            }
        }
        if (const auto ch = j.find("children"); ch != j.end())
        {
            if (!ch->is_array())
                errors_.Add(path + ".children", "expected an array");
            else
            {
                out.children.resize(ch->size());
                for (size_t i = 0; i < ch->size(); ++i)
                {
                    if (!Object((*ch)[i], path + ".children[" + std::to_string(i) + "]", depth + 1,
                                out.children[i]))
                        return false;
                }
            }
        }
        return errors_.Empty();
    }

private:
    void Id(int64_t id, const std::string& path)
    {
        if (id == 0)
            return;
        if (id < 0)
            errors_.Add(path, "local ids are positive");
        else if (!ids_.insert(id).second)
            errors_.Add(path, "local id " + std::to_string(id) + " is used twice");
    }

    void Transform(const nlohmann::json& j, const std::string& path, ObjectDescription& out)
    {
        if (!j.is_object())
        {
            errors_.Add(path, "expected an object");
            return;
        }
        JsonFieldReader r(j, path, errors_);
        r.Field("position", out.position);
        r.Field("scale", out.scale);
        const bool hasRotation = j.contains("rotation");
        const bool hasEuler = j.contains("euler");
        if (hasRotation && hasEuler)
        {
            errors_.Add(path, "give rotation or euler, not both");
            return;
        }
        if (hasRotation)
        {
            r.Field("rotation", out.rotation);
            out.rotation = out.rotation.Normalized();
        }
        if (hasEuler)
        {
            Vector3 e;
            r.Field("euler", e);
            out.rotation = Quaternion::Euler(e);
        }
    }

    void Component(const nlohmann::json& j, const std::string& path, ComponentDescription& out)
    {
        out.path = path;
        if (!j.is_object())
        {
            errors_.Add(path, "expected an object");
            return;
        }
        JsonFieldReader r(j, path, errors_);
        r.Field("type", out.type);
        r.Field("id", out.id);
        r.Field("enabled", out.enabled);
        if (out.type.empty())
            errors_.Add(path + ".type", "a component needs its type name");
        Id(out.id, path + ".id");
        if (const auto f = j.find("fields"); f != j.end())
        {
            if (!f->is_object())
                errors_.Add(path + ".fields", "expected an object");
            else
                out.fields = *f;
        }
    }

    LoadErrors& errors_;
    std::set<int64_t> ids_;
    size_t objects_ = 0;
};
} // namespace

bool ParseObjectTrees(const nlohmann::json& trees, std::string_view path, bool isList,
                      std::vector<ObjectDescription>& out, LoadErrors& errors)
{
    TreeParser parser(errors);
    out.clear();
    if (!isList)
    {
        out.resize(1);
        return parser.Object(trees, std::string(path), 0, out[0]) && errors.Empty();
    }
    if (!trees.is_array())
    {
        errors.Add(path, "expected an array of objects");
        return false;
    }
    out.resize(trees.size());
    for (size_t i = 0; i < trees.size(); ++i)
    {
        if (!parser.Object(trees[i], std::string(path) + "[" + std::to_string(i) + "]", 0, out[i]))
            return false;
    }
    return errors.Empty();
}

} // namespace Engine
