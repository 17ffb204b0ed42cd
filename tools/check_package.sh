#!/usr/bin/env bash
# Builds the Debian packages (lindar, lindar-pbxsim) in a release build and
# checks them: their files and metadata, then the installed program started
# under Xvfb against the installed stand-in exchange on loopback, logging in
# and dialling a tel: link handed over by a second start; last, that removing
# the packages leaves nothing in /usr.
#   tools/check_package.sh [BUILD_DIR]        (default build-pkg)
# As root the packages are installed with dpkg -i and removed again (CI runs on
# a throw-away machine); otherwise, or with LINDAR_PACKAGE_CHECK=extract, they
# are unpacked into a temporary root and run from there.
#   LINDAR_PACKAGE_SHOTS=DIR   screenshots of the running program into DIR
#   LINDAR_JOBS=N              build jobs (all processors)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

# The part that runs inside Xvfb: tools/check_package.sh --inside BIN DATA SIMLOG SHOTS
if [ "${1:-}" = "--inside" ]; then
  BIN="$2" DATA="$3" SIMLOG="$4" SHOTS="$5"
  # wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds.
  wait_for() {
    local seconds="$1" what="$2"
    shift 2
    local end=$((SECONDS + seconds))
    until "$@"; do
      if ((SECONDS >= end)); then
        echo "check_package: timed out waiting for $what" >&2
        return 1
      fi
      sleep 0.2
    done
  }
  shot() { [ -z "$SHOTS" ] || import -window root "$SHOTS/$1.png"; }
  "$BIN/lindar" >"$(dirname "$SIMLOG")/lindar.out" 2>&1 &
  LINDAR=$!
  # On a failure the program is ended before its folders are removed: it writes its settings as it ends.
  stop_lindar() {
    kill -TERM "$LINDAR" 2>/dev/null || return 0
    wait_for 20 "the program to end" bash -c "! kill -0 $LINDAR 2>/dev/null" || kill -KILL "$LINDAR" 2>/dev/null
    wait "$LINDAR" 2>/dev/null || true
  }
  trap stop_lindar EXIT
  wait_for 60 "the login in XML.trc" grep -qs '<ans Type="OPEN" Ret="OK"' "$DATA/XML.trc"
  wait_for 20 "the line's state" grep -q '>> <ans Type="STATE"' "$SIMLOG"
  sleep 1 # the face drawn, for the picture
  shot logged-in
  # A second start hands the link over to the running program and ends.
  timeout 30 "$BIN/lindar" tel:22
  wait_for 20 "the dial at the exchange" grep -q '<< <req Type="COMM" Handle="[0-9]*" Act="DIAL" Num="22"' "$SIMLOG"
  wait_for 20 "the dialled line's answer" grep -q '>> <ans Type="DIAL"' "$SIMLOG"
  sleep 1
  shot dialled
  # The installed program is on the session bus (a private one) with the call's party.
  party="$(dbus-send --session --print-reply=literal --reply-timeout=5000 --dest=cz.k7varnostel.Lindar \
    /cz/k7varnostel/Lindar org.freedesktop.DBus.Properties.Get string:cz.k7varnostel.Lindar string:PartyNumber)"
  [[ "$party" =~ ^[[:space:]]*variant[[:space:]]+22[[:space:]]*$ ]] || { echo "check_package: PartyNumber on the bus is '$party'" >&2; exit 1; }
  # A link with more than dial characters is refused before anything starts.
  set +e
  timeout 30 "$BIN/lindar" 'tel:22;ext=1' 2>/dev/null
  refused=$?
  set -e
  [ "$refused" = 2 ] || { echo "check_package: a bad link ended with $refused, not 2" >&2; exit 1; }
  kill -TERM "$LINDAR"
  wait_for 20 "the program to end" bash -c "! kill -0 $LINDAR 2>/dev/null"
  trap - EXIT
  ended=0
  wait "$LINDAR" || ended=$?
  [ "$ended" = 0 ] || { echo "check_package: lindar ended with $ended" >&2; exit 1; }
  wait_for 10 "the session's close" grep -q '<< <req Type="CLOSE"' "$SIMLOG"
  exit 0
fi

BUILD="${1:-build-pkg}"
JOBS="${LINDAR_JOBS:-$(nproc)}"
fail() {
  echo "check_package: $*" >&2
  exit 1
}

