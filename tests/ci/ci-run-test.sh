#!/usr/bin/env bash
# The CI script's own logic, with stand-ins for the build, the tests, the X
# server and the suite binaries: a failed step ends the run with a failure
# before anything later runs, and a missing, failing or empty window suite
# fails the run without hiding the others.
#
#     tests/ci/ci-run-test.sh SOURCE_DIR
set -uo pipefail
src="$(cd "${1:?source folder}" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# ---- a fresh clone whose cmake fails at its build step, .ci/run run whole ----
clone="$tmp/clone"
mkdir -p "$clone/.ci" "$clone/scripts" "$tmp/bin"
cp "$src/.ci/run" "$clone/.ci/run"
printf '#!/bin/sh\nexit 0\n' >"$clone/scripts/install-deps"
cat >"$tmp/bin/cmake" <<'EOF'
#!/bin/sh
[ "$1" = --build ] && { echo "stand-in build fails" >&2; exit 1; }
exit 0
EOF
cat >"$tmp/bin/ctest" <<EOF
#!/bin/sh
echo ctest >>"$tmp/clone-ran"
exit 0
EOF
for x in Xvfb openbox; do printf '#!/bin/sh\necho %s >>"%s"\nsleep 60\n' "$x" "$tmp/clone-ran" >"$tmp/bin/$x"; done
chmod +x "$clone/.ci/run" "$clone/scripts/install-deps" "$tmp/bin/"*
PATH="$tmp/bin:$PATH" timeout 60 "$clone/.ci/run" >"$tmp/clone.log" 2>&1
status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "a failed build ended .ci/run with status $status"
[ ! -e "$tmp/clone-ran" ] || fail "after a failed build .ci/run still ran: $(tr '\n' ' ' <"$tmp/clone-ran")"
grep -q "the build failed" "$tmp/clone.log" || fail "a failed build was not named: $(cat "$tmp/clone.log")"

# ---- the steps, sourced, with stand-ins ----
# Suite binaries: each records its run; "--gtest_list_tests" lists one test
# unless the binary was made empty.
make_suite() { # NAME STATUS [empty]
  local lists='printf "Some.\n  Test\n"'
  [ "${3:-}" = empty ] && lists=':'
  cat >"$tmp/build/tests/$1" <<EOF
#!/bin/sh
case "\$1" in --gtest_list_tests) $lists; exit 0;; esac
echo $1 >>"$tmp/ran"
exit $2
EOF
  chmod +x "$tmp/build/tests/$1"
}

# One CI run, with `set -e` as the script has it: STEP_THAT_FAILS (or "none");
# the suites are as the caller left them. Its status is the run's; what ran is
# in $tmp/ran.
ci_once() {
  (
    source "$src/.ci/run"
    ci_build_dir="$tmp/build"
    for step in install_deps configure build test; do
      if [ "$step" = "$1" ]; then eval "ci_$step() { echo $step >>'$tmp/ran'; return 1; }"
      else eval "ci_$step() { echo $step >>'$tmp/ran'; return 0; }"; fi
    done
    ci_start_x() { echo start_x >>"$tmp/ran"; export DISPLAY=:stand-in; }
    ci_end_to_end() { echo end_to_end >>"$tmp/ran"; return 0; }
    ci_main >"$tmp/run.log" 2>&1
  )
}

all_suites() {
  (
    source "$src/.ci/run"
    printf '%s\n' "${ci_window_suites[@]}"
    for run in "${ci_dialog_runs[@]}"; do echo "${run%% *}"; done
  )
}
fresh_build() {
  rm -rf "$tmp/build" "$tmp/ran"
  mkdir -p "$tmp/build/tests"
  local s
  for s in $(all_suites); do make_suite "$s" 0; done
}
ran() { cat "$tmp/ran" 2>/dev/null | tr '\n' ' '; }
suite_count=$(all_suites | wc -l)
[ "$suite_count" -ge 9 ] || fail "only $suite_count window suites are listed"

