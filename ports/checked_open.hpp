#pragma once
// A device node opened only when it is the kind asked for: checked before the open, so that
// nothing else is opened at all (a watchdog opened reboots the board, a serial line sees DTR
// rise), never as our controlling terminal, and checked again on the node opened.

#include <sys/stat.h>

#include <string>

#include <cerrno>

namespace saa1057 {

// What the seams report for a system call: 0, or the errno of its failure (-1).
inline int errorOf(int result) {
    return result == -1 ? errno : 0;
}

// 0 with the descriptor, opened read-write, in `fd`; or the errno of the failure, ENOTTY for a
// node that `accept` refuses (before the open, or after it: then it is closed again).
int openCheckedNode(const std::string& path, bool (*accept)(const struct stat& node), int& fd);

}  // namespace saa1057
