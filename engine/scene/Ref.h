#pragma once
// A handle to an engine object that reads as absent once the object is destroyed. Copying bumps a
// count on a small block shared with the object; dereferencing is one load and never allocates.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Engine
{

class Object;

// Shared between an object and its handles. The object clears `target` when it is destroyed; the
// block itself lives until the last handle lets go.
struct RefBlock
{
    Object* target = nullptr;
    uint32_t count = 0;

    static void Retain(RefBlock* block)
    {
        if (block != nullptr)
            ++block->count;
    }
    // Out of line: GCC 12 misreads the inlined count-then-delete as a use after free.
    static void Release(RefBlock* block);
};

// The block of an object (defined in Object.h; a function so that Ref<T> works with incomplete T).
RefBlock* RefBlockOf(const Object* object);

template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : block_(target != nullptr ? RefBlockOf(target) : nullptr) { RefBlock::Retain(block_); }
    Ref(const Ref& other) : block_(other.block_) { RefBlock::Retain(block_); }
    Ref(Ref&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}
    ~Ref() { RefBlock::Release(block_); }

    Ref& operator=(const Ref& other)
    {
        RefBlock::Retain(other.block_);
        RefBlock::Release(block_);
        block_ = other.block_;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other)
        {
            RefBlock::Release(block_);
            block_ = other.block_;
            other.block_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* target) { return *this = Ref(target); }
    Ref& operator=(std::nullptr_t)
    {
        RefBlock::Release(block_);
        block_ = nullptr;
        return *this;
    }

    // nullptr once the target is destroyed (or when the handle never had one).
    T* Get() const
    {
        if (block_ == nullptr || block_->target == nullptr)
            return nullptr;
        return static_cast<T*>(block_->target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the handle was set to an object, destroyed or not.
    bool WasAssigned() const { return block_ != nullptr; }
    void Reset() { *this = nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    RefBlock* block_ = nullptr;
};

} // namespace Engine
