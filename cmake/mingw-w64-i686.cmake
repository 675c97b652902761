# Cross-builds for 32-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-i686-posix):
#   cmake -S . -B build-windows32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
#         -DSAA1057_PANEL=OFF -DSAA1057_TESTS=OFF -DSAA1057_BENCH=OFF
set(mingw_machine i686)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
