#pragma once
// Test support for the moving platforms: gear with the roots the level gives them, a peel lookup
// double and characters with a belt collider.
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/GearTestSupport.h"
#include "gear/hazards/CarriedItems.h"

#include <string>

namespace Wobbly::Testing
{

// Objects named "Peel..." are peels and "Box..." flying item boxes (found on the object or a parent).
class NamedItems : public ICarriedItems
{
public:
    NamedItems() { ICarriedItems::SetCurrent(this); }
    ~NamedItems() override { ICarriedItems::SetCurrent(nullptr); }
    Engine::SceneObject* FindBananaPeel(Engine::SceneObject& object) override { return Find(object, "Peel"); }
    Engine::SceneObject* FindAirItemBox(Engine::SceneObject& object) override { return Find(object, "Box"); }

private:
    static Engine::SceneObject* Find(Engine::SceneObject& object, const std::string& prefix)
    {
        for (Engine::Transform* t = object.GetTransform(); t != nullptr; t = t->GetParent())
        {
            if (t->GetSceneObject()->GetName().rfind(prefix, 0) == 0)
                return t->GetSceneObject();
        }
        return nullptr;
    }
};

class PlatformTest : public GearTest
{
public:
    static void StepOnce() { Steps(1); }

protected:
    // A gear object with a trigger box and the two roots; the component is added inactive so that its
    // level data can be set before it starts (Activate).
    template <class G> G* MakeRootedGear(const std::string& name, Engine::Vector3 position = {})
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->SetActive(false);
        object->GetTransform()->SetPosition(position);
        for (const char* rootName : {"PR_root", "PY_root"})
        {
            Engine::SceneObject* root = Engine::SceneObject::Create(rootName);
            root->GetTransform()->SetParent(object->GetTransform(), false);
        }
        Engine::BoxCollider* box = object->AddComponent<Engine::BoxCollider>();
        box->SetIsTrigger(true);
        return object->AddComponent<G>();
    }
    static Engine::SceneObject* PhysicsRoot(Engine::Component* gear)
    {
        return gear->GetTransform()->Find("PY_root")->GetSceneObject();
    }
    static void Activate(Engine::Component* gear)
    {
        gear->GetSceneObject()->SetActive(true);
        Steps(1);
    }
    // A child collider tagged "Belt", as characters carry for belts.
    static Engine::SceneObject* BeltCollider(const GearCharacter& c)
    {
        Engine::SceneObject* belt = Engine::SceneObject::Create("BeltCollider");
        belt->SetTag("Belt");
        belt->GetTransform()->SetParent(c.object->GetTransform(), false);
        return belt;
    }
    template <class F> static bool StepsUntil(F condition, int most)
    {
        for (int i = 0; i < most && !condition(); ++i)
            Steps(1);
        return condition();
    }
    static Engine::Vector3 At(const GearCharacter& c) { return c.object->GetTransform()->Position(); }
};

} // namespace Wobbly::Testing
