#include "support/child_run.h"

#include <csignal>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>

namespace testpic {
namespace {

constexpr int kPassPermissions[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

// From this process and, through the bounding set, from every program it starts: root
// regains only the bounding set's capabilities at an exec.
void giveUpPassingPermissions()
{
    for (const int cap : kPassPermissions)
        ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    for (const int cap : kPassPermissions) {
        const unsigned bit = 1u << (cap % 32);
        data[cap / 32].effective &= ~bit;
        data[cap / 32].permitted &= ~bit;
        data[cap / 32].inheritable &= ~bit;
    }
    ::syscall(SYS_capset, &header, data);
}

#if defined(__x86_64__)
constexpr uint32_t kNativeArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kNativeArch = AUDIT_ARCH_AARCH64;
#endif

// A seccomp filter that fails every open asking for an unnamed file with EOPNOTSUPP, as a
// file system without them does; everything else passes. Kept across exec, so programs
// the child starts live under it too.
bool refuseUnnamedFiles()
{
    constexpr uint32_t kArgsLow = offsetof(seccomp_data, args);
    constexpr uint32_t kArgSize = sizeof(uint64_t);
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kNativeArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#ifdef __NR_open
        // open(path, flags): the flags are the second argument (its low half, as on a
        // little-endian machine).
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_open, 0, 2),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kArgsLow + kArgSize),
        BPF_JUMP(BPF_JMP | BPF_JA, 2, 0, 0),
#endif
        // openat(folder, path, flags): the third.
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kArgsLow + 2 * kArgSize),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, __O_TMPFILE & ~O_DIRECTORY, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Puts this process, a forked child, under the conditions.
void enterConditions(const ChildConditions& conditions)
{
    if (conditions.fileSizeLimit != RLIM_INFINITY) {
        std::signal(SIGXFSZ, conditions.killedAtLimit ? SIG_DFL : SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = conditions.fileSizeLimit;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
    }
    if (conditions.ordinaryUser)
        giveUpPassingPermissions();
    if (conditions.noUnnamedFiles && !refuseUnnamedFiles())
        ::_exit(3);
}

} // namespace

pid_t startInChild(const ChildConditions& conditions, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        enterConditions(conditions);
        ::_exit(body());
    }
    return child;
}

ChildResult runInChild(const ChildConditions& conditions, const std::function<bool(std::string& output)>& body)
{
    ChildResult result;
    int ends[2];
    if (::pipe(ends) != 0)
        return result;
    const pid_t child = ::fork();
    if (child < 0)
        return result;
    if (child == 0) {
        ::close(ends[0]);
        enterConditions(conditions);
        std::string output;
        const bool done = body(output);
        for (size_t at = 0; at < output.size();) {
            const ssize_t put = ::write(ends[1], output.data() + at, output.size() - at);
            if (put <= 0)
                break;
            at += size_t(put);
        }
        ::_exit(done ? 1 : 0);
    }
    ::close(ends[1]);
    char buffer[512];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, size_t(got));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.exited = WIFEXITED(status);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<WriteFailure> writeFailures(rlim_t room)
{
    return {
        {"a full disk", {.fileSizeLimit = room}, false, "File too large"},
        {"a folder the user may not write to", {.ordinaryUser = true}, true, "Permission denied"},
    };
}

ReadOnlyWhile::ReadOnlyWhile(std::string folder, bool readOnly) : m_folder(std::move(folder)), m_readOnly(readOnly)
{
    if (m_readOnly)
        ::chmod(m_folder.c_str(), 0555);
}

ReadOnlyWhile::~ReadOnlyWhile()
{
    if (m_readOnly)
        ::chmod(m_folder.c_str(), 0755);
}

int runCommand(const std::string& command, const ChildConditions* conditions)
{
    int status = -1;
    if (conditions) {
        const ChildResult r = runInChild(*conditions, [&](std::string& output) {
            output = std::to_string(std::system(command.c_str()));
            return true;
        });
        status = r.exited && !r.output.empty() ? std::stoi(r.output) : -1;
    } else {
        status = std::system(command.c_str());
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

UsedUpDescriptors::UsedUpDescriptors()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = 64;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        m_taken.push_back(fd);
}

void UsedUpDescriptors::release()
{
    for (const int fd : m_taken)
        ::close(fd);
    m_taken.clear();
}

bool permissionsCanHold(const std::string& scratchFolder)
{
    const std::string folder = scratchFolder + "/.closed";
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0555);
    const ChildResult r = runInChild({.ordinaryUser = true}, [&](std::string&) {
        const int fd = ::open((folder + "/probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0)
            ::close(fd);
        return fd < 0;
    });
    ::chmod(folder.c_str(), 0755);
    std::filesystem::remove_all(folder);
    return r.exited && r.status == 1;
}

} // namespace testpic
