/*
 * Runs FcInit on a background thread from construction; Join, or destruction, waits for it.
 */
#include "app/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace app {

FontConfigWarmUp::FontConfigWarmUp() : thread_([] { FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp()
{
    Join();
}

void FontConfigWarmUp::Join()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace app
