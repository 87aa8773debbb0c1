// The skin generator: draws every picture of the inventory and writes it as a
// device-independent bitmap (icons and the cursor as 32-bit ones with alpha),
// every bitmap of the panel's also at 2x and 3x, plus the resource list that
// rcc turns into the embedded tree.
//
//   skingen --out DIR --qrc FILE [--png DIR]
//   skingen --icons DIR
//
// --png also writes what the panel shows of each picture, for looking at it.
// --icons writes only the panel icon at each size, as PNG files in the layout
// of the desktop's icon theme (DIR/48x48/apps/quillonpanel.png), for the install.
#include "resources/ResourceIds.h"
#include "resources/skingen/Skin.h"
#include "resources/skingen/Style.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>
#include <exception>
#include <vector>

namespace {

bool Write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QString Option(const QStringList& args, const QString& name)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

// Where the lookups of resources/BitmapResource.cpp find a picture: the 2x
// and 3x sets of a bitmap under bitmap@2x/ and bitmap@3x/.
QString ResourcePath(const res::SkinPicture& picture, int scale)
{
    switch (picture.format) {
    case res::SkinFormat::Icon:
        return QStringLiteral("icon/%1/%2").arg(picture.number).arg(picture.width);
    case res::SkinFormat::Cursor:
        return QStringLiteral("cursor/%1").arg(picture.number);
    case res::SkinFormat::Bitmap:
        break;
    }
    const QString set =
        scale == 1 ? QStringLiteral("bitmap/") : QStringLiteral("bitmap@%1x/").arg(scale);
    return set + QString::fromStdString(picture.Key()).toUpper();
}

QString FileName(const res::SkinPicture& picture, int scale)
{
    return ResourcePath(picture, scale).replace(u'/', u'-') + QStringLiteral(".dib");
}

// Everything drawn is listed, and everything listed is drawn at its size
// times the scale.
bool Check(const res::SkinPicture& picture, int scale, const skingen::DibPicture& drawn)
{
    const int width = picture.width * scale;
    const int height = picture.height * scale;
    if (drawn.image.width() == width && drawn.image.height() == height &&
        drawn.bitCount == picture.bitCount)
        return true;
    std::fprintf(
        stderr, "skingen: %s at %dx is drawn %d x %d at %d bpp, the inventory says %d x %d at %d\n",
        picture.Key().c_str(), scale, drawn.image.width(), drawn.image.height(), drawn.bitCount,
        width, height, picture.bitCount);
    return false;
}

// The scales a picture is drawn at.
std::vector<int> ScalesOf(const res::SkinPicture& picture)
{
    if (!res::DrawnAtEveryScale(picture))
        return {1};
    return {res::kSkinScales.begin(), res::kSkinScales.end()};
}

bool EveryDrawingListed()
{
    bool ok = true;
    for (const auto& [format, key] : skingen::TheSkin().Keys()) {
        bool listed = false;
        for (const res::SkinPicture& picture : res::SkinInventory())
            listed = listed || (picture.format == format && picture.Key() == key);
        if (!listed) {
            std::fprintf(stderr, "skingen: %s is drawn but not in the inventory\n", key.c_str());
            ok = false;
        }
    }
    return ok;
}

// The panel icon at each of its sizes, drawn as the panel embeds it.
bool WriteThemeIcons(const QString& dir)
{
    for (const int size : res::kIconSizes) {
        const res::SkinPicture* picture = res::FindSkinIcon(res::kPanelIcon, size);
        const skingen::Skin::Draw* draw = picture ? skingen::TheSkin().Find(*picture) : nullptr;
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(size);
        if (draw == nullptr || !QDir().mkpath(folder) ||
            !skingen::Preview((*draw)(1)).save(folder + QStringLiteral("/quillonpanel.png"))) {
            std::fprintf(stderr, "skingen: cannot write the %d-pixel icon to %s\n", size,
                         qPrintable(folder));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Text on a QImage needs the font database of a GUI application, never a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString outDir = Option(args, QStringLiteral("--out"));
    const QString qrcPath = Option(args, QStringLiteral("--qrc"));
    const QString pngDir = Option(args, QStringLiteral("--png"));
    const QString iconDir = Option(args, QStringLiteral("--icons"));
    if (!iconDir.isEmpty())
        return WriteThemeIcons(iconDir) ? 0 : 1;
    if (outDir.isEmpty() || qrcPath.isEmpty()) {
        std::fprintf(stderr, "usage: skingen --out DIR --qrc FILE [--png DIR] | --icons DIR\n");
        return 2;
    }
    // Another face would draw other pixels: stop rather than substitute.
    if (const QStringList missing = skingen::style::MissingFonts(); !missing.isEmpty()) {
        std::fprintf(stderr,
                     "skingen: missing fonts %s (Debian: fonts-dejavu-core, fonts-dejavu-extra)\n",
                     qPrintable(missing.join(QStringLiteral(", "))));
        return 1;
    }
    if (!QDir().mkpath(outDir) || (!pngDir.isEmpty() && !QDir().mkpath(pngDir))) {
        std::fprintf(stderr, "skingen: cannot create the output folders\n");
        return 1;
    }
    if (!EveryDrawingListed())
        return 1;

    const QDir qrcDir = QFileInfo(qrcPath).absoluteDir();
    QByteArray qrc;
    QTextStream list(&qrc);
    list << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/skin\">\n";
    try {
        for (const res::SkinPicture& picture : res::SkinInventory()) {
            const skingen::Skin::Draw* draw = skingen::TheSkin().Find(picture);
            if (draw == nullptr) {
                std::fprintf(stderr, "skingen: nothing draws %s\n", picture.Key().c_str());
                return 1;
            }
            for (const int scale : ScalesOf(picture)) {
                const skingen::DibPicture drawn = (*draw)(scale);
                if (!Check(picture, scale, drawn))
                    return 1;
                const QString name = FileName(picture, scale);
                const QString path = QDir(outDir).absoluteFilePath(name);
                if (!Write(path, skingen::EncodeDib(drawn)))
                    return 1;
                list << "  <file alias=\"" << ResourcePath(picture, scale) << "\">"
                     << qrcDir.relativeFilePath(path) << "</file>\n";
                if (!pngDir.isEmpty() &&
                    !skingen::Preview(drawn).save(
                        QDir(pngDir).absoluteFilePath(QString(name).replace(".dib", ".png"))))
                    std::fprintf(stderr, "skingen: cannot write the preview of %s\n",
                                 picture.Key().c_str());
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skingen: %s\n", e.what());
        return 1;
    }
    list << "</qresource>\n</RCC>\n";
    list.flush();
    return Write(qrcPath, qrc) ? 0 : 1;
}
