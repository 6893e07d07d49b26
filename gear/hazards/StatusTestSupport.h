#pragma once
// Test support for the movement-status gear: the gear test engine with the hazard components
// registered, the status scenes of content/gear_test, characters whose walker stands still on the
// ground (so statuses land at once) and the character's gear relay filled with the stone's list.
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/services/Random.h"
#include "gear/core/GearTestSupport.h"
#include "gear/hazards/ElectricStone.h"
#include "gear/hazards/HazardComponents.h"
#include "gear/hazards/IceSurface.h"
#include "player/character/CharacterServices.h"
#include "player/character/CharacterTestSupport.h"
#include "player/walker/WalkerTestSupport.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace Wobbly::Testing
{

inline std::string GearTestContentDir()
{
    const char* src = std::getenv("CORVID_SOURCE_DIR");
    return std::string(src != nullptr ? src : ".") + "/content/gear_test";
}

// The character's gear relay as the battle programs fill it: the shocked walkers are the plain
// electric stone's list.
class StoneListRelay : public ICharacterGear
{
public:
    bool AttackBreakable(Engine::SceneObject&, PlayerBase&) override { return false; }
    void AttackSeesaw(int32_t, float, PlayerBase&) override {}
    void FlyLocalPlayerBySeesaw(int32_t, float) override {}
    bool IsShocked(const AdvancedWalkerController& w) const override
    {
        return ElectricStonePlain::IsShocked(w);
    }
    void AddShocked(AdvancedWalkerController& w) override { ElectricStonePlain::AddShocked(w); }
    void RemoveShocked(AdvancedWalkerController& w) override { ElectricStonePlain::RemoveShocked(w); }
    bool IsInked(const AdvancedWalkerController&) const override { return false; }
    void AddInked(AdvancedWalkerController&) override {}
    void RemoveInked(AdvancedWalkerController&) override {}
    void ResetBotBehaviour(PlayerBase&, bool) override {}
};

inline void ResetStatusGearLists()
{
    ElectricStonePlain::ClearShocked();
    ElectricStone::ClearHitPlayers();
    IceSurface::IceNumber.clear();
}

class StatusGearTest : public GearTest
{
protected:
    void SetUp() override
    {
        GearTest::SetUp();
        Engine::RegisterPhysicsComponents();
        Engine::ComponentRegistry::Register<Corvid::Network::CorvidNetworkView>(
            Corvid::Network::CorvidNetworkView::TypeName);
        RegisterHazardComponents();
        ResetStatusGearLists();
        ICharacterGear::SetCurrent(&relay);
        ICharacterMatch::SetCurrent(&match);
        IWalkerLevel::SetCurrent(&level);
        Engine::Random::SetSeed(7);
    }
    void TearDown() override
    {
        IWalkerLevel::SetCurrent(nullptr);
        ICharacterMatch::SetCurrent(nullptr);
        ICharacterGear::SetCurrent(nullptr);
        ResetStatusGearLists();
        GearTest::TearDown();
    }

    // Loads a status scene and lets its components start.
    void Load(const std::string& scene)
    {
        ASSERT_NE(loader.LoadScene(scene), nullptr) << scene;
        Steps(1);
    }
    template <class T> T* Gear(const std::string& objectName)
    {
        Engine::SceneObject* object = Engine::SceneObject::Find(objectName);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    // A character that stays where it is put and stands on the ground: statuses land two frame ends
    // after they are asked for.
    GearCharacter Walker(const std::string& name, Who who, Engine::Vector3 position = {})
    {
        GearCharacter c = MakeCharacter(name, who, position);
        c.walker->SetupPlayerConfigData(std::make_shared<PlayerConfigData>());
        c.walker->EnableSimulate(false);
        c.walker->GetMover()->isGrounded = true;
        // Made one by one here, the character found no walker when it was created.
        c.object->GetComponent<PlayerBase>()->controller = c.walker;
        return c;
    }
    static void SetAirborne(const GearCharacter& c, bool airborne)
    {
        c.walker->GetMover()->isGrounded = !airborne;
    }
    static PlayerConfigStatus Status(const GearCharacter& c) { return c.walker->curActiveStatus; }
    static Engine::Vector3 Queued(const GearCharacter& c, Engine::ForceMode mode)
    {
        return c.walker->GetForce(mode);
    }
    static void ClearQueued(const GearCharacter& c)
    {
        for (Engine::ForceMode mode : {Engine::ForceMode::Force, Engine::ForceMode::Impulse,
                                       Engine::ForceMode::VelocityChange, Engine::ForceMode::Acceleration})
            c.walker->ResetForce(Engine::Vector3::Zero(), mode);
    }
    // A contact of `other` whose first point has the given normal.
    static Engine::Contact ContactWithNormal(const GearCharacter& other, Engine::Vector3 normal)
    {
        Engine::Contact contact = ContactWith(other);
        contact.contacts[0].normal = normal;
        return contact;
    }

    Engine::AssetStore store{GearTestContentDir()};
    Engine::SceneLoader loader{store};
    StoneListRelay relay;
    FakeMatch match;
    FakeLevel level;
};

} // namespace Wobbly::Testing
