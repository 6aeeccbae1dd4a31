#!/usr/bin/env bash
# The first week of a new user, end to end, through the real program's windows.
#
# How to run it by hand:
#
#     tests/e2e/run-e2e.sh build/default
#
# It starts build/default/src/main/vexlor with a fresh home folder (HOME, XDG_* and VEXLOR_HOME in a
# temporary folder), drives it by keyboard and mouse with xdotool, and checks what the program wrote:
# the year file (read with the sqlite3 shell and the build's JET collation extension), its operation
# log, the PDF files it printed (pdftotext) and the backup sets. Without DISPLAY it starts its own Xvfb
# with openbox and ends both by their ids; with DISPLAY set it uses that display, which should be a
# screen of 1366x768 (CI's, a small laptop's) or larger with a window manager and nothing else of
# yours on it (the program's frame opens maximised and some places are clicked relative to its windows).
#
# The run, in order: the year file is created from the log-in dialog and logged in to as the
# administrator 101, who adds operator 103 with the review right, moves the first business month's
# start and selects the ledger's module tab; operator 102 adds 1001, 1002 with 1002-1 and 1002-2, 4001
# and 6602, enters balanced opening balances, on the cashier book's tab adds a cash account and
# saves and prints a day's record there, and saves three vouchers, one of them over both
# sub-accounts; operator 103 logs in while 102's last voucher is still open, reviews the vouchers and
# prints them, closes month 1, opens the balance table with 所有下级 and the three-column book of 1002
# and prints both to PDF; 102 sets up a month of pay on the payroll tab (a format with two formula
# items, two departments with two employees each, January's sheet with the base pay typed, F5, Ctrl+S,
# the first department's slips printed to PDF, the figures read back from the year file) and, on the
# inventory tab, a second warehouse, a goods in the catalogue, the ledger accounts the inventory books
# into (with a supplier and a customer as sub-accounts), the class group's accounts and the goods'
# opening balance in the second warehouse, chosen by a click in the drop-down list (stored under it,
# and the opening of 1405 in the ledger), then February: a purchase and a sale typed into the document
# grids (the first document asks for the costing method, where the payables and receivables roots
# are typed), the sale's issue cost at the average price, the purchase's voucher and the sale's income
# and cost vouchers from the document browser, every figure and the balance of 1405 read back from
# the year file; on the report tab 102 makes a new report (3 rows and 3 columns added through
# 编辑→增加行、栏), clicks cells at their pixels, types figures into them and saves with Ctrl+S, the
# cells read back from the year file; 101 backs up to the default backup folder,
# adds an operator, restores the set (which removes that operator again), opens the operation log
# through 系统→查看日志 (a task of the month chosen in its query dialog) and quits through 文件→退出.
#
# It works the dialogs by keyboard where a user would: labels' Alt keys (&C.操作员, &M.姓名), Tab and
# Shift+Tab, the arrows in the direction buttons and Home in lists; the mouse only selects the module
# tab, the voucher head's date fields, the balance conditions, the rights tab, the report's cells, the
# warehouse in the opening balances' open list (a click on its item) and the inventory pane's entries;
# the document browser's voucher commands are reached by the Menu key. The three reviewed
# vouchers are printed by one Ctrl+P into one file, which must hold all three.
#
# Each step leaves a screenshot in <work>/shots (NN-step.png); a failed check adds FAIL-*.png. A failed
# wait (a window, file or row that does not come within its deadline) ends the run; a wrong figure or a
# missing file is recorded and the run goes on where the program still can. The work folder is kept and
# printed when anything failed (or with VEXLOR_E2E_KEEP=1), and removed otherwise. The last line is
# "e2e: N passed, N failed"; the exit status is 0 only when nothing failed.
#
# Needs: xdotool, xclip, imagemagick (import, convert), poppler-utils (pdftotext), sqlite3, x11-utils,
# and Xvfb with openbox when DISPLAY is not set (scripts/install-deps installs them all).
set -uo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 <build dir>" >&2
  exit 2
fi
BUILD="$(cd "$1" && pwd)" || exit 2
PROGRAM="$BUILD/src/main/vexlor"
JETEXT="$BUILD/tools/sqlite-ext/vexlorjet"
[ -x "$PROGRAM" ] || { echo "e2e: no program at $PROGRAM" >&2; exit 2; }
[ -f "$JETEXT.so" ] || { echo "e2e: no sqlite3 extension at $JETEXT.so (build target vexlorjet)" >&2; exit 2; }
for tool in xdotool xclip import convert compare pdftotext sqlite3 xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/install-deps)" >&2; exit 2; }
done

WORK="$(mktemp -d "${TMPDIR:-/tmp}/vexlor-e2e.XXXXXX")"
SHOTS="$WORK/shots"
OUT="$WORK/out"
mkdir -p "$SHOTS" "$OUT" "$WORK/home/config" "$WORK/home/data" "$WORK/home/cache" "$WORK/home/run" "$WORK/home/program"
chmod 700 "$WORK/home/run"

XVFB_PID=""
WM_PID=""
APP_PID=""
CLIP_PID=""
APP_STATUS=""
PASSED=0
FAILED=0
FAILURES=()
STEP_NO=0
STEP="start"

# ---- the display ------------------------------------------------------------------------------------

stop_all() {
  # Only what this script started, by its ids.
  [ -n "$CLIP_PID" ] && kill "$CLIP_PID" 2>/dev/null
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
    kill "$APP_PID" 2>/dev/null
    for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$APP_PID" 2>/dev/null && kill -9 "$APP_PID" 2>/dev/null
  fi
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
}
trap stop_all EXIT
trap 'echo "e2e: stopped by a signal; work folder $WORK"; exit 143' TERM INT

until_ok() {  # seconds command...: runs the command until it succeeds or the deadline passes
  local deadline=$(( $(date +%s) + $1 )); shift
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s)" -ge "$deadline" ] && return 1
    sleep 0.2
  done
}

