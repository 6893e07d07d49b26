#pragma once
// The matchmaker of a server built without the matchmaker link: every call is refused with one log
// line.
#include "match/IMatchMaking.h"

namespace Wobbly
{

class RefusingMatchMaking : public IMatchMaking
{
public:
    void InitAndGetMatchProps(std::function<void(bool success)> callback) override;
};

} // namespace Wobbly
