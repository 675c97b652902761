#pragma once
// A device node opened only when it is the kind asked for: checked before the open, so that
// nothing else is opened at all (a watchdog opened reboots the board, a serial line sees DTR
// rise), never as our controlling terminal, and checked again on the node opened.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include <cerrno>

namespace saa1057 {

// What the seams report for a system call: 0, or the errno of its failure (-1).
inline int errorOf(int result) {
    return result == -1 ? errno : 0;
}

// 0 with the descriptor, opened read-write (with `extraFlags` too), in `fd`; or the errno of
// the failure, ENOTTY for a node that `accept` refuses (before the open, or after it: then it
// is closed again).
int openCheckedNode(const std::string& path, bool (*accept)(const struct stat& node), int& fd, int extraFlags = 0);

// The kernel subsystem a character device belongs to, as sysfs links it ("gpio", "tty",
// "misc"); empty where sysfs does not say.
std::string subsystemOf(dev_t device);

// What a node is, for a message: "a file", "a device of the kernel's tty subsystem".
std::string kindOf(const struct stat& node);
// The same for a path, or why it cannot be looked at.
std::string kindOfPath(const std::string& path);

}  // namespace saa1057
