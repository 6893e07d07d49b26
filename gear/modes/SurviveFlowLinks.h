#pragma once
// What the survive gear (the course's monster and trigger) and the pass-the-bomb gear ask of the survival
// rule object, which comes with the levels' flows: it is the current rule object
// (`CorvidGameFlowManager::instance`) when that implements this interface. Server calls; tests install
// doubles. Main thread only.
#include "match/CorvidGameFlowManager.h"

namespace Wobbly
{

class PlayerBase;

class ISurviveFlow
{
public:
    virtual ~ISurviveFlow() = default;
    // The character is out of the level (eaten by the monster).
    virtual void KillPlayer(PlayerBase& character) = 0;
    // The level-9 flow, whose eliminations go to the event log with the stage they happened on.
    virtual bool IsLevel9Flow() const { return false; }
    // Records the character as a loser of the level (pass-the-bomb).
    virtual void KillPlayerData(PlayerBase& character) = 0;
    // Takes the character out of play (pass-the-bomb).
    virtual void KillPlayerModel(PlayerBase& character) = 0;
    // Ends the level.
    virtual void GameSet() = 0;

    // The current rule object when it is a survival flow, else null.
    static ISurviveFlow* Current() { return dynamic_cast<ISurviveFlow*>(CorvidGameFlowManager::instance); }
};

} // namespace Wobbly
