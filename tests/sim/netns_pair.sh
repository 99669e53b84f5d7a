#!/usr/bin/env bash
# Creates or removes two network namespaces joined by a veth pair, so that
# discovery broadcasts run between two hosts on one machine without touching
# a real interface. The addresses live inside the namespaces only.
#
#   netns_pair.sh up   [NAME_A NAME_B [ADDR_A ADDR_B]]
#   netns_pair.sh down [NAME_A NAME_B]
#
# Defaults: namespaces vesk-a and vesk-b, addresses 10.200.0.1/24 and
# 10.200.0.2/24 (broadcast 10.200.0.255). Run a side with
#   ip netns exec vesk-b python3 tests/sim/vesk_sim.py --bind 10.200.0.2 \
#       --ksdp-bind 0.0.0.0 --ksdp-port 54330 ...
# Needs root (CI runs as root); works inside an "unshare -n" namespace too.
set -euo pipefail

action="${1:-}"
a="${2:-vesk-a}"
b="${3:-vesk-b}"
addr_a="${4:-10.200.0.1/24}"
addr_b="${5:-10.200.0.2/24}"

# Interface names are limited to 15 bytes; derive short, unique ones.
short() { local n="$1"; (( ${#n} > 12 )) && n="${n: -12}"; echo "$n"; }
veth_a="va-$(short "$a")"
veth_b="vb-$(short "$b")"

usage() {
  echo "usage: $0 up [NAME_A NAME_B [ADDR_A/LEN ADDR_B/LEN]] | down [NAME_A NAME_B]" >&2
  exit 2
}

down() {
  # Deleting a namespace deletes the veth end inside it, and with it the peer.
  for ns in "$a" "$b"; do
    if ip netns list | grep -qw -- "$ns"; then
      ip netns delete "$ns"
    fi
  done
}

up() {
  down
  ip netns add "$a"
  ip netns add "$b"
  trap 'down' ERR
  # The pair is created directly inside the namespaces, so no end ever sits
  # in the caller's namespace.
  ip -n "$a" link add "$veth_a" type veth peer name "$veth_b" netns "$b"
  ip -n "$a" addr add "$addr_a" broadcast + dev "$veth_a"
  ip -n "$b" addr add "$addr_b" broadcast + dev "$veth_b"
  for ns in "$a" "$b"; do
    ip -n "$ns" link set lo up
  done
  ip -n "$a" link set "$veth_a" up
  ip -n "$b" link set "$veth_b" up
  trap - ERR
  echo "$a ${addr_a%/*} $veth_a"
  echo "$b ${addr_b%/*} $veth_b"
}

case "$action" in
  up) up ;;
  down) down ;;
  *) usage ;;
esac