if [ -z "${DISPLAY:-}" ]; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  until_ok 20 test -s "$WORK/display" || { echo "e2e: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n1 "$WORK/display")"
  openbox --sm-disable >"$WORK/wm.log" 2>&1 &
  WM_PID=$!
  until_ok 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { echo "e2e: openbox did not start"; cat "$WORK/wm.log"; exit 1; }
fi

export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/config" XDG_DATA_HOME="$HOME/data" XDG_CACHE_HOME="$HOME/cache"
export XDG_RUNTIME_DIR="$HOME/run" VEXLOR_HOME="$HOME/program"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

DATA_ROOT="$HOME/Vexlor数据"
SET_FOLDER="$DATA_ROOT/示例公司"
YEAR_FILE="$SET_FOLDER/2024.zpf"
LOG_FILE="$SET_FOLDER/2024_zpf.slg"
BACKUP_FOLDER="$DATA_ROOT/备份"

# ---- reporting ----------------------------------------------------------------------------------------

shot() {  # name: a picture of the whole screen
  import -window root "$SHOTS/$1.png" 2>/dev/null
}

step() {  # name: a new step (end_step takes its screenshot)
  STEP_NO=$((STEP_NO + 1))
  STEP="$(printf '%02d' "$STEP_NO")-$1"
  echo "e2e: step $STEP (at ${SECONDS} s)"
}

end_step() {
  shot "$STEP"
}

pass() {
  PASSED=$((PASSED + 1))
  echo "  ok: $*"
}

fail() {  # what was expected and what was seen; the run goes on
  FAILED=$((FAILED + 1))
  FAILURES+=("$STEP: $*")
  echo "  FAIL: $*"
  shot "FAIL-$STEP-$FAILED"
}

summary_and_exit() {
  echo
  if [ "$FAILED" -gt 0 ]; then
    echo "e2e: failures:"
    for f in "${FAILURES[@]}"; do echo "  - $f"; done
  fi
  if [ "$FAILED" -gt 0 ] || [ "${VEXLOR_E2E_KEEP:-0}" = 1 ]; then
    echo "e2e: screenshots and files kept in $WORK (shots/, out/, app.log)"
  fi
  echo "e2e: $PASSED passed, $FAILED failed"
  stop_all
  trap - EXIT
  if [ "$FAILED" -eq 0 ] && [ "${VEXLOR_E2E_KEEP:-0}" != 1 ]; then rm -rf "$WORK"; fi
  [ "$FAILED" -eq 0 ]
  exit
}

die() {  # a wait that failed: the program is not where the run expects it, so the run ends
  fail "$*"
  echo "  the run ends here; open windows:"
  list_windows | sed 's/^/    /'
  if [ -n "$APP_PID" ] && ! kill -0 "$APP_PID" 2>/dev/null; then
    wait "$APP_PID" 2>/dev/null
    echo "  the program is no longer running (exit status $?); last lines of its output:"
    tail -n 5 "$WORK/app.log" | sed 's/^/    /'
  fi
  summary_and_exit
}

# ---- windows and input ------------------------------------------------------------------------------

# The program is done with what it was sent when none of its threads runs or waits on the disk and
# it has used no processor time over three looks 30 ms apart. The input the next key needs has then
# been handled: no step waits a fixed time. ACTIVITY holds the threads' processor ticks, or is empty
# while one of them runs (no subshell: a look costs no process).
ACTIVITY=""
exec {NAP_FD}<> <(:)  # a pipe that never holds data: a timed read on it naps without a process
nap() { read -rt "$1" -u "$NAP_FD" _ || true; }
look_at_app() {
  local f line ticks=0 fields
  ACTIVITY=""
  for f in /proc/"$APP_PID"/task/*/stat; do
    read -r line <"$f" 2>/dev/null || continue
    read -ra fields <<<"${line##*) }"  # state, ppid, ... after the thread's name, which may hold blanks
    case "${fields[0]}" in R | D) return 0 ;; esac
    ticks=$((ticks + fields[11] + fields[12]))
  done
  ACTIVITY="$ticks"
}

settle() {  # [seconds]: until the program is idle (above); a program busy past the deadline ends the run
  local secs="${1:-20}" quiet=0 last="" deadline now
  [ -n "$APP_PID" ] || return 0
  printf -v now '%(%s)T' -1
  deadline=$((now + secs))
  while [ "$quiet" -lt 3 ]; do
    kill -0 "$APP_PID" 2>/dev/null || return 0
    look_at_app
    if [ -n "$ACTIVITY" ] && [ "$ACTIVITY" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
    last="$ACTIVITY"
    printf -v now '%(%s)T' -1
    [ "$quiet" -lt 3 ] && [ "$now" -ge "$deadline" ] && die "the program was still busy after $secs s"
    nap 0.03
  done
}

list_windows() {  # id and title of every visible window
  local w
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    printf '%s %s\n' "$w" "$(xdotool getwindowname "$w" 2>/dev/null)"
  done
}

find_window() {  # title regex (extended, anchored at the title's start) [ids to skip...]: the newest
  local re="$1" id s skip found=""
  shift
  for id in $(xdotool search --onlyvisible --name "^($re)" 2>/dev/null); do
    skip=0
    for s in "$@"; do [ "$s" = "$id" ] && skip=1; done
    [ "$skip" = 0 ] && found="$id"
  done
  echo "$found"
}

# The waits leave the window's id in WIN (no subshell, so that a failure can end the run).
WIN=""
wait_window() {  # seconds, title regex, [ids to skip...]
  local secs="$1" re="$2"; shift 2
  local deadline=$(( $(date +%s) + secs )) id
  WIN=""
  while :; do
    id="$(find_window "$re" "$@")"
    if [ -n "$id" ]; then
      settle  # the window has taken its focus and drawn
      WIN="$id"
      return 0
    fi
    [ "$(date +%s)" -ge "$deadline" ] && return 1
    if [ -n "$APP_PID" ] && ! kill -0 "$APP_PID" 2>/dev/null; then return 1; fi
    sleep 0.2
  done
}

need_window() {  # seconds, title regex, what it is: the id in WIN, or the run ends
  wait_window "$1" "$2" || die "no window \"$3\" (title /$2/) within $1 s"
}

window_gone() { ! list_windows | grep -q "^$1 "; }

need_gone() {  # seconds, window id, what it is
  until_ok "$1" window_gone "$2" || die "the window \"$3\" did not close within $1 s"
}

main_window() { find_window 'Vexlor财务软件\(A4\.6企业(版)?\)'; }

# A message box is a new window whose title is the program's name (Qt may elide it).
MSG_RE='Vexlor.*|黄牌警告：'
msgbox_after() {  # seconds, ids present before: the new message box's id in WIN
  local secs="$1"; shift
  wait_window "$secs" "$MSG_RE" "$@"
}

window_ids() { list_windows | awk '{print $1}'; }

close_stray() {  # after a failed check: every window but the frame is closed with Escape, newest first
  local i id
  for ((i = 0; i < 8; i++)); do
    id="$(window_ids | grep -vx "$MAIN" | tail -n1)"
    [ -z "$id" ] && return 0
    activate "$id"
    key Escape
    until_ok 3 window_gone "$id"
  done
  window_ids | grep -vqx "$MAIN" && die "windows that Escape does not close: $(list_windows | grep -v "^$MAIN " | tr '\n' ';')"
}

origin() {  # window id: "x y" of its client area on the screen
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'
}

click_in() {  # window id, x, y inside its client area
  local o
  o="$(origin "$1")"
  [ -n "$o" ] || die "window $1 is gone (clicking at $2,$3)"
  set -- "$1" "$2" "$3" $o
  xdotool mousemove "$(( $4 + $2 ))" "$(( $5 + $3 ))" click 1
  settle
}

activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1; settle; }

key() { xdotool key --delay 30 "$@"; settle; }
type_ascii() { xdotool type --delay 30 "$1"; settle; }

clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }

to_clipboard() {  # the text is on the clipboard when this returns (xclip takes it over in its own time)
  [ -n "$CLIP_PID" ] && kill "$CLIP_PID" 2>/dev/null
  printf '%s' "$1" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
  CLIP_PID=$!
  until_ok 5 clipboard_is "$1" || die "the clipboard did not take \"$1\""
}

paste_text() {  # Chinese text goes in through the clipboard: the focused field's text is replaced
  to_clipboard "$1"
  key ctrl+a ctrl+v
}

pane_has_text() {  # the module pane shows the ledger's entries down to its eighth (固定资产卡片)
  local m o mean
  m="$(main_window)"; [ -n "$m" ] || return 1
  o="$(origin "$m")"; set -- $o
  import -window root -crop "80x14+$(( $1 + 30 ))+$(( $2 + 178 ))" "$WORK/pane.png" 2>/dev/null || return 1
  mean="$(convert "$WORK/pane.png" -colorspace gray -format '%[fx:mean]' info: 2>/dev/null)"
  awk -v m="$mean" 'BEGIN{exit !(m < 0.97)}'
}

tab_centre() {  # n (1 = the first tab): x of the n-th module tab's label in the frame, if found
  # The tabs' labels are read off the bar itself: runs of dark columns in the label row, a few
  # pixels apart within a label (存货, 复式账, 单式账, ...).
  local o h
  o="$(origin "$MAIN")"
  h="$(xwininfo -id "$MAIN" | awk '/Height:/{print $2}')"
  import -window root -crop "240x8+$(( ${o% *} ))+$(( ${o#* } + h - 48 ))" +repage png:- 2>/dev/null |
    convert - -colorspace gray -scale '240x1!' -depth 8 gray:- 2>/dev/null |
    od -An -v -tu1 -w1 |
    awk -v want="$1" '{ x = NR - 1 }
         $1 < 215 { if (s == "" || x - l > 5) { if (s != "" && l - s >= 10) r[n++] = int((s + l) / 2); s = x } l = x }
         END { if (s != "" && l - s >= 10) r[n++] = int((s + l) / 2); if (n >= want) print r[want - 1] }'
}

click_pane_item() {  # index of an entry in the module pane (0 = 记账凭证)
  local m
  m="$(main_window)"
  click_in "$m" 55 $(( 78 + 15 * $1 ))
}

select_tab() {  # n (1 = the first tab), x to click at when the bar's labels cannot be read: the n-th module tab
  local h x
  h="$(xwininfo -id "$MAIN" | awk '/Height:/{print $2}')"
  x="$(tab_centre "$1")"
  [ -n "$x" ] || x="$2"
  activate "$MAIN"
  click_in "$MAIN" "$x" $(( h - 44 ))
  settle
}

close_document() {  # what it is, [title regex]: 文件→关闭 on the frame's active document window, which
  # is gone once the frame's title no longer matches the regex (without one: once the pane shows again)
  activate "$MAIN"
  key alt+f c
  if [ $# -ge 2 ]; then
    until_ok 10 sh -c '! xdotool getwindowname "$1" | grep -q "$2"' sh "$MAIN" "$2" || die "the $1 did not close"
  else
    until_ok 10 pane_has_text || die "the $1 did not close (no module pane)"
  fi
}

# ---- the year file, its log and the files the program writes -----------------------------------------

sql() {  # database file, statement: rows as the sqlite3 shell prints them
  sqlite3 -cmd ".timeout 2000" -cmd ".load $JETEXT" "file:$1?mode=ro" "$2" 2>/dev/null
}
ysql() { sql "$YEAR_FILE" "$1"; }

sql_is() { [ "$(sql "$1" "$2")" = "$3" ]; }

need_sql() {  # seconds, statement, expected result, what it shows
  until_ok "$1" sql_is "$YEAR_FILE" "$2" "$3" ||
    die "$4: expected \"$3\", the year file holds \"$(ysql "$2" | tr '\n' ' ')\" ($2)"
}

# The number of operation-log rows matching a condition. The program may hold the log's lock when the
# shell reads it: the shell waits for it a while, and a count that still does not read is asked
# again until it does, within 20 s; then nothing is printed and the wait that needs it fails.
log_count_once() { sql "$LOG_FILE" "select count(*) from QxLog where $1"; }
is_count() { [[ "$1" =~ ^[0-9]+$ ]]; }
log_count() {  # condition
  local n deadline=$(( $(date +%s) + 20 ))
  until n="$(log_count_once "$1")"; is_count "$n"; do
    [ "$(date +%s)" -ge "$deadline" ] && { echo "e2e: the operation log could not be read within 20 s ($1)" >&2; return 1; }
    sleep 0.2
  done
  echo "$n"
}

wait_log_more() {  # seconds, condition, count before: a new operation-log row matching the condition
  local deadline=$(( $(date +%s) + $1 )) n
  is_count "$3" || return 1
  while :; do
    n="$(log_count_once "$2")"
    # An empty or unreadable count is "not yet".
    is_count "$n" && [ "$n" -gt "$3" ] && return 0
    [ "$(date +%s)" -ge "$deadline" ] && return 1
    sleep 0.2
  done
}

file_ready() { [ -s "$1" ] && [ "$(stat -c %s "$1")" = "$(sleep 0.3; stat -c %s "$1")" ]; }

print_pdf() {  # file: Ctrl+P, the print dialog's output file, 打印
  local dlg
  rm -f "$1"
  activate "$MAIN"
  key ctrl+p
  need_window 10 '打印' 'the print dialog'; dlg="$WIN"
  key alt+f ctrl+a
  type_ascii "$1"
  key alt+p
  need_gone 15 "$dlg" 'the print dialog'
  until_ok 20 file_ready "$1" || die "no PDF at $1"
}

check_reviewer_printed() {  # PDF of vouchers: every printed voucher names its reviewer 审核员(103)
  local text lines bad
  text="$(pdftotext -layout "$1" - 2>/dev/null)"
  lines="$(grep -c '复核：' <<<"$text")"
  bad="$(grep '复核：' <<<"$text" | grep -vc '复核： *审核员(103)')"
  if [ "$lines" -gt 0 ] && [ "$bad" = 0 ]; then
    pass "$2: the printed voucher names its reviewer 审核员(103)"
  else
    fail "$2: the printed 复核 reads \"$(grep '复核：' <<<"$text" | sed -E 's/.*(复核：[^制]*).*/\1/; s/ +/ /g' | tr '\n' ';')\", expected 审核员(103)"
  fi
}

# ---- steps ---------------------------------------------------------------------------------------------

confirm_login() {  # log-in dialog id: Enter opens the year file for the operator chosen
  key Return
  need_gone 15 "$1" '打开Vexlor数据文件'
}

login_as() {  # operator number; the log-in dialog is reached by Alt+1 (操作环境注册) and ends logged in
  local before dlg
  before="$(log_count "sNote like '%($1) 开始工作%'")"
  activate "$(main_window)"
  key alt+1
  need_window 10 '打开Vexlor数据文件' '打开Vexlor数据文件'; dlg="$WIN"
  key alt+c  # &C.操作员: the operator box
  type_ascii "$1"
  confirm_login "$dlg"
  wait_log_more 10 "sNote like '%($1) 开始工作%'" "$before" || die "operator $1 was not logged in (no start of work in the log)"
}

echo "e2e: work folder $WORK, display $DISPLAY"
step start
"$PROGRAM" >"$WORK/app.log" 2>&1 &
APP_PID=$!
need_window 30 '打开Vexlor数据文件' 'the log-in dialog'; LOGIN="$WIN"
MAIN="$(main_window)"
[ -n "$MAIN" ] || die "no main frame beside the log-in dialog"
end_step

step new-year-file
activate "$LOGIN"
key alt+n
need_window 10 '建立新年度数据文件' '建立新年度数据文件'; NEWDLG="$WIN"
paste_text "$SET_FOLDER"
key Tab Tab
type_ascii 2024
before="$(window_ids)"
key alt+n
msgbox_after 10 $before || die "no question before the year file is created"
Q="$WIN"
key alt+y
until_ok 20 test -s "$YEAR_FILE" || die "no year file $YEAR_FILE"
msgbox_after 20 $before "$Q" || die "no message that the year file was created"
INFO="$WIN"
shot "$STEP-created"
key Return
need_gone 10 "$INFO" 'the message that the year file was created'
activate "$NEWDLG"
key alt+x
need_gone 10 "$NEWDLG" '建立新年度数据文件'
need_sql 5 "select count(*) from OPR where opno in ('101','102')" 2 "the new year file's operators"
pass "the year file 2024.zpf is created with operators 101 and 102"
end_step

step log-in
activate "$LOGIN"
key Return  # 101 is preselected and has no password
need_gone 20 "$LOGIN" '打开Vexlor数据文件'
until_ok 10 sh -c "xdotool getwindowname $MAIN | grep -q 2024.zpf" || die "the frame title does not name the year file"
TITLE="$(xdotool getwindowname "$MAIN")"
if [ "$TITLE" = "Vexlor财务软件(A4.6企业版)：××单位($YEAR_FILE)" ]; then
  pass "frame title after log-in: $TITLE"
else
  fail "frame title after log-in: expected \"Vexlor财务软件(A4.6企业版)：××单位($YEAR_FILE)\", seen \"$TITLE\""
fi
end_step

step ledger-tab
# The module tab bar has no key of its own: click the second tab (复式账), wherever the bar puts it.
m_height="$(xwininfo -id "$MAIN" | awk '/Height:/{print $2}')"
found=0
for x in $(tab_centre 2) 70 60 80; do
  click_in "$MAIN" "$x" $(( m_height - 44 ))
  settle
  if pane_has_text; then found=1; LEDGER_TAB_X="$x"; break; fi
done
[ "$found" = 1 ] || die "the ledger's module tab (复式账) could not be selected"
pass "the ledger's pane is shown"
end_step

step add-operator
activate "$MAIN"
key alt+x Down Return  # 系统 → 操作员及操作权限
need_window 10 '操作员及其操作权限表' '操作员及其操作权限表'; OPS="$WIN"
key ctrl+n
need_window 10 '增加操作员\.\.\.' '增加操作员...'; ADD="$WIN"
# The proposed number 103 is kept; the name is reached by its label's key (&M.姓名).
key alt+m
paste_text "审核员"
key alt+s
need_sql 10 "select trim(na) from OPR where opno='103'" "审核员" "operator 103"
# The editor comes back for the next operator: cancel it.
need_window 10 '增加操作员\.\.\.' '增加操作员... (again)'; ADD2="$WIN"
key Escape
need_gone 10 "$ADD2" '增加操作员...'
# Rights of 103 on the ledger's tab: 凭证查询, 凭证复核登账, 结账, 会计账簿, 账簿余额及发生额表.
activate "$OPS"
click_in "$OPS" 335 46   # the tab 复式账
click_in "$OPS" 257 118  # a right's name (not its box), which gives the list the focus
key End Home             # the first right
key Down Down Down space
key Down Down Down space
key Down Down space
key Down Down Down Down Down Down space
key Down space
need_sql 10 "select group_concat(pwr,' ') from (select pwr from PWR where opno='103' order by pwr)" \
  "0101 0106 0114 0117 0119" "the rights of operator 103"
pass "operator 103 审核员 holds 凭证复核登账 and the rights to close, look up and read books"
shot "$STEP-rights"
key alt+x
need_gone 10 "$OPS" '操作员及其操作权限表'
end_step

step business-months
activate "$MAIN"
key alt+x Down Down Down Down Down Down Return  # 系统 → 设置业务月
need_window 10 '设置业务月' '设置业务月'; MONTHS="$WIN"
key ctrl+m      # modify the first row, 一月起始日
key ctrl+a
type_ascii 20231226
key alt+s
need_sql 10 "select trim(csval) from SysCsTab where cs=4 and csn=1" 20231226 "the start of business month 1"
pass "business month 1 starts on 2023-12-26"
shot "$STEP-set"
key Escape
need_gone 10 "$MONTHS" '设置业务月'
end_step

step operator-102
login_as 102
pass "102 is logged in"
end_step

step accounts
activate "$MAIN"
key alt+s Return  # 设置 → 会计科目
need_window 10 '设置或修改账户' '设置或修改账户'; DIR="$WIN"
key alt+a
need_window 10 '增加新账户\.\.\.' '增加新账户...'
add_account() {  # code (as typed), full code, name
  key ctrl+a
  type_ascii "$1"
  key Tab
  paste_text "$3"
  key alt+s
  need_sql 10 "select trim(na) from SUBT where kno='$2'" "$3" "account $2"
  wait_window 10 '增加新账户\.\.\.' || die "the new-account dialog did not come back after $2"
}
add_account 1001 1001 库存现金
add_account 1002 1002 银行存款
add_account 4001 4001 实收资本
add_account 6602 6602 管理费用
key Escape
activate "$DIR"
key Home Down  # 1002
key alt+i                   # 进子目
settle
key alt+a
need_window 10 '增加新账户\.\.\.' '增加新账户... under 1002'
add_account 1 1002-1 工商银行
add_account 2 1002-2 建设银行
shot "$STEP-sub-accounts"
key Escape
activate "$DIR"
key alt+x   # 后退
settle
key alt+x   # 关闭
need_gone 10 "$DIR" '设置或修改账户'
need_sql 5 "select group_concat(trim(kno)||':'||clas,' ') from (select kno,clas from SUBT order by kno)" \
  "1001:1 1002:1 1002-1:2 1002-2:2 4001:1 6602:1" "the chart of accounts"
pass "accounts 1001, 1002 (1002-1, 1002-2), 4001 and 6602"
end_step

step opening-balances
activate "$MAIN"
key alt+s Down Return  # 设置 → 年初科目余额
need_window 10 '设置修改账户、调整年初账户余额' '设置修改账户、调整年初账户余额'; BAL="$WIN"
set_balance() {  # rows down from the top of the level, amount, Left (借) or Right (贷), code
  local i dlg
  activate "$BAL"
  key Home
  for ((i = 0; i < $1; i++)); do key Down; done
  key alt+m
  need_window 10 '修改账户代码、名称和期初数\.\.\.' "the balance of $4"; dlg="$WIN"
  key ctrl+a          # the amount has the focus
  type_ascii "$2"
  key shift+Tab "$3"   # the checked direction, then the arrow checks 借方 (Left) or 贷方 (Right)
  key alt+s
  need_gone 10 "$dlg" "the balance of $4"
}
set_balance 0 5000 Left 1001
set_balance 2 50000 Right 4001
activate "$BAL"
key Home Down alt+i
settle
set_balance 0 30000 Left 1002-1
set_balance 1 15000 Left 1002-2
activate "$BAL"
key alt+x
settle
shot "$STEP-entered"
need_sql 5 "select group_concat(trim(kno)||':'||(f*my),' ') from (select kno,f,my from P0 where cer='    ' order by kno)" \
  "1001:5000.0 1002-1:30000.0 1002-2:15000.0 4001:-50000.0" "the opening balances"
need_sql 5 "select sum(f*my) from P0 where cer='    '" "0.0" "the opening balances' balance"
pass "opening balances 借 50,000.00 = 贷 50,000.00"
key alt+x
need_gone 10 "$BAL" '设置修改账户、调整年初账户余额'
end_step

step cashier
# The cashier book (单式账) beside the ledger: 102 adds the cash account 101, enters a day's
# record on the entry page by date, saves it and prints the page with Ctrl+P from its window.
select_tab 3 105   # 105: where it stands in the maximised frame
# The settings menu is the selected module's: the account lands in XM only on the cashier's tab.
key alt+s Return   # 设置 → 设置账户...
need_window 10 '设置或修改账户' 'the cashier accounts'; XMDIR="$WIN"
key alt+a
need_window 10 '增加新账户\.\.\.' 'a new cashier account'
key ctrl+a
type_ascii 101
key Tab
paste_text "现金"
key alt+s
need_sql 10 "select trim(na) from XM where kno='101'" "现金" "cashier account 101"
wait_window 10 '增加新账户\.\.\.' && key Escape
activate "$XMDIR"
key alt+x
need_gone 10 "$XMDIR" 'the cashier accounts'
activate "$MAIN"
click_pane_item 0   # 按户录入数据, and the next entry by keyboard: 按日期录入数据
key Down Return
need_window 10 '按日期录入数据' 'the date of the entry page'; DAY="$WIN"
# The business year begins in 2023 (2023-12-26): the year box can be edited and comes first.
key ctrl+a
type_ascii 2024
key Tab ctrl+a
type_ascii 01
key Tab ctrl+a
type_ascii 15
key alt+o
need_gone 10 "$DAY" 'the date of the entry page'
until_ok 15 sh -c "xdotool getwindowname $MAIN | grep -q '按日期录入数据'" || die "the entry page of 2024-01-15 did not open"
settle
type_ascii 1        # voucher number
key Tab
to_clipboard "备用金"
key ctrl+v
key Tab
type_ascii 101
key Tab Tab         # the name comes from the account
type_ascii 300
key Return
key ctrl+s
need_sql 10 "select group_concat(t||'/'||dz||'/'||trim(kno)||'/'||(f*my)||'/'||trim(cer)||'/'||opno,' ') from PX where rn>0" \
  "20240115/0001/101/300.0/0/102" "the cashier record of 2024-01-15"
pass "102 entered and saved a cash record on the entry page by date"
shot "$STEP-entered"
print_pdf "$OUT/cashier-day.pdf"
if pdftotext -layout "$OUT/cashier-day.pdf" - 2>/dev/null | grep -E '备用金.*101.*现金.*300\.00' >/dev/null; then
  pass "Ctrl+P printed the entry page with its record"
else
  fail "the printed entry page does not show 备用金 101 现金 300.00"
fi
close_document 'entry page' '按日期录入数据'
click_in "$MAIN" "$LEDGER_TAB_X" $(( m_height - 44 ))
until_ok 10 pane_has_text || die "the ledger's pane did not come back"
end_step

step vouchers
voucher_line() {  # summary, account, debit, credit; the caret stands in the summary of an empty row
  to_clipboard "$1"
  key ctrl+v
  key Tab
  type_ascii "$2"
  key Tab
  [ -n "$3" ] && type_ascii "$3"
  key Tab
  [ -n "$4" ] && type_ascii "$4"
  key Return
}
new_voucher() {  # a command that makes a new voucher; waits until the program has logged it
  local made
  made="$(log_count "sNote like '新建文档：%'")"
  key "$@"
  wait_log_more 10 "sNote like '新建文档：%'" "$made" || die "no new voucher (nothing logged)"
  settle
}
activate "$MAIN"
click_pane_item 0   # 记账凭证; 文件 → 新建 (Ctrl+N) makes a new one of the selected entry
new_voucher ctrl+n
# The date of the head: month 01, day 15. The frame is maximised: the head's fields lie at fixed
# heights and spread over its width (month and day at 600 and 676 of 1280 pixels).
m_width="$(xwininfo -id "$MAIN" | awk '/Width:/{print $2}')"
click_in "$MAIN" $(( 600 * m_width / 1280 )) 106
key Delete Delete
type_ascii 01
click_in "$MAIN" $(( 676 * m_width / 1280 )) 106
key Delete Delete
type_ascii 15
key ctrl+Home
voucher_line "收到投资款" 1002-1 20000 ""
voucher_line "收到投资款" 4001 "" 20000
shot "$STEP-1"
key ctrl+s
need_sql 10 "select count(*) from CERDIR" 1 "voucher 1 stored"
new_voucher alt+f n   # 文件 → 新建: the next voucher, same date
key ctrl+Home
voucher_line "提取备用金" 1001 3000 ""
voucher_line "提取备用金" 1002-1 "" 1000
voucher_line "提取备用金" 1002-2 "" 2000
shot "$STEP-2"
key ctrl+s
need_sql 10 "select count(*) from CERDIR" 2 "voucher 2 stored"
new_voucher alt+f n
key ctrl+Home
voucher_line "支付办公费" 6602 800 ""
voucher_line "支付办公费" 1002-2 "" 800
shot "$STEP-3"
key ctrl+s
need_sql 10 "select count(*) from CERDIR" 3 "voucher 3 stored"
need_sql 5 "select group_concat(t||'/'||cer||'/'||opp||'/'||tt,' ') from (select * from CERDIR order by cer)" \
  "20240115/0001/102/01 20240115/0002/102/01 20240115/0003/102/01" "the voucher heads"
need_sql 5 "select group_concat(cer||':'||trim(kno)||':'||(f*my),' ') from (select * from P0 where cer<>'    ' order by cer,rn)" \
  "0001:1002-1:20000.0 0001:4001:-20000.0 0002:1001:3000.0 0002:1002-1:-1000.0 0002:1002-2:-2000.0 0003:6602:800.0 0003:1002-2:-800.0" \
  "the voucher lines"
pass "three vouchers of 2024-01-15 by 102, one over 1002-1 and 1002-2"
end_step

step operator-103
# The change of operator while 102's last voucher is still open: the status bar names the new
# operator at once, and the voucher, which 103 may look at, can be reviewed where it stands.
status_pane() {  # file: a picture of the status bar's operator pane
  local o w h
  o="$(origin "$MAIN")"; set -- "$1" $o
  w="$(xwininfo -id "$MAIN" | awk '/Width:/{print $2}')"
  h="$(xwininfo -id "$MAIN" | awk '/Height:/{print $2}')"
  import -window root -crop "130x18+$(( $2 + w - 210 ))+$(( $3 + h - 19 ))" "$1" 2>/dev/null
}
status_pane "$WORK/status-102.png"
before="$(log_count "sNote like '%(103) 开始工作%'")"
activate "$MAIN"
key alt+1
voucher_open=0
if wait_window 5 '打开Vexlor数据文件'; then
  dlg="$WIN"
  key shift+Tab  # from the password to the operator box
  type_ascii 103
  confirm_login "$dlg"
  wait_log_more 10 "sNote like '%(103) 开始工作%'" "$before" || die "operator 103 was not logged in (no start of work in the log)"
  pass "103 is logged in while a voucher is open"
  settle
  status_pane "$WORK/status-103.png"
  if [ "$(compare -metric AE "$WORK/status-102.png" "$WORK/status-103.png" null: 2>&1)" = 0 ]; then
    fail "the status bar's operator pane did not change from 102 to 103 while a voucher is open"
  else
    pass "the status bar's operator pane changed"
  fi
  pane_has_text || voucher_open=1
else
  fail "操作环境注册 (Alt+1) offers no log-in while a voucher is open"
  close_document "voucher window"
  login_as 103
  pass "103 is logged in"
fi
if [ "$voucher_open" = 1 ]; then
  activate "$MAIN"
  key F11
  if until_ok 10 sql_is "$YEAR_FILE" "select trim(opn) from CERDIR where cer='0003'" 103; then
    pass "103 reviewed voucher 0003 that 102 had left open"
  else
    fail "F11 on voucher 0003, left open by 102, did not review it for 103"
  fi
  settle
  shot "$STEP-reviewed-open-voucher"   # its 复核 field names 审核员(103)
  print_pdf "$OUT/voucher-0003.pdf"
  check_reviewer_printed "$OUT/voucher-0003.pdf" "voucher 0003 reviewed where 102 left it open"
  close_document "voucher window"
fi
end_step

step review
activate "$MAIN"
click_pane_item 0
key Return
need_window 10 '记账凭证' 'the voucher list 记账凭证'; LIST="$WIN"
key ctrl+a
opened="$(log_count "sNote like '打开文档：%'")"
key alt+s   # 打开 the three
need_gone 10 "$LIST" 'the voucher list'
wait_log_more 10 "sNote like '打开文档：%'" "$opened" || die "the vouchers did not open (nothing logged)"
settle
for n in 0001 0002 0003; do
  [ "$n" != 0001 ] && key ctrl+Next
  settle
  # F11 takes back one's own review: only a voucher still unreviewed gets it.
  [ -z "$(ysql "select trim(opn) from CERDIR where cer='$n'")" ] && key F11
  need_sql 10 "select trim(opn) from CERDIR where cer='$n'" 103 "review of voucher $n"
done
settle
shot "$STEP-reviewed"
pass "103 reviewed vouchers 0001, 0002 and 0003 with F11"
print_pdf "$OUT/vouchers.pdf"
# One print job for the three: all of them in the one file, from the shown voucher (0003) on.
printed="$(pdftotext -layout "$OUT/vouchers.pdf" - 2>/dev/null | grep -o '第[0-9]*号' | tr '\n' ' ')"
if [ "$printed" = "第0003号 第0001号 第0002号 " ]; then
  pass "the three vouchers are printed into one file: $printed"
else
  fail "the printed file holds the vouchers \"$printed\", expected 第0003号 第0001号 第0002号"
fi
check_reviewer_printed "$OUT/vouchers.pdf" "the vouchers reviewed from the list"
close_document "voucher window"
end_step

step close-month
activate "$MAIN"
before="$(window_ids)"
key alt+s Up Return   # 设置 → 结账... (the last entry)
need_window 10 'Vexlor软件' 'the month-end closing dialog'; CLOSE="$WIN"
key alt+s
wait_window 10 '黄牌警告：' || die "no question before closing the month"
Q="$WIN"
key alt+y
need_sql 15 "select mm from SYSTAB" 1 "month 1 closed"
until_ok 10 window_gone "$CLOSE" || { activate "$CLOSE"; key Escape; }
pass "month 1 is closed"
end_step

step balance-table
activate "$MAIN"
click_pane_item 4   # 账簿余额及发生额表
key Return
need_window 10 '账簿余额发生额查询' '账簿余额发生额查询'; COND="$WIN"
click_in "$COND" 28 212    # 所有下级
click_in "$COND" 181 212   # 余额及发生额表
for f in "107 67 2024" "163 67 01" "211 67 01" "107 96 2024" "163 96 01" "211 96 31"; do
  set -- $f
  click_in "$COND" "$1" "$2"
  key ctrl+a
  type_ascii "$3"
done
shot "$STEP-conditions"
key alt+o
need_gone 10 "$COND" '账簿余额发生额查询'
until_ok 15 sh -c "xdotool getwindowname $MAIN | grep -q '账簿余额及发生额表'" || die "the balance table did not open"
settle
shot "$STEP-table"
print_pdf "$OUT/balance-table.pdf"
pdftotext -layout "$OUT/balance-table.pdf" "$OUT/balance-table.txt"
check_row() {  # text file, row label regex, expected fields (direction and amounts, in order)
  local line
  line="$(grep -E "$2" "$1" | head -n1 | sed -E 's/^ *//; s/ +/ /g')"
  if [ "$line" = "$3" ]; then pass "row \"$line\""; else fail "row /$2/: expected \"$3\", printed \"$line\""; fi
}
check_row "$OUT/balance-table.txt" '^ *库存现金' "库存现金 借 5,000.00 3,000.00 借 8,000.00"
check_row "$OUT/balance-table.txt" '^ *银行存款' "银行存款 借 45,000.00 20,000.00 3,800.00 借 61,200.00"
check_row "$OUT/balance-table.txt" '^ *工商银行' "工商银行 借 30,000.00 20,000.00 1,000.00 借 49,000.00"
check_row "$OUT/balance-table.txt" '^ *建设银行' "建设银行 借 15,000.00 2,800.00 借 12,200.00"
check_row "$OUT/balance-table.txt" '^ *实收资本' "实收资本 贷 50,000.00 20,000.00 贷 70,000.00"
check_row "$OUT/balance-table.txt" '^ *管理费用' "管理费用 800.00 借 800.00"
# The total counts each amount once: the top-level rows. Openings and closings balance (平), and
# both turnovers are 23,800.00.
total="$(grep -E '合 *计' "$OUT/balance-table.txt" | head -n1 | sed -E 's/^ *//; s/ +/ /g')"
case "$total" in
  *"23,800.00 23,800.00"*平*) pass "合计 \"$total\"" ;;
  *) fail "合计 with 所有下级: expected 平 with 23,800.00 borrowed and lent and 平 at the end, printed \"$total\"" ;;
