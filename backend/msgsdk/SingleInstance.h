#pragma once
// The SDK's lazy singleton base of the chat and voice managers: one instance per class, made on first
// use; Recycle has the next GetInstance make a fresh one.
#include <memory>
#include <mutex>

namespace QuilloMsgSDK
{

template <class T> class SingleInstance
{
public:
    static T& GetInstance()
    {
        std::lock_guard guard(Lock());
        std::unique_ptr<T>& instance = Instance();
        if (!instance || IsRecyle())
        {
            IsRecyle() = false;
            instance = std::make_unique<T>();
        }
        return *instance;
    }

    static void Recycle()
    {
        std::lock_guard guard(Lock());
        IsRecyle() = true;
    }

private:
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::unique_ptr<T>& Instance()
    {
        static std::unique_ptr<T> instance;
        return instance;
    }
    static bool& IsRecyle()
    {
        static bool isRecyle = false;
        return isRecyle;
    }
};

} // namespace QuilloMsgSDK
