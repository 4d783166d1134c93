# Sourced by the scripts: a runtime folder of the user's own (the editor's single-instance lock
# lives there) when the session has none, as over ssh or in a container.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -un)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
