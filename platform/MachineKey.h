#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

// One value of the machine registry key, with its type kept.
struct RegistryValue
{
    enum class Type
    {
        Dword,  // "name"=dword:0000000a
        String, // "name"="text"
        Other,  // hex:, hex(7): and every other form: neither a number nor a text
    };
    Type type = Type::Other;
    uint32_t dword = 0;
    QString text;
};

// The machine key, read from a registry export file (REGEDIT4 text, or the
// version 5.00 header) at QUILLON_MACHINE_KEY, default /etc/quillon/machine.reg.
// Key paths may be written with or without the HKEY_LOCAL_MACHINE\ prefix; key
// paths and value names match without regard to case. A missing or garbled file
// holds no values; a garbled line is skipped.
class MachineKey
{
public:
    static QString DefaultPath();
    static MachineKey Load(const QString& path);
    static MachineKey Parse(const QByteArray& text);

    std::optional<RegistryValue> Value(const QString& keyPath, const QString& name) const;
    bool HasKey(const QString& keyPath) const;

private:
    void RemoveKey(const QString& path); // a "[-key]" line deletes the key and its subkeys

    QHash<QString, QHash<QString, RegistryValue>> keys_; // lower-case path -> lower-case name
};

} // namespace platform