# A step before the tests fails: the run fails and nothing after the step runs.
for case in "install_deps|install_deps" \
            "configure|install_deps configure" \
            "build|install_deps configure build"; do
  step="${case%%|*}" expected="${case#*|} "
  fresh_build
  ci_once "$step"; status=$?
  [ "$status" -ne 0 ] || fail "a failed $step ended the run with status 0"
  [ "$(ran)" = "$expected" ] || fail "after a failed $step the run went on: $(ran)"
done

# Everything passes: status 0, every suite ran once, then the end-to-end run.
fresh_build
ci_once none; status=$?
[ "$status" -eq 0 ] || fail "a sound run ended with status $status: $(cat "$tmp/run.log")"
[ "$(tr ' ' '\n' <<<"$(ran)" | grep -c '^test_')" -eq "$suite_count" ] || fail "not every suite ran: $(ran)"
[[ "$(ran)" == *"end_to_end "* ]] || fail "the end-to-end run was left out: $(ran)"

# Failing tests fail the run, and the window suites still run on the fresh build.
fresh_build
ci_once test; status=$?
[ "$status" -ne 0 ] || fail "failed tests ended the run with status 0"
[[ "$(ran)" == *"test_ui "* ]] || fail "after failed tests the window suites did not run: $(ran)"

# A missing, failing or empty suite fails the run; the suites after it still run.
for case in "test_ui|missing" "test_admin_ui|missing" "test_app|fails" "test_payroll_ui|empty"; do
  suite="${case%%|*}" what="${case#*|}"
  fresh_build
  case "$what" in
    missing) rm "$tmp/build/tests/$suite" ;;
    fails) make_suite "$suite" 1 ;;
    empty) make_suite "$suite" 0 empty ;;
  esac
  ci_once none; status=$?
  [ "$status" -ne 0 ] || fail "a $what $suite ended the run with status 0"
  [[ "$(ran)" == *"test_report_designer_ui "* ]] || fail "after a $what $suite the later suites did not run: $(ran)"
  grep -q "$suite\|selects no test" "$tmp/run.log" || fail "a $what $suite was not named: $(cat "$tmp/run.log")"
done

# The X server CI starts has a small laptop's screen, 1366x768, with the window manager on it;
# both are ended again. Stand-ins answer as Xvfb and openbox do: the display's number on the
# descriptor given, the manager's window on the root window.
mkdir -p "$tmp/xbin"
cat >"$tmp/xbin/Xvfb" <<EOF
#!/bin/sh
echo "\$*" >"$tmp/xvfb-args"
echo 57 >&3
exec sleep 60
EOF
printf '#!/bin/sh\nexec sleep 60\n' >"$tmp/xbin/openbox"
printf '#!/bin/sh\necho "_NET_SUPPORTING_WM_CHECK(WINDOW): window id # 0x400001"\n' >"$tmp/xbin/xprop"
chmod +x "$tmp/xbin/"*
(
  source "$src/.ci/run"
  PATH="$tmp/xbin:$PATH"
  ci_start_x || exit 1
  echo "$DISPLAY $ci_xvfb_pid $ci_wm_pid" >"$tmp/x-started"
  ci_stop_x
) >"$tmp/x.log" 2>&1 || fail "the X server did not start: $(cat "$tmp/x.log")"
read -r display xvfb wm <"$tmp/x-started" 2>/dev/null
[ "${display:-}" = ":57" ] || fail "DISPLAY is not the one Xvfb wrote: ${display:-none}"
[[ " $(cat "$tmp/xvfb-args" 2>/dev/null) " == *" -screen 0 1366x768x24 "* ]] ||
  fail "Xvfb's screen is not 1366x768: $(cat "$tmp/xvfb-args" 2>/dev/null)"
for pid in ${xvfb:-} ${wm:-}; do
  ! kill -0 "$pid" 2>/dev/null || { fail "process $pid outlived the run"; kill "$pid"; }
done

[ "$failures" -eq 0 ] && echo "all CI script cases pass"
exit $((failures > 0))
