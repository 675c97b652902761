#pragma once
// A device node opened only when it is the kind asked for. The path is looked up once, with
// O_PATH, which runs nothing of the node's driver (a watchdog opened reboots the board, a serial
// line sees DTR rise); that node is checked, and exactly it is then opened, through
// /proc/self/fd: a path that names another node by then changes nothing. Never as our
// controlling terminal, and the node opened is checked to be the one looked at.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include <cerrno>

#include "error_advice.hpp"

namespace saa1057 {

// What the seams report for a system call: 0, or the errno of its failure (-1).
inline int errorOf(int result) {
    return result == -1 ? errno : 0;
}

// The ends of a checked open besides 0 and a system call's errno (ENOTTY: the node was refused
// before anything opened it).
// The node opened was not the one checked (something stood in for /proc): closed again at once.
inline constexpr int kNodeChanged = -2;
// /proc is not mounted, so the node checked cannot be opened as itself: nothing was opened.
inline constexpr int kNoProc = -3;

// The system calls of a checked open, each returning 0 or the errno of its failure. Tests stand
// in for them; linuxNodes() makes them for real.
class NodeSystem {
public:
    virtual ~NodeSystem() = default;
    virtual int lookUp(const std::string& path, int& pathFd) = 0;  // O_PATH: nothing is opened
    virtual int look(int fd, struct stat& node) = 0;
    // The node of `pathFd` itself, read-write, O_NOCTTY, with `extraFlags` too; kNoProc
    // without /proc.
    virtual int open(int pathFd, int extraFlags, int& fd) = 0;
    virtual void close(int fd) = 0;
};

NodeSystem& linuxNodes();

struct CheckedNode {
    int error = 0;         // 0, an errno, ENOTTY for a node `accept` refuses, kNodeChanged, kNoProc
    int fd = -1;           // with error 0: the node, opened read-write
    struct stat node {};   // the node looked at last: the one a refusal is about
};

// `extraFlags` are added to the open's (a tty's O_NONBLOCK, so the open never waits for a carrier).
CheckedNode openCheckedNode(const std::string& path, bool (*accept)(const struct stat& node), int extraFlags = 0,
                            NodeSystem& system = linuxNodes());

// `known`, and what the operator hears of kNodeChanged and kNoProc: a port's remedies for
// opening its node.
std::vector<Remedy> withNodeRemedies(std::vector<Remedy> known);

// The kernel subsystem a character device belongs to, as sysfs links it ("gpio", "tty",
// "misc"); empty where sysfs does not say.
std::string subsystemOf(dev_t device);

// What a node is, for a message: "a file", "a device of the kernel's tty subsystem".
std::string kindOf(const struct stat& node);

}  // namespace saa1057
