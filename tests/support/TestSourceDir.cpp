// Linked into every unit-test program. Run outside CTest (a developer running one folder's program
// from the build tree), a program finds the source tree it was built from as CTest would give it:
// CORVID_SOURCE_DIR names it and the program works in it. Under CTest both are set already.
#include <cstdlib>
#include <unistd.h>

namespace
{
const bool sourceDirSet = []
{
    if (std::getenv("CORVID_SOURCE_DIR") != nullptr)
        return false;
    return setenv("CORVID_SOURCE_DIR", CORVID_TEST_SOURCE_DIR, 0) == 0 && chdir(CORVID_TEST_SOURCE_DIR) == 0;
}();
} // namespace
