#!/usr/bin/env bash
# Start-up figure: the program from exec to its log-in dialog mapped, beside
# the floor of a bare Qt 6 program showing one dialog with Chinese text
# (bench_bare_dialog). Each is started RUNS times (default 8), alternating
# which goes first, after one warm-up start of each, on an Xvfb of its own
# without a window manager, with a fresh home folder and no session bus (an
# idle desktop-less machine). bench_map_timer takes the time from the exec to
# the MapNotify of the window titled "打开Vexlor数据文件" and the processor
# time used by then.
#
#     bench/startup/measure-startup.sh [BUILD_DIR [RUNS [PROGRAM]]]
#
# BUILD_DIR defaults to build/default; PROGRAM to BUILD_DIR/src/main/vexlor
# (give another build of the program to compare). WM=openbox runs the
# window manager on that Xvfb first.
#
# The home folder is fresh for each run of this script and the warm-up start
# fills it, so the timed starts are a user's everyday ones. FIRST_START=1 gives
# every start a home folder of its own: each is then a first start, which also
# creates the parameter database and the database engine's test file and
# registers the file type with the desktop.
#
# On a machine that others load, run it as `nice -n -15 bench/startup/...`
# (root): the display server, the window manager and both programs then get
# the processor before the other work, alike for the program and the floor.
#
# Instructions to the log-in dialog mapped (valgrind --tool=callgrind as the
# PROGRAM of bench_map_timer, MAP_TIMER_LIMIT=120), on this Xvfb set-up:
#   bare Qt dialog                                        97.0M
#   program, workbook writer linked at start             174.9M (1.80x)
#   writer's library opened at the first save            166.4M (1.72x)
#   start pictures read straight from resource bytes     164.9M (1.70x)
#   wait cursor drawn, not read from the cursor theme     157.8M (1.63x)
#   template panes left empty until a year file is open   148.2M (1.53x)
#   code page tables made at build time, not at start     144.0M (1.48x)
# The tree grew since; the same count later gave 155.8M (1.60x) beside 97.2M:
#   frame and splash painted once, not again by UpdateWindow;
#   splash mapped without the window manager; shell file
#   type written on a thread beside the start             147.5M (1.52x)
# (with openbox: 151.6M before, 147.6M after). Most of what these saved is wall
# time the count does not see: the desktop's file-type tools the start waited
# for (a first start's quarter second), and the display server's intake of the
# frame's second 5 MB picture.
# Wall time with openbox, the same tree before and after, 30 starts each in turn:
#   splash released without waiting for the server, wait notice
#   mapped without the window manager                      1.99x -> 1.84x
# (without a window manager 1.45x). The timer then walked each mapped frame's
# decorations with round trips, which the display server served beside the
# program's start; it now asks only the windows the manager took in. With it,
# the same binaries, 40 starts each in turn:
#   before the changes below                               1.83-1.88x
#   frame's picture memory touched on a thread while its
#   bars are built, at its size of the last run and handed
#   to the server at once; controls' colours read in place;
#   MDI area opaque                                        1.59-1.76x
# (noisy machine: the bare dialog's own median moves 0.089-0.111 s between
# sessions; without a window manager 1.50x -> 1.47x in one session). What the window manager adds is the
# maximised frame's first picture: about 5 MB of fresh memory (15-20 ms of
# page faults on a virtual machine, where each new page is dear, now spent on
# a thread beside the frame's building) and the server's own copy of it, which
# it made and filled after the frame's expose while the start waited (21 ms
# traced, now about 6 ms: the copies alone).
# Then, the same session, 24-30 starts each in turn:
#   windows in the default GUI font (one Chinese face
#   loaded, not three); fontconfig read on a thread
#   after the Qt application is made                       1.62-1.69x -> 1.57-1.60x
# Then, the same session (bare dialog 0.084-0.094 s), 24-30 starts each in turn:
#   frame's picture mapped by one madvise call and a read
#   a page on its thread (half the time of a write a page) 1.62x -> 1.56x
#   the start's 3 MB of heap mapped on a thread after the
#   Qt application is made                                 1.55x -> 1.48x
#   the waits for a window's exposure sleep until the
#   window system has news, not 2 ms at a time            1.44x -> 1.41x
# (page faults of the program to its log-in dialog 2,875 -> 2,156; the bare
# dialog makes about 1,750.) measure-startup.sh with openbox then gave
# 1.45-1.48x (30-40 starts), without a window manager 1.33x.
# A later tree, the machine shared (load average 40-60 on 8 cores), three runs
# of 24 starts each in turn with openbox: 1.40x, 1.54x, 1.39x (bare dialog
# 0.34-0.52 s); without a window manager 1.31x.
# What is left after the frame's expose is mostly the server's first read of
# the frame's 5 MB of shared memory (its pages mapped into the server, some
# 16 ms of its time here): the wait notice's cursor or map waits behind it.
# A bare maximised Qt window pays the same (32-40 ms at its first paint,
# about 1 ms for each later full repaint).
# Of the rest: Qt's font database and the frame's text before it is painted
# (the status bar's two pane widths 56M, most of it the font database and
# fallback fonts; the tab bar's first layout 17M, hinting its Chinese glyphs),
# the module panes' list windows (6M), and image plugins Qt's menu bar loads
# for its own icons (2.7M).
# Then the frame's paint was held until the log-in dialog has been painted, and
# the frame's picture no longer made ready beside the start (bench/startup/NOTES.md).
# measure-startup.sh with openbox, before -> after, each run 24 starts in turn:
#   idle machine                                   1.43-1.51x -> 1.26-1.34x
#   a release build -j8 beside (load average 6-10)  1.43x, 1.24x -> 1.15-1.33x (five runs)
#   the same build -j32 (load average 20-29)        1.46x -> 1.21x, 1.28x
# Per-step times of the start to its dialog are in bench/startup/NOTES.md.
set -euo pipefail
build=${1:-build/default}
runs=${2:-8}
program=${3:-$build/src/main/vexlor}
timer=$build/bench/bench_map_timer
bare=$build/bench/bench_bare_dialog
title="打开Vexlor数据文件"
for f in "$timer" "$bare" "$program"; do
  [ -x "$f" ] || { echo "missing $f (cmake --build --preset default --target bench_map_timer bench_bare_dialog vexlor)"; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=""
stop() {
  # Only the X server started here, by its id.
  if [ -n "${wm_pid:-}" ]; then kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap stop EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$work/run"
unset VEXLOR_HOME DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
# WM=openbox measures under a window manager, as a desktop user starts it.
wm_pid=""
if [ -n "${WM:-}" ]; then
  "$WM" --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
fi

# One start: "<wall> <cpu>" seconds; with FIRST_START=1 in an empty home folder.
start() {
  if [ "${FIRST_START:-0}" = 1 ]; then rm -rf "$HOME" && mkdir -p "$HOME"; fi
  "$timer" "$title" "$@" 2>>"$work/errors"
}

start "$bare" >/dev/null
start "$program" >/dev/null
: >"$work/bare" && : >"$work/program"
for i in $(seq "$runs"); do
  if [ $((i % 2)) -eq 1 ]; then
    start "$bare" >>"$work/bare"; start "$program" >>"$work/program"
  else
    start "$program" >>"$work/program"; start "$bare" >>"$work/bare"
  fi
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
bare_wall=$(cut -d' ' -f1 "$work/bare" | median)
bare_cpu=$(cut -d' ' -f2 "$work/bare" | median)
prog_wall=$(cut -d' ' -f1 "$work/program" | median)
prog_cpu=$(cut -d' ' -f2 "$work/program" | median)
echo "runs (wall s, cpu s): bare dialog | program"
paste -d'|' "$work/bare" "$work/program" | sed 's/|/ | /'
printf 'median bare dialog: %.3f s wall, %.2f s cpu\n' "$bare_wall" "$bare_cpu"
printf 'median program:     %.3f s wall, %.2f s cpu\n' "$prog_wall" "$prog_cpu"
awk -v p="$prog_wall" -v b="$bare_wall" 'BEGIN {printf "program / bare dialog: %.2fx\n", p / b}'
[ -s "$work/errors" ] && { echo "errors:"; cat "$work/errors"; }
exit 0
