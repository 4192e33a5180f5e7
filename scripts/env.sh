# Sourced by run.sh and test.sh: the environment the program runs in.
# $BUILD_DIR must be set and absolute.
export LANG=ja_JP.UTF-8
export LC_ALL=ja_JP.UTF-8
export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLPATH="$BUILD_DIR"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Wine's symbol fonts in the fonts folder of the prefix $WINEPREFIX. Debian's Wine does not find
# the fonts it ships (package fonts-wine, in /usr/share/wine/fonts): asked for "Marlett", it gives
# a text face, and the caption buttons it draws with Marlett show "0 1 r". It reads the prefix's
# own C:\windows\Fonts at each start. Called for every prefix the program runs in, at each start,
# so that a prefix made earlier gets them too; when they are there it only looks.
# Wine's text fonts (Tahoma, MS Sans Serif, ...) stay out: with them, a font asked for as "System"
# or "MS Shell Dlg 2" (default character set) becomes Tahoma instead of the Japanese face.
kelvora_symbol_fonts() {
    local from=/usr/share/wine/fonts to="$WINEPREFIX/drive_c/windows/Fonts" font tmp
    [ -f "$WINEPREFIX/system.reg" ] || return 0
    for font in marlett.ttf symbol.ttf wingding.ttf webdings.ttf; do
        if [ -s "$to/$font" ]; then continue; fi
        if [ ! -s "$from/$font" ]; then
            echo "Wine's font $from/$font is missing (package fonts-wine; scripts/setup.sh installs it):" \
                 "caption buttons show letters instead of symbols" >&2
            continue
        fi
        # Copied beside the prefix, then renamed into place: a prefix copied from this one
        # meanwhile (scripts/run-test.sh) holds the whole font or none.
        if ! { mkdir -p "$to" && tmp=$(mktemp "$WINEPREFIX.font.XXXXXX") && cp "$from/$font" "$tmp" &&
               chmod 644 "$tmp" && mv -f "$tmp" "$to/$font"; }; then
            [ -n "${tmp:-}" ] && rm -f "$tmp"
            echo "Could not put Wine's font $font into $to" >&2
        fi
        tmp=
    done
}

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
kelvora_symbol_fonts
