# Cross build for little-endian 64-bit POWER Linux (ppc64el), run under qemu-user.
set(PRUMER_CROSS_PROCESSOR ppc64le)
set(PRUMER_CROSS_TRIPLET powerpc64le-linux-gnu)
set(PRUMER_QEMU qemu-ppc64le)
set(PRUMER_QEMU_LOADER /lib64/ld64.so.2)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
