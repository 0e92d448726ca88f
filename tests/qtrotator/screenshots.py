#!/usr/bin/python3
"""Takes the README's pictures of the Linux rotator from the running program on a headless desktop: its menu
opened from an XEmbed tray with Auto checked, and its signature viewer. Usage: screenshots.py SETTINGS OUTPUT_DIR"""
import os
import subprocess
import sys
import time

from desktop import Desktop, wait_for


def geometry(desktop, window):
    shell = subprocess.run(['xdotool', 'getwindowgeometry', '--shell', window], capture_output=True, text=True,
                           env=desktop.env, check=True).stdout
    values = dict(line.split('=', 1) for line in shell.split())
    return int(values['X']), int(values['Y']), int(values['WIDTH']), int(values['HEIGHT'])


def shoot(desktop, box, output):
    x, y, width, height = box
    subprocess.run(['import', '-window', 'root', '-crop', f'{width}x{height}+{x}+{y}', '+repage', output],
                   env=desktop.env, check=True)


def main(settings, output):
    with open(settings, 'rb') as f:
        desktop = Desktop(f.read(), bus=False)
    try:
        desktop.start_xembed_tray()
        desktop.start_rotator()
        icon = wait_for(desktop.xembed_icon, what='the tray icon')
        desktop.xdotool('mousemove', '--window', icon, '8', '8', 'click', '1')
        wait_for(lambda: desktop.read('sig.txt') and desktop.read('sig2.txt'), what='both signatures')
        before = set(desktop.x_windows('--onlyvisible', '--classname', '^rotator$'))
        # Clicked at the icon's foot, the menu opens below the tray, which the picture shows with it.
        desktop.xdotool('mousemove', '--window', icon, '11', '27', 'click', '3')
        menu = wait_for(lambda: set(desktop.x_windows('--onlyvisible', '--classname', '^rotator$')) - before,
                        what='the menu').pop()
        desktop.xdotool('mousemove', '60', '300')
        time.sleep(0.5)
        x, y, width, height = geometry(desktop, menu)
        shoot(desktop, (0, 0, max(200, x + width) + 8, y + height + 8), os.path.join(output, 'linux-menu.png'))
        desktop.xdotool('key', 'Escape')
        time.sleep(0.3)
        desktop.xdotool('mousemove', '--window', icon, '8', '8', 'click', '3')
        time.sleep(0.5)
        # View Sigs is the fifth item below the separator: Help, About, Exit, View Sigs.
        desktop.xdotool('key', 'Down', 'Down', 'Down', 'Down', 'Return')
        viewer = desktop.visible_window('Orvo95 Signatures')
        time.sleep(0.5)
        shoot(desktop, geometry(desktop, viewer), os.path.join(output, 'linux-viewer.png'))
        desktop.press(viewer, 'Return')
    finally:
        desktop.close()


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
