#pragma once
// The capture point of the light-bulb levels and of the team levels that use bulbs. The capture-point
// base decides on the server when a team captured or neutralised it; a capture moves `score` between the
// team totals of the rule object, credits the characters present, tells the bulb managers and writes the
// event log's bulb record; every peer shows the ring in the capturing team's colour and the bulb lit in
// the owner's look (headless material state, so a dedicated server keeps the looks too). Occupy bots
// stepping into an unlit bulb are told to hold it. The team-indexed material lists are bounds-checked:
// an index they do not hold is logged and that look skipped.
#include "engine/rendering/Renderer.h"
#include "engine/scene/Ref.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/modes/capture/OccupyGearBase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
class Material;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class Bulb : public OccupyGearBase, public IBulb
{
public:
    // The first big bulb captured in a level.
    static constexpr uint32_t kFirstBigBulbMedal = 23;
    // The bot steering's cost map covers teams -1 to 4.
    static constexpr int32_t kLowestCostTeam = -1;
    static constexpr int32_t kCostTeams = 6;

    struct EachTeamBelongObject
    {
        std::vector<Engine::Ref<Engine::SceneObject>> selfBelongObject;
        void Fields(Engine::FieldVisitor& f);
    };

    // ---------------- overrides ----------------
    void OnPlayerEnterServer(PlayerBase& player) override;
    void OnPlayerExitServer(PlayerBase& player) override;
    bool isOccupied() const override { return IsOccupied(); }

    // ---------------- client handlers ----------------
    void RpcSetOccupyProgressBarColorClient(int32_t team);
    void RpcOccupyProgressClient(float progress);
    void RpcLightUpClient(int32_t team);
    void RpcLightOffClient();
    // Server: "RpcLightOffClient" to the clients.
    void RpcLightOff();

    const std::vector<std::pair<Engine::Ref<PlayerBase>, float>>& PlayerEnterTime() const
    {
        return playerEnterTime;
    }
    bool IsLit() const;
    // The steering cost for a team (teams outside -1 to 4 read 0).
    float AiScore(int32_t team) const;
    void SetAiScore(int32_t team, float value);
    void AddAiScore(int32_t team, float amount);

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    Engine::Ref<Engine::MeshRenderer> occupyRenderer;
    Engine::Ref<Engine::MeshRenderer> stableRenderer;
    Engine::Ref<Engine::MeshRenderer> bulbRenderer;
    Engine::Ref<Engine::SceneObject> bulbLight;
    bool isBigBulb = false;
    int32_t score = 3;
    int32_t groupIndex = 0;
    int32_t bulbID = -1;
    std::array<float, kCostTeams> aiScore{};
    std::vector<std::shared_ptr<Engine::Material>> progressMaterialGroup;
    std::vector<std::shared_ptr<Engine::Material>> stableMaterialGroup;
    std::shared_ptr<Engine::Material> defaultBulbMaterial;
    std::vector<std::shared_ptr<Engine::Material>> bulbMaterialGroup;
    std::vector<std::shared_ptr<Engine::Material>> bulbLightMaterialGroup;
    std::vector<EachTeamBelongObject> teamBelongObject;
    std::vector<int32_t> OccupyPlayerNR;

    CORVID_RPC_CLASS(Bulb, OccupyGearBase, CORVID_RPC(RpcSetOccupyProgressBarColorClient),
                     CORVID_RPC(RpcOccupyProgressClient), CORVID_RPC(RpcLightUpClient),
                     CORVID_RPC(RpcLightOffClient))

protected:
    void OccupyEnter() override;
    void OccupyExit() override;
    void OccupyComplete(int32_t lastOwner, int32_t currentOwner) override;
    void OccupyStay(bool shouldUpdate) override;

private:
    // The list's entry for a team, or null (logged) when the list does not hold it; null for an empty
    // list without a log.
    std::shared_ptr<Engine::Material> Entry(const std::vector<std::shared_ptr<Engine::Material>>& list,
                                            int32_t team, const char* listName) const;
    void ShowTeamObjects(int32_t team);
    void ShowStableRing(int32_t team);
    void ShowUnlit();
    void SetBodyMaterial(const std::shared_ptr<Engine::Material>& material);
    void SetBodyColour(Engine::Color colour);
    void WriteRingProgress();
    // The body's owner look on the team or bulb flow (or the tutorial's).
    void ShowOwnerBody(int32_t team);
    void CreditCapture(int32_t lastOwner, int32_t team);
    void TellManagers(int32_t team);
    void LogCapture(int32_t team);
    void RedirectBotsToFind();
};

} // namespace Wobbly
