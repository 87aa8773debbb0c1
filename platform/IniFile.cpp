#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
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

std::string_view View(QByteArrayView bytes)
{
    return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}

// Where a section or key appears twice, the first one counts.
template <typename Index> void KeepFirst(Index& index, QByteArrayView name, int at)
{
    if (!index.contains(View(name)))
        index.emplace(std::string(View(name)), at);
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

std::size_t IniFile::NameHash::operator()(std::string_view name) const
{
    // FNV-1a over the lower-cased bytes.
    std::size_t hash = 14695981039346656037ull;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ull;
    return hash;
}

bool IniFile::SameName::operator()(std::string_view a, std::string_view b) const
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

IniFile::IniFile(QString path) : path_(std::move(path))
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    existed_ = true;
    const QByteArray contents = file.readAll();
    // The two line ends, shared by every line that has them.
    static const QByteArray lf("\n"), crLf("\r\n");
    QList<Line> lines;
    qsizetype start = 0;
    while (start < contents.size()) {
        const qsizetype newline = contents.indexOf('\n', start);
        if (newline < 0) {
            lines.append(Line{contents.mid(start), QByteArray()});
            break;
        }
        const bool cr = newline > start && contents[newline - 1] == '\r';
        const qsizetype end = cr ? newline - 1 : newline;
        lines.append(Line{contents.mid(start, end - start), cr ? crLf : lf});
        start = newline + 1;
    }
    Index(std::move(lines));
}

void IniFile::Index(QList<Line> lines)
{
    blocks_ = {Block{}};
    sections_.clear();
    for (Line& line : lines) {
        if (const auto name = SectionName(line.text)) {
            blocks_.append(Block{});
            KeepFirst(sections_, *name, static_cast<int>(blocks_.size() - 1));
        } else if (const auto key = ParseKeyLine(line.text)) {
            Block& block = blocks_.back();
            KeepFirst(block.keys, key->name, static_cast<int>(block.lines.size()));
        }
        Block& block = blocks_.back();
        if (!Trimmed(line.text).isEmpty())
            block.lastFilled = static_cast<int>(block.lines.size());
        block.lines.append(std::move(line));
    }
}

void IniFile::Classify(int blockIndex, int at)
{
    Block& block = blocks_[blockIndex];
    const QByteArray& text = block.lines[at].text;
    if (SectionName(text)) {
        // A written name or value made the line open a section of its own:
        // the sections after it are not where they were.
        QList<Line> lines;
        for (Block& each : blocks_)
            lines.append(std::move(each.lines));
        Index(std::move(lines));
        return;
    }
    // Added after every key of its block: an earlier line of the same name stays first.
    if (const auto key = ParseKeyLine(text))
        KeepFirst(block.keys, key->name, at);
}

const IniFile::Line* IniFile::FindLine(QByteArrayView section, QByteArrayView key) const
{
    const auto block = sections_.find(View(section));
    if (block == sections_.end())
        return nullptr;
    const Block& lines = blocks_[block->second];
    const auto line = lines.keys.find(View(key));
    return line == lines.keys.end() ? nullptr : &lines.lines[line->second];
}

std::optional<QByteArray> IniFile::Find(const QString& section, const QString& key) const
{
    const Line* line = FindLine(section.toUtf8(), key.toUtf8());
    if (line == nullptr)
        return std::nullopt;
    return ParseKeyLine(line->text)->value.toByteArray();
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

QByteArray IniFile::NewLineEnding() const
{
    for (const Block& block : blocks_) {
        if (!block.lines.isEmpty())
            return block.lines.front().ending == "\r\n" ? "\r\n" : "\n";
    }
    return "\n";
}

void IniFile::Write(const QString& section, const QString& key, const QByteArray& value)
{
    const QByteArray sectionName = OneLine(section.toUtf8());
    const QByteArray keyName = OneLine(key.toUtf8());
    const QByteArray text = OneLine(value);
    const QByteArray ending = NewLineEnding();

    if (const auto found = sections_.find(View(sectionName)); found != sections_.end()) {
        const int blockIndex = found->second;
        Block& block = blocks_[blockIndex];
        if (const auto keyLine = block.keys.find(View(keyName)); keyLine != block.keys.end()) {
            const int at = keyLine->second;
            QByteArray& line = block.lines[at].text;
            // The file's own spelling of the key stays.
            const QByteArrayView name = ParseKeyLine(line)->name;
            const qsizetype length = name.size() + 1 + text.size();
            if (line.size() == length && line.startsWith(name) && line[name.size()] == '=' &&
                line.endsWith(text))
                return; // the line reads so already
            QByteArray rewritten;
            rewritten.reserve(length);
            rewritten.append(name).append('=').append(text);
            line = std::move(rewritten);
            Classify(blockIndex, at);
            return;
        }
        Line& last = block.lines[block.lastFilled];
        if (last.ending.isEmpty())
            last.ending = ending;
        const int at = block.lastFilled + 1;
        block.lines.insert(at, Line{keyName + '=' + text, ending});
        block.lastFilled = at;
        Classify(blockIndex, at);
        return;
    }

    // Only the first block can be empty, and then the whole file is.
    if (Block& tail = blocks_.back(); !tail.lines.isEmpty()) {
        Line& last = tail.lines.back();
        if (last.ending.isEmpty())
            last.ending = ending;
        if (!Trimmed(last.text).isEmpty())
            tail.lines.append(Line{QByteArray(), ending});
    }
    Block added;
    added.lines = {Line{'[' + sectionName + ']', ending}, Line{keyName + '=' + text, ending}};
    added.lastFilled = 1;
    blocks_.append(std::move(added));
    const int blockIndex = static_cast<int>(blocks_.size() - 1);
    KeepFirst(sections_, *SectionName(blocks_.back().lines.front().text), blockIndex);
    Classify(blockIndex, 1);
}

QByteArray IniFile::Contents() const
{
    QByteArray contents;
    qsizetype size = 0;
    for (const Block& block : blocks_)
        for (const Line& line : block.lines)
            size += line.text.size() + line.ending.size();
    contents.reserve(size);
    for (const Block& block : blocks_) {
        for (const Line& line : block.lines) {
            contents += line.text;
            contents += line.ending;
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
