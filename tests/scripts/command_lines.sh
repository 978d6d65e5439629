#!/usr/bin/env bash
# The command lines of the repository's scripts: every script of scripts/
# and bench/ answers -h and --help with its usage on the standard output and
# status 0, and refuses an unknown option or a surplus argument with status
# 2 and its message on the standard error, each before anything is built
# (cmake, clang-format and valgrind are stand-ins here that note each call);
# scripts/test takes the ctest options it lists; compare-example ends 2 for
# a commit that does not exist; every script that builds refuses a JOBS that
# is not a whole number of 1 or more and builds with JOBS jobs (default: the
# number of cores); run-example lists the files its run wrote, new and
# rewritten, and no other.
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

# Surplus arguments, missing ones and unknown names: refused before any
# build, the message saying what was wrong. One case a line: the text of
# the message, then the command line (split at blanks) from the repository
# root, @root@ standing for the root; relative paths are taken from the
# scratch folder.
while IFS='|' read -r text args; do
  [ -n "$args" ] || continue
  text="${text%"${text##*[![:space:]]}"}"
  read -r -a words <<<"${args//@root@/$root}"
  run 2 err "$text" "$root/${words[0]}" "${words[@]:1}"
done <<'CASES'
surplus                               |scripts/test SoilFile
needs a value                         |scripts/test -R
unknown option                        |scripts/test --tests-regex=SoilFile
too many arguments                    |scripts/check-layers . extra
one reference commit at most          |scripts/compare-example main extra
no commit                             |scripts/compare-example no-such-commit-of-this-repository
one configuration at most             |scripts/run-example hourly extra
no configuration                      |scripts/run-example no-such-configuration
no configuration                      |scripts/run-example ../tests
no configuration                      |scripts/regenerate-golden example no-such-configuration
no calibration set                    |scripts/remake-observed-series monthly
no arguments are taken                |scripts/write-input-reference extra
unknown argument                      |scripts/sweep-ranges extra
-j needs a value                      |scripts/sweep-ranges -j
-j takes a whole number of 1 or more  |scripts/sweep-ranges -j 0
write or check                        |scripts/golden-outputs check molv
no such configuration                 |scripts/golden-outputs check molv golden nowhere
write or check                        |scripts/observed-series sets extra
no calibration set                    |scripts/observed-series check molv monthly
unrecognized arguments                |scripts/bench extra
--runs                                |scripts/bench --runs -1
--sizes                               |scripts/bench --count --sizes 100,250
the molv program to run is missing    |bench/check-generated-sets
too many arguments                    |bench/check-generated-sets molv extra
unrecognized arguments                |bench/generate-watershed --subbasins 1 --hrus 1 --years 1 a b
required: --subbasins                 |bench/generate-watershed --hrus 1 --years 1 a
--subbasins takes 1 or more, not 0    |bench/generate-watershed --subbasins 0 --hrus 1 --years 1 a
--subbasins: invalid int value: 'two' |bench/generate-watershed --subbasins two --hrus 1 --years 1 a
--subbasins takes at most 99999       |bench/generate-watershed --subbasins 100000 --hrus 1 --years 1 a
--hrus takes 1 or more, not -3        |bench/generate-watershed --subbasins 1 --hrus -3 --years 1 a
--hrus 10000 make 10000000 HRUs       |bench/generate-watershed --subbasins 1000 --hrus 10000 --years 1 a
--years takes 1 or more, not 0        |bench/generate-watershed --subbasins 1 --hrus 1 --years 0 a
--print: invalid choice: 'hourly'     |bench/generate-watershed --subbasins 1 --hrus 1 --years 1 --print hourly a
--weather: invalid choice: 'wet'      |bench/generate-watershed --subbasins 1 --hrus 1 --years 1 --weather wet a
--special-project: invalid choice: 3  |bench/generate-watershed --subbasins 1 --hrus 1 --years 1 --special-project 3 a
lies in the example folder            |bench/generate-watershed --subbasins 1 --hrus 1 --years 1 @root@/examples/x
is a file                             |bench/generate-watershed --subbasins 1 --hrus 1 --years 1 @root@/scripts/test
CASES
[ ! -e "$scratch/a" ] || fail "generate-watershed wrote a set for arguments it refused"

# JOBS: every script that builds refuses a JOBS that is not a whole number
# of 1 or more before building, with the same message.
building=(scripts/test scripts/run-example scripts/compare-example scripts/regenerate-golden
  scripts/remake-observed-series scripts/write-input-reference scripts/sweep-ranges scripts/bench)
for script in "${building[@]}"; do
  for jobs in 0 -2 2.5 three "2 3"; do
    run 2 err "JOBS takes a whole number of 1 or more, not \"$jobs\"" \
      env JOBS="$jobs" "$root/$script"
  done
done

# The ctest options scripts/test lists go on to the build (here the
# stand-in cmake, which fails), in every form the usage gives.
rm -f "$calls"
(cd "$scratch" && timeout 20 "$root/scripts/test" -R Soil -E Slow -j 3 -j15 --output-on-failure \
  --show-only=json-v1 -I 1,5 --repeat until-fail:2 >/dev/null 2>&1)
status=$?
[ $status -eq 1 ] || fail "scripts/test with ctest options: status $status, expected 1 (the build)"
grep -q '^cmake ' "$calls" 2>/dev/null || fail "scripts/test with ctest options did not build"

# The build takes JOBS jobs, and without JOBS the number of cores (the
# range sweep: 3, its runs side by side). Each script runs from a copy of
# scripts/ in a repository of its own (compare-example exports main's tree
# under its build/), with a cmake that configures and then fails the build,
# so that nothing runs after it.
jobs_repo="$scratch/jobs-repo"
mkdir -p "$jobs_repo/examples"
cp -R "$root/scripts" "$jobs_repo/"
printf 'master\n' >"$jobs_repo/examples/file.cio"
(cd "$jobs_repo" && git init -q && git checkout -q -b main && git add -A &&
  git -c user.name=test -c user.email=test@example.org -c commit.gpgsign=false commit -q -m scripts) ||
  fail "cannot make the repository of the JOBS cases"
cat >"$scratch/bin/cmake" <<EOF
#!/bin/sh
echo "cmake \$*" >>"$calls"
case " \$* " in *" --build "*) exit 1 ;; esac
exit 0
EOF
cores="$(nproc)"
for script in "${building[@]}"; do
  default="$cores"
  [ "$script" = scripts/sweep-ranges ] && default=3
  for jobs in 2 ""; do
    rm -f "$calls"
    (cd "$scratch" && JOBS="$jobs" timeout 20 "$jobs_repo/$script" >/dev/null 2>&1)
    want="${jobs:-$default}"
    builds="$(grep -e ' --build ' "$calls" 2>/dev/null)"
    if [ -z "$builds" ]; then
      fail "$script with JOBS=\"$jobs\": no build"
    elif grep -v -q -E -e " -j $want( |$)" <<<"$builds"; then
      fail "$script with JOBS=\"$jobs\": not built with $want jobs: $builds"
    fi
  done
done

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
