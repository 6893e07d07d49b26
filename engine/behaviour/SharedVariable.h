#pragma once
// Tree variables and the task fields bound to them. A task declares a field as SharedVariable<T> with
// the variable's name; when the tree is built, the field is bound to the tree variable of that name
// and type, and every task bound to it reads and writes the same value. Unbound fields keep their own.
#include "engine/behaviour/TreeVariable.h"

#include <string>
#include <utility>

namespace Engine
{

class Task;

class SharedFieldBase
{
public:
    SharedFieldBase(Task* owner, std::string name, TreeVariableType type);
    virtual ~SharedFieldBase() = default;
    SharedFieldBase(const SharedFieldBase&) = delete;
    SharedFieldBase& operator=(const SharedFieldBase&) = delete;

    const std::string& Name() const { return name; }
    TreeVariableType Type() const { return type; }
    bool IsBound() const { return bound != nullptr; }
    // Binds to a variable of the same type; false (and unbound) otherwise.
    bool Bind(TreeVariable* variable);

protected:
    std::string name;
    TreeVariableType type;
    TreeVariable* bound = nullptr;
};

template <typename T> class SharedVariable final : public SharedFieldBase
{
public:
    SharedVariable(Task* owner, std::string name, T initial = T{})
        : SharedFieldBase(owner, std::move(name), TreeVariableTypeOf<T>()), local(std::move(initial))
    {
    }

    T& Value() { return bound ? std::get<T>(bound->value) : local; }
    const T& Value() const { return bound ? std::get<T>(bound->value) : local; }
    void SetValue(T v) { Value() = std::move(v); }
    SharedVariable& operator=(T v)
    {
        SetValue(std::move(v));
        return *this;
    }

private:
    T local;
};

using SharedFloat = SharedVariable<float>;
using SharedInt = SharedVariable<int32_t>;
using SharedBool = SharedVariable<bool>;
using SharedVector3 = SharedVariable<Vector3>;
using SharedTransform = SharedVariable<TransformRef>;
using SharedTransformList = SharedVariable<TransformList>;

} // namespace Engine
