# Cross-builds for 64-bit ARM Linux against Debian's multiarch arm64 packages (qt6-base-dev:arm64
# and the rest, installed beside the build machine's own, in /usr/lib/aarch64-linux-gnu), with
# the build machine's Qt tools (moc) and the target's programs run through qemu-user-static
# (the man pages read their --help). scripts/arm64-package.sh builds the arm64 package so.
include(${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu.cmake)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /)
