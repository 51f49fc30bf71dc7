# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# libstdc++'s std::thread and std::mutex need). Used for the third-party libraries and for
# Radixel itself; scripts/windows.sh passes the prefixes of the built libraries in
# CMAKE_PREFIX_PATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RADIXEL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RADIXEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RADIXEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${RADIXEL_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${RADIXEL_MINGW_TRIPLET}-gcc-ar-posix)
set(CMAKE_RANLIB ${RADIXEL_MINGW_TRIPLET}-gcc-ranlib-posix)

# The programs carry their C++ runtime and the thread library, so the zip needs no DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_FIND_ROOT_PATH /usr/${RADIXEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages both ways: the cross-built Qt takes its tools (moc, uic, rcc) from the host's Qt.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# The built libraries live in their own prefixes outside the sysroot; the find commands may
# look there too.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})

# Debian's wrapper looks in the mingw-w64 sysroot instead of the host's .pc files; the prefixes
# in CMAKE_PREFIX_PATH come first.
set(PKG_CONFIG_EXECUTABLE ${RADIXEL_MINGW_TRIPLET}-pkg-config)
