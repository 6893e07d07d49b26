#include "player/roster/Appraise.h"

namespace Wobbly
{

int32_t AppraisePoints(Appraise grade)
{
    switch (grade)
    {
    case Appraise::SS:
        return 5;
    case Appraise::S:
        return 4;
    case Appraise::A:
        return 3;
    case Appraise::B:
        return 2;
    case Appraise::C:
        return 1;
    case Appraise::None:
        break;
    }
    return 0;
}

} // namespace Wobbly
