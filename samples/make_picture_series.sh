#!/bin/sh
# Writes the sample picture series: thirty small 16-bit FITS pictures of one field in the night of 2024-08-15,
# with the eclipsing binary of the sample light curve in its primary minimum, three comparison stars, further
# field stars, a slow drift and noise; the series settings file that names the stars; and a catalogue export of
# the field for "Katalogdaten lesen". The files come from the generator the tests use
# (tests/support/sample_series.h), built as make_picture_series. Deterministic: the same files everywhere.
#   samples/make_picture_series.sh [folder]     (default: build/release/samples/Cyg_SynEA)
set -eu
cd "$(dirname "$0")/.."
build=build/release
folder=${1:-$build/samples/Cyg_SynEA}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_TESTS=OFF >/dev/null
cmake --build "$build" --target make_picture_series >/dev/null # brought up to date with the generator
exec "$build/make_picture_series" "$folder"
