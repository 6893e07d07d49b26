#pragma once
// One variable of a behaviour tree: a name, a type and its value.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine
{

class Transform;
using TransformRef = Ref<Transform>;
using TransformList = std::vector<TransformRef>;

enum class TreeVariableType : int32_t
{
    Float = 0,
    Int = 1,
    Bool = 2,
    Vector3 = 3,
    Transform = 4,
    TransformList = 5,
};

using TreeValue = std::variant<float, int32_t, bool, Vector3, TransformRef, TransformList>;

template <typename T> constexpr TreeVariableType TreeVariableTypeOf()
{
    if constexpr (std::is_same_v<T, float>)
        return TreeVariableType::Float;
    else if constexpr (std::is_same_v<T, int32_t>)
        return TreeVariableType::Int;
    else if constexpr (std::is_same_v<T, bool>)
        return TreeVariableType::Bool;
    else if constexpr (std::is_same_v<T, Vector3>)
        return TreeVariableType::Vector3;
    else if constexpr (std::is_same_v<T, TransformRef>)
        return TreeVariableType::Transform;
    else
    {
        static_assert(std::is_same_v<T, TransformList>, "not a tree variable type");
        return TreeVariableType::TransformList;
    }
}

// The type named in tree assets ("Float", "Int", "Bool", "Vector3", "Transform", "TransformList").
bool ParseTreeVariableType(std::string_view text, TreeVariableType& type);
// A value of the type holding its default (0, false, zero vector, none, empty list).
TreeValue DefaultTreeValue(TreeVariableType type);

struct TreeVariable
{
    std::string name;
    TreeVariableType type = TreeVariableType::Float;
    TreeValue value = 0.0f;
};

} // namespace Engine
