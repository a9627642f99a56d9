#!/usr/bin/env bash
# pkgtool winget against a built setup.exe: the manifest passes winget's published
# schema of the singleton manifest 1.6.0, names the switches and return codes
# setup.exe knows, the Apps & Features entry its installation writes and the
# file's SHA-256; unusable options and files are refused with 2.
#   winget_manifest_test.sh PKGTOOL SETUP.EXE VERSION
set -u
tool=$1 setup=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
schema=$here/winget/manifest.singleton.1.6.0.json
validate() { python3 "$here/winget/validate_manifest.py" "$1" "$schema"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$tool" winget "$setup" --publisher 'Orvanel GmbH' --id Orvanel.TouchPanel \
  --url 'https://downloads.example.com/touch/setup.exe' -o touch.yaml
[ $? = 0 ] || fail "winget: exit code"
out=$(validate touch.yaml) || fail "schema: $out"
sha=$(sha256sum "$setup" | cut -d' ' -f1)
# Line by line what deployment needs, in the manifest's own order.
for line in \
  "PackageIdentifier: 'Orvanel.TouchPanel'" \
  "PackageVersion: '$version'" \
  "Publisher: 'Orvanel GmbH'" \
  "PackageName: 'Touch Panel'" \
  "  InstallerType: exe" \
  "  Scope: machine" \
  "  InstallerUrl: 'https://downloads.example.com/touch/setup.exe'" \
  "  InstallerSha256: '${sha^^}'" \
  "  ElevationRequirement: elevationRequired" \
  "    Silent: /quiet" \
  "    SilentWithProgress: /passive" \
  "    Log: /log=<LOGPATH>" \
  "    InstallLocation: /dir=<INSTALLPATH>" \
  "  - DisplayName: 'Touch Panel'" \
  "    Publisher: 'Orvanel'" \
  "    DisplayVersion: '$version'" \
  "    ProductCode: 'Touch Panel'" \
  "ManifestType: singleton" \
  "ManifestVersion: 1.6.0"; do
  grep -qxF -- "$line" touch.yaml || fail "no line: $line"
done
codes=$(python3 -c 'import sys, yaml
m = yaml.safe_load(open(sys.argv[1]))
print(" ".join("%d=%s" % (c["InstallerReturnCode"], c["ReturnResponse"]) for c in m["Installers"][0]["ExpectedReturnCodes"]))' touch.yaml)
[ "$codes" = "1602=cancelledByUser 1618=installInProgress 3010=rebootRequiredToFinish 87=invalidParameter" ] ||
  fail "return codes: $codes"

# A quote in a name and a version given on the command line stay what they are.
"$tool" winget "$setup" --publisher "O'Hara & Sons" --id A.B --url http://x.example/s.exe --version 2.0 \
  --license 'Proprietary: see the License page' > quoted.yaml || fail "quoted: exit code"
out=$(validate quoted.yaml) || fail "schema of quoted: $out"
python3 -c 'import sys, yaml
m = yaml.safe_load(open(sys.argv[1]))
assert m["Publisher"] == "O'"'"'Hara & Sons", m["Publisher"]
assert m["PackageVersion"] == "2.0", repr(m["PackageVersion"])' quoted.yaml || fail "quoted values"

# The validator is no rubber stamp: a manifest without the digest fails it.
grep -v InstallerSha256 touch.yaml > no-digest.yaml
validate no-digest.yaml >/dev/null && fail "a manifest without InstallerSha256 passed the schema"

# Refusals: each exits 2 and writes no manifest.
cp "$setup" copy.exe
head -c 4096 "$setup" > cut.exe
printf 'not a program' > plain.bin
while IFS='|' read -r what args; do
  rm -f refused.yaml
  # shellcheck disable=SC2086
  "$tool" winget $args -o refused.yaml >/dev/null 2>&1
  rc=$?
  [ "$rc" = 2 ] || fail "$what: exit code $rc"
  [ ! -e refused.yaml ] || fail "$what: a manifest was written"
done <<CASES
no --url|copy.exe --publisher P --id A.B
no --publisher|copy.exe --id A.B --url https://x/s.exe
an identifier of one part|copy.exe --publisher P --id Touch --url https://x/s.exe
an identifier with a slash|copy.exe --publisher P --id A.B/C --url https://x/s.exe
an address that is not http|copy.exe --publisher P --id A.B --url ftp://x/s.exe
an unknown option|copy.exe --publisher P --id A.B --url https://x/s.exe --scope user
a cut program|cut.exe --publisher P --id A.B --url https://x/s.exe
a file that is no program|plain.bin --publisher P --id A.B --url https://x/s.exe
a missing file|missing.exe --publisher P --id A.B --url https://x/s.exe
CASES

[ "$failures" = 0 ] && echo "winget manifest: all checks passed"
[ "$failures" = 0 ]
