#!/usr/bin/env bash
# Installs what is needed, builds and starts the program on a demo configuration: private settings and
# title folders in a temporary folder, the built-in simulated encoder ("Simulateur RDS") as the port, the
# port open, and a title file that changes every few seconds. Titles then flow to the simulated encoder and
# its answers show on the "Port COM" page and, one line per exchange, on this script's standard output.
# Everything is removed when the program ends (or on Ctrl-C).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target ondaline-plugin-rds

program=$PWD/build/src/ondaline-plugin-rds
demo=$(mktemp -d "${TMPDIR:-/tmp}/ondaline-demo.XXXXXX")
titles_pid= program_pid= journal_pid=
cleanup() {
    for pid in $program_pid $titles_pid $journal_pid; do kill "$pid" 2>/dev/null || true; done
    [ -z "$program_pid" ] || wait "$program_pid" 2>/dev/null || true
    rm -rf "$demo"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_CONFIG_HOME=$demo/config XDG_DATA_HOME=$demo/data XDG_RUNTIME_DIR=$demo/run
mkdir -p "$XDG_CONFIG_HOME/Ondaline" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The program keeps its settings in a folder named after the CRC-32 of its own folder (upper case);
# gzip's trailer carries that CRC, least significant byte first.
folder=$(realpath "$(dirname "$program")")/
key=$(printf '%s' "$folder" | tr 'a-z' 'A-Z')
crc=$(printf '%s' "$key" | gzip -c | tail -c 8 | head -c 4 | od -An -tx1 | tr -d ' \n')
code=$(printf '%s' "${crc:6:2}${crc:4:2}${crc:2:2}${crc:0:2}" | tr 'a-f' 'A-F')
data="$XDG_CONFIG_HOME/Ondaline Plugin RDS/$code"
mkdir -p "$data"

title_file=$XDG_CONFIG_HOME/Ondaline/Ondaline.txt
# Windows-1252 text, CR LF line ends, as the program keeps it. The encoder profile is a software encoder's:
# UTF-8, with RadioText and RT+ tags after each title, accents kept.
printf '[Titrage]\r\nSource=%s\r\nAccents=0\r\nNettoyer=0\r\n[COM]\r\nCommande=\xfePS\xfe\r\nPort=Simulateur RDS\r\nEtat=1\r\n[Flux]\r\nNom=Radio D\xe9mo\r\n[Encodeur]\r\nJeu de caract\xe8res=UTF-8\r\nCommande RadioText=\xfeTEXT\xfe\r\nCommande RT+=\xfeRTP\xfe\r\n' \
    "$title_file" >"$data/$(basename "$program").ini"

# The host's side: a new title every few seconds, written the way the host does (replace the file).
titles=('Noel a Paris - Les Enfants' 'Caf\xe9 cr\xe8me - Trio Lumi\xe8re' 'Rock & Roll Station - Les Ondes'
    '\xc0 bient\xf4t sur l'"'"'antenne - Jingle')
(
    # Stopped with TERM: the pending sleep goes too, so nothing of the demo outlives it.
    trap 'kill $! 2>/dev/null; exit 0' TERM
    i=0
    while :; do
        printf "${titles[i % ${#titles[@]}]}\r\n" >"$title_file.tmp"
        mv "$title_file.tmp" "$title_file"
        i=$((i + 1))
        sleep 4 &
        wait $!
    done
) &
titles_pid=$!

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: the program runs offscreen (Ctrl-C to stop)." >&2
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
echo "Demo folder: $demo"
# The main job in the terminal too: the exchange journal, one line per exchange (command, answer), so that
# titles can be seen reaching the simulated encoder even where the window runs offscreen.
echo "Exchanges with the encoder (journal $data/journal.txt):"
tail -n 0 -F "$data/journal.txt" 2>/dev/null &
journal_pid=$!
"$program" &
program_pid=$!
wait "$program_pid"
