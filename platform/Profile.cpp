#include "platform/Profile.h"

#include "platform/RegularFile.h"

#include <QStandardPaths>
#include <QStringList>

namespace platform {

namespace {

QString KeyOf(const QString& section, const QString& key)
{
    return section.isEmpty() ? key : section + u'/' + key;
}

// Where QSettings keeps the profile of this organisation and application.
const QString kOrganization = QStringLiteral("Tarnwick Corp.");
const QString kApplication = QStringLiteral("WF");

} // namespace

Profile::Profile()
{
    if (Usable())
        settings_.emplace(QSettings::NativeFormat, QSettings::UserScope, kOrganization,
                          kApplication);
}

bool Profile::Usable() const
{
    // QSettings' lock file beside the profile is read when a write finds it there.
    return MissingOrRegularFile(FilePath(), kLargestDataFile) &&
           MissingOrRegularFile(FilePath() + QStringLiteral(".lock"), kLargestSystemFile);
}

int Profile::ReadInt(const QString& section, const QString& key, int defaultValue) const
{
    const QVariant value = settings_ ? settings_->value(KeyOf(section, key)) : QVariant();
    if (!value.isValid())
        return defaultValue;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : defaultValue;
}

QString Profile::ReadText(const QString& section, const QString& key,
                          const QString& defaultValue) const
{
    const QVariant value = settings_ ? settings_->value(KeyOf(section, key)) : QVariant();
    if (!value.isValid())
        return defaultValue;
    // A hand-edited value with unquoted commas reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void Profile::WriteInt(const QString& section, const QString& key, int value)
{
    Write(KeyOf(section, key), value);
}

void Profile::WriteText(const QString& section, const QString& key, const QString& value)
{
    Write(KeyOf(section, key), value);
}

void Profile::Write(const QString& key, const QVariant& value)
{
    // Another profile object or program may have written since this one read:
    // the sync takes that in first (it writes nothing while nothing is
    // pending), so an unchanged value leaves the file untouched. A profile
    // replaced since by something that is not a file is not read again.
    if (!settings_ || !Usable())
        return;
    settings_->sync();
    if (settings_->contains(key) && settings_->value(key).toString() == value.toString())
        return;
    settings_->setValue(key, value);
    settings_->sync();
}

QString Profile::FilePath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           kOrganization + u'/' + kApplication + QStringLiteral(".conf");
}

} // namespace platform
