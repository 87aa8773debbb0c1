#pragma once

#include <QSettings>
#include <QString>

namespace platform {

// The per-user profile: company "Tarnwick Corp.", application "WF"; on Linux
// $XDG_CONFIG_HOME/Tarnwick Corp./WF.conf. A section is a group below the
// root; the empty section stores its values at the top level. A read of a
// missing value, or of an integer that is stored as something else, gives the
// caller's default. Every write reaches the file at once; writing the value
// that is stored already leaves the file as it is.
class Profile
{
public:
    Profile();

    int ReadInt(const QString& section, const QString& key, int defaultValue) const;
    QString ReadText(const QString& section, const QString& key,
                     const QString& defaultValue) const;
    void WriteInt(const QString& section, const QString& key, int value);
    void WriteText(const QString& section, const QString& key, const QString& value);

    QString FilePath() const;

private:
    void Write(const QString& key, const QVariant& value);

    mutable QSettings settings_;
};

} // namespace platform
