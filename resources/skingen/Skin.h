#pragma once

#include "resources/SkinInventory.h"
#include "resources/skingen/Dib.h"

#include <QImage>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace skingen {

// The drawing of every picture, keyed like the inventory. Each page's file
// adds its pictures; the generator draws what the inventory lists and stops
// on anything drawn that it does not list, or listed that nobody draws.
class Skin
{
public:
    // The stored form of a picture at a scale (Scale.h); the generator asks
    // for the scales res::DrawnAtEveryScale gives the picture.
    using Draw = std::function<DibPicture(int scale)>;

    // A picture drawn in true colour at any scale and reduced to 8 bits per pixel.
    void Bitmap(int number, std::function<QImage(int scale)> draw);
    void Bitmap(const char* name, std::function<QImage(int scale)> draw);
    // A picture that builds its own stored form (the test pictures, 1x only).
    void Stored(int number, std::function<DibPicture()> draw);
    // Every size of an icon, drawn in ARGB for the size asked, and the cursor:
    // they have their own sizes and no scaled sets.
    void Icon(int number, const std::function<QImage(int size)>& draw);
    void Cursor(int number, std::function<QImage()> draw);

    // The drawing for an inventory entry, or nullptr.
    const Draw* Find(const res::SkinPicture& picture) const;
    // Every key drawn, with its format, to find what the inventory lacks.
    std::vector<std::pair<res::SkinFormat, std::string>> Keys() const;

private:
    std::map<std::pair<res::SkinFormat, std::string>, Draw> draws_;
};

// The whole skin.
const Skin& TheSkin();

// Each page's pictures.
void AddHeaderPictures(Skin& skin);
void AddCardPictures(Skin& skin);
void AddRoutingPictures(Skin& skin);
void AddMeterPictures(Skin& skin);
void AddBoxPictures(Skin& skin);
void AddMixerPictures(Skin& skin);
void AddOtherPictures(Skin& skin);
void AddIcons(Skin& skin);
void AddTestPictures(Skin& skin);

} // namespace skingen
