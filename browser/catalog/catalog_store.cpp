/*
 * Decides where a folder's catalog file lives and moves it between disk and memory. CatalogPathFor
 * uses the folder itself when the user can write it, and otherwise a file in the per-user cache
 * named by a hash of the folder path. ReadCatalogFile checks the unpacked size against
 * MaxCatalogBytes before it loads anything, then passes the bytes to DecodeCatalog.
 * WriteCatalogFile creates cache folders when needed and writes through a PendingFile, so the
 * catalog's name only ever points at a complete file.
 */
#include "browser/catalog/catalog_store.h"

#include "browser/catalog/list_folder.h"
#include "core/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace browser {

namespace {

constexpr std::string_view kCacheSubfolder = "mirune";

std::string withSlash(const std::string& folder)
{
    // An empty folder becomes "/".
    if (!folder.empty() && folder.back() == '/')
        return folder;
    return folder + '/';
}

// 64-bit FNV-1a of the folder's path, as 16 hex digits.
std::string pathHash(const std::string& folder)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : folder) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // 16 hex digits plus the NUL; %016llx pads with zeros so every hash has the same length, e.g.
    // h = 0xabc gives "0000000000000abc".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string cacheFolder()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    std::string base;
    // Only an absolute XDG_CACHE_HOME counts; a relative or empty value falls back to
    // $HOME/.cache, and to /tmp/.cache when HOME is unset or empty.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.cache";
    }
    return withSlash(base) + std::string(kCacheSubfolder);
}

// Creates the folder and its missing parents, private to the user.
bool makeFolders(const std::string& path)
{
    // Creates one component at a time after the leading slash: for "/a/b/c" it tries "/a", "/a/b",
    // then the whole path through substr with npos; an existing component is accepted, and any
    // other mkdir error stops the walk.
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // "/x/y.z" gives "/x", a file directly under the root gives "/" because a slash at 0 keeps one
    // character, and a bare name gives ".".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

std::string CachedCatalogPath(const std::string& folder)
{
    // Trailing slashes do not make another folder.
    std::string key = folder;
    // A lone "/" is kept, so the root still hashes as "/".
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    // The hash and kCatalogName are joined with no separator into one file name inside the cache
    // folder.
    return cacheFolder() + '/' + pathHash(key) + std::string(kCatalogName);
}

std::string CatalogPathFor(const std::string& folder)
{
    // Writability is checked on each call, so the same folder can map to different places if its
    // permissions change.
    if (access(folder.c_str(), W_OK) == 0)
        return withSlash(folder) + std::string(kCatalogName);
    return CachedCatalogPath(folder);
}

std::unique_ptr<CatalogContents> ReadCatalogFile(orvik::CGzpack& packer, const std::string& path)
{
    // The size is requested with MaxCatalogBytes as the limit; any negative result ends the read
    // with no catalog.
    const int64_t size = packer.GzInfo(path.c_str(), int64_t(MaxCatalogBytes()));
    if (size < 0)
        return nullptr;
    // The spare byte keeps the allocation non-empty when the unpacked size is zero, and nothrow
    // turns a failed allocation into a null catalog instead of an exception.
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size_t(size) + 1]);
    if (!bytes)
        return nullptr;
    if (packer.GzLoad(path.c_str(), {bytes.get(), size_t(size)}) < 0)
        return nullptr;
    return DecodeCatalog({bytes.get(), size_t(size)});
}

bool WriteCatalogFile(orvik::CGzpack& packer, const std::string& path, const std::vector<uint8_t>& stream)
{
    const std::string folder = folderOf(path);
    // Only paths under the cache folder get their folders created; a catalog beside the user's
    // files is written only into a folder that already exists.
    if (path.rfind(cacheFolder(), 0) == 0 && !makeFolders(folder))
        return false;
    // Written whole before it takes the catalog's name: a build that is cut off leaves the
    // old catalog as it was.
    // Readable by everyone who can read the folder, whatever the umask says.
    core::PendingFile pending(path);
    // Each step runs only if the one before it succeeded: the temporary file must exist, take the
    // packed stream and get mode 0644, and only then is it committed over the catalog's name.
    return pending.valid() && packer.GzSave("", stream.size(), stream.data(), pending.temporaryPath().c_str()) == 0 &&
           chmod(pending.temporaryPath().c_str(), 0644) == 0 && pending.commit(true);
}

bool DeleteCatalogFile(const std::string& path)
{
    // A catalog that was already absent counts as deleted; errno is read only when remove failed.
    return std::remove(path.c_str()) == 0 || errno == ENOENT;
}

} // namespace browser
