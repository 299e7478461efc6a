# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Arm (Raspberry Pi OS, Debian arm64) on an amd64 Debian with
# crossbuild-essential-arm64 and the :arm64 development packages (tools/cross-test installs
# them). Qt's moc, rcc and uic are the build machine's own (qt6-base-dev-tools); the programs
# built here run under qemu-aarch64, which finds their libraries in Debian's multiarch root.
#   cmake -S . -B build-arm64 --toolchain tools/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Also the package's architecture: packaging/CMakeLists.txt has dpkg-architecture translate it (arm64).
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
set(QT_HOST_PATH /usr CACHE PATH "where the build machine's Qt tools are")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
