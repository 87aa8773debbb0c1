// The skin generator: draws every picture of the skin and writes it as a
// device-independent bitmap, plus the resource list that rcc embeds.
//
//   skingen --out DIR --qrc FILE [--png DIR]
//
// --png also writes what the panel shows of each picture, for looking at it.
#include "resources/skingen/Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>
#include <exception>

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
    if (outDir.isEmpty() || qrcPath.isEmpty()) {
        std::fprintf(stderr, "usage: skingen --out DIR --qrc FILE [--png DIR]\n");
        return 2;
    }
    if (!QDir().mkpath(outDir) || (!pngDir.isEmpty() && !QDir().mkpath(pngDir))) {
        std::fprintf(stderr, "skingen: cannot create the output folders\n");
        return 1;
    }

    const QDir qrcDir = QFileInfo(qrcPath).absoluteDir();
    QByteArray qrc;
    QTextStream list(&qrc);
    list << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/skin/bitmap\">\n";
    try {
        for (const skingen::PictureEntry& entry : skingen::Pictures()) {
            const skingen::DibPicture picture = entry.draw();
            const QString key = entry.Key();
            const QString dibPath = QDir(outDir).absoluteFilePath(key + QStringLiteral(".dib"));
            if (!Write(dibPath, skingen::EncodeDib(picture)))
                return 1;
            list << "  <file alias=\"" << key << "\">" << qrcDir.relativeFilePath(dibPath)
                 << "</file>\n";
            if (!pngDir.isEmpty() &&
                !skingen::Preview(picture).save(QDir(pngDir).absoluteFilePath(key + ".png")))
                std::fprintf(stderr, "skingen: cannot write the preview of %s\n", qPrintable(key));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skingen: %s\n", e.what());
        return 1;
    }
    list << "</qresource>\n</RCC>\n";
    list.flush();
    return Write(qrcPath, qrc) ? 0 : 1;
}
