#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace platform {

// A private INI file with the semantics the settings and mixer files rely on:
// section and key names match without regard to case (ASCII); a read of a
// missing file, section or key gives the caller's default; a write replaces
// the value of the key's first line in place, or appends the key at the end of
// its section's lines, or appends the section at the end of the file. Every
// other line, comments and unknown keys included, is kept byte for byte, so
// files made on Windows (CRLF, 8-bit text) load and save unchanged. Where a
// section or a key appears twice, the first one counts. As on Windows, ReadInt
// and ReadString take a value in one pair of matching quotes without them.
//
// The file is read once, when the object is made, and written once, by Save:
// a temporary file beside it, then a rename, so a failed save leaves the
// previous file whole.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString& Path() const { return path_; }
    bool Existed() const { return existed_; }

    std::optional<QByteArray> Find(const QString& section, const QString& key) const;
    int ReadInt(const QString& section, const QString& key, int defaultValue) const;
    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const;

    void WriteInt(const QString& section, const QString& key, int value);
    void WriteString(const QString& section, const QString& key, const QString& value);

    // Writes the whole file atomically; false when it could not be written
    // (the previous file then stays as it was), the reason then in error.
    // Creates the folder if needed.
    bool Save(QString* error = nullptr) const;

    // The whole file as it would be saved.
    QByteArray Contents() const;

private:
    struct Line
    {
        QByteArray text;   // without the line end
        QByteArray ending; // "\n", "\r\n" or empty for a last line without one
    };
    int FindSection(const QByteArray& section) const;
    int FindKey(int sectionLine, const QByteArray& key) const;
    void Write(const QString& section, const QString& key, const QByteArray& value);
    QByteArray NewLineEnding() const;

    QString path_;
    bool existed_ = false;
    QList<Line> lines_;
};

// The points of a save, in order: the first part of the contents is in the
// temporary file; all of it is; the temporary file has replaced the target.
enum class SaveStage
{
    PartWritten,
    Written,
    Renamed,
};
using SaveObserver = void (*)(SaveStage stage, const QString& path);

// Called by every Save at each stage; null in the panel. Only the child
// process of the crash-safety tests sets it, to kill itself at a stage.
void SetSaveObserver(SaveObserver observer);

// An integer as the private-profile reader takes it: surrounding blanks
// skipped, an optional sign, then decimal digits up to the first other
// character; no digits gives 0; values beyond 32 bits saturate.
int ParseProfileInt(const QByteArray& text);

} // namespace platform
