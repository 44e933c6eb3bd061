#!/bin/sh
# Writes the sample picture series: thirty small 16-bit FITS pictures of one field on the night of 2024-08-15,
# with an eclipsing binary in its primary minimum, a check star, three comparison stars, a slow drift and noise,
# and the series settings file that names the stars. The pictures come from the generator the tests use
# (tests/support/sample_series.h), built as make_picture_series. Deterministic: the same files everywhere.
#   samples/make_picture_series.sh [folder]     (default: build/release/samples/SynEA)
set -eu
cd "$(dirname "$0")/.."
build=build/release
folder=${1:-$build/samples/SynEA}
if [ ! -x "$build/make_picture_series" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_TESTS=OFF >/dev/null
  cmake --build "$build" --target make_picture_series
fi
exec "$build/make_picture_series" "$folder"
