# Sourced by run.sh and test.sh: the environment the program runs in.
# $BUILD_DIR must be set and absolute.
export LANG=ja_JP.UTF-8
export LC_ALL=ja_JP.UTF-8
export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLPATH="$BUILD_DIR"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # One creator at a time: test programs started side by side all come here.
    (
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            echo "Creating the Wine prefix in $WINEPREFIX (first run only)"
            xvfb-run -a wineboot -i >/dev/null 2>&1 || true
            wineserver -w || true
        fi
    ) 9>"$BUILD_DIR/.wineprefix.lock"
fi
