# Sourced by scripts/windows.sh: builds the third-party libraries for Windows from Debian's own
# source packages, at the versions of the host packages (the cross-built Qt must equal the host
# Qt, whose tools it uses). Each library goes to its own directory in the cache, named by the
# package version and a hash of everything that shapes the build; an existing directory is
# used as it is.
#   win_deps_build   sets gmp_prefix, gtest_prefix and qt_prefix

win_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
win_toolchain=$win_root/cmake/toolchains/mingw-w64-x86_64.cmake
win_cache=${RADIXEL_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/radixel/windows-deps}
win_jobs=${RADIXEL_JOBS:-$(nproc)}

. "$win_root/scripts/lib/debsource.sh"

# Which source package and version a host binary package was built from.
win_source_of() { # binary package
    dpkg-query -W -f='${source:Package} ${source:Version}\n' "$1"
}

# Unpacks a source package (patches applied) into a fresh directory and prints its path.
win_fetch_source() { # work directory, source package, version
    local work=$1 package=$2 version=$3
    mkdir -p "$work/dl"
    (cd "$work/dl" && apt-get source --download-only "$package=$version" >/dev/null)
    dpkg-source -x "$work"/dl/"${package}_${version#*:}.dsc" "$work/$package" >/dev/null
    echo "$work/$package"
}

win_hash() { sha256sum | cut -c1-12; }

# The compiler and the toolchain file go into every key: a new compiler rebuilds everything.
win_compiler_id() {
    { x86_64-w64-mingw32-g++-posix --version | head -n 1; cat "$win_toolchain"; } | win_hash
}

# Runs a build into "$cache/$name" unless it is there already; the build function gets the
# source directory and the prefix, and writes into a temporary prefix that is renamed at the
# end, so an interrupted build leaves nothing that looks finished.
win_cached_build() { # name, source package, version, build function
    local name=$1 package=$2 version=$3 build=$4 prefix=$win_cache/$1
    if [ -e "$prefix/.complete" ]; then
        echo "windows: $name from the cache"
        return 0
    fi
    echo "windows: building $name"
    local work start=$SECONDS
    work=$(mktemp -d "${TMPDIR:-/tmp}/windows-deps.XXXXXX")
    rm -rf "$prefix.part"
    mkdir -p "$prefix.part"
    local source
    source=$(win_fetch_source "$work" "$package" "$version")
    if ! (cd "$source" && "$build" "$source" "$prefix.part" "$prefix") >"$work/build.log" 2>&1; then
        tail -n 60 "$work/build.log" >&2
        echo "windows: building $name failed; the log is $work/build.log" >&2
        return 1
    fi
    touch "$prefix.part/.complete"
    rm -rf "$prefix"
    mv "$prefix.part" "$prefix"
    rm -rf "$work"
    echo "windows: built $name in $((SECONDS - start)) s"
}

# GMP with its C++ interface, static. Debian's source lacks doc/ (the manual is non-free),
# but the generated configure and Makefile.in still name it.
win_gmp_options="--host=x86_64-w64-mingw32 --enable-cxx --enable-static --disable-shared"
win_build_gmp() { # source, install prefix, final prefix
    sed -i -e 's| doc/Makefile||' configure
    sed -i -e 's/^\(SUBDIRS = .*\) doc$/\1/' Makefile.in
    # shellcheck disable=SC2086
    ./configure $win_gmp_options --prefix="$3" \
        CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix CFLAGS=-O2 CXXFLAGS=-O2
    make -j"$win_jobs"
    make install prefix="$2"
    # The .pc files and libtool archives name the final prefix, where the build is renamed to.
}

win_gtest_options="-DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -DCMAKE_BUILD_TYPE=Release"
win_build_gtest() { # source, install prefix
    # shellcheck disable=SC2086
    cmake -S "$1" -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$win_toolchain" \
        -DCMAKE_INSTALL_PREFIX="$2" $win_gtest_options
    cmake --build build -j"$win_jobs"
    cmake --install build
}

