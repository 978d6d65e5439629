#!/usr/bin/env bash
# The command lines of the repository's scripts: every script of scripts/
# and bench/ answers -h and --help with its usage on the standard output and
# status 0, and refuses an unknown option or a surplus argument with status
# 2 and its message on the standard error, each before anything is built
# (cmake, clang-format and valgrind are stand-ins here that note each call);
# scripts/test takes the ctest options it lists; compare-example ends 2 for
# a commit that does not exist; run-example lists the files its run wrote,
# new and rewritten, and no other.
# Usage: command_lines.sh REPOSITORY_ROOT
set -u
if [ $# -ne 1 ] || [ ! -d "$1/scripts" ]; then
  echo "usage: command_lines.sh REPOSITORY_ROOT" >&2
  exit 2
fi
root="$(cd "$1" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
calls="$scratch/calls"
mkdir -p "$scratch/bin"
# The stand-in cmake fails, the others pass.
for tool in cmake:1 clang-format:0 valgrind:1; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit %s\n' "${tool%:*}" "$calls" "${tool#*:}" \
    >"$scratch/bin/${tool%:*}"
  chmod +x "$scratch/bin/${tool%:*}"
done
export PATH="$scratch/bin:$PATH"
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

# One call: the status and the streams, and whether it built.
run() {  # status-expected stream-with-text text command...
  local want="$1" stream="$2" text="$3"
  shift 3
  rm -f "$calls"
  (cd "$scratch" && timeout 20 "$@" >"$scratch/out" 2>"$scratch/err")
  local status=$?
  local label="$*"
  label="${label#"$root/"}"
  [ "$status" -eq "$want" ] || fail "$label: status $status, expected $want"
  if [ -n "$text" ] && ! grep -qiF -- "$text" "$scratch/$stream"; then
    fail "$label: no \"$text\" on the standard $stream"
  fi
  if [ "$want" -eq 2 ] && [ -s "$scratch/out" ]; then
    fail "$label: a refusal wrote to the standard output: $(head -1 "$scratch/out")"
  fi
  if [ -e "$calls" ]; then
    fail "$label: built or ran before answering: $(head -1 "$calls")"
  fi
}

scripts=()
for f in "$root"/scripts/* "$root"/bench/*; do
  [ -f "$f" ] && [ -x "$f" ] && scripts+=("$f")
done
[ ${#scripts[@]} -ge 10 ] || fail "only ${#scripts[@]} scripts found under $root"

for f in "${scripts[@]}"; do
  name="$(basename "$f")"
  run 0 out "$name" "$f" --help
  run 0 out "$name" "$f" -h
  run 2 err "" "$f" --no-such-option
done

# Surplus arguments and unknown names: refused before any build.
run 2 err "surplus" "$root/scripts/test" SoilFile
run 2 err "needs a value" "$root/scripts/test" -R
run 2 err "unknown option" "$root/scripts/test" --tests-regex=SoilFile
run 2 err "" "$root/scripts/check-layers" "$root" extra
run 2 err "" "$root/scripts/compare-example" main extra
run 2 err "no commit" "$root/scripts/compare-example" no-such-commit-of-this-repository
run 2 err "" "$root/scripts/run-example" hourly extra
run 2 err "no configuration" "$root/scripts/run-example" no-such-configuration
run 2 err "no configuration" "$root/scripts/run-example" ../tests
run 2 err "no configuration" "$root/scripts/regenerate-golden" example no-such-configuration
run 2 err "no calibration set" "$root/scripts/remake-observed-series" monthly
run 2 err "no such configuration" "$root/scripts/golden-outputs" check molv golden nowhere
run 2 err "no calibration set" "$root/scripts/observed-series" check molv monthly
run 2 err "" "$root/scripts/bench" extra
run 2 err "--sizes" "$root/scripts/bench" --count --sizes 100,250
run 2 err "" "$root/bench/check-generated-sets" molv extra
run 2 err "" "$root/bench/generate-watershed" --subbasins 1 --hrus 1 --years 1 a b

# The ctest options scripts/test lists go on to the build (here the
# stand-in cmake, which fails), in every form the usage gives.
rm -f "$calls"
(cd "$scratch" && timeout 20 "$root/scripts/test" -R Soil -E Slow -j 3 -j15 --output-on-failure \
  --show-only=json-v1 -I 1,5 --repeat until-fail:2 >/dev/null 2>&1)
status=$?
[ $status -eq 1 ] || fail "scripts/test with ctest options: status $status, expected 1 (the build)"
grep -q '^cmake ' "$calls" 2>/dev/null || fail "scripts/test with ctest options did not build"

# run-example in a repository of its own: the stand-in molv creates one file
# and rewrites two of its inputs (one with the same bytes), and the list
# holds those three alone.
repo="$scratch/repo"
mkdir -p "$repo/scripts" "$repo/examples/overlay" "$repo/build/release"
cp "$root/scripts/run-example" "$repo/scripts/"
printf 'master\n' >"$repo/examples/file.cio"
printf 'kept\n' >"$repo/examples/kept.dat"
printf 'same\n' >"$repo/examples/same.out"
printf 'old\n' >"$repo/examples/changed.out"
printf 'laid over\n' >"$repo/examples/overlay/kept.dat"
# Files checked out long before the run.
find "$repo/examples" -type f -exec touch -d @1000000000 {} +
cat >"$repo/build/release/molv" <<'EOF'
#!/bin/sh
printf 'same\n' >same.out
printf 'new contents\n' >changed.out
printf 'table\n' >output.std
echo " Execution successfully completed "
EOF
chmod +x "$repo/build/release/molv"
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/cmake"
for config in "" overlay; do
  out="$(cd "$scratch" && "$repo/scripts/run-example" $config 2>&1)"
  status=$?
  [ $status -eq 0 ] || fail "run-example $config: status $status"
  listed="$(sed -n '/^files written in /,$p' <<<"$out" | tail -n +2)"
  expected="  changed.out (rewritten)
  output.std
  same.out (rewritten)"
  [ "$listed" = "$expected" ] || fail "run-example $config listed:
$listed
expected:
$expected"
  case "$out" in
    *"Execution successfully completed"*) ;;
    *) fail "run-example $config: the console of the run is not shown" ;;
  esac
done
[ -z "$(ls "$repo/examples" | grep -v -e file.cio -e kept.dat -e same.out -e changed.out -e overlay)" ] ||
  fail "run-example wrote into examples/"
[ "$(cat "$repo/examples/changed.out")" = old ] || fail "run-example's run changed examples/"

[ $failed -eq 0 ] && echo "every script answers its command line"
exit $failed
