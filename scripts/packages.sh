# Sourced by the set-up scripts: install_missing [--no-install-recommends]
# PACKAGE... installs, through apt-get, the Debian packages of the list that
# are not installed yet (with that option, without the packages they only
# recommend), as root or through sudo. Where every package is there it does
# nothing, and on a system without apt-get it only says what it could not
# check.
install_missing() {
  options=""
  if [ "${1-}" = --no-install-recommends ]; then
    options=$1
    shift
  fi
  missing=""
  for package in "$@"; do
    dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing="$missing $package"
  done
  [ -n "$missing" ] || return 0
  if ! command -v apt-get >/dev/null; then
    echo "install these packages, then run this again:$missing" >&2
    return 1
  fi
  as_root=""
  if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null || { echo "run as root or install sudo: these packages are missing:$missing" >&2; return 1; }
    as_root=sudo
  fi
  echo "installing:$missing"
  $as_root apt-get update -qq
  # shellcheck disable=SC2086 # the list is split on purpose
  DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq $options $missing >/dev/null
}