esac
close_document "balance table"
end_step

step book-1002
activate "$MAIN"
click_pane_item 2   # 会计账簿
key Return
need_window 10 '查询选取账户' '查询选取账户'; PICK="$WIN"
click_in "$PICK" 59 73   # the row 1002
shot "$STEP-choose"
key alt+o
need_gone 10 "$PICK" '查询选取账户'
until_ok 15 sh -c "xdotool getwindowname $MAIN | grep -q '会计账簿'" || die "the book did not open"
settle
shot "$STEP-book"
print_pdf "$OUT/book-1002.pdf"
pdftotext -layout "$OUT/book-1002.pdf" "$OUT/book-1002.txt"
if grep -qE '账户代码： *1002( |$)' "$OUT/book-1002.txt" && grep -q '银行存款' "$OUT/book-1002.txt"; then
  pass "the printed book is that of 1002 银行存款"
else
  fail "the printed book is not that of 1002 银行存款: $(grep -E '账户(代码|名称)' "$OUT/book-1002.txt" | tr -s ' ' | tr '\n' ' ')"
fi
# The running balance: 45,000.00 at the start, 20,000.00 in and 3,800.00 out in January, 61,200.00.
check_row "$OUT/book-1002.txt" '期 *初 *余 *额' "12 26 期 初 余 额 汇 总 借 45,000.00"
check_row "$OUT/book-1002.txt" '本 *月 *合 *计' "01 31 本 月 合 计 20,000.00 3,800.00 借 61,200.00"
close_document "book"
end_step