# qtbase, static and minimal: widgets, print support (the "Решение" window prints and writes
# PDF) and the network module's local sockets; Windows' own platform plugin and the offscreen
# one the tests use. Qt SVG, a module of its own, is built on it into the same prefix when its
# source is at hand (win_qtsvg_source).
win_qt_options="-static -release -optimize-size -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-feature-vulkan -no-openssl -no-zstd -no-glib
    -no-feature-sql -no-feature-xml -no-feature-concurrent
    -no-feature-tabletevent -no-feature-direct2d1_1
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion"
# Debian keeps the host Qt's CMake packages under the multiarch directory, where a search from
# the prefix /usr alone does not look when the target is Windows.
win_qt_host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
win_build_qt() { # source, install prefix
    # shellcheck disable=SC2086
    ./configure -prefix "$2" -qt-host-path /usr -xplatform win32-g++ $win_qt_options \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$win_toolchain" -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
        -DQT_HOST_PATH_CMAKE_DIR="$win_qt_host_cmake" &&
        cmake --build . --parallel "$win_jobs" &&
        cmake --install . &&
        { [ -z "$win_qtsvg_source" ] || win_build_qtsvg "$2"; }
}

# Qt SVG, configured by the Qt just installed, into its prefix.
win_build_qtsvg() { # Qt prefix
    mkdir -p "$win_qtsvg_work/build" && (
        cd "$win_qtsvg_work/build" &&
            "$1/bin/qt-configure-module" "$win_qtsvg_source" -- -G Ninja &&
            cmake --build . --parallel "$win_jobs" &&
            cmake --install .
    )
}

# Qt SVG's source at the host's version, fetched up front since the Qt build's key depends on
# it: an archive without it gives a Qt without SVG, and a Windows build that saves no SVG.
win_fetch_qtsvg() {
    local version
    read -r _ version < <(win_source_of qt6-svg-dev)
    win_qtsvg_work=$(mktemp -d "${TMPDIR:-/tmp}/windows-qtsvg.XXXXXX")
    win_qtsvg_source=$(win_fetch_source "$win_qtsvg_work" qt6-svg "$version" 2>"$win_qtsvg_work/fetch.log")
    if [ -f "$win_qtsvg_source/CMakeLists.txt" ]; then
        win_qt_modules="qtbase qtsvg-$version"
    else
        win_qtsvg_source=""
        win_qt_modules="qtbase"
        echo "windows: the archive has no source of qt6-svg $version; the Windows build saves no SVG" >&2
        tail -n 3 "$win_qtsvg_work/fetch.log" >&2
    fi
}

win_deps_build() {
    ensure_deb_src
    mkdir -p "$win_cache"
    local compiler gmp gtest qt
    compiler=$(win_compiler_id)
    read -r _ gmp < <(win_source_of libgmp-dev)
    read -r _ gtest < <(win_source_of libgtest-dev)
    read -r _ qt < <(win_source_of qt6-base-dev)
    win_fetch_qtsvg
    local gmp_key gtest_key qt_key
    gmp_key=$(echo "$compiler $win_gmp_options $(declare -f win_build_gmp)" | win_hash)
    gtest_key=$(echo "$compiler $win_gtest_options $(declare -f win_build_gtest)" | win_hash)
    qt_key=$(echo "$compiler $win_qt_options $win_qt_modules $(declare -f win_build_qt win_build_qtsvg)" | win_hash)
    gmp_prefix=$win_cache/gmp-${gmp#*:}-$gmp_key
    gtest_prefix=$win_cache/googletest-$gtest-$gtest_key
    qt_prefix=$win_cache/qt-$qt-$qt_key
    # Qt takes longest: it builds while the others do.
    win_cached_build "$(basename "$qt_prefix")" qt6-base "$qt" win_build_qt &
    local qt_pid=$!
    win_cached_build "$(basename "$gmp_prefix")" gmp "$gmp" win_build_gmp
    win_cached_build "$(basename "$gtest_prefix")" googletest "$gtest" win_build_gtest
    local built=0
    wait "$qt_pid" || built=$?
    rm -rf "$win_qtsvg_work"
    return "$built"
}
