#include "engine/behaviour/TreeVariable.h"

namespace Engine
{

bool ParseTreeVariableType(std::string_view text, TreeVariableType& type)
{
    struct Name
    {
        std::string_view text;
        TreeVariableType type;
    };
    static constexpr Name kNames[] = {
        {"Float", TreeVariableType::Float},         {"Int", TreeVariableType::Int},
        {"Bool", TreeVariableType::Bool},           {"Vector3", TreeVariableType::Vector3},
        {"Transform", TreeVariableType::Transform}, {"TransformList", TreeVariableType::TransformList},
    };
    for (const Name& n : kNames)
    {
        if (n.text == text)
        {
            type = n.type;
            return true;
        }
    }
    return false;
}

TreeValue DefaultTreeValue(TreeVariableType type)
{
    switch (type)
    {
    case TreeVariableType::Float:
        return 0.0f;
    case TreeVariableType::Int:
        return int32_t{0};
    case TreeVariableType::Bool:
        return false;
    case TreeVariableType::Vector3:
        return Vector3{};
    case TreeVariableType::Transform:
        return TransformRef{};
    case TreeVariableType::TransformList:
        return TransformList{};
    }
    return 0.0f;
}

} // namespace Engine
