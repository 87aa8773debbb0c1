#!/usr/bin/env bash
# Pictures of every page of the main editions, taken from the built panel on
# the simulated card under a virtual X display (Xvfb), one PNG per page and
# edition, cropped to the panel's window:
#
#   help/screenshots.sh BUILD_DIR OUT_DIR
#
# Each edition runs in a home of its own with a prepared card: a last-setting
# file (boxes, links, sources) and the simulated card's state file (volumes,
# pans, mutes), the files a user's earlier session would have left, and a
# machine lock of its own, so a panel the user runs meanwhile keeps none of
# them out (QUILLON_MACHINE_LOCK). The pages
# are reached with the page keys and the header's buttons, as a user does;
# xdotool types and clicks, ImageMagick's import takes the pictures.
set -euo pipefail

build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quillon-shots.XXXXXX")
xvfb=""
panel=""

cleanup() {
  [ -n "$panel" ] && kill "$panel" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb takes a free display number itself and writes it to the descriptor.
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "screenshots: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# The machine-key file of a card kind.
machine_key() {
  printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\MediaResources\\Quillon]\r\n'
  printf '"KindOfCard"=dword:%08x\r\n' "$1"
}

# The simulated card as a user left it: faders up, a few pans moved, Input 4
# muted, the internal clock at 48 kHz.
card_state() {
  local cards=$1 card channel
  echo "QuillonSimState 1"
  for ((card = 0; card < cards; card++)); do
    # channel: attenuation in half dB, for Wave1-4, S/PDIF Out, Input1-4, S/PDIF In, Master
    local volumes=(12 20 28 40 60 6 16 32 288 24 4)
    for channel in $(seq 0 10); do
      for side in 1 2; do
        echo "card $card volume $channel $side ${volumes[$channel]}"
        echo "card $card mute $channel $side $([ "$channel" -eq 8 ] && echo 1 || echo 0)"
        [ "$channel" -lt 10 ] && echo "card $card pan $channel $side $([ "$side" -eq 1 ] && echo -100 || echo 100)"
      done
    done
    echo "card $card pan 1 1 -40"
    echo "card $card pan 1 2 40"
    echo "card $card pan 6 1 -70"
    echo "card $card pan 6 2 20"
    echo "card $card mastermute 0"
    echo "card $card clock 1"
    echo "card $card rate 48000"
    echo "card $card ratelocked 1"
    echo "card $card latency 256"
  done
}

# The Wirefield of a full-edition card: a Veyra A and an Ormand Station, the
# Veyra A on Input 1/2 and 3/4, the Ormand Station on Input 7/8 and MIDI 1,
# Input 1/2 on Output 3/4.
wirefield_with_boxes() {
  cat <<'EOF'
[Inner]
Router0=0
SpdifOut_Card0=33
Outpu1_Card0=33
Outpu2_Card0=35
Outpu2B_Card0=0
Outpu3_Card0=41
Outpu4_Card0=42
[Externel]
SpdifIn_Card0=0
Inpu1_Card0=145
Inpu2_Card0=145
Inpu3_Card0=0
Inpu4_Card0=146
Midi1_Card0=146
Midi2_Card0=0
[Hardware]
CodecSampleRate_Card0=48000
AsioBufLatency_Card0=256
RateLocked_Card0=1
[NewSignel BOX0]
Box01 Type=1
Box01 BoxNumber=1
Box01 BoxPosition=1
Box01 NewBox=1
Box02 Type=5
Box02 BoxNumber=2
Box02 BoxPosition=2
Box02 NewBox=1
[MAIN Setting]
CurrentCardNumber=0
EOF
}

# Output sources of an edition without boxes, from its own source jacks:
# $1 feeds Output 3/4 and $2 S/PDIF Out.
wirefield_sources() {
  cat <<EOF
[Inner]
Router0=0
SpdifOut_Card0=$2
Outpu1_Card0=33
Outpu2_Card0=$1
Outpu3_Card0=41
Outpu4_Card0=42
[Hardware]
CodecSampleRate_Card0=48000
AsioBufLatency_Card0=256
RateLocked_Card0=1
[MAIN Setting]
CurrentCardNumber=0
EOF
}

window=""
menu_height=0