step payroll
# A month's pay as 102 on the payroll tab (工资): a format with three items, two of them formulas;
# two departments with two employees each; the pay sheet of January with the base pay typed, F5
# and Ctrl+S; the slips of the first department printed to PDF. The figures are read back from
# the year file.
login_as 102
select_tab 5 190
key alt+s Return   # 设置 → 格式和项目
need_window 10 '工资表格式和工资项目' '工资表格式和工资项目'; PAYFMT="$WIN"
key alt+f ctrl+n   # &F.工资表格式: a new format
need_window 10 '新增工资表格式' 'a new pay format'
key Tab
paste_text "管理人员"
key alt+s
need_sql 10 "select trim(kno)||':'||trim(na) from GzFmt" "1:管理人员" "pay format 1"
need_window 10 '新增工资表格式' 'a new pay format (again)'
key Escape
pay_item() {  # name, formula (empty: typed in the sheet)
  need_window 10 '新增工资表项目' "the pay item $1"
  key Tab
  paste_text "$1"
  key Tab
  [ -n "$2" ] && type_ascii "$2"
  key alt+s
}
activate "$PAYFMT"
key alt+c ctrl+n   # &C.工资项目: new items of format 1
pay_item 基本工资 ""
pay_item 津贴 "#c1*0.1"
pay_item 应发合计 "#c1+#c2"
need_window 10 '新增工资表项目' 'a new pay item (again)'
key Escape
need_sql 10 "select group_concat(trim(kno)||':'||trim(na)||':'||trim(fla),' ') from (select * from gzCol where fmt='1' order by kno)" \
  "01:基本工资: 02:津贴:#c1*0.1 03:应发合计:#c1+#c2" "the pay items of format 1"
