/*
 * Generates the panel's table of card calls from one macro list, so a member's name, its exported
 * symbol and its signature are kept in a single row. The list takes another macro as X and applies
 * it to each row; CardApi passes one that turns a row into a function pointer, and a different X
 * can turn the same rows into symbol lookups. A new CardApi holds only null pointers and has to be
 * filled before a call goes through it. The list macro stays defined for every file that includes
 * this one, because macros ignore the namespace.
 */
#pragma once

#include <cstdint>
#include <type_traits>

namespace card {

// Every operation of the card-control library, once: the member name (the
// symbol without its leading underscore, which C++ reserves), the exported
// symbol and the function type. The loader, the table and the in-process
// cards of the tests are all generated from this list.
#define QUILLONCTL_OPERATIONS(X)                                                                   \
    X(SetVolume, "_SetVolume", int32_t(int32_t, int32_t))                                          \
    X(GetVolume, "_GetVolume", int32_t(int32_t))                                                   \
    X(SetPan, "_SetPan", int32_t(int32_t, int32_t))                                                \
    X(GetPan, "_GetPan", int32_t(int32_t))                                                         \
    X(SetMute, "_SetMute", int32_t(int32_t, int32_t))                                              \
    X(GetMuteState, "_GetMuteState", int32_t(int32_t))                                             \
    X(SetSoloState, "_SetSoloState", int32_t(int32_t, int32_t))                                    \
    X(GetSoloState, "_GetSoloState", int32_t(int32_t))                                             \
    X(InitSolo, "_InitSolo", int32_t())                                                            \
    X(GetPeakMeter, "_GetPeakMeter", int32_t(int32_t*, int32_t))                                   \
    X(GetPeakMeter2, "_GetPeakMeter2", int32_t(int32_t*, int32_t))                                 \
    X(WFRouter, "_WFRouter", int32_t(int32_t))                                                     \
    X(WFSetBoxCh, "_WFSetBoxCh", int32_t(int32_t, int32_t, int32_t))                               \
    X(WFSetBoxMidiCh, "_WFSetBoxMidiCh", int32_t(int32_t, int32_t, int32_t))                       \
    X(WFSetOutPort12Src, "_WFSetOutPort12Src", int32_t(int32_t))                                   \
    X(WFSetOutPort34Src, "_WFSetOutPort34Src", int32_t(int32_t))                                   \
    X(WFSetOutPort56Src, "_WFSetOutPort56Src", int32_t(int32_t))                                   \
    X(WFSetOutPort78Src, "_WFSetOutPort78Src", int32_t(int32_t))                                   \
    X(WFSetSpdifOutSrc, "_WFSetSpdifOutSrc", int32_t(int32_t))                                     \
    X(WFGetOutPort12Src, "_WFGetOutPort12Src", int32_t())                                          \
    X(WFGetOutPort34Src, "_WFGetOutPort34Src", int32_t())                                          \
    X(WFGetOutPort56Src, "_WFGetOutPort56Src", int32_t())                                          \
    X(WFGetOutPort78Src, "_WFGetOutPort78Src", int32_t())                                          \
    X(WFGetSpdifOutSrc, "_WFGetSpdifOutSrc", int32_t())                                            \
    X(WFUpdate, "_WFUpdate", int32_t())                                                            \
    X(WFSetDARear, "_WFSetDARear", int32_t(int32_t))                                               \
    X(WFSetSPDIF, "WFSetSPDIF", int32_t(int32_t))                                                  \
    X(WFGetTotalCardNumber, "_WFGetTotalCardNumber", int32_t())                                    \
    X(WFSetCardNumber, "_WFSetCardNumber", int32_t(int32_t))                                       \
    X(SetSysClock, "_SetSysClock", int32_t(int32_t))                                               \
    X(iClockSource, "_iClockSource", int32_t())                                                    \
    X(iCodecSampleRate, "_iCodecSampleRate", int32_t(int32_t))                                     \
    X(iSpdifSampleRate, "_iSpdifSampleRate", int32_t(int32_t))                                     \
    X(SetInternalClkSampleRate, "_SetInternalClkSampleRate", int32_t(int32_t))                     \
    X(SetRateLocked, "_SetRateLocked", int32_t(int32_t))                                           \
    X(GetRateLocked, "_GetRateLocked", int32_t())                                                  \
    X(SetWaveDrvGang, "_SetWaveDrvGang", int32_t(int32_t))                                         \
    X(GetWaveDrvGang, "_GetWaveDrvGang", int32_t())                                                \
    X(GetASIOLatencyList, "_GetASIOLatencyList", int32_t(int32_t*, int32_t))                       \
    X(GetASIOLatency, "_GetASIOLatency", int32_t())                                                \
    X(SetAsioBufLatency, "_SetAsioBufLatency", int32_t(int32_t))                                   \
    X(SetOutput, "_SetOutput", int32_t(int32_t))                                                   \
    X(WriteGPIO, "_WriteGPIO", int32_t(int32_t, int32_t))                                          \
    X(IRP_MJ_CLOSE, "_IRP_MJ_CLOSE", int32_t())                                                    \
    X(DLLGetVer, "DLLGetVer", int32_t())                                                           \
    X(GetDriverVersion, "_GetDriverVersion", int32_t(int32_t*, int32_t*, int32_t*))

// The one table through which the panel reaches the card. Filled by the
// loader from the shared library, or by a test with an in-process card.
struct CardApi
{
// Turns one row into one data member. The SetVolume row becomes
// std::add_pointer_t<int32_t(int32_t, int32_t)> SetVolume = nullptr; that is, a pointer to a
// function taking two int32_t and returning one. The commas inside a signature do not split the
// macro's arguments, because they sit within its parentheses. The symbol is accepted but not used
// here, since each row passes three arguments. Code that needs the exported name must take it from
// the row and not put an underscore before the member name: WFSetSPDIF and DLLGetVer are exported
// without one.
#define QUILLON_DECLARE_MEMBER(member, symbol, type) std::add_pointer_t<type> member = nullptr;
    // The members stand in the order of the rows, so moving a row changes the struct's layout and
    // the meaning of any initialiser that lists values by position. A symbol looked up by name at
    // run time carries no type, so the compiler cannot notice a row whose signature differs from
    // the library's function, and calling through such a pointer is undefined behaviour, as is
    // calling through one still null.
    QUILLONCTL_OPERATIONS(QUILLON_DECLARE_MEMBER)
#undef QUILLON_DECLARE_MEMBER
};

} // namespace card
