# Cross build for 64-bit ARM Linux, run under qemu-user: a machine without x87.
set(PRUMER_CROSS_PROCESSOR aarch64)
set(PRUMER_CROSS_TRIPLET aarch64-linux-gnu)
set(PRUMER_QEMU qemu-aarch64)
set(PRUMER_QEMU_LOADER /lib/ld-linux-aarch64.so.1)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
