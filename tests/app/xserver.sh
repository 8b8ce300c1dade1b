# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that need a private X server.

# start_xvfb WORKDIR: starts Xvfb on a free display and exports DISPLAY; sets xvfb_pid.
# Xvfb picks the display itself and writes its number to the given descriptor once it
# accepts connections, so there is no race with other servers on the machine.
start_xvfb() {
    local work=$1 display_fd
    exec {display_fd}>"$work/display"
    Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec {display_fd}>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! [ -s "$work/display" ]; then
        echo "FAIL: Xvfb did not start"
        cat "$work/xvfb.log"
        return 1
    fi
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
    echo "Xvfb on display $DISPLAY"
}

# start_window_manager WORKDIR: openbox on $DISPLAY with its stock settings, never a user's,
# but without the minimise animation: it plays after the window's state has changed, and
# clicks on the title bar meanwhile are lost. Sets wm_pid; returns once openbox manages
# the screen.
start_window_manager() {
    local work=$1
    mkdir -p "$work/config/openbox"
    sed 's|<animateIconify>yes</animateIconify>|<animateIconify>no</animateIconify>|' \
        /etc/xdg/openbox/rc.xml >"$work/config/openbox/rc.xml"
    XDG_CONFIG_HOME=$work/config openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "FAIL: openbox did not start"
    cat "$work/openbox.log"
    return 1
}
