#include "mixer/OutputSources.h"

namespace mixer {

int ItemOfSourceCode(int32_t code)
{
    switch (code) {
    case 0:
        return 2;
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
    case 4:
        return 3;
    default:
        return -1;
    }
}

} // namespace mixer
