# Cross build for 32-bit ARM Linux (armhf), run under qemu-user.
set(PRUMER_CROSS_PROCESSOR arm)
set(PRUMER_CROSS_TRIPLET arm-linux-gnueabihf)
set(PRUMER_QEMU qemu-arm)
set(PRUMER_QEMU_LOADER /lib/ld-linux-armhf.so.3)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
