#include "engine/behaviour/TaskRegistry.h"

#include "engine/behaviour/InverterTask.h"
#include "engine/behaviour/ParallelTask.h"
#include "engine/behaviour/RepeaterTask.h"
#include "engine/behaviour/SelectorTask.h"
#include "engine/behaviour/SequenceTask.h"
#include "engine/behaviour/WaitTask.h"

#include <map>

namespace Engine
{
namespace
{

std::map<std::string, TaskRegistry::Factory, std::less<>>& Factories()
{
    static std::map<std::string, TaskRegistry::Factory, std::less<>> factories = []
    {
        std::map<std::string, TaskRegistry::Factory, std::less<>> m;
        m["Sequence"] = [] { return std::unique_ptr<Task>(new SequenceTask()); };
        m["Selector"] = [] { return std::unique_ptr<Task>(new SelectorTask()); };
        m["Parallel"] = [] { return std::unique_ptr<Task>(new ParallelTask()); };
        m["Inverter"] = [] { return std::unique_ptr<Task>(new InverterTask()); };
        m["Repeater"] = [] { return std::unique_ptr<Task>(new RepeaterTask()); };
        m["Wait"] = [] { return std::unique_ptr<Task>(new WaitTask()); };
        return m;
    }();
    return factories;
}

} // namespace

void TaskRegistry::Register(std::string typeName, Factory factory)
{
    Factories()[std::move(typeName)] = std::move(factory);
}

bool TaskRegistry::IsRegistered(std::string_view typeName)
{
    return Factories().find(typeName) != Factories().end();
}

std::unique_ptr<Task> TaskRegistry::Create(std::string_view typeName)
{
    auto it = Factories().find(typeName);
    if (it == Factories().end() || !it->second)
        return nullptr;
    return it->second();
}

} // namespace Engine
