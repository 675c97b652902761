// A device node is opened only as the node checked: the path is looked up once, and whatever it
// names by the time of the open, that node is the one opened, or nothing.
#include "checked_open.hpp"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace saa1057 {
namespace {

using Calls = std::vector<std::string>;

bool isNull(const struct stat& node) {
    return S_ISCHR(node.st_mode) && node.st_rdev == makedev(1, 3);
}

struct stat nullNode(ino_t inode) {
    struct stat node {};
    node.st_mode = S_IFCHR | 0666;
    node.st_rdev = makedev(1, 3);
    node.st_dev = 5;
    node.st_ino = inode;
    return node;
}

// The system stood in for: the path looked up is descriptor 3, the node opened descriptor 4,
// and each look at a descriptor sees the node given for it.
class FakeNodes final : public NodeSystem {
public:
    int lookUp(const std::string& path, int& pathFd) override {
        calls.push_back("look up " + path);
        pathFd = lookUpError ? -1 : 3;
        return lookUpError;
    }
    int look(int fd, struct stat& node) override {
        calls.push_back("look at " + std::to_string(fd));
        node = fd == 3 ? checked : opened;
        return 0;
    }
    int open(int pathFd, int extraFlags, int& fd) override {
        calls.push_back("open " + std::to_string(pathFd) + (extraFlags ? " +" + std::to_string(extraFlags) : ""));
        fd = openError ? -1 : 4;
        return openError;
    }
    void close(int fd) override { calls.push_back("close " + std::to_string(fd)); }

    Calls calls;
    int lookUpError = 0;
    int openError = 0;
    struct stat checked = nullNode(12);
    struct stat opened = nullNode(12);
};

TEST(CheckedOpen, OpensTheNodeCheckedAndNothingElse) {
    struct Case {
        const char* what;
        FakeNodes system;
        int error;
        int fd;
        Calls calls;
    };
    FakeNodes accepted;
    FakeNodes refused;
    refused.checked.st_mode = S_IFREG | 0644;
    FakeNodes anotherInode;  // what the open found is not the node checked
    anotherInode.opened.st_ino = 13;
    FakeNodes anotherFileSystem;
    anotherFileSystem.opened.st_dev = 6;
    FakeNodes anotherDevice;
    anotherDevice.opened.st_rdev = makedev(1, 5);
    FakeNodes missing;
    missing.lookUpError = ENOENT;
    FakeNodes denied;
    denied.openError = EACCES;
    FakeNodes noProc;
    noProc.openError = kNoProc;
    const Calls checkedThenOpened = {"look up /dev/x", "look at 3", "open 3", "close 3", "look at 4"};
    const Calls closedAgain = {"look up /dev/x", "look at 3", "open 3", "close 3", "look at 4", "close 4"};
    const Calls notOpened = {"look up /dev/x", "look at 3", "open 3", "close 3"};
    Case cases[] = {
        {"the node checked", accepted, 0, 4, checkedThenOpened},
        {"a node refused is never opened", refused, ENOTTY, -1, {"look up /dev/x", "look at 3", "close 3"}},
        {"another inode opened", anotherInode, kNodeChanged, -1, closedAgain},
        {"another file system's node opened", anotherFileSystem, kNodeChanged, -1, closedAgain},
        {"another device opened", anotherDevice, kNodeChanged, -1, closedAgain},
        {"nothing at the path", missing, ENOENT, -1, {"look up /dev/x"}},
        {"the node may not be opened", denied, EACCES, -1, notOpened},
        {"no /proc to open it through", noProc, kNoProc, -1, notOpened},
    };
    for (Case& c : cases) {
        const CheckedNode node = openCheckedNode("/dev/x", isNull, 0, c.system);
        EXPECT_EQ(node.error, c.error) << c.what;
        EXPECT_EQ(node.fd, c.fd) << c.what;
        EXPECT_EQ(c.system.calls, c.calls) << c.what;
    }
}

// The real system calls, the path swapped by a stand-in between the check and the open: a link
// in a folder of the test's own, moved from /dev/null to a regular file (by rename, as an
// attacker would). /dev/null is opened, and the file is never opened at all (inotify would tell).
class SwappedBeforeTheOpen final : public NodeSystem {
public:
    SwappedBeforeTheOpen(std::string link, std::string file) : link_(std::move(link)), file_(std::move(file)) {}
    int lookUp(const std::string& path, int& pathFd) override { return linuxNodes().lookUp(path, pathFd); }
    int look(int fd, struct stat& node) override { return linuxNodes().look(fd, node); }
    int open(int pathFd, int extraFlags, int& fd) override {
        const std::string swapped = link_ + ".new";
        if (::symlink(file_.c_str(), swapped.c_str()) == 0 && std::rename(swapped.c_str(), link_.c_str()) == 0) {
            ++swaps;
        }
        return linuxNodes().open(pathFd, extraFlags, fd);
    }
    void close(int fd) override { linuxNodes().close(fd); }

    int swaps = 0;

private:
    std::string link_;
    std::string file_;
};

TEST(CheckedOpen, APathSwappedBetweenTheCheckAndTheOpenGetsTheNodeCheckedOpened) {
    char folder[] = "/tmp/saa1057-checked-open-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string here = folder;
    const std::string link = here + "/port";
    const std::string file = here + "/notes";
    std::fclose(std::fopen(file.c_str(), "w"));
    ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, file.c_str(), IN_OPEN), 0);

    SwappedBeforeTheOpen system(link, file);
    // With a tty's extra flag, which must reach the open.
    const CheckedNode node = openCheckedNode(link, isNull, O_NONBLOCK, system);
    EXPECT_EQ(system.swaps, 1);
    EXPECT_EQ(node.error, 0);
    ASSERT_GE(node.fd, 0);
    struct stat opened {};
    ASSERT_EQ(::fstat(node.fd, &opened), 0);
    EXPECT_TRUE(isNull(opened));
    EXPECT_EQ(::fcntl(node.fd, F_GETFL) & O_ACCMODE, O_RDWR);
    EXPECT_NE(::fcntl(node.fd, F_GETFL) & O_NONBLOCK, 0);
    char event[sizeof(inotify_event) + 256];
    EXPECT_EQ(::read(watch, event, sizeof event), -1) << "the file put in the checked node's place was opened";

    ::close(node.fd);
    ::close(watch);
    std::remove(link.c_str());
    std::remove(file.c_str());
    ::rmdir(folder);
}

}  // namespace
}  // namespace saa1057
