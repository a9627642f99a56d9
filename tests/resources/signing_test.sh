#!/usr/bin/env bash
# A signed build: a throw-away code-signing certificate made with openssl, the
# Windows build configured with it in a folder of its own, setup.exe built. Then
# setup.exe and each program of the package it embeds (taken out with pkgtool
# extract) verify with osslsigncode against that certificate, the password is
# nowhere in the build's files or output, and the ordinary build's setup.exe
# carries no signature.
#   signing_test.sh SOURCE_DIR WORK_DIR PKGTOOL UNSIGNED_SETUP_EXE
set -euo pipefail
src=$1 work=$2 pkgtool=$3 unsigned=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/key"
chmod 700 "$work/key"
password="throw-away-$(od -An -N8 -tx8 /dev/urandom | tr -d ' ')"
( umask 077; printf '%s\n' "$password" > "$work/key/password" )
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Throw-away Test Signer/O=Orvanel" \
  -addext "extendedKeyUsage=codeSigning" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,digitalSignature,keyCertSign" \
  -keyout "$work/key/key.pem" -out "$work/key/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key/key.pem" -in "$work/key/cert.pem" -out "$work/key/signer.p12" \
  -passout "file:$work/key/password"
rm "$work/key/key.pem"

cmake -S "$src" -B "$work/build" -G Ninja --toolchain "$src/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DPKGTOOL="$pkgtool" -DSIGN_PKCS12="$work/key/signer.p12" -DSIGN_PASSWORD_FILE="$work/key/password" \
  > "$work/output.txt" 2>&1 || { cat "$work/output.txt"; fail "configure"; }
cmake --build "$work/build" --target setup -j 4 -v >> "$work/output.txt" 2>&1 || { tail -40 "$work/output.txt"; fail "build"; }

verify() {
  osslsigncode verify -CAfile "$work/key/cert.pem" -in "$1" > "$work/verify.txt" 2>&1 ||
    { cat "$work/verify.txt"; fail "$1 does not verify"; }
  grep -q 'Signature verification: ok' "$work/verify.txt" || { cat "$work/verify.txt"; fail "$1: no good signature"; }
  grep -q 'Throw-away Test Signer' "$work/verify.txt" || fail "$1 is signed by someone else"
  echo "signed: ${1##*/}"
}
verify "$work/build/bin/setup.exe"
package=$(find "$work/build/demo/package" -name '*.pkg' | head -1)
[ -n "$package" ] || fail "no package in the signed build"
"$pkgtool" extract "$package" "$work/extracted" > /dev/null
for program in touchpanel.exe touchsvc.exe uninstall.exe; do
  found=$(find "$work/extracted" -name "$program")
  [ -n "$found" ] || fail "$program is not in the package"
  verify "$found"
done

# The secret stays in its file.
if grep -rqsF -- "$password" "$work/build" "$work/output.txt"; then fail "the password is in the build's files or output"; fi

# Without a certificate nothing is signed.
if osslsigncode verify -in "$unsigned" > /dev/null 2>&1; then fail "the ordinary build's setup.exe is signed"; fi
rm -rf "$work"
echo "PASS"
