#include "platform/Profile.h"

#include <QStringList>

namespace platform {

namespace {

QString KeyOf(const QString& section, const QString& key)
{
    return section.isEmpty() ? key : section + u'/' + key;
}

} // namespace

Profile::Profile()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tarnwick Corp."),
                QStringLiteral("WF"))
{
}

int Profile::ReadInt(const QString& section, const QString& key, int defaultValue) const
{
    const QVariant value = settings_.value(KeyOf(section, key));
    if (!value.isValid())
        return defaultValue;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : defaultValue;
}

QString Profile::ReadText(const QString& section, const QString& key,
                          const QString& defaultValue) const
{
    const QVariant value = settings_.value(KeyOf(section, key));
    if (!value.isValid())
        return defaultValue;
    // A hand-edited value with unquoted commas reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void Profile::WriteInt(const QString& section, const QString& key, int value)
{
    settings_.setValue(KeyOf(section, key), value);
    settings_.sync();
}

void Profile::WriteText(const QString& section, const QString& key, const QString& value)
{
    settings_.setValue(KeyOf(section, key), value);
    settings_.sync();
}

QString Profile::FilePath() const
{
    return settings_.fileName();
}

} // namespace platform
