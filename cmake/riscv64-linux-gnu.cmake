# Cross build for 64-bit RISC-V Linux, run under qemu-user.
set(PRUMER_CROSS_PROCESSOR riscv64)
set(PRUMER_CROSS_TRIPLET riscv64-linux-gnu)
set(PRUMER_QEMU qemu-riscv64)
set(PRUMER_QEMU_LOADER /lib/ld-linux-riscv64-lp64d.so.1)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
