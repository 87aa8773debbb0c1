#include "resources/Geometry.h"

#include <algorithm>
#include <limits>

namespace geometry {
namespace {

constexpr Rect kNone{-20, 0, -20, 0};

// clang-format off
constexpr std::array<CardJack, kCardJackCount> kGeneral{{
    {17, {146, 143, 157, 154}}, {18, {146, 195, 157, 206}}, {19, {146, 227, 157, 238}},
    {20, {146, 256, 157, 267}}, {21, {146, 287, 157, 298}},
    {33, {233, 119, 244, 130}}, {34, {233, 142, 244, 153}}, {35, {233, 177, 244, 188}},
    {36, {233, 211, 244, 222}}, {37, {233, 245, 244, 256}}, {38, {233, 279, 244, 290}},
    {39, {233, 192, 244, 203}}, {40, {233, 226, 244, 237}}, {41, {233, 260, 244, 271}},
    {42, {233, 294, 244, 305}}, {43, {233, 157, 244, 168}},
    {49, {305, 142, 320, 157}}, {50, {305, 177, 320, 192}}, {51, {305, 211, 320, 226}},
    {52, {305, 245, 320, 260}}, {53, {305, 279, 320, 294}},
    {69, {366, 260, 386, 280}}, {70, {366, 285, 386, 305}},
}};

constexpr std::array<CardJack, kCardJackCount> kDvd{{
    {17, {146, 143, 157, 154}}, {18, {146, 195, 157, 206}}, {19, {146, 227, 157, 238}},
    {20, {146, 256, 157, 267}}, {21, {146, 287, 157, 298}},
    {33, {233, 119, 244, 130}}, {34, kNone}, {35, kNone}, {36, kNone}, {37, kNone}, {38, kNone},
    {39, {233, 184, 244, 195}}, {40, {233, 218, 244, 229}}, {41, {233, 252, 244, 263}},
    {42, {233, 286, 244, 297}}, {43, {233, 151, 244, 162}},
    {49, {305, 142, 320, 157}}, {50, {305, 177, 320, 192}}, {51, {305, 211, 320, 226}},
    {52, {305, 245, 320, 260}}, {53, {305, 279, 320, 294}},
    {69, {366, 260, 386, 280}}, {70, {366, 285, 386, 305}},
}};

constexpr std::array<CardJack, kCardJackCount> kKind6{{
    {17, {392, 278, 404, 290}}, {18, {425, 180, 437, 192}}, {19, {373, 180, 385, 192}},
    {20, {320, 180, 332, 192}}, {21, {268, 180, 280, 192}},
    {33, {546, 147, 558, 159}}, {34, {336, 323, 348, 335}}, {35, {255, 323, 267, 335}},
    {36, {546, 293, 558, 305}}, {37, kNone}, {38, kNone},
    {39, {546, 182, 558, 194}}, {40, {546, 202, 558, 214}}, {41, {546, 224, 558, 236}},
    {42, {546, 245, 558, 257}}, {43, {546, 266, 558, 278}},
    {49, {305, 142, 320, 157}}, {50, {305, 177, 320, 192}}, {51, {305, 211, 320, 226}},
    {52, {305, 245, 320, 260}}, {53, {305, 279, 320, 294}},
    {69, {366, 260, 386, 280}}, {70, {366, 285, 386, 305}},
}};

constexpr std::array<BoxKindInfo, 9> kBoxKinds{{
    {1, 131, 32783, 4, true, 136, -1},
    {2, 175, 32784, 4, true, 136, -1},
    {3, 133, 32785, 2, false, 146, 0},
    {4, 134, 32786, 1, false, 146, 0},
    {5, 177, 32793, 4, true, 136, -1},
    {6, 179, 32794, 1, false, 146, 4},
    {7, 185, 32796, 4, true, 136, -1},
    {8, 186, 32797, 4, true, 136, -1},
    {9, 566, 32846, 4, true, 0, -1},
}};
// clang-format on

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

} // namespace

JackLayout LayoutForCardKind(int cardKind)
{
    if (cardKind == 4)
        return JackLayout::Dvd;
    if (cardKind == 6)
        return JackLayout::Kind6;
    return JackLayout::General;
}

std::span<const CardJack, kCardJackCount> CardJacks(JackLayout layout)
{
    switch (layout) {
    case JackLayout::Dvd:
        return kDvd;
    case JackLayout::Kind6:
        return kKind6;
    case JackLayout::General:
        break;
    }
    return kGeneral;
}

Rect CardJackRect(JackLayout layout, int jackCode)
{
    for (const CardJack& jack : CardJacks(layout))
        if (jack.code == jackCode)
            return jack.rect;
    return kNone;
}

Point CardJackCentre(JackLayout layout, int jackCode)
{
    for (const CardJack& jack : CardJacks(layout))
        if (jack.code == jackCode)
            return jack.rect.Centre();
    return {};
}

const BoxKindInfo* FindBoxKind(int kind)
{
    if (kind < 1 || kind > static_cast<int>(kBoxKinds.size()))
        return nullptr;
    return &kBoxKinds[static_cast<std::size_t>(kind - 1)];
}

std::span<const BoxKindInfo> BoxKinds()
{
    return kBoxKinds;
}

Point BoxOrigin(int row)
{
    return {kBoxColumnX, ClampToInt(68LL * row - 12)};
}

Rect BoxRect(int row)
{
    const Point origin = BoxOrigin(row);
    if (row == 0)
        return {origin.x, origin.y, origin.x, origin.y};
    return {origin.x, origin.y, origin.x + kBoxWidth, ClampToInt(1LL * origin.y + kBoxHeight)};
}

BoxJacks BoxJackRects(int kind, int row)
{
    const int y0 = BoxOrigin(row).y;
    const auto at = [y0](int left, int top, int right, int bottom) {
        return Rect{left, ClampToInt(1LL * y0 + top), right, ClampToInt(1LL * y0 + bottom)};
    };
    const Rect none = at(kBoxColumnX, 0, kBoxColumnX, 0);
    BoxJacks jacks{{none, none, none, none}, none};
    switch (kind) {
    case 1: case 2: case 5: case 7: case 8: case 9:
        for (int i = 0; i < 4; ++i)
            jacks.audio[static_cast<std::size_t>(i)] = at(431 + 30 * i, 39, 452 + 30 * i, 60);
        jacks.midi = at(566, 38, 591, 63);
        break;
    case 3:
        jacks.audio[0] = at(473, 20, 488, 35);
        jacks.audio[1] = at(473, 39, 488, 54);
        break;
    case 4: case 6:
        jacks.audio[0] = at(473, 25, 488, 40);
        break;
    default:
        break;
    }
    return jacks;
}

} // namespace geometry
