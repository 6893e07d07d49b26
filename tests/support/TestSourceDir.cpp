// Linked into every unit-test program. Run outside CTest (a developer running one folder's program
// from the build tree), a program finds the source tree it was built from as CTest would give it:
// CORVID_SOURCE_DIR names it and the program works in it. Under CTest both are set already. Runs
// before the static initialisers of default priority, which may read the variable.
#include <cstdlib>
#include <unistd.h>

namespace
{
__attribute__((constructor(101))) void UseTheSourceTreeOutsideCTest()
{
    if (std::getenv("CORVID_SOURCE_DIR") != nullptr)
        return;
    if (setenv("CORVID_SOURCE_DIR", CORVID_TEST_SOURCE_DIR, 0) == 0)
    {
        [[maybe_unused]] const int moved = chdir(CORVID_TEST_SOURCE_DIR);
    }
}
} // namespace
