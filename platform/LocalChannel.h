#pragma once

// The local channel between the panel and the processes that find and
// message it: the frames on the wire, the panel's server and its clients.
#include "platform/ChannelFrame.h"
#include "platform/LocalClient.h"
#include "platform/LocalServer.h"
