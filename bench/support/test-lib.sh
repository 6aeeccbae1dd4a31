# Shell helpers of the bench scripts' tests: sourced, never run.

failures=0
# Counts a failure and says it.
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# What is left in a folder (its first few entries).
left() { find "$1" -mindepth 1 2>/dev/null | head -5; }
# Waits up to $2 seconds until the command $1 succeeds.
wait_for() {
  local deadline=$((SECONDS + $2))
  until eval "$1"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}
