#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The simulated Quillon card, in process. libQuillonCtl.so exports these
// operations under their C names (_SetVolume, DLLGetVer, ...); tests may call
// them directly or put them into a card::CardApi table. Each operation has the
// member name and function type of its entry in QUILLONCTL_OPERATIONS
// (card/CardApi.h) and behaves like the hardware: it addresses the card chosen
// by the last WFSetCardNumber, keeps the machine's state in the state file and
// reports itself to the call log.
namespace quillonsim {

struct Options
{
    int cards = 1;         // 1..4; other values are clamped
    std::string statePath; // empty: the state lives in memory only
    std::string busyPath;  // while this file exists the card refuses clock changes
    std::function<void(const std::string&)> log; // one line per call, without line end
};

// Replaces the whole machine: read from statePath when that file exists and
// holds a state, else freshly powered cards.
void Configure(const Options& options);

// QUILLON_SIM_CARDS, QUILLON_SIM_STATE, QUILLON_SIM_BUSY and QUILLON_SIM_LOG
// (README.md). An operation called before Configure configures from these once.
Options OptionsFromEnvironment();

// Mixer. Channel code = channel * 65536 + side (1 left, 2 right; 0xA0003 is
// the master mute of both sides).
int32_t SetVolume(int32_t channel, int32_t attenuation);
int32_t GetVolume(int32_t channel);
int32_t SetPan(int32_t channel, int32_t pan);
int32_t GetPan(int32_t channel);
int32_t SetMute(int32_t channel, int32_t on);
int32_t GetMuteState(int32_t channel);
int32_t SetSoloState(int32_t channel, int32_t on);
int32_t GetSoloState(int32_t channel);
int32_t InitSolo();

// Level meters: min(bytes / 4, 24) values.
int32_t GetPeakMeter(int32_t* buffer, int32_t bytes);
int32_t GetPeakMeter2(int32_t* buffer, int32_t bytes);

// Router and external boxes.
int32_t WFRouter(int32_t mode);
int32_t WFSetBoxCh(int32_t box, int32_t pair, int32_t on);
int32_t WFSetBoxMidiCh(int32_t box, int32_t midi1, int32_t midi2);
int32_t WFSetOutPort12Src(int32_t source);
int32_t WFSetOutPort34Src(int32_t source);
int32_t WFSetOutPort56Src(int32_t source);
int32_t WFSetOutPort78Src(int32_t source);
int32_t WFSetSpdifOutSrc(int32_t source);
int32_t WFGetOutPort12Src();
int32_t WFGetOutPort34Src();
int32_t WFGetOutPort56Src();
int32_t WFGetOutPort78Src();
int32_t WFGetSpdifOutSrc();
int32_t WFUpdate();
int32_t WFSetDARear(int32_t on);
int32_t WFSetSPDIF(int32_t on);

// Cards.
int32_t WFGetTotalCardNumber();
int32_t WFSetCardNumber(int32_t card);

// Clock and rates.
int32_t SetSysClock(int32_t source);
int32_t iClockSource();
int32_t iCodecSampleRate(int32_t purpose);
int32_t iSpdifSampleRate(int32_t purpose);
int32_t SetInternalClkSampleRate(int32_t hertz);
int32_t SetRateLocked(int32_t on);
int32_t GetRateLocked();
int32_t SetWaveDrvGang(int32_t on);
int32_t GetWaveDrvGang();

// Driver buffers.
int32_t GetASIOLatencyList(int32_t* list, int32_t count);
int32_t GetASIOLatency();
int32_t SetAsioBufLatency(int32_t samples);

// Speakers, general-purpose outputs, the driver.
int32_t SetOutput(int32_t mode);
int32_t WriteGPIO(int32_t value, int32_t mask);
int32_t IRP_MJ_CLOSE();
int32_t DLLGetVer();
int32_t GetDriverVersion(int32_t* major, int32_t* minor, int32_t* build);

} // namespace quillonsim
