/*
 * Stateless lookups tie the jack codes to the routing table's rows and to the card-control
 * library's values, where one value stands for all five wave sources, so reading back needs the
 * output too.
 */
#include "routing/RouteTable.h"

#include <algorithm>

namespace routing {

bool SourceFeeds(int outputPort, int source)
{
    if (source >= jack::SpdifInSource && source <= jack::Input78Source)
        return true;
    if (source == jack::ExtMixer)
        return outputPort == jack::SpdifOutPort || outputPort == jack::Output12;
    // Output 5/6 gives 20 + 39 - 18 = 41, its own wave; S/PDIF Out (17) would give 38, Input 7/8's
    // source, so it is named apart.
    const int ownWave = outputPort == jack::SpdifOutPort
                            ? jack::WaveSpdifOut
                            : outputPort + jack::WaveOut12 - jack::Output12;
    return source == ownWave;
}

int SourceRow(int outputPort)
{
    switch (outputPort) {
    case jack::SpdifOutPort:
        return SpdifOut;
    case jack::Output12:
        return Outpu1;
    case jack::Output34:
        return Outpu2;
    case jack::Output56:
        return Outpu3;
    default:
        return Outpu4;
    }
}

int SourceToLibrary(int sourceCode)
{
    switch (sourceCode) {
    // 0 goes out as 8, and 8 comes back through LibraryToSource's default as 0.
    case 0:
        return 8;
    case jack::ExtMixer:
        return 1;
    case jack::SpdifInSource:
        return 2;
    case jack::Input12Source:
        return 4;
    case jack::Input34Source:
        return 5;
    case jack::Input56Source:
        return 6;
    case jack::Input78Source:
        return 7;
    default:
        return 0; // the output's own wave playback
    }
}

int LibraryToSource(int output, int value)
{
    switch (value) {
    case 0:
        // Output 1 gives 39 (WaveOut12) and output 5 gives 43 (WaveSpdifOut).
        return 38 + output;
    case 1:
        return jack::ExtMixer;
    case 2:
        return jack::SpdifInSource;
    case 4:
        return jack::Input12Source;
    case 5:
        return jack::Input34Source;
    case 6:
        return jack::Input56Source;
    case 7:
        return jack::Input78Source;
    default:
        return 0;
    }
}

int LinkRowOfPort(int port)
{
    if (port == jack::Output34)
        return Outpu2B;
    const auto input =
        std::ranges::find_if(kInputLinks, [port](const InputLink& in) { return in.port == port; });
    return input != kInputLinks.end() ? input->row : -1;
}

bool BoxJackLinked(const RouteRows& rows, int link, int jackIndex)
{
    const auto links = [&](int row) { return rows[static_cast<std::size_t>(row)] == link; };
    // The first jack ends two rows, SpdifIn and Inpu1, so either one counts; link must not be 0,
    // which would match unlinked rows.
    return std::ranges::any_of(
               kInputLinks,
               [&](const InputLink& in) { return in.jackIndex == jackIndex && links(in.row); }) ||
           (jackIndex == kRearJackIndex && links(Outpu2B));
}

} // namespace routing
