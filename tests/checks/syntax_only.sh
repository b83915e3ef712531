#!/bin/sh
# The compiler launcher of the test sources in the fuzz build: runs the compile it is
# given for its syntax only, then leaves an empty object file where the object would be,
# so that the build takes the source as done until it or a header it includes changes.
# A precompiled header is made as usual: the sources read it.
set -e
out=
previous=
for argument in "$@"; do
  [ "$previous" != -o ] || out=$argument
  previous=$argument
done
case "$out" in
  *.pch) exec "$@" ;;
esac
"$@" -fsyntax-only
[ -z "$out" ] || : > "$out"
