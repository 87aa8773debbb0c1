// Writes the control tests' pictures (TestPictures.h) as bitmap resources:
// 8 bits per pixel, a full colour table of its own per picture, rows bottom
// first, plus the resource list rcc embeds them from.
#include "TestPictures.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::vector<uint8_t> EncodePicture(const testpictures::TestPicture& picture, int seed)
{
    const uint32_t width = static_cast<uint32_t>(picture.width);
    const uint32_t height = static_cast<uint32_t>(picture.height);
    const uint32_t stride = (width + 3) / 4 * 4;
    std::vector<uint8_t> out;
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height); // positive: bottom row first
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 0); // no compression
    Put32(out, stride * height);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0); // a full table of 256 entries
    Put32(out, 0);
    // Entry i of picture s: red s * 41 + i differs between any two pictures
    // for the same index; green and blue spread the rest.
    for (int i = 0; i < 256; ++i) {
        out.push_back(static_cast<uint8_t>((seed * 13 + i * 5) % 256)); // blue
        out.push_back(static_cast<uint8_t>((seed * 97 + i * 3) % 256)); // green
        out.push_back(static_cast<uint8_t>((seed * 41 + i) % 256));     // red
        out.push_back(0);
    }
    for (uint32_t row = 0; row < height; ++row) {
        const uint32_t y = height - 1 - row;
        for (uint32_t x = 0; x < stride; ++x)
            out.push_back(x < width ? static_cast<uint8_t>((x + 3 * y) % 256) : 0);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::ofstream qrc(folder / "controls_test_pictures.qrc");
    qrc << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/skin/bitmap\">\n";
    int seed = 1;
    for (const testpictures::TestPicture& picture : testpictures::kPictures) {
        const std::string key =
            picture.name != nullptr ? std::string(picture.name) : std::to_string(picture.number);
        const std::vector<uint8_t> bytes = EncodePicture(picture, seed++);
        std::ofstream file(folder / (key + ".dib"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file)
            return 1;
        qrc << "  <file alias=\"" << key << "\">" << key << ".dib</file>\n";
    }
    qrc << "</qresource>\n</RCC>\n";
    return qrc ? 0 : 1;
}
