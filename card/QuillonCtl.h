/*
 * QuillonCtl: the card-control library of the Quillon cards.
 *
 * Every hardware access of the panel goes through these operations. Arguments
 * and results are 32-bit signed integers; buffers are passed as pointers.
 * Every call addresses the card chosen by the last _WFSetCardNumber.
 *
 * The panel loads the library at run time and looks every name up exactly as
 * written here, so any library that exports these symbols with C linkage can
 * stand in for the simulated card that ships with the panel.
 */
#ifndef QUILLONCTL_H
#define QUILLONCTL_H

#include <stdint.h>

#if defined(QUILLONCTL_BUILDING)
#define QUILLONCTL_API __attribute__((visibility("default")))
#else
#define QUILLONCTL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Mixer. Channel code = channel number * 65536 + side (1 left, 2 right, 3 both). */
QUILLONCTL_API int32_t _SetVolume(int32_t channel,
                                  int32_t attenuation); /* half-dB steps, 288 = -144 dB */
QUILLONCTL_API int32_t _GetVolume(int32_t channel);
QUILLONCTL_API int32_t _SetPan(int32_t channel, int32_t pan); /* -100 left .. +100 right */
QUILLONCTL_API int32_t _GetPan(int32_t channel);
QUILLONCTL_API int32_t _SetMute(int32_t channel, int32_t on);
QUILLONCTL_API int32_t _GetMuteState(int32_t channel);
QUILLONCTL_API int32_t _SetSoloState(int32_t channel, int32_t on);
QUILLONCTL_API int32_t _GetSoloState(int32_t channel);
QUILLONCTL_API int32_t _InitSolo(void);

/* Level meters: 24 integers, a (left, right) pair per channel number 0..11.
 * _GetPeakMeter gives dB from -48 to 0, _GetPeakMeter2 gives 0..255.
 * bytes is the buffer size in bytes (96). Nonzero result = valid. */
QUILLONCTL_API int32_t _GetPeakMeter(int32_t* buffer, int32_t bytes);
QUILLONCTL_API int32_t _GetPeakMeter2(int32_t* buffer, int32_t bytes);

/* Router and external boxes. */
QUILLONCTL_API int32_t _WFRouter(int32_t mode); /* 0, 2, 4, 6 or 8 */
QUILLONCTL_API int32_t _WFSetBoxCh(int32_t box, int32_t pair, int32_t on);
QUILLONCTL_API int32_t _WFSetBoxMidiCh(int32_t box, int32_t midi1, int32_t midi2);
QUILLONCTL_API int32_t _WFSetOutPort12Src(int32_t source);
QUILLONCTL_API int32_t _WFSetOutPort34Src(int32_t source);
QUILLONCTL_API int32_t _WFSetOutPort56Src(int32_t source);
QUILLONCTL_API int32_t _WFSetOutPort78Src(int32_t source);
QUILLONCTL_API int32_t _WFSetSpdifOutSrc(int32_t source);
QUILLONCTL_API int32_t _WFGetOutPort12Src(void);
QUILLONCTL_API int32_t _WFGetOutPort34Src(void);
QUILLONCTL_API int32_t _WFGetOutPort56Src(void);
QUILLONCTL_API int32_t _WFGetOutPort78Src(void);
QUILLONCTL_API int32_t _WFGetSpdifOutSrc(void);
QUILLONCTL_API int32_t _WFUpdate(void);
QUILLONCTL_API int32_t _WFSetDARear(int32_t on);
QUILLONCTL_API int32_t WFSetSPDIF(int32_t on);

/* Cards. */
QUILLONCTL_API int32_t _WFGetTotalCardNumber(void);
QUILLONCTL_API int32_t _WFSetCardNumber(int32_t card); /* index from 0 */

/* Clock and rates. Clock source 1 = internal, 2 = S/PDIF. */
QUILLONCTL_API int32_t _SetSysClock(int32_t source);
QUILLONCTL_API int32_t _iClockSource(void);
QUILLONCTL_API int32_t _iCodecSampleRate(int32_t purpose); /* 0 polling, 1 saving */
QUILLONCTL_API int32_t _iSpdifSampleRate(int32_t purpose);
QUILLONCTL_API int32_t _SetInternalClkSampleRate(int32_t hertz);
QUILLONCTL_API int32_t _SetRateLocked(int32_t on);
QUILLONCTL_API int32_t _GetRateLocked(void);
QUILLONCTL_API int32_t _SetWaveDrvGang(int32_t on);
QUILLONCTL_API int32_t _GetWaveDrvGang(void);

/* Driver buffers. The list holds count (8) integers; entries of 0 or less are unused. */
QUILLONCTL_API int32_t _GetASIOLatencyList(int32_t* list, int32_t count);
QUILLONCTL_API int32_t _GetASIOLatency(void);
QUILLONCTL_API int32_t _SetAsioBufLatency(int32_t samples);

/* Speakers, general-purpose outputs, the driver. */
QUILLONCTL_API int32_t _SetOutput(int32_t mode); /* 0..3 */
QUILLONCTL_API int32_t _WriteGPIO(int32_t value, int32_t mask);
QUILLONCTL_API int32_t _IRP_MJ_CLOSE(void);
QUILLONCTL_API int32_t DLLGetVer(void); /* 0 = no usable library */
QUILLONCTL_API int32_t _GetDriverVersion(int32_t* major, int32_t* minor, int32_t* build);

#ifdef __cplusplus
}
#endif

#endif /* QUILLONCTL_H */
