#pragma once
// The spectator component of a level's rule object, as the rule object drives it. The component lives
// with the battle presentation, above the match: the rule object adds it on clients by its registered
// name ("ObserveControl") and talks to it through this interface. Absent on a dedicated server.
namespace Wobbly
{

class CorvidGameFlowManager;

class IObserveControl
{
public:
    static constexpr const char* kComponentName = "ObserveControl";

    virtual ~IObserveControl() = default;
    virtual void StartObserving(CorvidGameFlowManager& flow) = 0;
    virtual void StopObserving() = 0;
    virtual bool IsObserving() const = 0;
};

} // namespace Wobbly
