# Sourced by the install tests: each installs the build somewhere of its own, which rewrites the
# build's install_manifest.txt. That file may be the record of a real install, so it is put back
# when the test ends. Needs `build` and `scratch`; sets `manifest`.
manifest=$build/install_manifest.txt
if [ -f "$manifest" ]; then
    cp -p "$manifest" "$scratch/manifest.kept"
    trap 'mv -f "$scratch/manifest.kept" "$manifest"' EXIT
else
    trap 'rm -f "$manifest"' EXIT
fi
