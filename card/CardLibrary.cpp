/*
 * Finds a shared library at run time and fills a table of function pointers from it. Load walks
 * the candidate paths, looks up every operation by symbol name and keeps the first library that
 * has them all. The handle, the table and the path change together, and only on success. The
 * destructor closes the handle, so pointers taken from the table must not be called after that.
 */
#include "card/CardLibrary.h"

#include "platform/Folders.h"

#include <dlfcn.h>

namespace card {

namespace {
constexpr const char* kLibraryName = "libQuillonCtl.so";
} // namespace

CardLibrary::~CardLibrary()
{
    if (handle_)
        dlclose(handle_);
}

QStringList CardLibrary::Candidates()
{
    QStringList candidates;
    const QString fromEnvironment = qEnvironmentVariable("QUILLONCTL_LIBRARY");
    // A set variable replaces the search rather than heading it: when that one path fails, nothing
    // else is tried.
    if (!fromEnvironment.isEmpty())
        return {fromEnvironment};
    candidates << platform::folders::ExecutableDir() + QLatin1String(kLibraryName);
    candidates << QLatin1String(kLibraryName); // the system's library search
    return candidates;
}

bool CardLibrary::Load(QString* error)
{
    QStringList failures;
    for (const QString& candidate : Candidates()) {
        void* handle = dlopen(candidate.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failures << QString::fromLocal8Bit(dlerror());
            continue;
        }
        CardApi api;
        QStringList missing;
        const auto resolve = [&](auto& member, const char* symbol) {
            member =
                reinterpret_cast<std::remove_reference_t<decltype(member)>>(dlsym(handle, symbol));
            if (!member)
                missing << QLatin1String(symbol);
        };
#define QUILLON_RESOLVE(member, symbol, type) resolve(api.member, symbol);
        QUILLONCTL_OPERATIONS(QUILLON_RESOLVE)
#undef QUILLON_RESOLVE
        if (!missing.isEmpty()) {
            failures
                << QStringLiteral("%1: lacks %2").arg(candidate, missing.join(QLatin1String(", ")));
            dlclose(handle);
            continue;
        }
        // A repeated Load closes the earlier library only once its successor is complete, so a
        // failed attempt leaves the old table usable.
        if (handle_)
            dlclose(handle_);
        handle_ = handle;
        api_ = api;
        path_ = candidate;
        return true;
    }
    if (error)
        *error =
            QStringLiteral("cannot load the card-control library (tried %1): %2")
                .arg(Candidates().join(QLatin1String(", ")), failures.join(QLatin1String("; ")));
    return false;
}

} // namespace card
