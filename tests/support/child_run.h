#pragma once
// Runs part of a test in a child process under conditions the test itself must not
// live under: a file system that takes no more than a few bytes (a file-size limit, with
// SIGXFSZ ignored so that the write itself fails, as on a full disk, unless the limit is
// to end the child), one without unnamed files (O_TMPFILE), or an ordinary
// user's access to files. Tests run as root in CI, where a read-only folder would take
// any file: the child gives up the capabilities that let root pass permissions
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), for itself and every program it starts.

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace testpic {

struct ChildConditions {
    rlim_t fileSizeLimit = RLIM_INFINITY;  // bytes a file may grow to
    bool killedAtLimit = false;            // going past the limit ends the child, as "ulimit -f" does
    bool ordinaryUser = false;             // permissions hold, even for root
    // Opening an unnamed file (O_TMPFILE) fails as on a file system without them
    // (EOPNOTSUPP), for the child and every program it starts.
    bool noUnnamedFiles = false;
};

struct ChildResult {
    bool exited = false;  // ended by itself, not by a signal
    int status = -1;      // its exit status: 1 when body gave true
    std::string output;   // what body wrote to its output
};

// Runs body in a forked child under the conditions; body gives its result and may write
// text to output, which comes back whole.
ChildResult runInChild(const ChildConditions& conditions, const std::function<bool(std::string& output)>& body);

// Starts body in a forked child under the conditions and returns its process id at once,
// for the test to wait for or kill; the child ends with the exit status body gives.
pid_t startInChild(const ChildConditions& conditions, const std::function<int()>& body);

// The two ways writing a file fails for a reason of the system, as tests make them: a
// full disk (files may not grow beyond room bytes) and a folder the user may not write
// to, each with the system's text for it.
struct WriteFailure {
    const char* what;
    ChildConditions conditions;
    bool folderReadOnly;  // the output folder is to be made read-only meanwhile
    const char* reason;
};
std::vector<WriteFailure> writeFailures(rlim_t room);

// Makes the folder read-only while it lives, when asked to.
class ReadOnlyWhile {
public:
    ReadOnlyWhile(std::string folder, bool readOnly);
    ~ReadOnlyWhile();
    ReadOnlyWhile(const ReadOnlyWhile&) = delete;
    ReadOnlyWhile& operator=(const ReadOnlyWhile&) = delete;

private:
    std::string m_folder;
    bool m_readOnly;
};

// Runs a command line through the shell, in a child under the conditions when given; its
// exit status, -1 when it did not end by itself.
int runCommand(const std::string& command, const ChildConditions* conditions = nullptr);

// Uses up the descriptors a process may open (its limit lowered first), as while very many
// files are open at once: opening a file fails with EMFILE until release(). For a child:
// the sanitizers need descriptors of their own for some checks, so they are released as
// soon as the open that is to fail has failed.
class UsedUpDescriptors {
public:
    UsedUpDescriptors();
    ~UsedUpDescriptors() { release(); }
    UsedUpDescriptors(const UsedUpDescriptors&) = delete;
    UsedUpDescriptors& operator=(const UsedUpDescriptors&) = delete;
    void release();

private:
    std::vector<int> m_taken;
};

// True when permissions hold in a child with ordinaryUser: a file in a folder without
// write permission cannot be created there. Where they cannot be made to hold, tests of
// refused permissions skip.
bool permissionsCanHold(const std::string& scratchFolder);

} // namespace testpic
