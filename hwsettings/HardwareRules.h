#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// The rules of the Hardware Settings page that need no window: its command
// ids, the rate of each rate radio, the latency readout, the buffer-list
// search and the banner of each edition.
namespace hwsettings {

// The two sub-pages of card kind 6, named by the ids of their buttons.
inline constexpr int SUBPAGE_CLOCK = 1018;
inline constexpr int SUBPAGE_ETC = 1049;

// Control ids, as their clicks carry them in the command's low word.
namespace id {
inline constexpr int kInternalClock = 1001;
inline constexpr int kExternalClock = 1002;
inline constexpr int kRate22050 = 1003; // the six rate radios are kRate22050 + 0 .. 5
inline constexpr int kAutoRate = 1009;
inline constexpr int kClockSettings = SUBPAGE_CLOCK;
inline constexpr int kBufferList = 1020;
inline constexpr int kSamplerBadge = 1044;
inline constexpr int kAsioBadge = 1045;
inline constexpr int kEtc = SUBPAGE_ETC;
inline constexpr int kConsumerMode = 1050;
inline constexpr int kProfessionalMode = 1051;
} // namespace id

// Notification codes in the command's high word: a button's click, and the
// drop-down list's change of selection by the user.
inline constexpr uint16_t kButtonClicked = 0;
inline constexpr uint16_t kListSelChange = 1;

// A cached clock source or rate-locked flag of this value was never shown:
// the library never answers it, so the next refresh rewrites what depends on it.
inline constexpr int kUnknown = 5;

// The clock sources of the library.
inline constexpr int kInternalClockSource = 1;
inline constexpr int kExternalClockSource = 2; // S/PDIF

// The rates of the six rate radios id::kRate22050 + 0 .. 5, in Hz.
inline constexpr std::array<int, 6> kRadioRates{22050, 32000, 44100, 48000, 88200, 96000};

// The index of the rate radio that shows this rate; none for any other rate.
std::optional<int> RateRadioIndex(int rate);

// The rate a rate radio's command sets; none for any other id.
std::optional<int> RateOfCommand(int id);

// The ASIO buffer sizes the library's list answer puts into the drop-down
// list: every entry above 0, in the order given, as decimal text.
QStringList BufferListEntries(const int32_t* entries, int count);

// An entry's text read as a decimal number of samples (0 when it is none).
int SamplesOfEntry(const QString& text);

// The first entry whose text begins with the latency's decimal text, the
// search starting at the second entry and wrapping round to the first; none
// when no entry matches.
std::optional<int> FindBufferEntry(const QStringList& entries, int latency);

// The rate the latency readout divides by: the codec rate on the internal
// clock, else the S/PDIF input rate.
int ReadoutRate(int clockSource, int codecRate, int spdifRate);

// Input plus output buffer in milliseconds, "%2.2f ms"; a rate of 0 reads
// "0.00 ms".
QString LatencyReadout(int latency, int rate);

// The 622 x 48 banner at the top of the page: 463 on card kind 6, 370 on the
// output-mixer edition or card kind 4, else 368.
int BannerBitmap(int cardKind, bool outputMixerEdition);

} // namespace hwsettings
