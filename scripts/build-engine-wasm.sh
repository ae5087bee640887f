#!/usr/bin/env bash
# Builds the search engine to WebAssembly for the page:
#   <out>/engine-core.mjs  emscripten's ES module with the wasm embedded (so it
#                          loads from any scheme, whatever type .wasm is served as)
#   <out>/engine.mjs       the engine's JavaScript interface (search/engine/wasm/engine.mjs)
# Nothing is rebuilt when the sources, this script and emcc are unchanged.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/search-engine}"
engine=search/engine

if ! command -v emcc >/dev/null; then
  echo "build-engine-wasm: emcc not found (run make deps)" >&2
  exit 1
fi
# Debian's emcc finds its Node modules (acorn) only here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

mapfile -t sources < <(
  find "$engine" -maxdepth 1 -name '*.cpp' ! -name '*_test.cpp'
  find "$engine/text" "$engine/index" "$engine/query" "$engine/persist" -name '*.cpp' ! -name '*_test.cpp'
  echo "$engine/wasm/bindings.cpp"
)
mapfile -t inputs < <(printf '%s\n' "${sources[@]}"; find "$engine" -name '*.hpp'; echo "$engine/wasm/engine.mjs"; echo "$0")

compile_flags=(-std=c++20 -O3 -fno-exceptions -fno-rtti -mbulk-memory -Wall -Wextra)
link_flags=(
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createSearchEngineCore
  -sSINGLE_FILE=1 -sENVIRONMENT=web -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB
  -sEXPORTED_FUNCTIONS=_jl_input,_jl_add,_jl_remove,_jl_has,_jl_search,_jl_result_slots,_jl_result_scores,_jl_stored,_jl_stored_ts,_jl_document_count,_jl_clear,_jl_export,_jl_export_data,_jl_release_export,_jl_import_buffer,_jl_import,_jl_error,_jl_error_length
)

stamp="$out/.build-stamp"
fingerprint=$( (emcc --version | head -1; printf '%s\n' "${compile_flags[@]}" "${link_flags[@]}"; sort <<<"$(printf '%s\n' "${inputs[@]}")" | xargs sha256sum) | sha256sum | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$fingerprint" ] && [ -f "$out/engine.mjs" ] && [ -f "$out/engine-core.mjs" ]; then
  exit 0
fi

echo "building the search engine to WebAssembly"
objects="$out/objects"
rm -rf "$objects"
mkdir -p "$objects"
rm -f "$stamp"
# Two compilers, each given half of the sources at once (emcc starts slowly);
# the machine's cores are shared.
root=$(pwd)
absolute=("${sources[@]/#/$root/}")
half=$(((${#absolute[@]} + 1) / 2))
compile() { (cd "$objects" && emcc "${compile_flags[@]}" -I"$root/$engine" -c "$@"); }
compile "${absolute[@]:0:half}" &
first=$!
compile "${absolute[@]:half}"
wait "$first"
emcc -O3 -mbulk-memory "${link_flags[@]}" "$objects"/*.o -o "$out/engine-core.mjs"
cp "$engine/wasm/engine.mjs" "$out/engine.mjs"
echo "$fingerprint" >"$stamp"
