#!/bin/sh
# Prints the Debian package's /usr/share/doc/cerchio/copyright in the machine-readable format
# (copyright-format 1.0) from the project's LICENSE, the MIT license, which Debian calls Expat,
# with the address that reaches upstream (cmake/contact.cmake):
#   packaging/debian-copyright.sh LICENSE UPSTREAM_CONTACT
set -eu
license=$1
contact=$2
holder=$(sed -n 's/^Copyright (c) //p' "$license")
[ -n "$holder" ] || { echo "debian-copyright.sh: no \"Copyright (c) ...\" line in $license" >&2; exit 1; }
cat <<END
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: cerchio
Upstream-Contact: $contact

Files: *
Copyright: $holder
License: Expat
Comment: The MIT License.

License: Expat
END
# The license's text after its copyright line, in the format's continuation lines.
sed '1,/^Copyright (c) /d' "$license" | sed '/./,$!d' | sed 's/^$/./; s/^/ /'
