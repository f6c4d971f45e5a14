#!/usr/bin/env bash
# Makes the console's voice prompts and alarm sounds in
# ../install/DependFile/Music/. The generated files are kept in the repository,
# so the build does not need these tools; run this script after changing a
# wording or a tone. Needs espeak-ng, lame and sox (Debian packages of the
# same names).
#
# Prompts: Chinese is written in pinyin with tone marks for the
# cmn-latn-pinyin voice (the plain cmn voice reads some characters as English
# letters); English uses the en voice. Mono MP3 at 32 kbit/s.
# Alarms: mono 16-bit WAV, each tone faded in and out so that the file loops
# without clicks.
set -euo pipefail
cd "$(dirname "$0")"
OUT=../install/DependFile/Music
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

RATE=22050
SPEED=140 # words per minute; a little slower than espeak-ng's default

# prompt FILE VOICE TEXT: speaks TEXT, trims the silence around it, adds a
# short lead-in, normalises and encodes it as FILE.
prompt() {
    local file=$1 voice=$2 text=$3
    espeak-ng -v "$voice" -s "$SPEED" -w "$WORK/raw.wav" "$text"
    sox -R "$WORK/raw.wav" -r "$RATE" -c 1 -b 16 "$WORK/clean.wav" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
        pad 0.15 0.2 gain -n -1
    lame --silent --noreplaygain -m m -b 32 "$WORK/clean.wav" "$OUT/$file"
}

# tone NAME SECONDS FREQUENCY: one faded sine tone (FREQUENCY 0: silence).
tone() {
    local name=$1 seconds=$2 freq=$3
    if [ "$freq" = 0 ]; then
        sox -R -n -r "$RATE" -c 1 -b 16 "$WORK/$name.wav" trim 0 "$seconds"
    else
        sox -R -n -r "$RATE" -c 1 -b 16 "$WORK/$name.wav" \
            synth "$seconds" sine "$freq" fade t 0.01 "$seconds" 0.01 vol 0.7
    fi
}

prompt startTraining.mp3     cmn-latn-pinyin "kāi shǐ xùn liàn"
prompt startTraining_En.mp3  en              "Training started"
prompt pauseTraining.mp3     cmn-latn-pinyin "xùn liàn zàn tíng"
prompt pauseTraining_En.mp3  en              "Training paused"
prompt stopTraining.mp3      cmn-latn-pinyin "xùn liàn jié shù"
prompt stopTraining_En.mp3   en              "Training stopped"
prompt sitdown.MP3           cmn-latn-pinyin "qǐng zuò hǎo, xùn liàn jí jiāng kāi shǐ"
prompt sitdown_En.MP3        en              "Please sit down, the training is about to start"

# Emergency stop: a two-tone siren, high and low half-second tones, 2 s.
tone high 0.5 960
tone low 0.5 770
sox -R "$WORK/high.wav" "$WORK/low.wav" "$WORK/high.wav" "$WORK/low.wav" "$OUT/emergency.wav"

# Spasm: a softer attention signal, three short beeps and a pause, 2 s.
tone beep 0.12 1200
tone gap 0.08 0
tone rest 1.48 0
sox -R "$WORK/beep.wav" "$WORK/gap.wav" "$WORK/beep.wav" "$WORK/gap.wav" "$WORK/beep.wav" \
    "$WORK/rest.wav" "$OUT/spasmTips.wav"
