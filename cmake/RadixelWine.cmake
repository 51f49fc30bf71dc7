# A Windows build made on Linux runs its tests under wine, in a prefix of the build tree.
if(CMAKE_CROSSCOMPILING AND WIN32 AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(RADIXEL_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix
        CACHE PATH "The wine prefix the tests of the Windows build run in")
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${PROJECT_SOURCE_DIR}/tests/windows/wine-run.sh ${RADIXEL_WINEPREFIX})
    # Every test of the tree runs on one wineserver that lives from the first test to the last
    # (the fixture's tests are added in tests/CMakeLists.txt).
    set(RADIXEL_TEST_FIXTURES wineserver)
endif()