activate "$PAYFMT"
key Escape
need_gone 10 "$PAYFMT" '工资表格式和工资项目'
pass "pay format 1 with 基本工资, 津贴 (#c1*0.1) and 应发合计 (#c1+#c2)"

activate "$MAIN"
key alt+s Down Return   # 设置 → 部门和员工
need_window 10 '工资部门员工表' '工资部门员工表'; PAYDEPT="$WIN"
key alt+1 ctrl+n
for dept in 办公室 车间; do
  need_window 10 '新增部门' "the department $dept"
  key Tab
  paste_text "$dept"
  key alt+s
done
need_window 10 '新增部门' 'a new department (again)'
key Escape
need_sql 10 "select group_concat(trim(kno)||':'||trim(na),' ') from (select * from gzDw order by kno)" \
  "01:办公室 02:车间" "the payroll departments"
employees() {  # list key (Home or End), names...
  local at="$1"; shift
  activate "$PAYDEPT"
  key alt+1 "$at"
  settle
  key alt+2 ctrl+n
  for name in "$@"; do
    need_window 10 '新增员工' "the employee $name"
    key alt+m
    paste_text "$name"
    key alt+s
  done
  need_window 10 '新增员工' 'a new employee (again)'
  key Escape
}
employees Home 张三 李四
employees End 王五 赵六
need_sql 10 "select group_concat(trim(dw)||':'||trim(na)||':'||trim(fmt),' ') from (select * from GzMen where tt='01' order by dw,kno)" \
  "01:张三:1 01:李四:1 02:王五:1 02:赵六:1" "January's employees"
activate "$PAYDEPT"
key Escape
need_gone 10 "$PAYDEPT" '工资部门员工表'
pass "departments 01 办公室 and 02 车间 with two employees each in January"

# The pay sheet of both departments: base pay typed down its column, F5 computes the formulas.
activate "$MAIN"
click_pane_item 0   # 工资表编辑(一)
key Home Return
need_window 10 '选择部门和月份' '选择部门和月份 (pay sheet)'; PAYSEL="$WIN"
key alt+d ctrl+a
key alt+o
need_gone 10 "$PAYSEL" '选择部门和月份'
until_ok 15 sh -c "xdotool getwindowname $MAIN | grep -q '工资表编辑'" || die "the pay sheet did not open"
settle
for pay in 3000 3200 2800; do type_ascii "$pay"; key Return; done
type_ascii 4000
key F5
settle
shot "$STEP-sheet"
key ctrl+s
need_sql 10 "select group_concat(trim(col)||'='||sum_my,' ') from (select col,sum(my) as sum_my from GzVal where tt='01' and fmt='1' group by col order by col)" \
  "01=13000.0 02=1300.0 03=14300.0" "January's pay by item"
