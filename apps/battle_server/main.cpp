#include <cstdio>

int main()
{
    std::printf("battle_server %s\n", CORVID_VERSION);
    return 0;
}
