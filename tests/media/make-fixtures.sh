#!/usr/bin/env bash
# Makes the photo and video files that the time-reading tests copy. They are
# checked in, so the tests need none of these tools; run this only to make
# them again. Needs the Debian packages imagemagick, exiv2,
# libheif-examples (heif-enc with its x265 and aom encoders),
# libimage-exiftool-perl and ffmpeg.
#
#   photo.heic, photo.avif  a 64 x 64 picture (one tile: libexiv2 0.27 cannot
#                           find the Exif of the tiled pictures heif-enc makes
#                           of smaller ones) with Exif DateTimeOriginal
#                           2023:07:08 09:10:11 and DateTimeDigitized
#                           2023:07:08 09:10:12
#   taken.heic, taken.avif  the same picture without Exif, which exiftool
#                           writes afterwards, as photo tools do:
#                           DateTimeOriginal 2024:05:01 14:30:12
#   video.mp4, video.mov,   0.1 s of 16 x 16 video whose movie header says it
#   video.3gp, video.m4v    was made at 2021-06-15 08:30:45 UTC
#   undated.mp4             the same without a creation time (0 in its header)
set -euo pipefail
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

convert -size 64x64 xc:orange "$work/base.jpg"
exiv2 -M"set Exif.Photo.DateTimeOriginal 2023:07:08 09:10:11" \
      -M"set Exif.Photo.DateTimeDigitized 2023:07:08 09:10:12" "$work/base.jpg"
heif-enc -q 10 "$work/base.jpg" -o photo.heic
heif-enc -q 10 -A "$work/base.jpg" -o photo.avif
convert -size 64x64 xc:orange "$work/base.png"
heif-enc -q 10 "$work/base.png" -o taken.heic
heif-enc -q 10 -A "$work/base.png" -o taken.avif
exiftool -q -overwrite_original -DateTimeOriginal="2024:05:01 14:30:12" taken.heic taken.avif

video() {
  ffmpeg -v error -y -f lavfi -i color=c=blue:s=16x16:d=0.1:r=10 -c:v libx264 -pix_fmt yuv420p \
         -fflags +bitexact -map_metadata -1 "$@"
}
created=(-metadata creation_time=2021-06-15T08:30:45Z)
video "${created[@]}" -f mp4 video.mp4
video "${created[@]}" -f mov video.mov
video "${created[@]}" -f 3gp video.3gp
video "${created[@]}" -f mp4 -brand M4V video.m4v
video -f mp4 undated.mp4
