#!/usr/bin/python3
"""A stand-in for a panel on the session bus: a StatusNotifierWatcher that also reports a registered host, as a
desktop's panel does. Prints "ready" once it owns its name, then "registered SENDER SERVICE" for every item that
registers and "unregistered SERVICE" when an item's name leaves the bus. Serves the bus until it is ended.
  --host-later  as a panel that takes the watcher's name before its host is up: no host until SIGUSR1, then one
                (announced with StatusNotifierHostRegistered, and "host registered" printed)"""
import signal
import sys

import gi

gi.require_version('Gio', '2.0')
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = '''
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
'''


class Watcher:
    def __init__(self, connection, host):
        self.connection = connection
        self.host = host
        self.items = {}  # item name -> name watch id
        info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
        connection.register_object('/StatusNotifierWatcher', info, self.call, self.get, None)

    def say(self, line):
        print(line, flush=True)

    def call(self, connection, sender, path, interface, method, parameters, invocation):
        if method == 'RegisterStatusNotifierItem':
            service = parameters.unpack()[0]
            name = service if not service.startswith('/') else sender
            self.say(f'registered {sender} {name}')
            if name not in self.items:
                self.items[name] = Gio.bus_watch_name_on_connection(
                    connection, name, Gio.BusNameWatcherFlags.NONE, None, self.vanished)
            connection.emit_signal(None, path, interface, 'StatusNotifierItemRegistered', GLib.Variant('(s)', (name,)))
        invocation.return_value(None)

    def vanished(self, connection, name):
        if name in self.items:
            Gio.bus_unwatch_name(self.items.pop(name))
            self.say(f'unregistered {name}')

    def get(self, connection, sender, path, interface, name):
        if name == 'RegisteredStatusNotifierItems':
            return GLib.Variant('as', list(self.items))
        if name == 'IsStatusNotifierHostRegistered':
            return GLib.Variant('b', self.host)
        return GLib.Variant('i', 0)

    def register_host(self):
        self.host = True
        self.connection.emit_signal(None, '/StatusNotifierWatcher', 'org.kde.StatusNotifierWatcher',
                                    'StatusNotifierHostRegistered', None)
        self.say('host registered')
        return GLib.SOURCE_CONTINUE


def main():
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    watcher = Watcher(connection, host='--host-later' not in sys.argv[1:])
    loop = GLib.MainLoop()

    def acquired(*_):
        print('ready', flush=True)

    Gio.bus_own_name_on_connection(connection, 'org.kde.StatusNotifierWatcher', Gio.BusNameOwnerFlags.NONE,
                                   acquired, lambda *_: sys.exit('could not own org.kde.StatusNotifierWatcher'))
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, watcher.register_host)
    loop.run()


if __name__ == '__main__':
    main()
