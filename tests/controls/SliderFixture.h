#pragma once

#include "ControlTestSupport.h"
#include "TestPictures.h"
#include "controls/CSlider.h"

#include <QList>
#include <QPainter>
#include <QTest>
#include <memory>

// The slider tests' sliders: the mixer's kinds and a few others, made on a
// host window that records the commands they send.
namespace slidertest {

inline constexpr int kId = 1003;
inline const QPoint kAt(10, 10);

struct Setup
{
    int style;
    int n;
    int travel;
    int captionHeight;
    int areaHeight;
    int track = 0; // 0: the test track of the style's direction
    int thumb = 0;

    bool Vertical() const { return style == 0 || style == 3; }
    int Track() const
    {
        return track != 0   ? track
               : Vertical() ? testpictures::kVerticalTrack
                            : testpictures::kHorizontalTrack;
    }
    int Thumb() const
    {
        return thumb != 0   ? thumb
               : Vertical() ? testpictures::kVerticalThumb
                            : testpictures::kHorizontalThumb;
    }
};

// The mixer's sliders: channel and master volume faders, pan controls.
inline constexpr Setup kFader{0, 145, 117, 13, 116};
inline constexpr Setup kMaster{0, 73, 117, 13, 116};
inline constexpr Setup kPan{1, 201, 12, 9, -1};
inline constexpr Setup kWidePan{2, 201, 36, 0, 0};
// A channel fader in a track as narrow as the mixer's.
inline constexpr Setup kNarrowFader{
    0, 145, 117, 13, 116, testpictures::kFaderTrack, testpictures::kFaderThumb};

// The track with the thumb at topLeft, as an unfocused slider without texts shows it.
inline QImage TrackWithThumb(int track, int thumb, QPoint topLeft)
{
    QImage expected = controls::LoadBitmapResource(track).convertToFormat(QImage::Format_RGB32);
    QPainter p(&expected);
    p.drawImage(topLeft, controls::LoadBitmapResource(thumb));
    return expected;
}

inline QList<uint32_t> Words(std::initializer_list<std::pair<uint16_t, uint16_t>> words)
{
    QList<uint32_t> result;
    for (const auto& [low, high] : words)
        result.append(platform::MakeLong(low, high));
    return result;
}

// Each test's host window, shown and active, and the commands its sliders send.
class SliderTest
{
protected:
    void ShowHost()
    {
        host = std::make_unique<controltest::HostWindow>();
        QVERIFY(host->ShowActive());
        target.commands.clear();
    }

    void CloseHost()
    {
        host.reset();
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    std::unique_ptr<controltest::HostWindow> host;
    controltest::RecordingTarget target;

    controls::CSlider* Make(const Setup& s, const QString& caption = QString())
    {
        auto* slider = new controls::CSlider(s.Track(), s.Thumb(), s.n, s.travel, caption, s.style);
        slider->Create(host.get(), target, kId, kAt.x(), kAt.y(), s.captionHeight, s.areaHeight,
                       Qt::white, Qt::white, QStringLiteral("Arial"));
        return slider;
    }
};

} // namespace slidertest

Q_DECLARE_METATYPE(slidertest::Setup)
