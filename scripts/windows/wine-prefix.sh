# Sourced by the Windows scripts: a Wine prefix of the project's own, made afresh, whose user
# folders (Documents, AppData, Desktop) are real folders inside it instead of links into the
# user's home, and a Wine server kept running while the suite runs (each program then starts in
# well under a second).

windows_wine_prefix() {
  export TOVIN_WINEPREFIX=$1
  # A server left by an earlier run would outlive its removed prefix.
  [ -d "$TOVIN_WINEPREFIX" ] && WINEPREFIX=$TOVIN_WINEPREFIX wineserver -k 2>/dev/null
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
  # Windows has Arial; Wine here has Liberation Sans, drawn to the same metrics, as Linux uses
  # (the font files in the system's folder also for Qt's offscreen platform, which reads them there).
  cp /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f >/dev/null 2>&1
  # The server of those steps lingers; one that stays is started once it has gone.
  wineserver -w
  wineserver -p
  # Wine's services start with the first program and keep its output open: started here with
  # none, a test's output ends when the test does (CTest waits for that end).
  wine cmd /c exit </dev/null >/dev/null 2>&1
}

windows_wine_stop() {
  WINEPREFIX=$TOVIN_WINEPREFIX wineserver -k 2>/dev/null || true
}
