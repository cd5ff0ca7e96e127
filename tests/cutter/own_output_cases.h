#pragma once
// What a command-line run does when two of its pictures give one output name, for every
// --overwrite choice, with and without a file of that name from before the run: the run
// never replaces a file it wrote, and --overwrite speaks only of files from before.

namespace cuttest {

struct OwnOutputCase {
    const char* overwrite;  // the --overwrite value
    bool oldFile;           // a file of that name was there before the run
    int status;
    const char* counts;     // the summary line's counts
    bool clash;             // the second picture is told as a name clash
};

inline constexpr OwnOutputCase kOwnOutputCases[] = {
    {"never", false, 1, "1 written, 0 kept, 1 failed", true},
    {"always", false, 1, "1 written, 0 kept, 1 failed", true},
    {"never", true, 0, "0 written, 2 kept, 0 failed", false},
    {"always", true, 1, "1 written, 0 kept, 1 failed", true},
};

} // namespace cuttest
