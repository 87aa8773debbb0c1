/*
 * Turns the drawings handed in by the pages into functions that take a scale and return a
 * DibPicture, and keeps them in one map keyed by format and name. Registering a drawing does not
 * run it; a caller gets the function through Find and calls it later. A key registered twice keeps
 * the later drawing.
 */
#include "resources/skingen/Skin.h"

namespace skingen {

void Skin::Bitmap(int number, std::function<QImage(int scale)> draw)
{
    Bitmap(std::to_string(number).c_str(), std::move(draw));
}

void Skin::Bitmap(const char* name, std::function<QImage(int scale)> draw)
{
    draws_[{res::SkinFormat::Bitmap, name}] = [draw = std::move(draw)](int scale) {
        return ToIndexed8(draw(scale));
    };
}

void Skin::Stored(int number, std::function<DibPicture()> draw)
{
    draws_[{res::SkinFormat::Bitmap, std::to_string(number)}] = [draw = std::move(draw)](int) {
        return draw();
    };
}

void Skin::Icon(int number, const std::function<QImage(int size)>& draw)
{
    // Icon 5 at size 32 is stored under "5@32", the text Key() has to give for Find to reach it.
    // The size is bound here, so the scale argument is ignored.
    for (const int size : res::kIconSizes)
        draws_[{res::SkinFormat::Icon, std::to_string(number) + "@" + std::to_string(size)}] =
            [draw, size](int) {
                return DibPicture{draw(size).convertToFormat(QImage::Format_ARGB32), 32, 0};
            };
}

void Skin::Cursor(int number, std::function<QImage()> draw)
{
    draws_[{res::SkinFormat::Cursor, std::to_string(number)}] = [draw = std::move(draw)](int) {
        return DibPicture{draw().convertToFormat(QImage::Format_ARGB32), 32, 0};
    };
}

const Skin::Draw* Skin::Find(const res::SkinPicture& picture) const
{
    const auto it = draws_.find({picture.format, picture.Key()});
    return it != draws_.end() ? &it->second : nullptr;
}

std::vector<std::pair<res::SkinFormat, std::string>> Skin::Keys() const
{
    std::vector<std::pair<res::SkinFormat, std::string>> keys;
    for (const auto& entry : draws_)
        keys.push_back(entry.first);
    return keys;
}

const Skin& TheSkin()
{
    // The first call builds the skin while other threads wait; after that it is const, so lookups
    // need no lock.
    static const Skin skin = [] {
        Skin s;
        AddHeaderPictures(s);
        AddCardPictures(s);
        AddRoutingPictures(s);
        AddMeterPictures(s);
        AddBoxPictures(s);
        AddMixerPictures(s);
        AddOtherPictures(s);
        AddIcons(s);
        AddTestPictures(s);
        return s;
    }();
    return skin;
}

} // namespace skingen
