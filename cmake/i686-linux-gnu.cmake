# Cross build for 32-bit x86 Linux (i386), with the x87 backend. The programs
# use the host's i386 multiarch libraries (libc6:i386, libstdc++6:i386), so
# they run natively where the kernel runs 32-bit code. Elsewhere configure
# with -DCMAKE_CROSSCOMPILING_EMULATOR=qemu-i386, without -L: under qemu-i386
# 7.2 with the cross sysroot's libc, fork() in the guest never returns.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
