// Move and copy of dropped items, with the conflict question.
#include "browser/fileops/file_transfer.h"

#include "browser/fileops/rename_rule.h"
#include "browser/fileops/system_message.h"
#include "base/fd_io.h"
#include "core/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace browser {
namespace {

bool isRealFolder(const fs::path& path)
{
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::directory;
}

bool itemExists(const fs::path& path)
{
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(path, ec).type();
    return type != fs::file_type::not_found && type != fs::file_type::none;
}

// The item's own path with its folder resolved (the item itself, a link perhaps, is not
// followed).
fs::path itemPath(const fs::path& path)
{
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(path.parent_path(), ec);
    return ec ? path : folder / path.filename();
}

bool isInside(const fs::path& inner, const fs::path& outer)
{
    const std::string in = inner.string();
    const std::string out = outer.string();
    return in == out || (in.size() > out.size() && in.compare(0, out.size(), out) == 0 &&
                         (out.back() == '/' || in[out.size()] == '/'));
}

// A name beside target that nothing uses, for making a link before it takes its place.
fs::path partialName(const fs::path& target)
{
    for (int i = 0;; ++i) {
        fs::path candidate = target;
        candidate += ".partial-" + std::to_string(i);
        if (!itemExists(candidate))
            return candidate;
    }
}

std::error_code lastError()
{
    return std::error_code(errno, std::generic_category());
}

// Copies the bytes of one open file into another; false with errno set when either side
// refuses.
bool copyBytes(int from, int to)
{
    for (;;) {
        const ssize_t moved = ::copy_file_range(from, nullptr, to, nullptr, size_t(1) << 30, 0);
        if (moved == 0)
            return true;
        if (moved > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return false;
        break; // no copying in the kernel between these two: byte by byte below
    }
    uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!base::writeAll(to, buffer, size_t(got)))
            return false;
    }
}

// A file's copy, written whole before it takes the target's name (core/pending_file.h),
// with the source's permissions.
std::error_code copyFile(const fs::path& source, const fs::path& target, bool replace)
{
    // Without blocking, so that a named pipe is refused rather than waited on.
    const int from = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (from < 0)
        return lastError();
    struct stat info {};
    if (::fstat(from, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(from);
        return std::error_code(ENOTSUP, std::generic_category());
    }
    std::error_code ec;
    core::PendingFile pending(target.string());
    int to = -1;
    if (!pending.valid() ||
        (to = ::open(pending.temporaryPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)) < 0 || !copyBytes(from, to) ||
        ::fchmod(to, info.st_mode & 07777) != 0)
        ec = lastError();
    if (to >= 0 && ::close(to) != 0 && !ec)
        ec = lastError();
    ::close(from);
    if (!ec && !pending.commit(replace))
        ec = lastError();
    return ec;
}

// Copies source to target; target is replaced only when replace is set. Nothing is left
// behind on failure.
std::error_code copyItem(const fs::path& source, const fs::path& target, bool replace)
{
    std::error_code ec;
    if (isRealFolder(source)) {
        fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove_all(target, ignored);
        }
        return ec;
    }
    const fs::file_status status = fs::symlink_status(source, ec);
    if (ec)
        return ec;
    if (!fs::is_symlink(status))
        return copyFile(source, target, replace);
    const fs::path partial = partialName(target);
    fs::copy_symlink(source, partial, ec);
    if (!ec) {
        const int renamed = replace ? std::rename(partial.c_str(), target.c_str())
                                    : renameWithoutReplacing(partial.string(), target.string());
        if (renamed != 0)
            ec = lastError();
    }
    if (ec) {
        std::error_code ignored;
        fs::remove(partial, ignored);
    }
    return ec;
}

std::error_code moveItem(const fs::path& source, const fs::path& target, bool replace)
{
    const int renamed = replace ? std::rename(source.c_str(), target.c_str())
                                : renameWithoutReplacing(source.string(), target.string());
    if (renamed == 0)
        return {};
    if (errno != EXDEV)
        return std::error_code(errno, std::generic_category());
    // Another file system: copy, and remove the source only once the copy is whole.
    std::error_code ec = copyItem(source, target, replace);
    if (!ec)
        fs::remove_all(source, ec);
    return ec;
}

} // namespace

std::string withPath(std::string_view text, std::string_view path)
{
    std::string out(text);
    const size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, path);
    return out;
}

TransferOutcome transferItems(const std::vector<std::string>& sources, const std::string& destination,
                              TransferMode mode, core::Prompter& prompter)
{
    TransferOutcome outcome;
    std::error_code ec;
    const fs::path into = fs::weakly_canonical(destination, ec);
    if (ec || !isRealFolder(into)) {
        prompter.tell(systemMessage(ec ? ec.value() : ENOTDIR));
        outcome.stopped = true;
        return outcome;
    }
    // Checked for every item first, so that a refused drop changes nothing at all.
    for (const std::string& source : sources) {
        const fs::path item = itemPath(source);
        if (isRealFolder(item) && isInside(into, item)) {
            prompter.tell(withPath(kIntoItselfText, source));
            outcome.stopped = true;
            return outcome;
        }
    }
    for (const std::string& source : sources) {
        const fs::path item = itemPath(source);
        if (!itemExists(item))
            continue;
        if (item.parent_path() == into)
            continue; // already here
        const fs::path target = into / item.filename();
        bool replace = false;
        if (itemExists(target)) {
            if (isRealFolder(item) || isRealFolder(target)) {
                prompter.tell(withPath(kNameTakenText, target.string()));
                continue;
            }
            const core::Answer answer = prompter.askYesNoCancel(withPath(kReplaceQuestion, target.string()));
            if (answer == core::Answer::Cancel) {
                outcome.stopped = true;
                return outcome;
            }
            if (answer == core::Answer::No)
                continue;
            replace = true;
        }
        const std::error_code failed =
            mode == TransferMode::Move ? moveItem(item, target, replace) : copyItem(item, target, replace);
        if (failed) {
            prompter.tell(systemMessage(failed.value()));
            outcome.stopped = true;
            return outcome;
        }
        ++outcome.done;
    }
    return outcome;
}

} // namespace browser