# A release build for /usr with Debian's hardening flags; tests and benchmarks are not needed.
if [ ! -f "$BUILD/build.ninja" ]; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  # The build type gives the optimisation; debug information would be stripped anyway;
  # the about box shows the build's __DATE__, which -Wdate-time would make an error.
  CXXFLAGS="$(DEB_CPPFLAGS_MAINT_STRIP=-Wdate-time dpkg-buildflags --get CPPFLAGS) $(DEB_CXXFLAGS_MAINT_STRIP='-g -O2' dpkg-buildflags --get CXXFLAGS)" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DLINDAR_TESTS=OFF -DLINDAR_BENCH=OFF -DLINDAR_WERROR=ON >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS"
BUILD_ABS="$(cd "$BUILD" && pwd)"
rm -rf "$BUILD/packages"
cpack --config "$BUILD/CPackConfig.cmake" -B "$BUILD_ABS/packages" >/dev/null
DEB_APP="$(ls "$BUILD"/packages/lindar_*.deb)"
DEB_SIM="$(ls "$BUILD"/packages/lindar-pbxsim_*.deb)"
echo "Packages: $DEB_APP $DEB_SIM"

TMP="$(mktemp -d -t lindar-package.XXXXXX)"
INSTALLED=0
cleanup() {
  if [ "$INSTALLED" = 1 ]; then dpkg --purge lindar lindar-pbxsim >/dev/null 2>&1 || true; fi
  [ -z "${SIM:-}" ] || kill "$SIM" 2>/dev/null || true
  rm -rf "$TMP"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The packages' files and metadata, from an unpacked copy.
for deb in "$DEB_APP" "$DEB_SIM"; do dpkg-deb -x "$deb" "$TMP/unpacked"; done
U="$TMP/unpacked"
for path in usr/bin/lindar usr/bin/lindar-pbxsim usr/share/lindar/LindarLg.eng usr/share/lindar/lindar.inx \
  usr/share/lindar/Torvdeng.html usr/share/lindar/Sounds/Ring.wav usr/share/lindar/Skins/Entry.skn \
  usr/share/lindar/Scenarios/demo.ini usr/share/applications/cz.k7varnostel.Lindar.desktop \
  usr/share/metainfo/cz.k7varnostel.Lindar.metainfo.xml \
  usr/share/dbus-1/interfaces/cz.k7varnostel.Lindar.xml \
  usr/share/icons/hicolor/scalable/apps/cz.k7varnostel.Lindar.svg \
  usr/share/man/man1/lindar.1.gz usr/share/man/man1/lindar-pbxsim.1.gz \
  usr/share/doc/lindar/copyright usr/share/doc/lindar-pbxsim/copyright; do
  [ -e "$U/$path" ] || fail "the packages lack /$path"
done
for size in 16 24 32 48 64 128 256; do
  png="$U/usr/share/icons/hicolor/${size}x${size}/apps/cz.k7varnostel.Lindar.png"
  [ -f "$png" ] || fail "the packages lack the ${size}x${size} icon"
  [ "$(identify -format '%m %wx%h' "$png")" = "PNG ${size}x${size}" ] || fail "$png: $(identify "$png")"
done
# The program loads its print library from the installation folder; the file
# itself lies with the architecture's files.
print_lib="$(readlink -f "$U/usr/share/lindar/libLindarPrint.so")"
case "$print_lib" in
"$U"/usr/lib/*/libLindarPrint.so)
  readelf -h "$print_lib" | grep -q 'Type: *DYN' || fail "$print_lib is no shared library" ;;
*) fail "the installation folder's libLindarPrint.so resolves to ${print_lib:-nothing}" ;;
esac
! grep -rlF "$BUILD_ABS" "$U" || fail "these files name the build folder"
! grep -rlF "$ROOT/" "$U/usr/bin" "$U/usr/lib" || fail "these files name the source folder"
dpkg-deb -f "$DEB_APP" Depends | grep -q 'libqt6widgets6' || fail "lindar's Depends lack Qt: $(dpkg-deb -f "$DEB_APP" Depends)"
dpkg-deb -f "$DEB_SIM" Depends | grep -q 'libqt6network6' || fail "lindar-pbxsim's Depends lack Qt"
desktop-file-validate "$U/usr/share/applications/cz.k7varnostel.Lindar.desktop"
# The desktop's own index of the entry names it the handler of both link schemes.
update-desktop-database "$U/usr/share/applications"
for scheme in tel callto; do
  grep -qx "x-scheme-handler/$scheme=cz.k7varnostel.Lindar.desktop;" "$U/usr/share/applications/mimeinfo.cache" ||
    fail "the desktop entry does not handle $scheme: links"
done
appstreamcli validate --no-net "$U/usr/share/metainfo/cz.k7varnostel.Lindar.metainfo.xml" >/dev/null
for page in "$U"/usr/share/man/man1/*.1.gz; do
  warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$page: $warnings"
  lexgrog "$page" >/dev/null || fail "$page has no NAME line whatis can read"
done

# Installed as root (CI), else unpacked; either way the program runs from where the package put it.
MODE="${LINDAR_PACKAGE_CHECK:-}"
if [ -z "$MODE" ]; then
  if [ "$(id -u)" = 0 ]; then MODE=install; else MODE=extract; fi
fi
case "$MODE" in
install)
  if dpkg-query -W -f='${Status}' lindar lindar-pbxsim 2>/dev/null | grep -q 'ok installed'; then
    fail "lindar is installed on this machine already; remove it, or run with LINDAR_PACKAGE_CHECK=extract"
  fi
  find /usr -xdev | sort >"$TMP/usr-before"
  INSTALLED=1
  dpkg -i "$DEB_APP" "$DEB_SIM" >"$TMP/dpkg.log" 2>&1 || { cat "$TMP/dpkg.log"; fail "dpkg -i failed"; }
  PREFIX=/usr
  ;;
extract) PREFIX="$U/usr" ;;
*) fail "LINDAR_PACKAGE_CHECK is install or extract, not $MODE" ;;
esac
echo "Running the packaged program ($MODE) from $PREFIX/bin"

# A fresh user: everything under the temporary folder, and a session bus of its own.
export HOME="$TMP/home" XDG_DATA_HOME="$TMP/home/data" XDG_CONFIG_HOME="$TMP/home/config"
export XDG_CACHE_HOME="$TMP/home/cache" XDG_RUNTIME_DIR="$TMP/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS LINDAR_INSTALL_DIR QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb

SIMLOG="$TMP/pbxsim.log"
"$PREFIX/bin/lindar-pbxsim" --scenario "$PREFIX/share/lindar/Scenarios/demo.ini" --address 127.0.0.1 \
  --port 0 --search-listen 127.255.255.255 --search-port 0 </dev/null >"$SIMLOG" 2>&1 &
SIM=$!
for _ in $(seq 100); do
  grep -q '^lindar-pbxsim on ' "$SIMLOG" && break
  kill -0 "$SIM" 2>/dev/null || break
  sleep 0.1
done
PORT="$(sed -n 's/^lindar-pbxsim on 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$SIMLOG")"
[ -n "$PORT" ] || { cat "$SIMLOG"; fail "the stand-in exchange did not start"; }

DATA="$XDG_DATA_HOME/K7 Varnostel a.s./Torva Lindar/Lindar"
mkdir -p "$DATA" && chmod 700 "$DATA"
cat >"$DATA/lindar.ini" <<INI
[TCP]
IP=127.0.0.1
Port=$PORT
Broadcast=127.255.255.255
[USR]
User=demo
Pass=1234
Line=21
Type=PBX
AutoLogin=1
[XML]
Trace=1
[Main]
Trace=1
INI
chmod 600 "$DATA/lindar.ini"
# The bus starts no services: no keyring to ask for the login password, which stays in the settings.
cat >"$TMP/bus.conf" <<'BUS'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
BUS
SHOTS="${LINDAR_PACKAGE_SHOTS:-}"
[ -z "$SHOTS" ] || mkdir -p "$SHOTS"
timeout 180 xvfb-run -a -s '-screen 0 1280x900x24' dbus-run-session --config-file="$TMP/bus.conf" -- "$ROOT/tools/check_package.sh" --inside \
  "$PREFIX/bin" "$DATA" "$SIMLOG" "$SHOTS" ||
  {
    echo "--- lindar-pbxsim:" && tail -20 "$SIMLOG"
    echo "--- lindar:" && cat "$TMP/lindar.out"
    fail "the packaged program did not log in and dial"
  }
# The program found its installation folder: the user's copy of the skins came from it.
ls "$DATA/Skins/"*.skn >/dev/null 2>&1 || fail "the program made no copy of the installed skins"
kill "$SIM" 2>/dev/null || true
wait "$SIM" 2>/dev/null || true
SIM=

if [ "$MODE" = install ]; then
  dpkg --purge lindar lindar-pbxsim >"$TMP/dpkg.log" 2>&1 || { cat "$TMP/dpkg.log"; fail "dpkg --purge failed"; }
  INSTALLED=0
  find /usr -xdev | sort >"$TMP/usr-after"
  # Caches that the desktop's triggers rebuild are not the packages' files.
  left="$(comm -13 "$TMP/usr-before" "$TMP/usr-after" | grep -Ev '/(mimeinfo|icon-theme)\.cache$' || true)"
  [ -z "$left" ] || fail "removing the packages left in /usr: $left"
  echo "Installed, ran and removed cleanly."
else
  echo "Unpacked and ran cleanly."
fi
