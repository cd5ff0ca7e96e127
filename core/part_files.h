#pragma once
// Part files: the hidden names files take while they are written where the file system
// has no unnamed files (core/pending_file.h), ".NAME.part-PID-N", and the removal of those
// a writer that died (killed, or out of disk) left behind.

#include <string>
#include <string_view>

#include <sys/types.h>

namespace core {

// The part file name for the n-th file this process writes under name.
std::string partFileName(std::string_view name, unsigned n);

// The writer's process id of a part file name; 0 when the name is not one.
pid_t partFileWriter(std::string_view name);

// Removes the part files in folder ("" is the current folder) whose writer is dead: its
// process id names no running process and no process holds the file's lock (a writer
// keeps its part file locked, which also covers a writer on another machine of a shared
// folder). Returns how many were removed.
int removeDeadPartFiles(const std::string& folder);

} // namespace core
