# Cross build for IBM Z Linux (s390x), big-endian, run under qemu-user.
set(PRUMER_CROSS_PROCESSOR s390x)
set(PRUMER_CROSS_TRIPLET s390x-linux-gnu)
set(PRUMER_QEMU qemu-s390x)
set(PRUMER_QEMU_LOADER /lib/ld64.so.1)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
