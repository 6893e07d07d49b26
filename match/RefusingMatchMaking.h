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
    BackFillMatchProp backFillmatchProp() const override { return {}; }
    // The backfill ends at once without success.
    void StartPollBackFill(int32_t playerCount, std::function<void(bool success)> callback) override;
    void StopPollBackFill() override {}
};

} // namespace Wobbly
