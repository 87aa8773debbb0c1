#pragma once

#include "platform/RegularFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace platform {

namespace detail {
// A section or key name as an INI file spells it, matched without regard to
// ASCII case.
struct IniName
{
    QByteArrayView text;
};
bool operator==(const IniName& a, const IniName& b) noexcept;
size_t qHash(const IniName& name, size_t seed) noexcept;
} // namespace detail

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
// previous file whole. Only a regular file of at most maxSize bytes is read;
// anything else (a FIFO, a device, a folder, a larger file) reads as a
// missing file.
class IniFile
{
public:
    explicit IniFile(QString path, qsizetype maxSize = kLargestDataFile);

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
    // Creates the folder if needed. What is not a regular file (a FIFO, a
    // device, a folder, a link to one) is never written over.
    bool Save(QString* error = nullptr) const;

    // The whole file as it would be saved.
    QByteArray Contents() const;

private:
    enum class Ending : quint8
    {
        None, // a last line without one
        Lf,
        CrLf,
    };
    // A line's bytes stay where they are, in the file as read or in a text
    // written since, so reading a file makes no copy per line.
    struct Line
    {
        const char* data = nullptr; // without the line end
        qsizetype size = 0;
        Ending ending = Ending::None;
        QByteArrayView Text() const { return {data, size}; }
    };
    using Name = detail::IniName;
    // Name -> where its first section (block) or key (line) is.
    using NameIndex = QHash<Name, int>;
    // The lines from one section line up to the next (the first block: the
    // lines before any section), with where its keys are, so a read or a
    // write finds its line without going through the file: a settings file
    // of four cards has hundreds of keys.
    struct Block
    {
        QList<Line> lines;
        NameIndex keys;
        int lastFilled = 0; // the last line that is not blank
    };
    // Builds the blocks and their indexes from the lines, in order.
    void Index(QList<Line> lines);
    // Puts a line at the end of the last block, or opens a block with it.
    void Append(Line line);
    // A line of a text written since the file was read.
    Line Keep(QByteArray text, Ending ending);
    const Line* FindLine(QByteArrayView section, QByteArrayView key) const;
    // Takes a line just added at index `at` of the block into the indexes.
    void Classify(int blockIndex, int at);
    void Write(const QString& section, const QString& key, const QByteArray& value);
    Ending NewLineEnding() const;

    QString path_;
    bool existed_ = false;
    // Where the lines' bytes are: never changed once filled (a line points
    // into them), and shared by the copies of this object.
    QByteArray read_;
    QList<QByteArray> written_;
    QList<Block> blocks_{Block{}};
    NameIndex sections_;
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
