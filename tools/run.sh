#!/bin/sh
# Starts the newest program that stands, from the program folder the build laid out.
set -eu
build=${1:-build}
echo "Nothing to run yet: the library is built; run 'make test' for its tests." 
