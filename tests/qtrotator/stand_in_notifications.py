#!/usr/bin/python3
"""A stand-in notification daemon on the session bus (org.freedesktop.Notifications). Prints "ready" once it owns
its name, then "notify APP<TAB>SUMMARY<TAB>BODY" for every notification it is sent. On SIGUSR1 it sends the user's
choice of the last notification's last action, as a daemon does on a click on its button. Serves until it is
ended."""
import signal
import sys

import gi

gi.require_version('Gio', '2.0')
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = '''
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>
'''


class Daemon:
    def __init__(self, connection):
        self.connection = connection
        self.last_id = 0
        self.last_actions = []
        info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
        connection.register_object('/org/freedesktop/Notifications', info, self.call, None, None)

    def call(self, connection, sender, path, interface, method, parameters, invocation):
        if method == 'Notify':
            app, _, _, summary, body, actions = parameters.unpack()[:6]
            print(f'notify {app}\t{summary}\t{body}'.replace('\n', '\\n') + ''.join('\t' + a for a in actions),
                  flush=True)
            self.last_id += 1
            self.last_actions = actions
            invocation.return_value(GLib.Variant('(u)', (self.last_id,)))
        elif method == 'GetCapabilities':
            invocation.return_value(GLib.Variant('(as)', (['body'],)))
        elif method == 'GetServerInformation':
            invocation.return_value(GLib.Variant('(ssss)', ('stand-in', 'orvo95 tests', '1', '1.2')))
        else:
            invocation.return_value(None)

    def choose_last_action(self):
        if self.last_actions:
            self.connection.emit_signal(None, '/org/freedesktop/Notifications', 'org.freedesktop.Notifications',
                                        'ActionInvoked', GLib.Variant('(us)', (self.last_id, self.last_actions[-2])))
        return GLib.SOURCE_CONTINUE


def main():
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    daemon = Daemon(connection)
    loop = GLib.MainLoop()
    Gio.bus_own_name_on_connection(connection, 'org.freedesktop.Notifications', Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: print('ready', flush=True),
                                   lambda *_: sys.exit('could not own org.freedesktop.Notifications'))
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, daemon.choose_last_action)
    loop.run()


if __name__ == '__main__':
    main()