# Starts the panel for card kind $1 with $2 cards, the last-setting file
# written by the command $3, the profile's root values $4 and "Settings"
# values $5 (lines), and the arguments that follow; waits for its window.
start_panel() {
  local kind=$1 cards=$2 settings=$3 general=$4 section=$5
  shift 5
  local home="$work/kind$kind"
  rm -rf "$home"
  mkdir -p "$home"/{home,config/"Tarnwick Corp.",data/Quillon/Panel,runtime,system,sim}
  chmod 700 "$home/runtime"
  machine_key "$kind" >"$home/machine.reg"
  card_state "$cards" >"$home/sim/state"
  $settings >"$home/data/Quillon/Panel/\$LastSetting\$.ns\$"
  printf '[General]\n%b\n[Settings]\nxPos=40\nyPos=40\n%b\n[Setup]\nFirstRun=0\n' "$general" "$section" \
    >"$home/config/Tarnwick Corp./WF.conf"
  env -i PATH="$PATH" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
    HOME="$home/home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_RUNTIME_DIR="$home/runtime" QUILLON_MACHINE_KEY="$home/machine.reg" \
    QUILLON_SYSTEM_DIR="$home/system" QUILLON_SIM_STATE="$home/sim/state" QUILLON_SIM_CARDS="$cards" \
    QUILLON_MACHINE_LOCK="$home/machine.lock" \
    QUILLONCTL_LIBRARY="$build/bin/libQuillonCtl.so" \
    "$build/bin/quillonpanel" "$@" >"$home/panel.log" 2>&1 &
  panel=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "Fennix by Korvane" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "screenshots: no panel window for kind $kind" >&2; cat "$home/panel.log" >&2; exit 1; }
  xdotool windowfocus --sync "$window"
  settle
}

# The meters move and the page repaints on the panel's 90 ms timer.
settle() {
  sleep 1.5
}

# The page area starts below the menu bar: the window is the menu bar plus 396 rows.
page_origin() {
  local height
  height=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
  menu_height=$((height - 396))
}

shoot() {
  import -window "$window" "$out/$1.png"
  echo "$out/$1.png"
}

# The screen over the window, with the menus open on it, and $2 more columns
# on the right for a menu that opens beyond the window.
shoot_with_menus() {
  local geometry x y width height
  geometry=$(xdotool getwindowgeometry "$window")
  x=$(sed -n 's/.*Position: \([0-9]*\),.*/\1/p' <<<"$geometry")
  y=$(sed -n 's/.*Position: [0-9]*,\([0-9]*\).*/\1/p' <<<"$geometry")
  width=$(sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p' <<<"$geometry")
  height=$(sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p' <<<"$geometry")
  import -window root -crop "$((width + ${2:-0}))x$height+$x+$y" +repage "$out/$1.png"
  echo "$out/$1.png"
}

# Presses a page key with the page area focused.
page_key() {
  xdotool windowfocus --sync "$window"
  xdotool key "$1"
  settle
}

end_panel() {
  kill -TERM "$panel"
  wait "$panel" || true
  panel=""
}

# The full edition: two cards, boxes and links on the Wirefield page.
start_panel 0 2 wirefield_with_boxes "" "" /n
shoot kind0-wirefield
# A drag from the card's Input 5/6 port toward the Veyra A's In 5,6 jack: the
# jacks it can reach light up and the curve follows the pointer.
page_origin
xdotool mousemove --window "$window" 312 $((252 + menu_height)) mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove --window "$window" $((312 + step * 31)) $((252 + menu_height - step * 23))
  sleep 0.05
done
settle
shoot kind0-connecting
xdotool mouseup 1
settle
# Inputs > Add Inputs, the boxes that can be placed.
xdotool mousemove --window "$window" 62 8 click 1
sleep 0.5
xdotool mousemove --window "$window" 90 32
settle
shoot_with_menus kind0-add-inputs
xdotool key Escape Escape
settle
# A right click on a box: remove it, or give it the number set on its switch.
xdotool mousemove --window "$window" 480 $((80 + menu_height)) click 3
sleep 0.5
xdotool mousemove --window "$window" 500 $((108 + menu_height))
settle
shoot_with_menus kind0-box-menu 120
xdotool key Escape Escape
settle
page_key m
shoot kind0-mixer
page_key h
shoot kind0-hardware
end_panel

# Pellin Output Mixer: the Mixer page chooses the S/PDIF and Output 1/2 sources.
# Input 1/2 feeds S/PDIF Out, as the selector shows.
start_panel 2 1 "wirefield_sources 40 35" "SPDIF%20Mode=3" "" /m
shoot kind2-mixer
page_key h
shoot kind2-hardware
end_panel

# The DVD edition opens its DVD Output page for /n; all five speakers play.
start_panel 4 1 "wirefield_sources 40 33" "" "DVD=3" /n
shoot kind4-dvd
page_key e
shoot kind4-wirefield
page_key m
shoot kind4-mixer
page_key h
shoot kind4-hardware
end_panel

# Orvia 7.1 output mixer.
start_panel 6 1 "wirefield_sources 34 33" "" "" /n
shoot kind6-wirefield
page_key m
shoot kind6-mixer
page_key h
shoot kind6-hardware
# Etc.: the S/PDIF output mode.
page_origin
xdotool mousemove --window "$window" 240 $((142 + menu_height)) click 1
settle
shoot kind6-spdif
end_panel
