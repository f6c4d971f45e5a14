#!/usr/bin/env bash
# Brings the translation sources up to date with the tr() texts of the code and
# forms and the qsTr() texts of the BCI scene.
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=$(command -v lupdate || echo /usr/lib/qt5/bin/lupdate)
"$LUPDATE" -no-obsolete -locations none -I . app comm training fes data game bci settings platform forms \
    resources/bci/qml -ts resources/translations/Velmorant_CN.ts resources/translations/Velmorant_EN.ts
