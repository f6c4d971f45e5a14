#!/usr/bin/env bash
# Renders the home page and title bar artwork to the PNG files home.qrc embeds.
# Needs rsvg-convert (Debian package librsvg2-bin) and the font "WenQuanYi Micro
# Hei" (fonts-wqy-microhei). Run it after changing an SVG or a caption and commit
# the PNG files, so that the build does not need the tools.
#
# The home page buttons carry their captions in the picture: each card is
# card.svg.in with its illustration (art/NAME.svg) and its captions filled in,
# once in Chinese (NAME.png) and once in English (NAME_E.png).
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name|band top|band bottom|Chinese caption|Chinese description|English caption|English description
cards=(
    "bicycleTrain|#4d9bf2|#1d5fb8|骑行训练|主动 · 被动 · 助力 · 等速|Cycling Training|Active, passive and assisted pedalling"
    "fesBicycleTrain|#2cc2b0|#0e8276|FES骑行训练|电刺激同步骑行|FES Cycling|Pedalling with synchronised stimulation"
    "fesTrain|#f7ae58|#dd7414|FES训练|功能性电刺激|FES Training|Functional electrical stimulation"
    "brain|#9c82f7|#5b3fd1|脑机训练|视觉诱发脑机接口康复|BCI Training|Brain-computer interface rehabilitation"
    "setting|#8193a8|#4a5b70|软件设置|语言 · 密码 · 设备|Settings|Language, password and device"
)

# Escapes a text for a sed replacement with "|" as the separator.
sed_text() {
    printf '%s' "$1" | sed -e 's/[&|\\]/\\&/g'
}

card() { # name top bottom caption description caption-size output
    sed -e "s|@TOP@|$2|" -e "s|@BOTTOM@|$3|" -e "s|@CAPTION@|$(sed_text "$4")|" \
        -e "s|@SUBTITLE@|$(sed_text "$5")|" -e "s|@CAPSIZE@|$6|" card.svg.in |
        awk -v art="art/$1.svg" '/@ART@/ { while ((getline line < art) > 0) if (line !~ /^<\?xml/) print line; next } { print }' \
        >"$work/$7.svg"
    rsvg-convert --format=png --output="png/$7.png" "$work/$7.svg"
}

for entry in "${cards[@]}"; do
    IFS='|' read -r name top bottom zh zhText en enText <<<"$entry"
    card "$name" "$top" "$bottom" "$zh" "$zhText" 44 "$name"
    card "$name" "$top" "$bottom" "$en" "$enText" 40 "${name}_E"
done

exit_button() { # caption size output
    sed -e "s|@CAPTION@|$(sed_text "$1")|" -e "s|@CAPSIZE@|$2|" shutDown.svg.in >"$work/$3.svg"
    rsvg-convert --format=png --output="png/$3.png" "$work/$3.svg"
}
exit_button "退出" 28 shutDown
exit_button "Exit" 28 shutDown_E

rsvg-convert --format=png --output=png/background.png background.svg

# Title bar pictures at the size the bar shows them.
for svg in title/*.svg; do
    name=$(basename "${svg%.svg}")
    case "$name" in
        icon_brain_*) size=48 ;;
        *) size=56 ;;
    esac
    rsvg-convert --width="$size" --height="$size" --format=png --output="png/${name}.png" "$svg"
done
