#pragma once

#include <deque>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Corvid::Network
{

// Component searches that respect nested networked objects: a child that carries its own view keeps
// its own components.
class NestedComponentUtilities
{
public:
    // The T on the start object, else on the nearest ancestor that has one; inactive objects count.
    template <class T> static T* GetParentComponent(const Engine::Transform* start)
    {
        for (const Engine::Transform* current = start; current; current = current->GetParent())
        {
            if (T* found = current->GetSceneObject()->template GetComponent<T>())
            {
                return found;
            }
        }
        return nullptr;
    }

    // Appends, breadth first, every TSearch component of the start object and of the descendants
    // reached without entering an object that carries a TNestingStopper. The start object is searched
    // even when it carries one. Without includeInactive, inactive children are not entered and an
    // inactive start object yields nothing.
    template <class TResult, class TSearch, class TNestingStopper>
    static void GetNestedComponentsInChildren(Engine::Transform* start, bool includeInactive,
                                              std::vector<TResult>& list)
    {
        if (!start || (!includeInactive && !start->GetSceneObject()->ActiveInHierarchy()))
        {
            return;
        }
        std::deque<Engine::Transform*> queue{start};
        while (!queue.empty())
        {
            Engine::Transform* current = queue.front();
            queue.pop_front();
            Engine::SceneObject* object = current->GetSceneObject();
            for (int i = 0; i < object->ComponentCount(); ++i)
            {
                Engine::Component* component = object->GetComponentAt(i);
                if (auto* found = dynamic_cast<TSearch*>(component))
                {
                    if constexpr (std::is_constructible_v<TResult, TSearch*>)
                    {
                        list.emplace_back(found);
                    }
                    else if constexpr (std::is_constructible_v<TResult, Engine::Component*>)
                    {
                        list.emplace_back(component);
                    }
                    else
                    {
                        static_assert(std::is_pointer_v<TResult>,
                                      "results are pointers or made from components");
                        if (auto* result = dynamic_cast<TResult>(component))
                        {
                            list.push_back(result);
                        }
                    }
                }
            }
            for (int i = 0; i < current->ChildCount(); ++i)
            {
                Engine::Transform* child = current->GetChild(i);
                Engine::SceneObject* childObject = child->GetSceneObject();
                if ((!includeInactive && !childObject->ActiveSelf()) ||
                    childObject->template GetComponent<TNestingStopper>())
                {
                    continue;
                }
                queue.push_back(child);
            }
        }
    }
};

} // namespace Corvid::Network
