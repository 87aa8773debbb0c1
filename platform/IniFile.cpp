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

QByteArray Trimmed(const QByteArray& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

// The name of a section line "[name]" (text after the last "]" is ignored),
// or nothing when the line does not open a section.
std::optional<QByteArray> SectionName(const QByteArray& line)
{
    const QByteArray text = Trimmed(line);
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.lastIndexOf(']');
    if (close < 1)
        return std::nullopt;
    return Trimmed(text.mid(1, close - 1));
}

struct KeyLine
{
    QByteArray name;
    QByteArray value;
};

// A "name=value" line; comments, section lines and lines without a name or an
// equals sign are not key lines.
std::optional<KeyLine> ParseKeyLine(const QByteArray& line)
{
    const QByteArray text = Trimmed(line);
    if (text.isEmpty() || text.startsWith(';') || SectionName(text))
        return std::nullopt;
    const qsizetype equals = text.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    KeyLine key{Trimmed(text.left(equals)), Trimmed(text.mid(equals + 1))};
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

IniFile::IniFile(QString path) : path_(std::move(path))
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    existed_ = true;
    const QByteArray contents = file.readAll();
    qsizetype start = 0;
    while (start < contents.size()) {
        const qsizetype newline = contents.indexOf('\n', start);
        if (newline < 0) {
            lines_.append(Line{contents.mid(start), QByteArray()});
            break;
        }
        qsizetype end = newline;
        if (end > start && contents[end - 1] == '\r')
            --end;
        lines_.append(Line{contents.mid(start, end - start), contents.mid(end, newline + 1 - end)});
        start = newline + 1;
    }
}

int IniFile::FindSection(const QByteArray& section) const
{
    for (int i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i].text);
        if (name && SameName(*name, section))
            return i;
    }
    return -1;
}

int IniFile::FindKey(int sectionLine, const QByteArray& key) const
{
    for (int i = sectionLine + 1; i < lines_.size(); ++i) {
        if (SectionName(lines_[i].text))
            return -1;
        const auto line = ParseKeyLine(lines_[i].text);
        if (line && SameName(line->name, key))
            return i;
    }
    return -1;
}

std::optional<QByteArray> IniFile::Find(const QString& section, const QString& key) const
{
    const int sectionLine = FindSection(section.toUtf8());
    if (sectionLine < 0)
        return std::nullopt;
    const int keyLine = FindKey(sectionLine, key.toUtf8());
    if (keyLine < 0)
        return std::nullopt;
    return ParseKeyLine(lines_[keyLine].text)->value;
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
    if (!lines_.isEmpty() && lines_.front().ending == "\r\n")
        return "\r\n";
    return "\n";
}

void IniFile::Write(const QString& section, const QString& key, const QByteArray& value)
{
    const QByteArray sectionName = OneLine(section.toUtf8());
    const QByteArray keyName = OneLine(key.toUtf8());
    const QByteArray text = OneLine(value);
    const QByteArray ending = NewLineEnding();

    const int sectionLine = FindSection(sectionName);
    if (sectionLine >= 0) {
        const int keyLine = FindKey(sectionLine, keyName);
        if (keyLine >= 0) {
            // The file's own spelling of the key stays.
            lines_[keyLine].text = ParseKeyLine(lines_[keyLine].text)->name + '=' + text;
            return;
        }
        int last = sectionLine;
        for (int i = sectionLine + 1; i < lines_.size() && !SectionName(lines_[i].text); ++i) {
            if (!Trimmed(lines_[i].text).isEmpty())
                last = i;
        }
        if (lines_[last].ending.isEmpty())
            lines_[last].ending = ending;
        lines_.insert(last + 1, Line{keyName + '=' + text, ending});
        return;
    }

    if (!lines_.isEmpty()) {
        if (lines_.back().ending.isEmpty())
            lines_.back().ending = ending;
        if (!Trimmed(lines_.back().text).isEmpty())
            lines_.append(Line{QByteArray(), ending});
    }
    lines_.append(Line{'[' + sectionName + ']', ending});
    lines_.append(Line{keyName + '=' + text, ending});
}

QByteArray IniFile::Contents() const
{
    QByteArray contents;
    qsizetype size = 0;
    for (const Line& line : lines_)
        size += line.text.size() + line.ending.size();
    contents.reserve(size);
    for (const Line& line : lines_) {
        contents += line.text;
        contents += line.ending;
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
