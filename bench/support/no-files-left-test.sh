#!/usr/bin/env bash
# No bench leaves a file behind, however its run ends.
#
# Every bench runs briefly (one small case, --benchmark_min_time) with a
# TMPDIR of its own, which must be empty when it has exited. The benches on the
# ledger's year file of a million lines only list their cases (the listing must
# not generate the file). Benches whose files take seconds to make are killed
# with kill -9 once their run's folder holds a file, and so is a generation of
# a cached file: their watchers must leave the TMPDIR and the cache folder as
# they were. Then ".part<pid>" leftovers of a process that is gone are planted
# in the cache folder, and the next run must remove them (and leave a live
# process's one alone).
#
# Usage: no-files-left-test.sh <folder of the bench binaries>
set -u

bin=${1:?the folder of the bench binaries}
work=$(mktemp -d "${TMPDIR:-/tmp}/vexlor-bench-files-test.XXXXXX") || exit 1
pids=()
cleanup() {
  # Only the benches started here, by their ids.
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
# Without XDG_RUNTIME_DIR, as outside a desktop session, Qt makes its runtime
# folder under TMPDIR: the normal runs go without it, and the runs killed with
# -9 with a runtime folder outside their TMPDIR, as a desktop session has.
unset XDG_RUNTIME_DIR
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen VEXLOR_BENCH_CACHE=$work/cache
mkdir "$work/cache"

. "$(dirname "${BASH_SOURCE[0]}")/test-lib.sh"
present() {
  if [ -x "$bin/$1" ]; then return 0; fi
  echo "skipped: $1 is not built"
  return 1
}

# ---- normal runs, side by side, each in a TMPDIR of its own ----
runs=("bench_admin --benchmark_filter=BM_Backup100kRows"
      "bench_core_util --benchmark_filter=BM_FormatPlainNumber$"
      "bench_db --benchmark_filter=BM_TenRows_HandWrittenPreparedOnce"
      "bench_docframe --benchmark_filter=BM_GridPageDown/1000"
      "bench_formula --benchmark_filter=BM_PlainArithmetic"
      "bench_inventory_issue_costing --benchmark_filter=IssueLineCold/1000/0"
      "bench_payroll --benchmark_filter=BM_ComputeSheet/2000"
      "bench_payroll_file --benchmark_filter=BM_"
      "bench_platform_base --benchmark_filter=Archive|Registry"
      "bench_qxdata --benchmark_filter=BM_NextChildCode"
      "bench_report --benchmark_filter=BM_KvrSave$"
      "bench_report_view --benchmark_filter=BM_ReportCurrentCellMove"
      "bench_ui --benchmark_filter=BM_PrintListToPdf")
lists=(bench_ledger_vouchers bench_voucher_summary bench_ledger_export bench_year_file_check bench_ledger_functions
       bench_report_calculation bench_ledger_books bench_interest_comparison bench_ledger_search bench_ledger_book_doc
       bench_ledger_book_print bench_balance_table bench_document_list)
i=0
started=()
for run in "${runs[@]}"; do
  set -- $run
  present "$1" || continue
  i=$((i + 1))
  mkdir "$work/t$i"
  (TMPDIR=$work/t$i timeout 240 "$bin/$1" "$2" --benchmark_min_time=0.01 >"$work/log$i" 2>&1
   echo $? >"$work/rc$i") &
  started+=("$i $1")
done
for name in "${lists[@]}"; do
  present "$name" || continue
  i=$((i + 1))
  mkdir "$work/t$i"
  (TMPDIR=$work/t$i timeout 60 "$bin/$name" --benchmark_list_tests >"$work/log$i" 2>&1; echo $? >"$work/rc$i") &
  started+=("$i $name")
done

# ---- kill -9 mid-run: the run's folder goes by its watcher ----
kills=("bench_dynaset_write --benchmark_filter=BM_FirstWrite_AnotherTable_Autocommit"
       "bench_inventory_month_cost --benchmark_filter=^Sheet$"
       "bench_voucher_generation --benchmark_filter=^Build$"
       "bench_db --benchmark_filter=BM_OpenDatabase")
killed=0
for run in "${kills[@]}"; do
  set -- $run
  present "$1" || continue
  i=$((i + 1))
  t=$work/t$i
  mkdir "$t"
  XDG_RUNTIME_DIR=$work/runtime TMPDIR=$t "$bin/$1" "$2" >"$work/log$i" 2>&1 &
  pid=$!
  pids+=("$pid")
  if ! wait_for "[ -n \"\$(find '$t' -mindepth 2 -type f 2>/dev/null)\" ]" 120; then
    fail "$1 made no file in its run's folder"
    continue
  fi
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  killed=$((killed + 1))
  wait_for "[ -z \"\$(left '$t')\" ]" 20 || fail "$1 killed with -9 left: $(left "$t")"
done
[ "$killed" -gt 0 ] || fail "no bench was killed mid-run"

# ---- kill -9 while a cached file is generated ----
if present bench_payroll_file; then
  i=$((i + 1))
  t=$work/t$i
  cache=$work/cache-killed
  mkdir "$t" "$cache"
  XDG_RUNTIME_DIR=$work/runtime TMPDIR=$t VEXLOR_BENCH_CACHE=$cache "$bin/bench_payroll_file" --benchmark_filter=BM_ \
    >"$work/log$i" 2>&1 &
  pid=$!
  pids+=("$pid")
  if wait_for "[ -n \"\$(find '$cache' -path '*.part*' -type f 2>/dev/null)\" ]" 120; then
    kill -9 "$pid"
    wait "$pid" 2>/dev/null
    wait_for "[ -z \"\$(left '$cache')\$(left '$t')\" ]" 20 ||
      fail "a generation killed with -9 left: $(left "$cache") $(left "$t")"
  else
    fail "bench_payroll_file generated nothing in $cache"
  fi
fi

for s in "${started[@]}"; do
  set -- $s
  while [ ! -s "$work/rc$1" ]; do sleep 0.2; done
done
for s in "${started[@]}"; do
  set -- $s
  rc=$(cat "$work/rc$1")
  [ "$rc" = 0 ] || { fail "$2 ended with $rc:"; tail -5 "$work/log$1" >&2; }
  [ -z "$(left "$work/t$1")" ] || fail "$2 left: $(left "$work/t$1")"
done
[ -z "$(ls "$work/cache" | grep -v '^payroll-v[0-9]*\.zpf$')" ] ||
  fail "the cache folder holds more than the payroll file: $(ls "$work/cache")"

# ---- leftovers of a process that is gone go at the next run; a live one's stay ----
if present bench_payroll_file; then
  gone=$(sh -c 'echo $$')
  cache=$work/cache
  mkdir "$cache/payroll-v0.zpf.part$gone"
  touch "$cache/payroll-v0.zpf.part$gone/payroll-v0.zpf" "$cache/ledger-2024-v4.zpf.part$gone" \
        "$cache/ledger-2024-v4.zpf.part$gone-journal" "$cache/ledger-2024-v4.zpf.part$$"
  i=$((i + 1))
  mkdir "$work/t$i"
  TMPDIR=$work/t$i timeout 120 "$bin/bench_payroll_file" --benchmark_filter=BM_ --benchmark_min_time=0.01 \
    >"$work/log$i" 2>&1 || fail "bench_payroll_file ended with $?"
  [ -z "$(ls "$cache" | grep "part$gone")" ] || fail "leftovers of a process that is gone stay: $(ls "$cache")"
  [ -e "$cache/ledger-2024-v4.zpf.part$$" ] || fail "the leftover of a live process was removed"
  [ -z "$(left "$work/t$i")" ] || fail "bench_payroll_file left: $(left "$work/t$i")"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "no bench left a file"
