"""A headless desktop for the Linux rotator's tests: an Xvfb display, a private D-Bus session bus, a stand-in panel
(StatusNotifierWatcher and host, or an XEmbed tray), and the rotator itself, each ended by its own process id."""
import os
import pwd
import queue
import shutil
import signal
import stat
import subprocess
import tempfile
import threading
import time

import gi

gi.require_version('Gio', '2.0')
from gi.repository import Gio, GLib  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROTATOR = os.environ.get('ORVO_ROTATOR', '')
FAKE_MAIL_CLIENT = os.environ.get('ORVO_FAKE_MAIL_CLIENT', '')
CLIPBOARD_TEXT = os.environ.get('ORVO_CLIPBOARD_TEXT', '')

# sway will not run as root: there its desktop, the panel and the rotator run as this unprivileged user.
SWAY_USER = 'nobody'
BUS_CONFIG = '''<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    <allow user="root"/>
    <allow user="{user}"/>
  </policy>
</busconfig>
'''
WAYBAR_CONFIG = '{"layer": "top", "position": "top", "height": 30, "modules-right": ["tray"], "tray": {"icon-size": 22}}'

HEADER = '[Header]\r\n-- \r\nAnn Example\r\n;\r\n'
BODY = '[Body]\r\n;\r\nFirst\r\n;\r\nSecond\r\n;\r\nThird\r\n;\r\n'
# Natively every line written ends in a line feed alone.
SIGNATURES = {f'-- \nAnn Example\n{entry}\n'.encode() for entry in ('First', 'Second', 'Third')}
WARNING_CAPTION = 'Orvo95 2.1 (c) Orvo Software'


