#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <climits>

namespace platform {

namespace {

bool IsBlank(char c)
{
    // A CR left before a lone LF, or a line from a file with mixed endings,
    // counts as a blank so it never becomes part of a name or a value.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

QByteArrayView Trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The name of a section line "[name]" (text after the last "]" is ignored),
// or nothing when the line does not open a section.
std::optional<QByteArrayView> SectionName(QByteArrayView line)
{
    const QByteArrayView text = Trimmed(line);
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.lastIndexOf(']');
    if (close < 1)
        return std::nullopt;
    return Trimmed(text.sliced(1, close - 1));
}

// Where a section or key appears twice, the first one counts.
void KeepFirst(QHash<detail::IniName, int>& index, QByteArrayView name, int at)
{
    if (!index.contains(detail::IniName{name}))
        index.insert(detail::IniName{name}, at);
}

struct KeyLine
{
    QByteArrayView name;
    QByteArrayView value;
};

// A "name=value" line; comments, section lines and lines without a name or an
// equals sign are not key lines.
std::optional<KeyLine> ParseKeyLine(QByteArrayView line)
{
    const QByteArrayView text = Trimmed(line);
    if (text.isEmpty() || text.startsWith(';') || SectionName(text))
        return std::nullopt;
    const qsizetype equals = text.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    KeyLine key{Trimmed(text.first(equals)), Trimmed(text.sliced(equals + 1))};
    if (key.name.isEmpty())
        return std::nullopt;
    return key;
}

// Windows drops one pair of matching quotes around a value it reads.
QByteArray Unquoted(const QByteArray& value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// A value or a name ends at its first line break: anything after it would
// become lines of its own.
QByteArray OneLine(const QByteArray& text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
        ++end;
    return text.left(end);
}

SaveObserver g_saveObserver = nullptr;

void Observe(SaveStage stage, const QString& path)
{
    if (g_saveObserver)
        g_saveObserver(stage, path);
}

} // namespace

void SetSaveObserver(SaveObserver observer)
{
    g_saveObserver = observer;
}

int ParseProfileInt(const QByteArray& text)
{
    qsizetype i = 0;
    while (i < text.size() && (IsBlank(text[i]) || text[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // One past INT_MAX is enough to know the value saturates either way.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kLimit)
            magnitude = kLimit;
    }
    if (negative)
        return static_cast<int>(-magnitude);
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

size_t detail::qHash(const detail::IniName& name, size_t seed) noexcept
{
    // FNV-1a over the lower-cased bytes.
    size_t hash = 14695981039346656037ull;
    for (const char c : name.text)
        hash = (hash ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ull;
    return hash ^ seed;
}

bool detail::operator==(const detail::IniName& a, const detail::IniName& b) noexcept
{
    return a.text.size() == b.text.size() &&
           std::equal(a.text.begin(), a.text.end(), b.text.begin(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

IniFile::IniFile(QString path, qsizetype maxSize) : path_(std::move(path))
{
    std::optional<QByteArray> contents = ReadRegularFile(path_, maxSize);
    if (!contents)
        return;
    existed_ = true;
    read_ = std::move(*contents);
    const char* const bytes = read_.constData();
    const qsizetype size = read_.size();
    qsizetype start = 0;
    while (start < size) {
        const qsizetype newline = read_.indexOf('\n', start);
        if (newline < 0) {
            Append(Line{bytes + start, size - start, Ending::None});
            break;
        }
        const bool cr = newline > start && bytes[newline - 1] == '\r';
        const qsizetype end = cr ? newline - 1 : newline;
        Append(Line{bytes + start, end - start, cr ? Ending::CrLf : Ending::Lf});
        start = newline + 1;
    }
}

IniFile::Line IniFile::Keep(QByteArray text, Ending ending)
{
    written_.append(std::move(text));
    const QByteArray& kept = written_.back();
    return Line{kept.constData(), kept.size(), ending};
}

void IniFile::Append(Line line)
{
    const QByteArrayView text = line.Text();
    if (const auto name = SectionName(text)) {
        blocks_.append(Block{});
        KeepFirst(sections_, *name, static_cast<int>(blocks_.size() - 1));
    } else if (const auto key = ParseKeyLine(text)) {
        Block& block = blocks_.back();
        KeepFirst(block.keys, key->name, static_cast<int>(block.lines.size()));
    }
    Block& block = blocks_.back();
    if (!Trimmed(text).isEmpty())
        block.lastFilled = static_cast<int>(block.lines.size());
    block.lines.append(line);
}

void IniFile::Index(QList<Line> lines)
{
    blocks_ = {Block{}};
    sections_.clear();
    for (const Line& line : lines)
        Append(line);
}

void IniFile::Classify(int blockIndex, int at)
{
    Block& block = blocks_[blockIndex];
    const QByteArrayView text = block.lines[at].Text();
    if (SectionName(text)) {
        // A written name or value made the line open a section of its own:
        // the sections after it are not where they were.
        QList<Line> lines;
        for (const Block& each : blocks_)
            lines.append(each.lines);
        Index(std::move(lines));
        return;
    }
    // Added after every key of its block: an earlier line of the same name stays first.
    if (const auto key = ParseKeyLine(text))
        KeepFirst(block.keys, key->name, at);
}

const IniFile::Line* IniFile::FindLine(QByteArrayView section, QByteArrayView key) const
{
    const auto block = sections_.constFind(Name{section});
    if (block == sections_.cend())
        return nullptr;
    const Block& lines = blocks_[block.value()];
    const auto line = lines.keys.constFind(Name{key});
    return line == lines.keys.cend() ? nullptr : &lines.lines[line.value()];
}

std::optional<QByteArray> IniFile::Find(const QString& section, const QString& key) const
{
    const Line* line = FindLine(section.toUtf8(), key.toUtf8());
    if (line == nullptr)
        return std::nullopt;
    return ParseKeyLine(line->Text())->value.toByteArray();
}

int IniFile::ReadInt(const QString& section, const QString& key, int defaultValue) const
{
    const auto value = Find(section, key);
    return value ? ParseProfileInt(Unquoted(*value)) : defaultValue;
}

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const auto value = Find(section, key);
    return value ? QString::fromUtf8(Unquoted(*value)) : defaultValue;
}

void IniFile::WriteInt(const QString& section, const QString& key, int value)
{
    Write(section, key, QByteArray::number(value));
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Write(section, key, value.toUtf8());
}

IniFile::Ending IniFile::NewLineEnding() const
{
    for (const Block& block : blocks_) {
        if (!block.lines.isEmpty())
            return block.lines.front().ending == Ending::CrLf ? Ending::CrLf : Ending::Lf;
    }
    return Ending::Lf;
}

void IniFile::Write(const QString& section, const QString& key, const QByteArray& value)
{
    const QByteArray sectionName = OneLine(section.toUtf8());
    const QByteArray keyName = OneLine(key.toUtf8());
    const QByteArray text = OneLine(value);
    const Ending ending = NewLineEnding();

    if (const auto found = sections_.constFind(Name{sectionName}); found != sections_.cend()) {
        const int blockIndex = found.value();
        Block& block = blocks_[blockIndex];
        if (const auto keyLine = block.keys.constFind(Name{keyName});
            keyLine != block.keys.cend()) {
            const int at = keyLine.value();
            Line& line = block.lines[at];
            const QByteArrayView old = line.Text();
            // The file's own spelling of the key stays.
            const QByteArrayView name = ParseKeyLine(old)->name;
            const qsizetype length = name.size() + 1 + text.size();
            if (old.size() == length && old.startsWith(name) && old[name.size()] == '=' &&
                old.endsWith(text))
                return; // the line reads so already
            QByteArray rewritten;
            rewritten.reserve(length);
            rewritten.append(name).append('=').append(text);
            line = Keep(std::move(rewritten), line.ending);
            Classify(blockIndex, at);
            return;
        }
        Line& last = block.lines[block.lastFilled];
        if (last.ending == Ending::None)
            last.ending = ending;
        const int at = block.lastFilled + 1;
        block.lines.insert(at, Keep(keyName + '=' + text, ending));
        block.lastFilled = at;
        Classify(blockIndex, at);
        return;
    }

    // Only the first block can be empty, and then the whole file is.
    if (Block& tail = blocks_.back(); !tail.lines.isEmpty()) {
        Line& last = tail.lines.back();
        if (last.ending == Ending::None)
            last.ending = ending;
        if (!Trimmed(last.Text()).isEmpty())
            tail.lines.append(Line{nullptr, 0, ending});
    }
    Append(Keep('[' + sectionName + ']', ending));
    Block& added = blocks_.back();
    added.lines.append(Keep(keyName + '=' + text, ending));
    added.lastFilled = 1;
    Classify(static_cast<int>(blocks_.size() - 1), 1);
}

QByteArray IniFile::Contents() const
{
    static constexpr QByteArrayView kEndings[] = {"", "\n", "\r\n"};
    const auto endingOf = [](const Line& line) { return kEndings[static_cast<int>(line.ending)]; };
    qsizetype size = 0;
    for (const Block& block : blocks_)
        for (const Line& line : block.lines)
            size += line.size + endingOf(line).size();
    QByteArray contents;
    contents.reserve(size);
    for (const Block& block : blocks_) {
        for (const Line& line : block.lines) {
            contents += line.Text();
            contents += endingOf(line);
        }
    }
    return contents;
}

bool IniFile::Save(QString* error) const
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // The save replaces what the path leads to, through links too: never a
    // device, a FIFO or a folder that lies there (as root, a link to
    // /dev/zero would have the device replaced by a file).
    if (!MissingOrRegularFile(path_))
        return fail(QStringLiteral("%1 is not a regular file").arg(path_));
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("the folder %1 cannot be made").arg(folder));
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const QByteArray contents = Contents();
    // Two parts, each flushed, so a kill can be proven harmless with only
    // part of the contents in the temporary file.
    const QByteArrayView whole(contents);
    const qsizetype half = whole.size() / 2;
    const auto writePart = [this, &file](QByteArrayView part, SaveStage stage) {
        if (file.write(part.data(), part.size()) != part.size() || !file.flush())
            return false;
        Observe(stage, path_);
        return true;
    };
    if (!writePart(whole.first(half), SaveStage::PartWritten) ||
        !writePart(whole.sliced(half), SaveStage::Written)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    Observe(SaveStage::Renamed, path_);
    return true;
}

} // namespace platform
