#!/usr/bin/env bash
# The optimised pkgtool that the Windows build runs writes the same packages, byte
# for byte, as the sanitizer build that pkgtool_test checks: the sample package
# as the build embedded it, and payloads with what a stream writer can get wrong
# (empty files and folders, a file larger than one piece of the copy, contents
# that end on an odd byte, deep folders, a --allow-missing directive), compressed
# alike; both find the embedded package whole.
#   pkgtool_release_test.sh RELEASE_PKGTOOL SANITIZED_PKGTOOL SAMPLE_MANIFEST EMBEDDED_PACKAGE
# Skipped (77) when the native preset has not been built.
set -u
release=$(realpath "$1")
sanitized=$2
sample=$3
embedded=$4
[ -x "$sanitized" ] || { echo "no sanitizer build of pkgtool at $sanitized: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# same MANIFEST NAME: both builds of the manifest, compared.
same() {
  "$release" build "$1" -o "$work/$2.release.pkg" 2>"$work/$2.release.err"
  local a=$?
  "$sanitized" build "$1" -o "$work/$2.sanitized.pkg" 2>"$work/$2.sanitized.err"
  local b=$?
  [ "$a" = 0 ] && [ "$b" = 0 ] || { fail "$2: exit $a (release) / $b (sanitized)"; return; }
  cmp -s "$work/$2.release.pkg" "$work/$2.sanitized.pkg" || fail "$2: the packages differ"
  cmp -s "$work/$2.release.err" "$work/$2.sanitized.err" || fail "$2: the warnings differ"
}

same "$sample" sample
cmp -s "$work/sample.release.pkg" "$embedded" || fail "the embedded package is not the one pkgtool makes"
for tool in "$release" "$sanitized"; do
  "$tool" verify "$embedded" >/dev/null || fail "$tool does not find the embedded package whole"
done

cd "$work"
mkdir -p p/empty-folder p/a/b/c p/z
: > p/empty.bin
head -c 2500001 /dev/urandom > p/a/b/c/large.bin   # two and a half pieces of 1 MiB
printf 'x' > p/a/odd.txt
for i in $(seq 1 300); do head -c $((i * 37)) /dev/urandom > "p/z/f$i.dat"; done
mkdir -p "p/$(printf 'd/%.0s' $(seq 40))leaf"
printf 'deep' > "p/$(printf 'd/%.0s' $(seq 40))leaf/deep.txt"
printf 'Root R\nPayload p\nCompanyFolder C\nMainApplication a\\odd.txt\nLicenseText English a\\b\\c\\large.bin\nSystemFile missing.dll\n' > mixed.manifest
printf 'Root R\nPayload p\n' > bare.manifest
same bare.manifest bare
# A missing file is a warning with --allow-missing: both say so alike.
"$release" build mixed.manifest -o mixed.release.pkg --allow-missing 2>mixed.release.err || fail "mixed: release"
"$sanitized" build mixed.manifest -o mixed.sanitized.pkg --allow-missing 2>mixed.sanitized.err || fail "mixed: sanitized"
cmp -s mixed.release.pkg mixed.sanitized.pkg || fail "mixed: the packages differ"
grep -qF 'missing.dll is not in the payload' mixed.release.err || fail "mixed: no warning"
cmp -s mixed.release.err mixed.sanitized.err || fail "mixed: the warnings differ"

[ "$fails" = 0 ] && echo "pkgtool release: all checks passed"
exit $((fails > 0))
