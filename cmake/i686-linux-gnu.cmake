# Cross build for 32-bit x86 Linux (i386), with the x87 backend. The programs
# use the host's i386 multiarch libraries (libc6:i386, libstdc++6:i386), so
# they run natively where the kernel runs 32-bit code. Elsewhere configure
# with -DCMAKE_CROSSCOMPILING_EMULATOR=qemu-i386, without -L: under qemu-i386
# 7.2 with the cross sysroot's libc, fork() in the guest never returns.
set(PRUMER_CROSS_PROCESSOR i686)
set(PRUMER_CROSS_TRIPLET i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
