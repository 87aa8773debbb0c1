#pragma once

#include <QSettings>
#include <QString>
#include <optional>

namespace platform {

// The per-user profile: company "Tarnwick Corp.", application "WF"; on Linux
// $XDG_CONFIG_HOME/Tarnwick Corp./WF.conf. A section is a group below the
// root; the empty section stores its values at the top level. A read of a
// missing value, or of an integer that is stored as something else, gives the
// caller's default. Every write reaches the file at once; writing the value
// that is stored already leaves the file as it is. QSettings opens its file
// as it is made and at every write, and a FIFO or a device there would hold
// the panel for good: such a profile (or lock file beside it), or one larger
// than any real profile, reads as empty and keeps nothing.
class Profile
{
public:
    Profile();

    int ReadInt(const QString& section, const QString& key, int defaultValue) const;
    QString ReadText(const QString& section, const QString& key, const QString& defaultValue) const;
    void WriteInt(const QString& section, const QString& key, int value);
    void WriteText(const QString& section, const QString& key, const QString& value);

    QString FilePath() const;

private:
    // The profile and its lock file each missing, or a regular file of a
    // size it can have.
    bool Usable() const;
    void Write(const QString& key, const QVariant& value);

    mutable std::optional<QSettings> settings_;
};

} // namespace platform
