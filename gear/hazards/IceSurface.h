#pragma once
// A slippery floor on the second gear base. A character on it gets the walker's Ice status and returns
// to Normal once it has left every ice surface. Two bookkeepings apply it:
//   - self hooks, on the peer that simulates the character (its own phone, the server for a bot): a
//     process-wide count of the surfaces each walker stands on;
//   - the server check, for human players' server copies: each surface's own table of the players it
//     applied Ice to. A player goes back to Normal on the server only when no surface still lists it.
// A surface that goes away (with its level) undoes its own entries as exits; entries of walkers that no
// longer exist are dropped.
#include "engine/scene/Ref.h"
#include "gear/core/_CorvidGearBase.h"
#include "gear/hazards/HazardLog.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Wobbly
{

class IceSurface : public _CorvidGearBase
{
public:
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void CharacterEnter() override;
    void CharacterExit() override;
    void OnDestroyed() override;

    void ServerCheckPlayers();

    // On how many ice surfaces a walker stands by the self hooks (0 without an entry).
    static int32_t IceNumberOf(const AdvancedWalkerController& walker);
    static size_t IceNumberEntries();
    // Whether any surface's server table lists the walker.
    static bool AnyServerTableLists(const AdvancedWalkerController& walker);

    struct Entry
    {
        Engine::Ref<AdvancedWalkerController> walker;
        int32_t count = 0;
    };
    // Walker instance id -> its count, shared by every surface of the process.
    static std::map<int32_t, Entry> IceNumber;

    // Walker instance id -> walker, for the human players this surface set to Ice on the server.
    std::map<int32_t, Engine::Ref<AdvancedWalkerController>> serverAppliedCharacters;
    // Scratch table of one server check.
    std::map<int32_t, bool> flags;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(IceSurface, _CorvidGearBase)

private:
    void Enter(AdvancedWalkerController& walker);
    void Exit(const AdvancedWalkerController& walker);
    static void DropDestroyed();

    // Walkers this surface counted in IceNumber by its self hooks (undone if it goes first).
    std::vector<Engine::Ref<AdvancedWalkerController>> counted;
    // The surfaces whose server tables count (handles: a surface may go without its hooks).
    static std::vector<Engine::Ref<IceSurface>> surfaces;
    bool registered = false;
};

} // namespace Wobbly
