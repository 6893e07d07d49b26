#include "engine/assets/ObjectTreeBuilder.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

#include <map>

namespace Engine
{
namespace
{
class IdMap final : public ReferenceResolver
{
public:
    Object* Resolve(int64_t localId) override
    {
        const auto it = objects.find(localId);
        return it != objects.end() ? it->second : nullptr;
    }
    std::map<int64_t, Object*> objects;
};

struct Built
{
    const ComponentDescription* description;
    Component* component;
    const ComponentRegistry::Entry* entry;
};

// Every component type must be known before anything is built.
void CheckTypesOf(const ObjectDescription& d, LoadErrors& errors)
{
    for (const ComponentDescription& c : d.components)
    {
        if (c.type == "Transform")
            errors.Add(c.path + ".type", "the transform is given by the object's \"transform\" key");
        else if (!ComponentRegistry::Contains(c.type))
            errors.Add(c.path + ".type", "unknown component type \"" + c.type + "\"");
    }
    for (const ObjectDescription& child : d.children)
        CheckTypesOf(child, errors);
}

SceneObject* BuildObject(const ObjectDescription& d, Scene* scene, Transform* parent, IdMap& ids,
                         std::vector<Built>& built)
{
    SceneObject* object = SceneObject::Create(d.name, scene);
    if (parent == nullptr)
        object->SetActive(false);
    object->SetTag(d.tag);
    object->SetLayer(d.layer);
    Transform* t = object->GetTransform();
    if (parent != nullptr)
        t->SetParent(parent, false);
    t->SetLocalPositionAndRotation(d.position, d.rotation);
    t->SetLocalScale(d.scale);
    if (d.id != 0)
        ids.objects[d.id] = object;
    for (const ComponentDescription& c : d.components)
    {
        const ComponentRegistry::Entry* entry = ComponentRegistry::Find(c.type);
        Component* component = entry->add(*object);
        if (!c.enabled)
            component->SetEnabled(false);
        if (c.id != 0)
            ids.objects[c.id] = component;
        built.push_back({&c, component, entry});
    }
    for (const ObjectDescription& child : d.children)
        BuildObject(child, scene, t, ids, built);
    // Children take their own flag under the still inactive root, so no hook runs here.
    if (parent != nullptr)
        object->SetActive(d.active);
    return object;
}
} // namespace

bool ObjectTreeBuilder::CheckTypes(const std::vector<ObjectDescription>& trees, LoadErrors& errors)
{
    for (const ObjectDescription& d : trees)
        CheckTypesOf(d, errors);
    return errors.Empty();
}

bool ObjectTreeBuilder::Build(const std::vector<ObjectDescription>& trees, Scene* scene, Transform* parent,
                              LoadErrors& errors, std::vector<SceneObject*>& roots,
                              std::vector<bool>& rootsActive)
{
    roots.clear();
    rootsActive.clear();
    if (!CheckTypes(trees, errors))
        return false;

    IdMap ids;
    std::vector<Built> built;
    for (const ObjectDescription& d : trees)
    {
        // A root is made inactive as a scene root first, then placed under the parent: its subtree
        // is then inactive in the hierarchy whatever the parent's state.
        SceneObject* root = BuildObject(d, parent != nullptr ? parent->GetSceneObject()->GetScene() : scene,
                                        nullptr, ids, built);
        if (parent != nullptr)
            root->GetTransform()->SetParent(parent, false);
        roots.push_back(root);
        rootsActive.push_back(d.active);
    }

    for (const Built& b : built)
    {
        if (b.entry->fields)
        {
            JsonFieldReader reader(b.description->fields, b.description->path + ".fields", errors, &ids);
            b.entry->fields(*b.component, reader);
        }
    }
    if (!errors.Empty())
    {
        for (SceneObject* root : roots)
            Object::DestroyImmediate(root);
        roots.clear();
        rootsActive.clear();
        return false;
    }
    return true;
}

} // namespace Engine
