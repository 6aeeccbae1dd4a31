#!/usr/bin/env bash
# Nothing bench_exit starts outlives it. The bench is killed with -9 while the
# program it started shows its log-in dialog, while the bare program shows its
# window, and (when strace is installed) while the program shows its log-in
# dialog under strace: then no process of the run may be left, no window of it
# on the display, and nothing in its TMPDIR.
#
# A process belongs to a run when its environment holds the run's TMPDIR, which
# everything the bench starts inherits. The test runs its own X server (Xvfb)
# with a window manager (openbox), as the bench needs for its keys.
#
# Usage: exit-bench-kill-test.sh <folder of the bench binaries>
set -u

bin=${1:?the folder of the bench binaries}
for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "$bin/bench_exit" ] || { echo "skipped: bench_exit is not built"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vexlor-exit-bench-test.XXXXXX") || exit 1
xvfb="" wm="" bench=""
. "$(dirname "${BASH_SOURCE[0]}")/../support/test-lib.sh"

# The processes whose environment names the folder as their TMPDIR.
run_processes() {
  grep -lzxF "TMPDIR=$1" /proc/[0-9]*/environ 2>/dev/null | sed 's|^/proc/||; s|/environ$||'
}
# Only what this test started: the bench, what the bench's run left, the X server and its window manager.
cleanup() {
  local p t
  [ -n "$bench" ] && kill -9 "$bench" 2>/dev/null
  for t in "$work"/t*; do
    [ -d "$t" ] || continue
    for p in $(run_processes "$t"); do kill -9 "$p" 2>/dev/null; done
  done
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for '[ -s "$work/display" ]' 20 || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
# The window manager is up once it announces itself on the root window; one that ended on its
# way up (seen once on a loaded machine) is started a second time, and its log shown if that fails too.
wm_up() { wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' 30; }
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm=$!
if ! wm_up; then
  kill -0 "$wm" 2>/dev/null || { openbox --sm-disable >>"$work/wm.log" 2>&1 & wm=$!; }
  wm_up || { echo "openbox did not start" >&2; cat "$work/wm.log" >&2; exit 1; }
fi
unset EXIT_FLUSH_DELAY_MS EXIT_SHARED_FLUSH_DELAY_MS EXIT_PROGRAM

i=0
# Starts the bench (with the environment given), kills it with -9 once the window is shown, and checks.
kill_at() {
  local what=$1 pattern=$2 t
  shift 2
  i=$((i + 1))
  t=$work/t$i
  mkdir "$t"
  env "$@" TMPDIR="$t" "$bin/bench_exit" >"$work/log$i" 2>&1 &
  bench=$!
  if ! wait_for "shown '$pattern'" 120; then
    fail "$what: the window never came"
    tail -5 "$work/log$i" >&2
    return
  fi
  [ -n "$(run_processes "$t")" ] || fail "$what: no process of the run was seen"
  kill -9 "$bench"
  wait "$bench" 2>/dev/null
  bench=""
  if ! wait_for '[ -z "$(run_processes "$t")" ]' 10; then
    fail "$what: a kill -9 of the bench left running: $(ps -o args= -p "$(run_processes "$t" | paste -sd,)")"
    for p in $(run_processes "$t"); do kill -9 "$p" 2>/dev/null; done
  fi
  wait_for "! shown '$pattern'" 10 || fail "$what: its window stays on the display"
  wait_for '[ -z "$(left "$t")" ]' 20 || fail "$what: a kill -9 of the bench left: $(left "$t")"
}

kill_at "the program at its log-in" '^打开Vexlor数据文件$'
# The bare program comes after the program's first exit.
kill_at "the bare program" '^Vexlor退出对照$'
if command -v strace >/dev/null && command -v setpriv >/dev/null; then
  kill_at "the program under strace" '^打开Vexlor数据文件$' EXIT_SHARED_FLUSH_DELAY_MS=1
else
  echo "the run under strace is left out: strace or setpriv is not installed"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "a kill -9 of bench_exit leaves no process, window or file"
