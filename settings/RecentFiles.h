#pragma once

#include <QString>

namespace platform {
class Profile;
}

namespace settings {

// Puts a Wirefield file at the top of the profile's recent-file list
// ("LastFile List", "File0".."File29", newest first). The older entries follow
// in their order, without empty entries and without the path itself, compared
// without regard to letter case; whatever no longer fits is dropped.
void PutOnRecentList(platform::Profile& profile, const QString& path);

} // namespace settings
