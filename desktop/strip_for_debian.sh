#!/bin/sh
# Strips an installed program as Debian's packaging tools do: besides the symbols, the compilers'
# version notes, which only make the package bigger.
exec strip --remove-section=.comment --remove-section=.note "$@"
