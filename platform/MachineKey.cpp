#include "platform/MachineKey.h"

#include "platform/RegularFile.h"

#include <QStringDecoder>
#include <QStringList>

namespace platform {

namespace {

// Registry exports are written by regedit as ANSI text (REGEDIT4) or UTF-16
// with a byte-order mark (version 5.00); hand-made files are usually UTF-8.
QString DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(body);
    if (utf8.hasError())
        return QString::fromLatin1(body);
    return text;
}

// The key path as it is stored and looked up: without the hive prefix, without
// empty components, lower case, "\" between the components.
QString NormalizedPath(const QString& path)
{
    QStringList parts = path.split(u'\\', Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    if (!parts.isEmpty()) {
        const QString hive = parts.front().toLower();
        if (hive == u"hkey_local_machine" || hive == u"hklm")
            parts.removeFirst();
    }
    return parts.join(u'\\').toLower();
}

// A quoted text starting at text[pos] == '"', with the escapes \\ and \";
// pos ends just past the closing quote. Nothing when the quote is not closed.
std::optional<QString> ParseQuoted(const QString& text, qsizetype& pos)
{
    QString result;
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            pos = i + 1;
            return result;
        }
        if (c == u'\\' && i + 1 < text.size() && (text[i + 1] == u'\\' || text[i + 1] == u'"')) {
            result += text[++i];
            continue;
        }
        result += c;
    }
    return std::nullopt;
}

int HexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

RegistryValue ParseData(const QString& data)
{
    RegistryValue value;
    if (data.startsWith(u'"')) {
        qsizetype pos = 0;
        const auto text = ParseQuoted(data, pos);
        if (text && data.mid(pos).trimmed().isEmpty()) {
            value.type = RegistryValue::Type::String;
            value.text = *text;
        }
        return value;
    }
    if (data.startsWith(u"dword:", Qt::CaseInsensitive)) {
        const QString digits = data.mid(6);
        if (digits.isEmpty() || digits.size() > 8)
            return value;
        uint32_t number = 0;
        for (const QChar c : digits) {
            const int digit = HexDigit(c);
            if (digit < 0)
                return value;
            number = number << 4 | static_cast<uint32_t>(digit);
        }
        value.type = RegistryValue::Type::Dword;
        value.dword = number;
    }
    return value;
}

} // namespace

QString MachineKey::DefaultPath()
{
    const QString path = qEnvironmentVariable("QUILLON_MACHINE_KEY");
    return path.isEmpty() ? QStringLiteral("/etc/quillon/machine.reg") : path;
}

MachineKey MachineKey::Load(const QString& path)
{
    const std::optional<QByteArray> text = ReadRegularFile(path, kLargestSystemFile);
    return text ? Parse(*text) : MachineKey();
}

MachineKey MachineKey::Parse(const QByteArray& text)
{
    MachineKey key;
    QHash<QString, RegistryValue>* values = nullptr;
    // A wrapped hex value continues on lines of its own; they are skipped
    // like any line that is neither a key nor a value.
    for (const QString& rawLine : DecodeText(text).split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            values = nullptr;
            if (!line.endsWith(u']'))
                continue; // a garbled key line: its values belong nowhere
            if (line.startsWith(u"[-")) {
                key.RemoveKey(NormalizedPath(line.mid(2, line.size() - 3)));
                continue;
            }
            const QString path = NormalizedPath(line.mid(1, line.size() - 2));
            if (!path.isEmpty())
                values = &key.keys_[path];
            continue;
        }
        if (!values)
            continue;
        QString name;
        qsizetype pos = 0;
        if (line.startsWith(u'@')) {
            pos = 1; // the key's default value has the empty name
        } else if (line.startsWith(u'"')) {
            const auto quoted = ParseQuoted(line, pos);
            if (!quoted)
                continue;
            name = quoted->toLower();
        } else {
            continue;
        }
        const QString rest = line.mid(pos).trimmed();
        if (!rest.startsWith(u'='))
            continue;
        const QString data = rest.mid(1).trimmed();
        if (data == u"-")
            values->remove(name);
        else
            values->insert(name, ParseData(data));
    }
    return key;
}

std::optional<RegistryValue> MachineKey::Value(const QString& keyPath, const QString& name) const
{
    const auto key = keys_.constFind(NormalizedPath(keyPath));
    if (key == keys_.cend())
        return std::nullopt;
    const auto value = key->constFind(name.toLower());
    if (value == key->cend())
        return std::nullopt;
    return *value;
}

void MachineKey::RemoveKey(const QString& path)
{
    const QString prefix = path + u'\\';
    keys_.removeIf([&](decltype(keys_)::iterator entry) {
        return entry.key() == path || entry.key().startsWith(prefix);
    });
}

bool MachineKey::HasKey(const QString& keyPath) const
{
    const QString path = NormalizedPath(keyPath);
    if (keys_.contains(path))
        return true;
    // A key exists when one of its subkeys does, as in the registry.
    const QString prefix = path + u'\\';
    for (auto it = keys_.cbegin(); it != keys_.cend(); ++it) {
        if (it.key().startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace platform
