// The capture pad: the server's enter and leave calls around the threshold and the client's ring.
#include "gear/modes/capture/CaptureTestSupport.h"
#include "gear/modes/capture/OccupyPoints.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using namespace Corvid::Network;

// Builds a pad whose rings and air object are its children, and reads progress back from the air
// ring's material, the same value the pad's own tick goes by.
class PadTest : public CaptureTest
{
protected:
    OccupyPoints* Pad(int32_t needed)
    {
        OccupyPoints* pad = MakeGear<OccupyPoints>("Pad");
        auto ring = [pad](const char* name)
        {
            Engine::SceneObject* object = Engine::SceneObject::Create(name);
            object->GetTransform()->SetParent(pad->GetTransform());
            return object;
        };
        auto renderer = [](Engine::SceneObject* object)
        {
            auto* mesh = object->AddComponent<Engine::MeshRenderer>();
            mesh->SetSharedMaterial(Engine::MaterialLibrary::Get("capture_pad_ring"));
            return mesh;
        };
        pad->airSlide = Engine::Ref<Engine::MeshRenderer>(renderer(ring("Air")));
        pad->groundSlide = Engine::Ref<Engine::MeshRenderer>(renderer(ring("Ground")));
        pad->airSlideObj = Engine::Ref<Engine::SceneObject>(ring("AirObject"));
        // Two seconds for a full ring, so one second on the pad is 0.5 of progress.
        pad->occupyTime = 2.0f;
        pad->Numberofplayers = needed;
        return pad;
    }
    static float Ring(OccupyPoints& pad)
    {
        return pad.airSlide->GetMaterial()->GetFloat(OccupyPoints::kProgress);
    }
    CallLog calls;
};

TEST_F(PadTest, TheServerCallsEachCrossingOfTheThreshold)
{
    OccupyPoints* pad = Pad(2);
    Steps(1);
    // The characters stand far from the origin and are fed in through TriggerEnter and
    // TriggerExit, so the test decides the order of arrivals and departures.
    GearCharacter a = MakeCharacter("A", Who::Bot, {50, 0, 0});
    GearCharacter b = MakeCharacter("B", Who::Bot, {50, 0, 0});
    GearCharacter c = MakeCharacter("C", Who::Bot, {50, 0, 0});
    pad->TriggerEnter(*a.collider);
    EXPECT_EQ(calls.Count("RpcPlayEnter"), 0);
    pad->TriggerEnter(*b.collider);
    pad->TriggerEnter(*c.collider);
    EXPECT_EQ(calls.Count("RpcPlayEnter"), 2) << "each addition at or above the threshold";
    EXPECT_TRUE(pad->airSlideObj->ActiveSelf()) << "the dedicated server keeps the look";
    EXPECT_FALSE(pad->isEnter) << "and leaves the synchronised fields alone";
    // Three were inside, so two remain and the threshold of 2 still holds; the next exit leaves
    // one and sends the call.
    pad->TriggerExit(*a.collider);
    EXPECT_EQ(calls.Count("RpcPlayerExit"), 0);
    pad->TriggerExit(*b.collider);
    EXPECT_EQ(calls.Count("RpcPlayerExit"), 1);
    EXPECT_FALSE(pad->airSlideObj->ActiveSelf());
}

TEST_F(PadTest, WithNoPlayersNeededThePadIsEnteredAtTheFirstAndNeverLeft)
{
    OccupyPoints* pad = Pad(0);
    Steps(1);
    GearCharacter a = MakeCharacter("A", Who::Bot, {50, 0, 0});
    // One inside meets a threshold of 0, and after the exit the count of 0 is still not below it.
    pad->TriggerEnter(*a.collider);
    pad->TriggerExit(*a.collider);
    EXPECT_EQ(calls.Count("RpcPlayEnter"), 1);
    EXPECT_EQ(calls.Count("RpcPlayerExit"), 0);
}

TEST_F(PadTest, TheClientRingFillsRepeatsAndEmptiesFromWhereItStood)
{
    As(RuntimeType::client);
    OccupyPoints* pad = Pad(1);
    Steps(1);
    EXPECT_FALSE(pad->airSlideObj->ActiveSelf());
    pad->RpcPlayEnter();
    Seconds(1.0f);
    EXPECT_NEAR(Ring(*pad), 0.5f, 0.02f);
    // The timer turns round where it stands: 1.0 s less 0.5 s is 0.5 s, or 0.25 of the ring.
    // Entering again for 0.5 s brings it back to 0.5.
    pad->RpcPlayerExit();
    Seconds(0.5f);
    EXPECT_NEAR(Ring(*pad), 0.25f, 0.02f) << "empties at the rate it filled";
    pad->RpcPlayEnter();
    Seconds(0.5f);
    EXPECT_NEAR(Ring(*pad), 0.5f, 0.02f) << "and fills again from there";
    // The ring needs 1.0 s more to be full and is reset in that tick; the 0.02 s left over fill
    // only about 0.01.
    Seconds(1.02f);
    EXPECT_LT(Ring(*pad), 0.05f) << "a full ring starts again from empty";
    pad->RpcPlayerExit();
    // Longer than a complete emptying takes, so this also shows that the ring stays at 0 once it
    // gets there.
    Seconds(3.0f);
    EXPECT_LE(Ring(*pad), 0.0f);
}

} // namespace
} // namespace Wobbly::Testing
