#pragma once

#include "hwsettings/CHardwarePage.h"
#include "mixer/MixerPage.h"
#include "routing/RoutingPage.h"

#include <memory>

namespace app {

// The three page objects of the main window. Start-up builds them; until
// then each is empty, and every piece that reaches one asks first.
struct PanelPages
{
    std::unique_ptr<routing::RoutingPage> routing;
    std::unique_ptr<hwsettings::CHardwarePage> hardware;
    std::unique_ptr<mixer::MixerPage> mixer;
};

} // namespace app
