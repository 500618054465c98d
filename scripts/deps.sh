#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-svg-dev libgl-dev
      librdkit-dev libboost-dev libcli11-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      fonts-liberation locales)
[ "${1:-}" = "--tests" ] && pkgs+=(clang libclang-rt-14-dev xvfb xauth python3-rdkit python3-sklearn python3-pandas python3-pytest)
# bench/compare_pandas.py times the same work in pandas and scikit-learn, and
# bench/compare_rdkit_cliffs.py the cliffs in RDKit, bench/compare_umap.py the map against
# umap-learn on RDKit's NCI molecules, timed by GNU time.
[ "${1:-}" = "--bench" ] && pkgs+=(python3-pandas python3-sklearn python3-rdkit python3-numpy umap-learn rdkit-data time)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests read and write numbers under a comma-decimal locale too.
if [ "${1:-}" = "--tests" ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
