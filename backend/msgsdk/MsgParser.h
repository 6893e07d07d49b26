#pragma once
// The SDK's protobuf serialiser over one reused buffer is the message pools' own (MsgParser of the
// protocol library): one implementation serves both.
#include "protocol/MsgHelper.h"

namespace QuilloMsgSDK
{
using MsgParser = FrameworkHotfix::MsgParser;
}
