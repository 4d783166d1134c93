# Sourced by the Windows scripts: a Wine prefix of the project's own, made afresh, whose user
# folders (Documents, AppData, Desktop) are real folders inside it instead of links into the
# user's home, and a Wine server kept running while the suite runs (each program then starts in
# well under a second).

windows_wine_prefix() {
  export TOVIN_WINEPREFIX=$1
  rm -rf "$TOVIN_WINEPREFIX"
  mkdir -p "$TOVIN_WINEPREFIX/home"
  export WINEPREFIX=$TOVIN_WINEPREFIX HOME=$TOVIN_WINEPREFIX/home WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  timeout 120 wineboot --init >/dev/null 2>&1
  local user
  for user in "$WINEPREFIX"/drive_c/users/*; do
    [ "$(basename "$user")" = Public ] && continue
    for folder in Documents Desktop Downloads Music Pictures Videos Templates; do
      if [ -L "$user/$folder" ]; then
        rm "$user/$folder" && mkdir -p "$user/$folder"
      fi
    done
  done
  wineserver -p
}

windows_wine_stop() {
  WINEPREFIX=$TOVIN_WINEPREFIX wineserver -k 2>/dev/null || true
}
