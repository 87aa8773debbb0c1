#pragma once

// Pictures of the sizes the control tests need, drawn by MakeTestPictures
// into the same bitmap resources as the skin, numbered far above the panel's
// own pictures and the skin's test pictures. Each has a colour table of its
// own, so no two of them share colours where the tests compare them.
namespace testpictures {

struct TestPicture
{
    int number;       // 0 for a named picture
    const char* name; // the resource name, or null for a numbered one
    int width;
    int height;
};

// Slider: a fader-like vertical track and thumb, a pan-like horizontal pair,
// disabled pictures of the same sizes, and a track and thumb of the mixer's
// own fader size, whose track is only 18 pixels wide.
constexpr int kVerticalTrack = 61001;
constexpr int kVerticalThumb = 61002;
constexpr int kHorizontalTrack = 61003;
constexpr int kHorizontalThumb = 61004;
constexpr int kDisabledTrack = 61005;
constexpr int kDisabledThumb = 61006;
constexpr int kFaderTrack = 61007;
constexpr int kFaderThumb = 61008;
// Drop-down selector: background, drop button, four items and a disabled picture.
constexpr int kSelectorBackground = 61010;
constexpr int kDropButtonUp = 61011;
constexpr int kDropButtonDown = 61012;
constexpr int kItem1 = 61013;
constexpr int kItem2 = 61014;
constexpr int kItem3 = 61015;
constexpr int kItem4 = 61016;
constexpr int kSelectorDisabled = 61017;
// Buttons: two states of a mute-like button and the two pictures of a push button.
constexpr int kButtonOff = 61020;
constexpr int kButtonOn = 61021;
constexpr int kButtonUp = 61022;
constexpr int kButtonDown = 61023;
constexpr int kButtonFocus = 61024;
constexpr int kButtonDisabled = 61025;
constexpr const char* kNamedUp = "IDB_TEST_UP";
constexpr const char* kNamedDown = "IDB_TEST_DN";

inline constexpr TestPicture kPictures[] = {
    {kVerticalTrack, nullptr, 28, 150},
    {kVerticalThumb, nullptr, 20, 10},
    {kHorizontalTrack, nullptr, 52, 20},
    {kHorizontalThumb, nullptr, 8, 8},
    {kDisabledTrack, nullptr, 28, 150},
    {kDisabledThumb, nullptr, 20, 10},
    {kSelectorBackground, nullptr, 92, 11},
    {kDropButtonUp, nullptr, 11, 11},
    {kDropButtonDown, nullptr, 11, 11},
    {kItem1, nullptr, 77, 12},
    {kItem2, nullptr, 77, 12},
    {kItem3, nullptr, 77, 12},
    {kItem4, nullptr, 77, 12},
    {kSelectorDisabled, nullptr, 77, 12},
    {kButtonOff, nullptr, 24, 18},
    {kButtonOn, nullptr, 24, 18},
    {kButtonUp, nullptr, 20, 16},
    {kButtonDown, nullptr, 20, 16},
    {kButtonFocus, nullptr, 20, 16},
    {kButtonDisabled, nullptr, 20, 16},
    {0, kNamedUp, 20, 16},
    {0, kNamedDown, 20, 16},
    {kFaderTrack, nullptr, 18, 142},
    {kFaderThumb, nullptr, 13, 10},
};

} // namespace testpictures
