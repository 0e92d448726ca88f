# Sourced by the benchmarks. configured_build PRESET FOLDER configures FOLDER with PRESET where it has no cache yet
# and prints FOLDER as an absolute path: the preset's own folder as the preset lays it out, any other folder
# (relative to the checkout or absolute) with its programs in FOLDER/out.
configured_build() {
    local preset="$1" build="$2"
    mkdir -p "$build"
    build="$(cd "$build" && pwd)"
    if [ ! -f "$build/CMakeCache.txt" ]; then
        if [ "$build" = "$PWD/build/$preset" ]; then
            cmake --preset "$preset" >/dev/null
        else
            cmake --preset "$preset" -B "$build" -DORVO_OUT_DIR="$build/out" >/dev/null
        fi
    fi
    echo "$build"
}
