#pragma once
// Test support for the thrown and placed items: the items' test level with the content's item and
// world-object templates registered for network creation, a floor, and world objects spawned through
// the gear factory with an owner.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/GearComponents.h"
#include "gear/core/GearFactory.h"
#include "items/ItemObjectBase.h"
#include "items/ItemTestSupport.h"
#include "items/ThrownItemSupport.h"
#include "net/objects/facade/CorvidNetwork.h"

#include <initializer_list>
#include <map>
#include <string>

namespace Wobbly::Testing
{

class ThrownItemsTest : public ItemsTest
{
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        Engine::RegisterPhysicsComponents();
        Engine::RegisterRenderingComponents();
        RegisterGearComponents();
        ThrownItems::ResetRefusals();
        for (const char* name : {"Item_BananaPeel", "Item_Bomb", "Item_Boomerang", "Item_Wind", "Item_Magnet",
                                 "Item_Sticky", "Item_Smoke", "BananaPeel", "Bomb", "BoomArea", "Boomerang",
                                 "Wind", "Magnet", "Sticky", "Smoke"})
        {
            auto loaded = ContentTemplate(name);
            ASSERT_NE(loaded, nullptr) << name;
            Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(name, loaded);
        }
    }

    // A static floor on layer 10 with its top at y = 0.
    Engine::SceneObject* Floor(float size = 60.0f, int32_t layer = 10)
    {
        Engine::SceneObject* floor = Engine::SceneObject::Create("Floor");
        floor->SetLayer(layer);
        floor->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({size, 1.0f, size});
        return floor;
    }

    // A world object of the template through the gear factory, given its owner's view id.
    template <class T>
    T* Spawn(const std::string& name, Engine::Vector3 position, int32_t owner,
             Engine::Quaternion rotation = Engine::Quaternion::Identity())
    {
        Engine::SceneObject* object = GearFactory::Instance()->Generate(name, position, rotation);
        EXPECT_NE(object, nullptr) << name;
        if (object == nullptr)
        {
            for (const std::string& line : log.Problems())
                ADD_FAILURE() << line;
            return nullptr;
        }
        T* gear = object->GetComponent<T>();
        EXPECT_NE(gear, nullptr) << name;
        if (gear != nullptr && owner != 0)
            gear->SetOwnerId(owner);
        return gear;
    }

    // An item object of the template bound to a character, unused.
    template <class T> T* Transmitter(const std::string& name, const Holder& owner)
    {
        Engine::SceneObject* object = Corvid::Network::CorvidNetwork::Instantiate(
            name, owner.c.object->GetTransform()->Position(), Engine::Quaternion::Identity());
        EXPECT_NE(object, nullptr) << name;
        T* item = object != nullptr ? object->GetComponent<T>() : nullptr;
        if (item != nullptr)
            item->SetPlayer(owner.c.view->ViewID(), true);
        return item;
    }

    // Physics steps one at a time, recording each non-zero force a walker queued under `mode` (what
    // its next step applies).
    struct Queued
    {
        std::map<const Holder*, std::vector<Engine::Vector3>> by;
        const std::vector<Engine::Vector3>& Of(const Holder& h) { return by[&h]; }
    };
    static void StepsRecording(int count, std::initializer_list<const Holder*> holders, Queued& queued,
                               Engine::ForceMode mode = Engine::ForceMode::VelocityChange)
    {
        for (int i = 0; i < count; ++i)
        {
            Steps(1);
            for (const Holder* h : holders)
            {
                const Engine::Vector3 force = h->c.walker->GetForce(mode);
                if (force.SqrMagnitude() > 0.0f)
                    queued.by[h].push_back(force);
            }
        }
    }

    template <class T> static T* Find()
    {
        T* found = Engine::Object::FindObjectOfType<T>();
        return found != nullptr && !found->IsDestroyed() ? found : nullptr;
    }
    static void Move(const Holder& h, Engine::Vector3 position)
    {
        h.c.object->GetTransform()->SetPosition(position);
    }
};

} // namespace Wobbly::Testing
