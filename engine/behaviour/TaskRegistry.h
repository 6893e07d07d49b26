#pragma once
// Task types by the names tree assets use. The built-in nodes are "Sequence", "Selector", "Parallel",
// "Inverter", "Repeater" and "Wait"; game code registers its custom tasks at start-up.
#include "engine/behaviour/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class TaskRegistry
{
public:
    using Factory = std::function<std::unique_ptr<Task>()>;

    static void Register(std::string typeName, Factory factory);
    template <typename T> static void Register(std::string typeName)
    {
        Register(std::move(typeName), [] { return std::unique_ptr<Task>(new T()); });
    }
    static bool IsRegistered(std::string_view typeName);
    // A new task of the type, or null when the name is unknown.
    static std::unique_ptr<Task> Create(std::string_view typeName);
};

} // namespace Engine
