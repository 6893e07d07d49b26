#pragma once
// Loose items that ride moving gear: banana peels lying on a border, belt or plate, and flying item
// boxes over a belt. The item system installs the lookup; without one nothing rides.
namespace Engine
{
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class ICarriedItems
{
public:
    virtual ~ICarriedItems() = default;
    // The object carrying a banana peel, the touching object itself or one of its parents; else null.
    virtual Engine::SceneObject* FindBananaPeel(Engine::SceneObject& object) = 0;
    // The same for a flying item box.
    virtual Engine::SceneObject* FindAirItemBox(Engine::SceneObject& object) = 0;

    static ICarriedItems* Current();
    static void SetCurrent(ICarriedItems* items);
};

} // namespace Wobbly