need_sql 5 "select my from GzVal v join GzMen m on m.tt=v.tt and m.kno=v.kno where v.tt='01' and v.col='03' and trim(m.na)='赵六'" \
  "4400.0" "赵六's 应发合计 (4000 + 10%)"
pass "the pay sheet of January: base pay typed, F5 computed 津贴 and 应发合计, Ctrl+S saved them"
close_document 'pay sheet' '工资表编辑'

# The slips of department 01 (the choice the dialog proposes), printed.
activate "$MAIN"
click_pane_item 0
key Home Down Down Down Down Down Down Down Down Down Return   # 工资发放单, the tenth entry
need_window 10 '选择部门和月份' '选择部门和月份 (slips)'; PAYSEL="$WIN"
key alt+o
need_gone 10 "$PAYSEL" '选择部门和月份'
until_ok 15 sh -c "xdotool getwindowname $MAIN | grep -q '工资发放单'" || die "the pay slips did not open"
settle
shot "$STEP-slips"
print_pdf "$OUT/pay-slips.pdf"
slips="$(pdftotext -layout "$OUT/pay-slips.pdf" - 2>/dev/null)"
if grep -q '张三' <<<"$slips" && grep -q '李四' <<<"$slips" && ! grep -q '王五' <<<"$slips" &&
   grep -q '3300' <<<"$slips" && grep -q '3520' <<<"$slips" && grep -q '2024年01月工资单' <<<"$slips"; then
  pass "the printed slips of 办公室: 张三 3300, 李四 3520 under 2024年01月工资单"
else
  fail "the printed slips do not show 张三 3300 and 李四 3520 of 办公室 under 2024年01月工资单: $(tr -s ' \n' ' ' <<<"$slips" | head -c 300)"
fi
close_document 'pay slips' '工资发放单'
end_step

