// The card-control library: every exported operation of QuillonCtl.h,
// answered by the simulated card.
#include "card/QuillonCtl.h"

#include "cardsim/SimLibrary.h"

extern "C" {

// The result is 1 when the value was stored and 0 when the channel code or attenuation was
// refused.
int32_t _SetVolume(int32_t channel, int32_t attenuation)
{
    return quillonsim::SetVolume(channel, attenuation);
}

// A refused channel code also reads as 0, the same value as no attenuation.
int32_t _GetVolume(int32_t channel)
{
    return quillonsim::GetVolume(channel);
}

int32_t _SetPan(int32_t channel, int32_t pan)
{
    return quillonsim::SetPan(channel, pan);
}

int32_t _GetPan(int32_t channel)
{
    return quillonsim::GetPan(channel);
}

int32_t _SetMute(int32_t channel, int32_t on)
{
    return quillonsim::SetMute(channel, on);
}

int32_t _GetMuteState(int32_t channel)
{
    return quillonsim::GetMuteState(channel);
}

int32_t _SetSoloState(int32_t channel, int32_t on)
{
    return quillonsim::SetSoloState(channel, on);
}

int32_t _GetSoloState(int32_t channel)
{
    return quillonsim::GetSoloState(channel);
}

// Clears the solos of the current card only; other cards keep theirs.
int32_t _InitSolo()
{
    return quillonsim::InitSolo();
}

// The size is in bytes, not values: all 24 meters need 96. A null buffer gives 0.
int32_t _GetPeakMeter(int32_t* buffer, int32_t bytes)
{
    return quillonsim::GetPeakMeter(buffer, bytes);
}

int32_t _GetPeakMeter2(int32_t* buffer, int32_t bytes)
{
    return quillonsim::GetPeakMeter2(buffer, bytes);
}

int32_t _WFRouter(int32_t mode)
{
    return quillonsim::WFRouter(mode);
}

// Returns 1 even for a box or pair out of range, so the result can't tell whether anything was
// stored.
int32_t _WFSetBoxCh(int32_t box, int32_t pair, int32_t on)
{
    return quillonsim::WFSetBoxCh(box, pair, on);
}

int32_t _WFSetBoxMidiCh(int32_t box, int32_t midi1, int32_t midi2)
{
    return quillonsim::WFSetBoxMidiCh(box, midi1, midi2);
}

int32_t _WFSetOutPort12Src(int32_t source)
{
    return quillonsim::WFSetOutPort12Src(source);
}

int32_t _WFSetOutPort34Src(int32_t source)
{
    return quillonsim::WFSetOutPort34Src(source);
}

int32_t _WFSetOutPort56Src(int32_t source)
{
    return quillonsim::WFSetOutPort56Src(source);
}

int32_t _WFSetOutPort78Src(int32_t source)
{
    return quillonsim::WFSetOutPort78Src(source);
}

int32_t _WFSetSpdifOutSrc(int32_t source)
{
    return quillonsim::WFSetSpdifOutSrc(source);
}

int32_t _WFGetOutPort12Src()
{
    return quillonsim::WFGetOutPort12Src();
}

int32_t _WFGetOutPort34Src()
{
    return quillonsim::WFGetOutPort34Src();
}

int32_t _WFGetOutPort56Src()
{
    return quillonsim::WFGetOutPort56Src();
}

int32_t _WFGetOutPort78Src()
{
    return quillonsim::WFGetOutPort78Src();
}

int32_t _WFGetSpdifOutSrc()
{
    return quillonsim::WFGetSpdifOutSrc();
}

int32_t _WFUpdate()
{
    return quillonsim::WFUpdate();
}

int32_t _WFSetDARear(int32_t on)
{
    return quillonsim::WFSetDARear(on);
}

// This symbol has no leading underscore, so it shares its name with the function it calls. Without
// the quillonsim qualifier the call would find this function again and recurse without end.
int32_t WFSetSPDIF(int32_t on)
{
    return quillonsim::WFSetSPDIF(on);
}

int32_t _WFGetTotalCardNumber()
{
    return quillonsim::WFGetTotalCardNumber();
}

// Cards count from 0. The choice holds for later calls until another card is selected, and a
// number out of range leaves it as it was.
int32_t _WFSetCardNumber(int32_t card)
{
    return quillonsim::WFSetCardNumber(card);
}

int32_t _SetSysClock(int32_t source)
{
    return quillonsim::SetSysClock(source);
}

int32_t _iClockSource()
{
    return quillonsim::iClockSource();
}

// The purpose has no effect on the rate returned; it only appears in the call log.
int32_t _iCodecSampleRate(int32_t purpose)
{
    return quillonsim::iCodecSampleRate(purpose);
}

int32_t _iSpdifSampleRate(int32_t purpose)
{
    return quillonsim::iSpdifSampleRate(purpose);
}

int32_t _SetInternalClkSampleRate(int32_t hertz)
{
    return quillonsim::SetInternalClkSampleRate(hertz);
}

int32_t _SetRateLocked(int32_t on)
{
    return quillonsim::SetRateLocked(on);
}

int32_t _GetRateLocked()
{
    return quillonsim::GetRateLocked();
}

int32_t _SetWaveDrvGang(int32_t on)
{
    return quillonsim::SetWaveDrvGang(on);
}

int32_t _GetWaveDrvGang()
{
    return quillonsim::GetWaveDrvGang();
}

// Unlike the meter calls, the count here is in entries, not bytes.
int32_t _GetASIOLatencyList(int32_t* list, int32_t count)
{
    return quillonsim::GetASIOLatencyList(list, count);
}

int32_t _GetASIOLatency()
{
    return quillonsim::GetASIOLatency();
}

int32_t _SetAsioBufLatency(int32_t samples)
{
    return quillonsim::SetAsioBufLatency(samples);
}

int32_t _SetOutput(int32_t mode)
{
    return quillonsim::SetOutput(mode);
}

int32_t _WriteGPIO(int32_t value, int32_t mask)
{
    return quillonsim::WriteGPIO(value, mask);
}

int32_t _IRP_MJ_CLOSE()
{
    return quillonsim::IRP_MJ_CLOSE();
}

// Also exported without an underscore, so the qualifier keeps it from calling itself.
int32_t DLLGetVer()
{
    return quillonsim::DLLGetVer();
}

// Each pointer may be null on its own; that part is then skipped.
int32_t _GetDriverVersion(int32_t* major, int32_t* minor, int32_t* build)
{
    return quillonsim::GetDriverVersion(major, minor, build);
}

} // extern "C"
