#pragma once
// Names the calling thread as `top -H`, `perf` and /proc show it (15 characters at most on Linux).
#include <pthread.h>

namespace Corvid::Network
{

inline void NameThisThread(const char* name)
{
    pthread_setname_np(pthread_self(), name);
}

} // namespace Corvid::Network