step inventory
# The inventory as 102 (still logged in) on its tab (存货): a second warehouse, a class group with a
# goods in the catalogue, and the goods' opening balance typed after a click on the second
# warehouse in the opening balances' drop-down list: it must be stored under that warehouse.
select_tab 1 20
key alt+s Return   # 设置 → 仓库...
need_window 10 '存货存放仓库目录' '存货存放仓库目录'; WH="$WIN"
shot "$STEP-warehouses"
key ctrl+n
need_window 10 '新增仓库' 'a new warehouse'
key ctrl+a
type_ascii 02
key Tab
paste_text "成品库"
key alt+s
need_sql 10 "select group_concat(trim(kno)||':'||trim(na),' ') from (select * from GdLib order by kno)" "01:仓库一 02:成品库" "the warehouses"
pass "warehouse 02 成品库 beside 01"
activate "$WH"
key Escape
need_gone 10 "$WH" '存货存放仓库目录'
activate "$MAIN"
key alt+s Down Return   # 设置 → 存货目录设置...
need_window 10 '存货目录' '存货目录'; CAT="$WIN"
shot "$STEP-catalogue"
key alt+z
need_window 10 '新增类组' 'a new class group'
key Tab
paste_text "产成品"
key alt+s
need_sql 10 "select group_concat(trim(kno)||':'||trim(na),' ') from (select * from CH order by kno)" "1:产成品" "the class group"
need_window 10 '新增类组' 'a new class group (again)'
key Escape
activate "$CAT"
key alt+i   # 进下级
settle
key alt+n   # 增存货
need_window 10 '新增存货' 'a new goods'
key Tab
paste_text "钢板"
key Tab Tab Tab
paste_text "吨"
key alt+s
need_sql 10 "select group_concat(trim(kno)||':'||trim(na),' ') from (select * from CH order by kno)" "1:产成品 1-1:钢板" "the goods 1-1"
pass "the catalogue's class group 1 产成品 with the goods 1-1 钢板"
if wait_window 3 '新增存货'; then key Escape; fi
activate "$CAT"
key alt+x   # 后退
settle
key alt+x   # 关闭
need_gone 10 "$CAT" '存货目录'
# The ledger accounts the inventory books into, from the inventory's own 设置 → 会计科目...: the
# stock, the receivables with the customer 1122-1, the payables with the supplier 2202-1, the taxes
# with input and output tax, the sales income and its cost.
activate "$MAIN"
key alt+s Down Down Down Return   # 设置 → 会计科目...
need_window 10 '设置或修改账户' 'the ledger accounts (from the inventory)'; DIR="$WIN"
key alt+a
need_window 10 '增加新账户\.\.\.' '增加新账户... (inventory accounts)'
add_account 1122 1122 应收账款
add_account 1405 1405 库存商品
add_account 2202 2202 应付账款
add_account 2221 2221 应交税费
add_account 6001 6001 主营业务收入
add_account 6401 6401 主营业务成本
key Escape
sub_accounts() {  # rows down from the top to the parent, then code as typed, full code and name of each
  local i
  activate "$DIR"
  key Home
  for ((i = 0; i < $1; i++)); do key Down; done
  shift
  key alt+i   # 进子目
  settle
  key alt+a
  need_window 10 '增加新账户\.\.\.' "a sub-account of the row chosen ($2)"
  while [ $# -ge 3 ]; do add_account "$1" "$2" "$3"; shift 3; done
  key Escape
  activate "$DIR"
  key alt+x   # 后退
  settle
}
sub_accounts 2 1 1122-1 华东公司                     # 1001 1002 1122
sub_accounts 4 1 2202-1 钢材公司                     # ... 1405 2202
sub_accounts 5 1 2221-1 进项税额 2 2221-2 销项税额   # ... 2221
activate "$DIR"
key alt+x   # 关闭
need_gone 10 "$DIR" 'the ledger accounts (from the inventory)'
need_sql 5 "select group_concat(trim(kno),' ') from (select kno from SUBT where kno>'11' and kno<'7' order by kno)" \
  "1122 1122-1 1405 2202 2202-1 2221 2221-1 2221-2 4001 6001 6401 6602" "the inventory's ledger accounts"
pass "ledger accounts 1122 (1122-1 华东公司), 1405, 2202 (2202-1 钢材公司), 2221 (2221-1, 2221-2), 6001 and 6401"

# The opening balances of warehouse 02: first the class group's tax rate and ledger accounts in that
# warehouse (the group's 修改 at the top level), then the goods' opening, which also becomes the
# opening balance of its stock account 1405 in the ledger.
activate "$MAIN"
key alt+s Down Down Return   # 设置 → 存货年初余额...
need_window 10 '存货目录' '存货目录 (opening balances)'; CAT="$WIN"
settle
shot "$STEP-opening"
cat_h="$(xwininfo -id "$CAT" | awk '/Height:/{print $2}')"
click_in "$CAT" 325 $(( cat_h - 18 ))   # the warehouse list opens
settle
click_in "$CAT" 325 $(( cat_h + 2 ))   # its second item, 02_成品库, below the first over the box
settle
shot "$STEP-warehouse-02"
activate "$CAT"
key Home alt+m   # the class group 1 产成品
need_window 10 '修改类组' "the accounts of class group 1 in 02"; GROUP="$WIN"
key Tab        # from the code to 税率
type_ascii 13
key Tab Tab    # over the name to 库存科目, then 销售收入, 销售成本, 进项税 and 销项税科目
type_ascii 1405
key Tab
type_ascii 6001
key Tab
type_ascii 6401
key Tab
type_ascii 2221-1
key Tab
type_ascii 2221-2
shot "$STEP-group-accounts"
key alt+s
need_gone 10 "$GROUP" 'the class group editor'
need_sql 10 "select trim(cno)||':'||trim(kno)||':'||trim(zno0)||':'||trim(zno1)||':'||trim(zno2)||':'||trim(zno3)||':'||trim(zno4)||':'||taxrate from ZWCH" \
  "02:1:1405:6001:6401:2221-1:2221-2:13.0" "the accounts of class group 1 in warehouse 02"
pass "class group 1 in warehouse 02: 13%, stock 1405, income 6001, cost 6401, taxes 2221-1 and 2221-2"
activate "$CAT"
key alt+i Home
settle
key alt+o
need_window 10 '修改存货' "the opening of 1-1 in 02"; GOODS="$WIN"
key Tab Tab Tab Tab Tab   # from the code to 数量
type_ascii 10
key Tab
type_ascii 1200
key Tab ctrl+a
type_ascii 12000
shot "$STEP-opening-typed"
key alt+s
need_gone 10 "$GOODS" 'the opening editor'
need_sql 10 "select group_concat(trim(cno)||':'||nu||':'||my,' ') from P3 where trim(gno)='' and trim(kno)='1-1'" \
  "02:10.0:12000.0" "the opening of 1-1 (in warehouse 02 only)"
pass "the opening of 钢板 (10 吨, 12,000.00) typed after a click on 02_成品库 is stored under warehouse 02"
need_sql 5 "select group_concat(f*my,' ') from P0 where trim(kno)='1405' and cer='    '" "12000.0" \
  "the ledger opening balance of 1405 (the stock of warehouse 02)"
pass "the opening of 钢板 is the opening balance of 1405 in the ledger: 12,000.00"
activate "$CAT"
key alt+x   # 后退
settle
key alt+x   # 关闭
need_gone 10 "$CAT" '存货目录 (opening balances)'
end_step

step inventory-month
# February in warehouse 02, typed into the document grids by keys: a purchase of 10 吨 at 1,300.00
# from the supplier 2202-1, then a sale of 4 吨 at 2,000.00 to the customer 1122-1, whose cost the
# grid computes by the average price as the price cell is entered ((12,000 + 13,000) / 20 = 1,250.00,
# so 5,000.00); then the vouchers from the document browser: the purchase's 记账凭证, the sale's
# 收入凭证 and 成本凭证. The figures are read back from the year file, and 1405 in the ledger holds
# 12,000.00 + 13,000.00 - 5,000.00.
doc_date() {  # month, day: from the counterparty field over 开单年 into 开单月 and 开单日 of the head
  key Tab Tab Delete Delete
  type_ascii "$1"
  key Tab Delete Delete
  type_ascii "$2"
}
pick_counterparty() {  # Return in the empty counterparty field: the ledger's account list opens at the root
  local pick
  key Return
  need_window 10 '设置或修改账户' "the $1 picker"; pick="$WIN"
  key Return   # the first account below the root: the only one
  need_gone 10 "$pick" "the $1 picker"
  activate "$MAIN"
}
new_document() {  # pane entry, what it is: a new document of that kind opens on the frame
  activate "$MAIN"
  click_pane_item "$1"
  key ctrl+n
}
activate "$MAIN"
new_document 0
# The year's first document asks for the costing method: the per-transaction average stays, the
# roots of the payables and receivables are typed, and Return goes on field by field to 确定.
need_window 15 '设置核算方法' 'the costing method before the first document'; METHOD="$WIN"
key alt+d ctrl+a
type_ascii 2202
key alt+e ctrl+a
type_ascii 1122
shot "$STEP-method"
for ((i = 0; i < 12; i++)); do window_gone "$METHOD" && break; key Return; done
need_gone 10 "$METHOD" 'the costing method dialog'
need_sql 5 "select group_concat(csn||'='||trim(csval),' ') from (select * from SysCsTab where cs=100 order by csn)" \
  "0=2202 1=1122" "the root accounts of the payables and receivables"
pass "the costing method dialog before the first document keeps 逐笔/平均单价法 with the roots 2202 and 1122"
until_ok 15 sh -c "xdotool getwindowname $MAIN | grep -q '\[购货单\]'" || die "the purchase document did not open"
settle
pick_counterparty supplier
doc_date 02 10
key Tab Return   # 流水号, then the first row: 仓库, 存货代码, (名称), 数量, 单价
type_ascii 02
key Tab
type_ascii 1-1
key Tab Tab
type_ascii 10
key Tab
type_ascii 1300
key Tab
shot "$STEP-purchase"
key ctrl+s
need_sql 10 "select group_concat(yw||'/'||gno||'/'||pt||'/'||ptt||'/'||trim(fno)||'/'||op0,' ') from GdDir" \
  "0/000001/20240210/02/2202-1/102" "the purchase document's head"
need_sql 5 "select group_concat(trim(cno)||'/'||trim(kno)||'/'||f||'/'||nu||'/'||dj||'/'||my,' ') from P3 where yw='0'" \
  "02/1-1/1/10.0/1300.0/13000.0" "the purchase line"
pass "purchase 000001 of 2024-02-10 from 2202-1: 10 吨 钢板 at 1,300.00 into 02"
close_document 'purchase document' '\[购货单\]'

new_document 1
until_ok 15 sh -c "xdotool getwindowname $MAIN | grep -q '\[销货单\]'" || die "the sales document did not open"
settle
pick_counterparty customer
doc_date 02 20
key Tab Return
type_ascii 02
key Tab
type_ascii 1-1
key Tab Tab
type_ascii 4
key Tab         # entering 单价 prices the issue in the cost window
type_ascii 2000
key Tab
shot "$STEP-sale"
key ctrl+s
need_sql 10 "select group_concat(yw||'/'||gno||'/'||pt||'/'||ptt||'/'||trim(fno),' ') from GdDir where yw='1'" \
  "1/000001/20240220/02/1122-1" "the sales document's head"
need_sql 5 "select group_concat(trim(cno)||'/'||trim(kno)||'/'||f||'/'||nu||'/'||djs||'/'||mys||'/'||dj||'/'||my,' ') from P3 where yw='1'" \
  "02/1-1/-1/4.0/2000.0/8000.0/1250.0/5000.0" "the sales line with its issue cost"
pass "sale 000001 of 2024-02-20 to 1122-1: 4 吨 at 2,000.00, issue cost 1,250.00 a 吨 (5,000.00)"
close_document 'sales document' '\[销货单\]'

# The browser lists the month it proposes (this month's): February is chosen in its month list,
# the documents are selected (Shift+Tab twice from the month list reaches the list, Ctrl+A), and
# the list's context menu (the Menu key) offers the vouchers; they are counted from its end, where
# the three filters follow them. The voucher of 2024-02-25 gets one attachment.
make_voucher() {  # pane entry, browser title, Ups from the menu's end, what it is, expected "tt cer"
  local list dlg info
  activate "$MAIN"
  click_pane_item "$1"
  key Return
  need_window 10 "$2" "the browser of the $4"; list="$WIN"
  key alt+m alt+Down
  settle
  key Home Down Down Return   # "", 一  月, 二  月
  settle
  activate "$list"
  key alt+m shift+Tab shift+Tab ctrl+a
  settle
  key Menu
  settle
  shot "$STEP-$4-menu"   # the menu opens under the selected row
  for ((i = 0; i < $3; i++)); do key Up; done
  key Return
  need_window 10 '生成会计记账凭证' "the voucher dialog of the $4"; dlg="$WIN"
  shot "$STEP-$4"
  key alt+1 Tab Tab
  type_ascii 25
  key alt+3
  type_ascii 1
  key alt+s
  msgbox_after 10 "$MAIN" "$list" "$dlg" || die "no message after the $4 was generated"
  info="$WIN"
  key Return
  need_gone 10 "$info" "the message after the $4"
  until_ok 15 sh -c "xdotool getwindowname $MAIN | grep -q '\[记账凭证\]'" || die "the $4 was not opened"
  until_ok 5 window_gone "$list" || die "the browser of the $4 stayed open"
  settle
  shot "$STEP-$4-opened"
  close_document "$4"
}
make_voucher 0 '购货单' 3 purchase-voucher
need_sql 5 "select group_concat(yw||':'||tt||'/'||cer||'/'||t||'/'||op1,' ') from GdDir where yw='0'" "0:02/0001/20240225/102" \
  "the purchase document's voucher"
make_voucher 1 '销货单' 4 income-voucher
need_sql 5 "select stt||'/'||scer from GdDir where yw='1'" "02/0002" "the sale's income voucher"
make_voucher 1 '销货单' 4 cost-voucher
need_sql 5 "select tt||'/'||cer from GdDir where yw='1'" "02/0003" "the sale's cost voucher"
need_sql 5 "select group_concat(yw||':'||tt||'/'||cer,' ') from (select * from P3 where gno<>'' order by yw)" "0:02/0001 1:02/0003" \
  "the voucher references of the document lines"
need_sql 5 "select group_concat(t||'/'||cer||'/'||opp||'/'||pn,' ') from (select * from CERDIR where tt='02' order by cer)" \
  "20240225/0001/102/1 20240225/0002/102/1 20240225/0003/102/1" "February's voucher heads"
need_sql 5 "select group_concat(cer||':'||trim(kno)||':'||(f*my),' ') from (select * from P0 where tt='02' and cer<>'    ' order by cer,rn)" \
  "0001:1405:13000.0 0001:2202-1:-13000.0 0002:1122-1:8000.0 0002:6001:-8000.0 0003:6401:5000.0 0003:1405:-5000.0" \
  "the lines of the inventory vouchers"
pass "vouchers 0001 (1405 / 2202-1 13,000.00), 0002 (1122-1 / 6001 8,000.00) and 0003 (6401 / 1405 5,000.00) of 2024-02-25"
need_sql 5 "select sum(f*my) from P0 where trim(kno)='1405'" "20000.0" "the balance of 1405 in the ledger"
need_sql 5 "select sum(f*my) from P3 where trim(kno)='1-1' and trim(cno)='02'" "20000.0" "the stock of 钢板 in warehouse 02"
pass "1405 in the ledger: 12,000.00 + 13,000.00 - 5,000.00 = 20,000.00, the stock of 钢板 in 02"
end_step

step report
# A report as a new user makes one, as 102 on the report tab (报表): 文件→新建 on the catalogue's
# root opens an empty report, 编辑→增加行、栏 (the one item an empty report enables, so the menu
# offers it first) adds 3 rows and 3 columns with Return walking the dialog's fields to 确定; a click
# at cell B2's pixels makes it the current cell, 123.45 typed goes into it and Ctrl+S saves the
# report as 1 简表. Then a click on C3, -7 typed and Ctrl+S again, and 8 typed after that save, which
# must still go into C3. What was stored is read back from the year file's cell table.
select_tab 4 147
click_pane_item 0   # 我的报表: the catalogue's root
key ctrl+n
until_ok 15 sh -c "xdotool getwindowname $MAIN | grep -q '\[新报表\]'" || die "no new report window after Ctrl+N on 我的报表"
settle
key alt+e
settle
key Return
need_window 10 '行、栏操作' 'the rows and columns dialog (编辑→增加行、栏)'; ROWCOL="$WIN"
key Return Return   # from 从第 1 行 over 从第 A 栏 to 行数
type_ascii 3
key Return
type_ascii 3
key Return          # on to 确定, which shows the focus
shot "$STEP-rows-columns"
key Return
need_gone 10 "$ROWCOL" 'the rows and columns dialog'
settle
report_cell() {  # column, row (from 0): a click in that cell of the maximised report window, at 100%:
  # the grid starts 77 pixels below the frame's client top (menu and two bars), its headers are 30
  # pixels wide and 20 high, its columns 113 and its rows 26 pixels.
  click_in "$MAIN" $(( 30 + 113 * $1 + 56 )) $(( 77 + 20 + 26 * $2 + 13 ))
}
report_cells() {  # the report's cells as stored: "column,row=text" by row and column, from 1
  ysql "select group_concat(nx||','||ny||'='||trim(sValue),' ') from (select * from bbInfo5 where nNo=1 and sFlg='0' order by ny,nx)"
}
report_cell 1 1
type_ascii 123.45
shot "$STEP-typed"
key ctrl+s
need_window 10 '保存母表' 'the save dialog of the new report'; SAVE="$WIN"
key alt+2
paste_text "简表"
key alt+s
need_gone 10 "$SAVE" 'the save dialog of the new report'
need_sql 10 "select trim(sNa) from bbInfo where nNo=1" "简表" "the new report in the catalogue"
need_sql 5 "select group_concat(nx||','||ny||'='||trim(sValue),' ') from (select * from bbInfo5 where nNo=1 and sFlg='0' order by ny,nx)" \
  "2,2=123.45" "the cell typed after a click on B2"
pass "a click on B2 of a new 3 x 3 report, 123.45 typed and Ctrl+S: report 1 简表 holds 123.45 in B2"
report_cell 2 2
xdotool type --delay 30 -- "-7"
settle
key ctrl+s
until_ok 10 sh -c "[ \"\$(sqlite3 -cmd '.load $JETEXT' 'file:$YEAR_FILE?mode=ro' \"select count(*) from bbInfo5 where nNo=1 and sFlg='0' and nx=3 and ny=3\" 2>/dev/null)\" = 1 ]" ||
  fail "the report's second save did not store C3: $(report_cells)"
type_ascii 8
key ctrl+s
settle
if until_ok 10 sh -c "[ \"\$(sqlite3 -cmd '.load $JETEXT' 'file:$YEAR_FILE?mode=ro' \"select trim(sValue) from bbInfo5 where nNo=1 and sFlg='0' and nx=3 and ny=3\" 2>/dev/null)\" = -78 ]"; then
  pass "C3 clicked, -7 typed, Ctrl+S, 8 typed after the save and Ctrl+S: C3 holds -78 ($(report_cells))"
else
  fail "C3 after -7, Ctrl+S, 8 and Ctrl+S: expected -78, the year file holds $(report_cells)"
fi
activate "$MAIN"
key ctrl+F4   # the report window closes
until_ok 10 sh -c "! xdotool getwindowname $MAIN | grep -q '简表'" || fail "the report window did not close"
end_step

step backup
login_as 101
activate "$MAIN"
key alt+x Down Down Down Down Down Down Down Return   # 系统 → 数据备份
need_window 10 '数据备份' '数据备份'; BAK="$WIN"
key alt+s   # 卸出数据
until_ok 20 file_ready "$YEAR_FILE.bak" || die "the year file was not unloaded to $YEAR_FILE.bak"
shot "$STEP-unloaded"
before="$(window_ids)"
activate "$BAK"
key alt+s   # 拷贝, to the proposed place: the default backup folder
set_ok=0
if until_ok 10 sh -c "ls '$BACKUP_FOLDER'/*_2024_zpf.bak"; then
  SET="$(ls "$BACKUP_FOLDER"/*_2024_zpf.bak | head -n1)"
  until_ok 10 file_ready "$SET"
  pass "the backup set $SET"
  set_ok=1
else
  fail "no backup set in the default backup folder $BACKUP_FOLDER after 拷贝"
fi
if msgbox_after 2 $before; then
  M="$WIN"
  shot "$STEP-message"
  key Return
  until_ok 5 window_gone "$M"
fi
window_gone "$BAK" || { activate "$BAK"; key alt+x; until_ok 10 window_gone "$BAK"; }
close_stray
end_step

step change-after-backup
# An operator added after the backup, which the restore takes away again.
activate "$MAIN"
key alt+x Down Return
need_window 10 '操作员及其操作权限表' '操作员及其操作权限表'; OPS="$WIN"
key ctrl+n
need_window 10 '增加操作员\.\.\.' '增加操作员...'
key alt+m
paste_text "临时"
key alt+s
need_sql 10 "select trim(na) from OPR where opno='104'" "临时" "operator 104"
need_window 10 '增加操作员\.\.\.' '增加操作员... (again)'; ADD2="$WIN"
key Escape
need_gone 10 "$ADD2" '增加操作员...'
activate "$OPS"
key alt+x
need_gone 10 "$OPS" '操作员及其操作权限表'
end_step

step restore
activate "$MAIN"
key alt+x Down Down Down Down Down Down Down Down Return   # 系统 → 数据恢复
need_window 10 '数据恢复' '数据恢复'; RES="$WIN"
shot "$STEP-dialog"
restored=0
chosen=1
key alt+b   # 浏览: the folder chooser
if wait_window 5 '文件夹浏览'; then
  FOLDERS="$WIN"
  paste_text "$BACKUP_FOLDER/"
  key alt+s
  if ! until_ok 6 window_gone "$FOLDERS"; then
    fail "the folder chooser does not take the default backup folder $BACKUP_FOLDER/"
    close_stray
    chosen=0
  fi
fi
settle
shot "$STEP-found"
if [ "$chosen" = 1 ]; then
  before="$(window_ids)"
  activate "$RES"
  key alt+s   # 恢复数据
  if msgbox_after 10 $before; then
    M="$WIN"
    shot "$STEP-message"
    key Return
    until_ok 5 window_gone "$M"
    activate "$RES"
    key alt+s   # 重新注册
    if wait_window 10 '打开Vexlor数据文件'; then
      AGAIN="$WIN"
      activate "$AGAIN"
      key Return   # 101 again, no password
      need_gone 20 "$AGAIN" '打开Vexlor数据文件'
      restored=1
    else
      fail "no log-in after the restore's 重新注册"
    fi
  else
    fail "the restore found no set in $BACKUP_FOLDER (or did not say it restored one)"
  fi
fi
if [ "$restored" = 1 ]; then
  if [ "$(ysql "select count(*) from OPR where opno='104'")" = 0 ] &&
     [ "$(ysql "select count(*) from CERDIR where trim(opn)='103'")" = 3 ] &&
     [ "$(ysql "select mm from SYSTAB")" = 1 ]; then
    pass "the restored year file is the one backed up (three reviewed vouchers, month 1 closed, no operator 104)"
  else
    fail "the restored year file is not the one backed up: operators $(ysql "select group_concat(opno,' ') from OPR")"
  fi
fi
close_stray
end_step

step operation-log
# 系统 → 查看日志, the first task of this month chosen in the query dialog and 打开(S): the log's
# window opens over the program, which goes on running.
opened_before="$(log_count "nTaskID=14 and sNote like '%操作日志%'")"
activate "$MAIN"
key alt+x Down Down Down Down Down Down Down Down Down Down Down Return   # 系统 → 查看日志
need_window 10 '操作日志$' 'the operation log query (操作日志)'; QUERY="$WIN"
shot "$STEP-query"
key shift+Tab shift+Tab shift+Tab   # from the year to the task list, back past 关闭 and 打开
key Home space   # the first task of the month, selected
key alt+s  # 打开(S)
need_gone 20 "$QUERY" 'the operation log query (操作日志)'
settle
if ! kill -0 "$APP_PID" 2>/dev/null; then
  die "the program ended when the operation log opened"
fi
if until_ok 20 sh -c "xdotool getwindowname $MAIN | grep -q '操作日志'"; then
  pass "系统→查看日志, a task and 打开(S): the log's window is open and the program runs on"
else
  fail "no operation log window after 打开(S) (main window: $(xdotool getwindowname "$MAIN"))"
fi
opened_after="$(log_count "nTaskID=14 and sNote like '%操作日志%'")"
if [ "$opened_after" -gt "$opened_before" ]; then pass "the log's opening is in the log ($opened_after)"
else fail "the log's opening is not in the log: $opened_before before, $opened_after after"; fi
shot "$STEP-window"
activate "$MAIN"
key ctrl+F4   # the log window closes
until_ok 10 sh -c "! xdotool getwindowname $MAIN | grep -q '操作日志'" || fail "the operation log window did not close"
close_stray
end_step

step quit
activate "$MAIN"
key alt+f
settle
shot "$STEP-menu"
key x   # 退出(X)
if until_ok 30 sh -c "! kill -0 $APP_PID"; then
  wait "$APP_PID"
  APP_STATUS=$?
  APP_PID=""
  if [ "$APP_STATUS" = 0 ]; then pass "文件→退出 ends the program with status 0"
  else fail "文件→退出 ends the program with status $APP_STATUS: $(tail -n 2 "$WORK/app.log" | tr '\n' ' ')"; fi
else
  fail "the program still runs 30 s after 文件→退出"
fi
locks="$(find "$HOME" -name '*.lck' 2>/dev/null)"
if [ -z "$locks" ]; then pass "no lock file left"; else fail "lock files left: $(echo $locks)"; fi
end_step

summary_and_exit
