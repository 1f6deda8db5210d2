#!/bin/sh
# Installs what is missing, builds the DOS programs in build-dos/ and packs
# them with their documents for DOS users:
#   build-dos/prgtools-VERSION-dos.zip  APPINFO/PRGTOOLS.LSM, BIN/*.COM and
#                                       DOC/PRGTOOLS/*.TXT
#   build-dos/PRGTOOLS.IMG              a 1.44 MB FAT12 floppy with the same
# The documents (packaging/dos/) get CR LF line ends and this build's sizes;
# a line over 79 columns or a name that is not 8.3 fails the script. Then
# DOSBox mounts the floppy and runs each program from it on the sample; the
# outputs must be those of the same programs run from drive C:.
# build-dos/program-sizes.md, written by the build, is the size table in
# Markdown, for the documentation.
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
install_missing cmake make clang g++-multilib dosbox mtools zip
cmake -S . -B build-dos -DCMAKE_TOOLCHAIN_FILE=cmake/dos-com.cmake >/dev/null
cmake --build build-dos -j "$(nproc)" >/dev/null

version=$(sed -n 's/^project(prgtools VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The date of the latest release in the Debian changelog, so that a build
# of one source gives one package.
entered=$(date -u -d "$(sed -n 's/^ -- .*>  //p' packaging/changelog.Debian | head -1)" +%Y-%m-%d)
programs="sevenbit/SEVENBIT prgtrim/PRGTRIM prgtally/PRGTALLY"

# The build's size table (build-dos/program-sizes.md), as plain text.
sizes_text=build-dos/sizes.txt
printf '  program       file    in memory  room after stack  smallest block\r\n' >"$sizes_text"
awk -F'|' '/^\| `/ {
  for (i = 2; i <= 6; i++) { gsub(/^ +| +$|`|,| bytes| paragraphs.*/, "", $i) }
  printf "  %-12s %5s %12s %17s %11s par.\r\n", $2, $3, $4, $5, $6
}' build-dos/program-sizes.md >>"$sizes_text"
printf '\r\n  (bytes; "par." = paragraphs of 16 bytes, counted from the program\r\n  segment: the memory DOS must be able to give the program)\r\n' \
  >>"$sizes_text"

staging=build-dos/package
rm -rf "$staging"
mkdir -p "$staging/APPINFO" "$staging/BIN" "$staging/DOC/PRGTOOLS"
for program in $programs; do cp "build-dos/$program.COM" "$staging/BIN/"; done
# LF to CR LF, with the version, the date and the sizes put in.
to_dos() {
  sed -e "s/@VERSION@/$version/g" -e "s/@DATE@/$entered/g" -e 's/$/\r/' "$1" |
    awk -v sizes="$sizes_text" '/^@SIZES@\r$/ { while ((getline line < sizes) > 0) print line; next } { print }' >"$2"
}
to_dos packaging/dos/PRGTOOLS.LSM "$staging/APPINFO/PRGTOOLS.LSM"
for page in README SEVENBIT PRGTRIM PRGTALLY; do to_dos "packaging/dos/$page.TXT" "$staging/DOC/PRGTOOLS/$page.TXT"; done
to_dos LICENSE "$staging/DOC/PRGTOOLS/LICENSE.TXT"

for text in "$staging"/APPINFO/* "$staging"/DOC/PRGTOOLS/*; do
  awk -v f="$text" 'length($0) > 80 { print f ": line " FNR " is over 79 columns"; bad = 1 }
                    !/\r$/ { print f ": line " FNR " has no CR LF"; bad = 1 } END { exit bad }' "$text"
done
(cd "$staging" && find . -type f | sed 's|^\./||') | while read -r path; do
  echo "$path" | grep -Eq '^([A-Z0-9_]{1,8}/)*[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?$' || { echo "not an 8.3 name: $path" >&2; exit 1; }
done

zip_file=build-dos/prgtools-$version-dos.zip
rm -f "$zip_file"
(cd "$staging" && zip -q -X -r "../$(basename "$zip_file")" APPINFO BIN DOC)

image=build-dos/PRGTOOLS.IMG
rm -f "$image"
mformat -i "$image" -C -f 1440 -v PRGTOOLS ::
mmd -i "$image" ::/APPINFO ::/BIN ::/DOC ::/DOC/PRGTOOLS
mcopy -i "$image" "$staging"/APPINFO/* ::/APPINFO/
mcopy -i "$image" "$staging"/BIN/* ::/BIN/
mcopy -i "$image" "$staging"/DOC/PRGTOOLS/* ::/DOC/PRGTOOLS/
# The floppy holds exactly the zip's files, byte for byte.
check=build-dos/image-check
rm -rf "$check"
mkdir -p "$check"
mcopy -s -n -i "$image" ::/APPINFO ::/BIN ::/DOC "$check/"
diff -r "$staging" "$check" >/dev/null || { echo "the floppy does not hold the package's files" >&2; exit 1; }

# Each program run from the floppy on the sample, and the same run from C:.
drive=$(pwd)/build-dos/package-run
rm -rf "$drive"
mkdir -p "$drive/FROMC" "$drive/FROMA"
cp "$staging"/BIN/*.COM "$drive/FROMC/"
cp examples/invoices.prg "$drive/INVOICES.PRG"
{
  printf '@ECHO OFF\r\n'
  for from in A:\\BIN C:\\FROMC; do
    out=FROM$(echo "$from" | cut -c1)
    printf '%s\\PRGTALLY.COM INVOICES.PRG >%s\\TALLY.TXT\r\n' "$from" "$out"
    printf 'IF ERRORLEVEL 1 ECHO x >%s\\FAILED.TXT\r\n' "$out"
    printf '%s\\PRGTRIM.COM INVOICES.PRG %s\\SMALL.PRG\r\n' "$from" "$out"
    printf 'IF ERRORLEVEL 1 ECHO x >%s\\FAILED.TXT\r\n' "$out"
    printf '%s\\SEVENBIT.COM INVOICES.PRG %s\\SEVEN.TXT\r\n' "$from" "$out"
    printf 'IF ERRORLEVEL 1 ECHO x >%s\\FAILED.TXT\r\n' "$out"
  done
} >"$drive/RUN.BAT"
printf '[cpu]\ncycles=max\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n' >build-dos/package-run.conf
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 10 120 dosbox -conf build-dos/package-run.conf \
  -c "mount c \"$drive\"" -c "imgmount a \"$(pwd)/$image\" -t floppy" -c c: -c "CALL RUN.BAT" -c exit \
  >build-dos/package-run.log 2>&1
for out in TALLY.TXT SMALL.PRG SEVEN.TXT; do
  [ -s "$drive/FROMA/$out" ] || { echo "the floppy's programs did not write $out; DOSBox said: build-dos/package-run.log" >&2; exit 1; }
  [ ! -e "$drive/FROMA/FAILED.TXT" ] || [ ! -s "$drive/FROMA/FAILED.TXT" ] || { echo "a program on the floppy failed" >&2; exit 1; }
  cmp "$drive/FROMA/$out" "$drive/FROMC/$out" || { echo "$out differs between the floppy's run and C:'s" >&2; exit 1; }
done
tr -d '\r' <"$drive/FROMA/TALLY.TXT"
ls -l "$zip_file" "$image"
cat build-dos/program-sizes.md
