#pragma once

#include "card/CardApi.h"

#include <QString>
#include <QStringList>

namespace card {

// The card-control library, loaded at run time as the hardware maker's
// library would be: the path in QUILLONCTL_LIBRARY if set, else
// libQuillonCtl.so in the panel's own folder, else the system's search.
// Every operation must be there; a library that lacks one is not used.
class CardLibrary
{
public:
    CardLibrary() = default;
    ~CardLibrary();
    CardLibrary(const CardLibrary&) = delete;
    CardLibrary& operator=(const CardLibrary&) = delete;

    // The places tried, in order.
    static QStringList Candidates();

    // Loads the first candidate that opens. On failure error names what was
    // tried and why it failed.
    bool Load(QString* error);

    const CardApi& Api() const { return api_; }
    const QString& LoadedPath() const { return path_; }

private:
    void* handle_ = nullptr;
    CardApi api_;
    QString path_;
};

} // namespace card