def wait_for(condition, timeout=10.0, step=0.05, what='condition'):
    """Polls condition until it gives something true, and returns that; fails after timeout seconds."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f'timed out waiting for {what}')
        time.sleep(step)


class Desktop:
    """One private desktop: a folder with its settings file, a display, a session bus and the fake programs."""

    def __init__(self, settings, bus=True, wayland=False, sway=False):
        """wayland: a headless Weston; sway: a headless sway, for waybar (see start_panel)."""
        self.folder = tempfile.mkdtemp(prefix='orvo-qt-')
        self.user = SWAY_USER if sway and os.getuid() == 0 else None
        self.program = ROTATOR
        self.processes = []  # (process, how to end it) in start order
        self.runtime = os.path.join(self.folder, 'runtime')
        os.mkdir(self.runtime, 0o700)
        self.bin = os.path.join(self.folder, 'bin')
        os.mkdir(self.bin)
        self.config = os.path.join(self.folder, 'config')
        # The mail clients' settings the rotator's check reads are the ones of this home, never the user's.
        self.home = os.path.join(self.folder, 'home')
        os.mkdir(self.home)
        self._fake_xdg_open()
        if settings is not None:
            self.write('Orvo.ini', settings)
        self.env = dict(os.environ)
        for name in ('DBUS_SESSION_BUS_ADDRESS', 'WAYLAND_DISPLAY', 'XDG_CURRENT_DESKTOP', 'DESKTOP_SESSION',
                     'QT_QPA_PLATFORM', 'SESSION_MANAGER'):
            self.env.pop(name, None)
        self.env.update({'XDG_RUNTIME_DIR': self.runtime, 'XDG_CONFIG_HOME': self.config, 'HOME': self.home,
                         'PATH': self.bin + os.pathsep + os.environ.get('PATH', '/usr/bin:/bin'),
                         'QT_QPA_PLATFORM': 'xcb'})
        if self.user:
            self._hand_over_to_the_user()
        if sway:
            self._start_sway()
        elif wayland:
            self._start_wayland_compositor()
        else:
            self._start_display()
        self.bus_address = None
        if bus:
            self._start_bus()
        else:
            # Not even one started on demand through the display.
            self.env['DBUS_SESSION_BUS_ADDRESS'] = 'unix:path=' + os.path.join(self.folder, 'no-bus')
        self.rotator = None
        self.rotator_errors = os.path.join(self.folder, 'rotator.err')

    # Files of the folder.
    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, text):
        with open(self.path(name), 'wb') as out:
            out.write(text.encode('latin-1') if isinstance(text, str) else text)

    def read(self, name):
        try:
            with open(self.path(name), 'rb') as f:
                return f.read()
        except FileNotFoundError:
            return None

    def _fake_xdg_open(self):
        # Help and Run Editor open files through xdg-open; this one records what it was asked to open.
        fake = os.path.join(self.bin, 'xdg-open')
        with open(fake, 'w') as out:
            out.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{self.path("xdg-open.log")}"\n')
        os.chmod(fake, os.stat(fake).st_mode | stat.S_IEXEC)

    # The processes of the desktop.
    def _own(self, process, end=None):
        self.processes.append((process, end))
        return process

    def _start_display(self):
        reader, writer = os.pipe()
        process = subprocess.Popen(['Xvfb', '-displayfd', str(writer), '-screen', '0', '1024x768x24', '-nolisten',
                                    'tcp'], pass_fds=(writer,), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        os.close(writer)
        self._own(process)
        with os.fdopen(reader) as display:
            number = display.readline().strip()
        if not number:
            raise RuntimeError('Xvfb did not start')
        self.env['DISPLAY'] = ':' + number

    def _start_wayland_compositor(self):
        """A headless Weston with no X server beside it: Qt's own Wayland platform, nothing of X to fall back to."""
        socket = 'orvo-wayland'
        self._own(subprocess.Popen(['weston', '--backend=headless-backend.so', f'--socket={socket}', '--idle-time=0',
                                    '--no-config'], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL))
        wait_for(lambda: os.path.exists(os.path.join(self.runtime, socket)), what='the Wayland compositor')
        self.env.pop('DISPLAY', None)
        self.env.update({'WAYLAND_DISPLAY': socket, 'QT_QPA_PLATFORM': 'wayland'})

    def as_user(self):
        """Popen's arguments for a program of the user's: its group and no other, or sway sees it can get root back."""
        return {'user': self.user, 'group': pwd.getpwnam(self.user).pw_gid, 'extra_groups': []} if self.user else {}

    def _hand_over_to_the_user(self):
        """The folder, its runtime folder and a home folder become the user's, whose programs write there."""
        home = self.home
        os.chmod(self.folder, 0o755)
        for folder in (self.folder, self.runtime, home):
            shutil.chown(folder, self.user, pwd.getpwnam(self.user).pw_gid)
        self.env['HOME'] = home
        # The build tree may lie in a folder that only root may enter (a clone in a private temporary folder).
        self.program = shutil.copy2(ROTATOR, os.path.join(home, os.path.basename(ROTATOR)))

    def _start_sway(self):
        self.write('sway.conf', 'output HEADLESS-1 resolution 1024x768\n')
        env = dict(self.env, WLR_BACKENDS='headless', WLR_LIBINPUT_NO_DEVICES='1', WLR_RENDERER='pixman')
        self._own(subprocess.Popen(['sway', '-c', self.path('sway.conf')], env=env, **self.as_user(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

        def socket():
            return next((name for name in os.listdir(self.runtime)
                         if name.startswith('wayland-') and not name.endswith('.lock')), None)
        self.env.pop('DISPLAY', None)
        self.env.update({'WAYLAND_DISPLAY': wait_for(socket, what='sway'), 'QT_QPA_PLATFORM': 'wayland'})

    def _start_bus(self):
        command = ['dbus-daemon', '--session']
        if self.user:
            # The user's bus, which this test, as root, may use too.
            self.write('bus.conf', BUS_CONFIG.format(folder=self.folder, **self.as_user()))
            command = ['dbus-daemon', '--config-file=' + self.path('bus.conf')]
        output = subprocess.run(command + ['--fork', '--print-address=1', '--print-pid=1'], capture_output=True,
                                text=True, check=True, env=self.env, **self.as_user()).stdout.split('\n')
        self.bus_address = output[0].strip()
        self.bus_pid = int(output[1])
        self.env['DBUS_SESSION_BUS_ADDRESS'] = self.bus_address
        self.bus = Gio.DBusConnection.new_for_address_sync(
            self.bus_address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)

    def _start_stand_in(self, script, *arguments):
        """A stand-in service of this folder; returns it and the queue of its lines, once it says it is ready."""
        process = self._own(subprocess.Popen(['/usr/bin/python3', os.path.join(HERE, script), *arguments],
                                             env=self.env, stdout=subprocess.PIPE, text=True))
        lines = queue.Queue()

        def read():
            for line in process.stdout:
                lines.put(line.rstrip('\n'))

        threading.Thread(target=read, daemon=True).start()
        if lines.get(timeout=10) != 'ready':
            raise AssertionError(f'{script} did not get ready')
        return process, lines

    def start_watcher(self, host=True):
        """The stand-in panel; returns once it owns the watcher's name. Without host, its host comes only with
        register_host."""
        self.watcher, self.watcher_lines = self._start_stand_in('stand_in_watcher.py',
                                                                *([] if host else ['--host-later']))

    def register_host(self):
        self.watcher.send_signal(signal.SIGUSR1)
        self.next_watcher_line(expected='host registered')

    def next_watcher_line(self, timeout=10, expected=None):
        line = self.watcher_lines.get(timeout=timeout)
        if expected is not None and not line.startswith(expected):
            raise AssertionError(f'the watcher said {line!r}, not {expected!r}')
        return line

    def start_notification_daemon(self):
        self.notification_daemon, self.notifications = self._start_stand_in('stand_in_notifications.py')

    def next_notification(self, timeout=10):
        """(application, summary, body) of the next notification the daemon is sent; its actions, keys and labels
        in turn, in notification_actions."""
        fields = self.notifications.get(timeout=timeout)[len('notify '):].split('\t')
        self.notification_actions = fields[3:]
        return tuple(fields[:3])

    def start_xembed_tray(self):
        self.tray = self._own(subprocess.Popen(['trayer', '--edge', 'top', '--align', 'left', '--widthtype',
                                                'pixel', '--width', '200', '--heighttype', 'pixel', '--height',
                                                '32', '--SetDockType', 'false'], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for(lambda: self.x_windows('--class', 'trayer'), what='the trayer window')

    def start_panel(self, panel):
        """A real panel of a desktop, with nothing but its tray in it."""
        if panel == 'trayer':
            self.start_xembed_tray()
            return
        env = dict(self.env, NO_AT_BRIDGE='1', GTK_A11Y='none')
        if panel == 'waybar':
            self.write('waybar.json', WAYBAR_CONFIG)
            command = ['waybar', '-c', self.path('waybar.json')]
        elif panel == 'xfce4-panel':
            channel = os.path.join(self.config, 'xfce4', 'xfconf', 'xfce-perchannel-xml')
            os.makedirs(channel, exist_ok=True)
            shutil.copy(os.path.join(HERE, 'panels', 'xfce4-panel.xml'), channel)
            # There is no window manager on the test's display to wait for.
            command = ['xfce4-panel', '--disable-wm-check']
        else:
            os.makedirs(os.path.join(self.config, 'lxqt'), exist_ok=True)
            shutil.copy(os.path.join(HERE, 'panels', 'panel.conf'), os.path.join(self.config, 'lxqt'))
            command = ['lxqt-panel']
        self._own(subprocess.Popen(command, env=env, **self.as_user(), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL))

    def watcher_items(self):
        """The items the session's StatusNotifierWatcher has registered, as it names them; none without one."""
        try:
            reply = self.bus.call_sync('org.kde.StatusNotifierWatcher', '/StatusNotifierWatcher',
                                       'org.freedesktop.DBus.Properties', 'Get',
                                       GLib.Variant('(ss)', ('org.kde.StatusNotifierWatcher',
                                                             'RegisteredStatusNotifierItems')),
                                       None, Gio.DBusCallFlags.NONE, 2000, None)
        except GLib.Error:
            return []
        return reply.unpack()[0]

    def owner(self, name):
        try:
            return self.bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
                                      'GetNameOwner', GLib.Variant('(s)', (name,)), None, Gio.DBusCallFlags.NONE,
                                      2000, None).unpack()[0]
        except GLib.Error:
            return None

    def pid_of(self, name):
        return self.bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
                                  'GetConnectionUnixProcessID', GLib.Variant('(s)', (name,)), None,
                                  Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]

    def panel_item(self, process):
        """The bus name of process's item once the panel's watcher has registered it, under whichever name the
        watcher keeps it (the item's well-known name, or its connection's with the object's path)."""
        def registered():
            for entry in self.watcher_items():
                name = entry.split('/', 1)[0]
                if self.pid_of(name) == process.pid:
                    return name
            return None
        return registered

    def start_rotator(self, *arguments):
        errors = open(self.rotator_errors, 'ab')
        process = self._own(subprocess.Popen([self.program, *arguments], cwd=self.folder, env=self.env,
                                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors,
                                             **self.as_user()),
                            end=signal.SIGTERM)
        errors.close()
        if self.rotator is None:
            self.rotator = process
        return process

    def rotator_program(self):
        return self.program

    def errors(self):
        with open(self.rotator_errors, 'rb') as f:
            return f.read().decode('latin-1')

    def registered_item(self, timeout=10):
        """The bus name of the item the next registration names."""
        return self.next_watcher_line(timeout=timeout, expected='registered').split()[2]

    def close(self):
        for process, end in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(end or signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []
        if self.bus_address:
            self.bus.close_sync(None)
            try:
                os.kill(self.bus_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            self.bus_address = None
        shutil.rmtree(self.folder, ignore_errors=True)

    # The X side, through xdotool.
    def x_windows(self, *search):
        found = subprocess.run(['xdotool', 'search', *search], capture_output=True, text=True, env=self.env)
        return [line for line in found.stdout.split() if line]

    def xembed_icon(self):
        """The rotator's icon docked in the XEmbed tray: its window of the program's class inside the tray."""
        for window in self.x_windows('--classname', '^rotator$'):
            geometry = subprocess.run(['xdotool', 'getwindowgeometry', '--shell', window], capture_output=True,
                                      text=True, env=self.env).stdout
            values = dict(line.split('=', 1) for line in geometry.split())
            if int(values.get('WIDTH', 0)) > 8 and int(values.get('HEIGHT', 0)) > 8:
                return window
        return None

    def visible_window(self, title, timeout=10):
        return wait_for(lambda: self.x_windows('--onlyvisible', '--name', f'^{title}$'), timeout=timeout,
                        what=f'a window "{title}"')[0]

    def seal_pixels_on_panel(self):
        """How many pixels of the top 40 rows of the screen, where the test's panels stand, have the red of the
        program icon's seal: none of the panels draws that red of its own."""
        if 'WAYLAND_DISPLAY' in self.env:
            # sway's own screenshot, through wlroots' screencopy; a binary PPM, three header lines, then the pixels.
            ppm = subprocess.run(['grim', '-g', '0,0 1024x40', '-t', 'ppm', '-'], env=self.env, **self.as_user(),
                                 capture_output=True, check=True).stdout
            raw = ppm.split(b'\n', 3)[3]
        else:
            raw = subprocess.run(['import', '-window', 'root', '-crop', '1024x40+0+0', 'rgb:-'], env=self.env,
                                 capture_output=True, check=True).stdout
        return sum(1 for at in range(0, len(raw) - 2, 3) if raw[at] > 200 and raw[at + 1] < 60 and raw[at + 2] < 60)

    def window_name(self, window):
        return subprocess.run(['xdotool', 'getwindowname', window], capture_output=True, text=True,
                              env=self.env).stdout.rstrip('\n')

    def xdotool(self, *arguments):
        subprocess.run(['xdotool', *arguments], check=True, env=self.env)

    def press(self, window, *keys):
        """Gives window the keyboard focus, as a window manager would on a click, then presses keys."""
        self.xdotool('windowfocus', '--sync', window)
        for key in keys:
            self.xdotool('key', key)

    def clipboard(self):
        return subprocess.run([CLIPBOARD_TEXT], capture_output=True, env=self.env, timeout=20).stdout.decode()


class Item:
    """The rotator's StatusNotifierItem as a panel sees it: properties, activation and its dbusmenu."""

    def __init__(self, bus, name):
        self.bus = bus
        self.name = name

    def _call(self, path, interface, method, parameters, timeout=5000):
        reply = self.bus.call_sync(self.name, path, interface, method, parameters, None,
                                   Gio.DBusCallFlags.NONE, timeout, None)
        return reply.unpack() if reply is not None else None

    def properties(self):
        return self._call('/StatusNotifierItem', 'org.freedesktop.DBus.Properties', 'GetAll',
                          GLib.Variant('(s)', ('org.kde.StatusNotifierItem',)))[0]

    def activate(self):
        """A left click on the icon."""
        self._call('/StatusNotifierItem', 'org.kde.StatusNotifierItem', 'Activate', GLib.Variant('(ii)', (0, 0)))

    def secondary_activate(self):
        """A middle click on the icon, as a host that passes it on sends it."""
        self._call('/StatusNotifierItem', 'org.kde.StatusNotifierItem', 'SecondaryActivate',
                   GLib.Variant('(ii)', (0, 0)))

    def menu_path(self):
        return self.properties()['Menu']

    def menu(self):
        """The menu's items, top to bottom, as (id, properties)."""
        layout = self._call(self.menu_path(), 'com.canonical.dbusmenu', 'GetLayout',
                            GLib.Variant('(iias)', (0, -1, [])))[1]
        return [(child[0], child[1]) for child in layout[2]]

    def item(self, label):
        for ident, properties in self.menu():
            if properties.get('label') == label:
                return ident, properties
        raise AssertionError(f'no menu item "{label}"')

    def click(self, label):
        ident, _ = self.item(label)
        self._call(self.menu_path(), 'com.canonical.dbusmenu', 'Event',
                   GLib.Variant('(isvu)', (ident, 'clicked', GLib.Variant('i', 0), 0)))
