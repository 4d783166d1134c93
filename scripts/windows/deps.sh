# Sourced by the Windows scripts: the cross toolchain, Qt and RtMidi for MinGW-w64, in a cache
# folder outside the checkout (TOVIN_WINDOWS_CACHE, default ~/.cache/tovin-windows) so that a
# clean clone does not make them again. Sets TOVIN_WINDOWS_DEPS to the folder holding qt6-mingw/
# and rtmidi/, and the runtime DLLs the programs need beside them.
#
# Qt: the archive named by TOVIN_QT_MINGW_ARCHIVE (checked against qt-mingw.sha256) is unpacked;
# without it Qt is built from Debian's source by build-qt-mingw.sh (25-35 minutes on two cores).
# RtMidi: Debian's source of the packaged version, built static for WinMM (about a minute).

windows_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
windows_cache=${TOVIN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tovin-windows}
qt_version=6.4.2
rtmidi_version=5.0.0

windows_toolchain() {
  "$windows_root/scripts/install-deps" mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    wine wine64 nsis xz-utils dpkg-dev
}

# Debian's source packages from the archive the binary ones come from.
enable_debian_sources() {
  if grep -rqs '^Types: deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "Debian's source packages are not enabled; run as root once to enable them" >&2
    exit 1
  fi
  local uri
  uri=$(grep -h -m1 '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | awk '{print $2}')
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "${uri:-http://deb.debian.org/debian}" > /etc/apt/sources.list.d/bookworm-src.sources
  apt-get update -qq
}

windows_qt() {
  local expected folder
  expected=$(cat "$windows_root/scripts/windows/qt-mingw.sha256")
  folder="$windows_cache/qt-$qt_version-${expected:0:12}"
  if [ -f "$folder/.complete" ]; then
    echo "$folder"
    return
  fi
  rm -rf "$folder" && mkdir -p "$folder"
  if [ -n "${TOVIN_QT_MINGW_ARCHIVE:-}" ]; then
    local actual
    actual=$(sha256sum "$TOVIN_QT_MINGW_ARCHIVE" | cut -d' ' -f1)
    if [ "$actual" != "$expected" ]; then
      echo "$TOVIN_QT_MINGW_ARCHIVE: checksum $actual, expected $expected" >&2
      exit 1
    fi
    tar -C "$folder" -xJf "$TOVIN_QT_MINGW_ARCHIVE"
  else
    echo "Building Qt $qt_version for MinGW-w64 from Debian's source (25-35 minutes) into $folder" >&2
    enable_debian_sources >&2
    WORK="$windows_cache/qt-build" "$windows_root/scripts/windows/build-qt-mingw.sh" "$folder/qt6-mingw" >&2
    rm -rf "$windows_cache/qt-build"
  fi
  touch "$folder/.complete"
  echo "$folder"
}

windows_rtmidi() {
  local folder="$windows_cache/rtmidi-$rtmidi_version-winmm"
  if [ -f "$folder/.complete" ]; then
    echo "$folder"
    return
  fi
  rm -rf "$folder" "$windows_cache/rtmidi-src"
  mkdir -p "$windows_cache/rtmidi-src"
  enable_debian_sources >&2
  (cd "$windows_cache/rtmidi-src" && apt-get source -qq --download-only "rtmidi=$rtmidi_version*" >&2 2>/dev/null ||
    apt-get source -qq --download-only rtmidi >&2)
  tar -C "$windows_cache/rtmidi-src" -xzf "$windows_cache"/rtmidi-src/rtmidi_"$rtmidi_version".orig.tar.gz
  local source="$windows_cache/rtmidi-src/rtmidi-$rtmidi_version"
  # Linked into Tessarine.dll, whose exports are its own: RtMidi's classes are not exported.
  sed -i '/target_compile_definitions(rtmidi PRIVATE RTMIDI_EXPORT)/d' "$source/CMakeLists.txt"
  cmake -S "$source" -B "$source/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$windows_root/cmake/toolchains/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DRTMIDI_API_WINMM=ON -DRTMIDI_API_JACK=OFF -DRTMIDI_BUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX="$folder" >&2
  cmake --build "$source/build" >&2
  cmake --install "$source/build" >&2
  rm -rf "$windows_cache/rtmidi-src"
  touch "$folder/.complete"
  echo "$folder"
}

# qt6-mingw/, rtmidi/ and runtime/ (the MinGW runtime DLLs) in one folder for the preset.
windows_deps() {
  local qt rtmidi deps
  qt=$(windows_qt)
  rtmidi=$(windows_rtmidi)
  deps="$windows_cache/deps"
  mkdir -p "$deps/runtime"
  ln -sfn "$qt/qt6-mingw" "$deps/qt6-mingw"
  ln -sfn "$rtmidi" "$deps/rtmidi"
  cp -u /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libgcc_s_seh-1.dll \
    /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libstdc++-6.dll \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$deps/runtime/"
  export TOVIN_WINDOWS_DEPS="$deps"
}
