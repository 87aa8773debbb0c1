// The level meters: LED bar graphs, green through yellow to red, lit from the
// left on the routing page and from the bottom on the mixer page. Every bar
// of the geometry's meter tables gets its unlit, lit and (routing page) full
// picture at the bar's own length.
#include "resources/Geometry.h"
#include "resources/skingen/Scale.h"
#include "resources/skingen/SharedPictures.h"
#include "resources/skingen/Skin.h"
#include "resources/skingen/Style.h"

#include <set>

namespace skingen {
namespace {

constexpr int kSegmentPitch = 3; // two lit pixels and a gap
const QColor kMeterBack(8, 9, 10);

// The LED colour at a fraction of the bar: the last eighth is the top 6 dB.
QColor LedColour(double fraction)
{
    if (fraction >= 0.875)
        return style::colour::kLedRed;
    if (fraction >= 0.69)
        return style::colour::kLedYellow;
    return style::colour::kLedGreen;
}

QRgb Mix(const QColor& a, const QColor& b, double t)
{
    return qRgb(qRound(a.red() + (b.red() - a.red()) * t),
                qRound(a.green() + (b.green() - a.green()) * t),
                qRound(a.blue() + (b.blue() - a.blue()) * t));
}

} // namespace

QImage MeterBar(QSize size, bool vertical, MeterLook look, int scale)
{
    QImage image = NewImage(size, scale);
    image.fill(kMeterBack);
    const int length = vertical ? size.height() : size.width();
    const int across = vertical ? size.width() : size.height();
    // Along the bar: segments of two pixels; across it: all but the edges
    // (a wide bar keeps one dark pixel each side, a narrow one only on the right).
    const int first = vertical && across < 8 ? 0 : 1;
    const int last = across - 2;
    const int segments = (length + 1) / kSegmentPitch;
    for (int s = 0; s < segments; ++s) {
        const int start = s * kSegmentPitch;
        const double fraction = (start + 1.0) / length;
        const QColor led = LedColour(fraction);
        const bool clip = look == MeterLook::Full && s >= segments - 2;
        for (int along = start; along < std::min(length, start + 2); ++along) {
            for (int a = first; a <= last; ++a) {
                QRgb c;
                if (look == MeterLook::Unlit) {
                    c = Mix(kMeterBack, led, 0.2);
                } else if (clip) {
                    // The clip segment burns white-hot at its core.
                    const bool core = a > first && a < last;
                    c = core ? qRgb(255, 236, 224) : qRgb(255, 110, 90);
                } else {
                    const bool highlight = a == first;
                    c = highlight ? Mix(led, QColor(Qt::white), 0.45) : led.rgb();
                }
                // Lit from the bottom: bar position 0 is the image's last row.
                const int x = vertical ? a : along;
                const int y = vertical ? size.height() - 1 - along : a;
                SetPixel(image, x, y, c);
            }
        }
        if (clip) {
            // The clip lamp fills the bar's whole depth, plainly at the end.
            for (int along = start; along < std::min(length, start + 2); ++along) {
                for (const int a : {first - 1, last + 1}) {
                    if (a < 0 || a >= across)
                        continue;
                    const int x = vertical ? a : along;
                    const int y = vertical ? size.height() - 1 - along : a;
                    SetPixel(image, x, y, qRgb(200, 40, 30));
                }
            }
        }
    }
    return image;
}

void AddMeterPictures(Skin& skin)
{
    for (const auto layout : {geometry::JackLayout::General, geometry::JackLayout::Kind6}) {
        for (const geometry::MeterBar& bar : geometry::RoutingMeterBars(layout)) {
            const QSize size(bar.length, geometry::kRoutingMeterHeight);
            skin.Bitmap(bar.unlit, [size](int scale) {
                return MeterBar(size, false, MeterLook::Unlit, scale);
            });
            skin.Bitmap(bar.lit,
                        [size](int scale) { return MeterBar(size, false, MeterLook::Lit, scale); });
            skin.Bitmap(bar.full, [size](int scale) {
                return MeterBar(size, false, MeterLook::Full, scale);
            });
        }
    }
    std::set<int> done;
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars()) {
        const QSize size(bar.width, geometry::kMixerMeterLength);
        if (done.insert(bar.unlit).second)
            skin.Bitmap(bar.unlit, [size](int scale) {
                return MeterBar(size, true, MeterLook::Unlit, scale);
            });
        if (done.insert(bar.lit).second)
            skin.Bitmap(bar.lit,
                        [size](int scale) { return MeterBar(size, true, MeterLook::Lit, scale); });
    }
}

} // namespace skingen
