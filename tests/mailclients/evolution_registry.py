"""Evolution's own library (libedataserver, through GObject introspection) as Evolution uses it, run in the
environment it is given (a private home and session bus): its registry of sources makes identities and signatures
as Evolution's pages do, and loads a signature as the composer does for every new message.

  evolution_registry.py make ADDRESS[=SIGNATURE TEXT] ...  one identity per address, with a signature of that text
  evolution_registry.py script ADDRESS PATH               "Add Script" of PATH, chosen for the identity
  evolution_registry.py rename ADDRESS NAME                the identity's name changed, as Evolution's account editor does
  evolution_registry.py load ADDRESS                       the identity's signature as Evolution loads it (JSON)
  evolution_registry.py pid                                the process id of the registry of sources"""

import json
import os
import sys
import time

import gi

gi.require_version("EDataServer", "1.2")
from gi.repository import EDataServer, Gio, GLib  # noqa: E402

SOURCES = "org.gnome.evolution.dataserver.Sources5"


def identity(registry, address):
    for source in registry.list_sources(EDataServer.SOURCE_EXTENSION_MAIL_IDENTITY):
        if source.get_extension(EDataServer.SOURCE_EXTENSION_MAIL_IDENTITY).get_address() == address:
            return source
    return None


def make(registry, identities):
    for address_and_text in identities:
        address, _, text = address_and_text.partition("=")
        uid = "none"
        if text:
            signature = EDataServer.Source.new(None, None)
            signature.set_display_name(f"Signature of {address}")
            signature.get_extension(EDataServer.SOURCE_EXTENSION_MAIL_SIGNATURE).set_mime_type("text/plain")
            registry.commit_source_sync(signature, None)
            signature = registry.ref_source(signature.get_uid())
            signature.mail_signature_replace_sync(text, len(text.encode()), None)
            uid = signature.get_uid()
        source = EDataServer.Source.new(None, None)
        source.set_display_name(address)
        mail = source.get_extension(EDataServer.SOURCE_EXTENSION_MAIL_IDENTITY)
        mail.set_address(address)
        mail.set_name("Ann Example")
        mail.set_signature_uid(uid)
        registry.commit_source_sync(source, None)


def add_script(registry, address, path):
    """As Evolution's "Add Script" makes a script signature (a link to the script in its signatures folder) and
    the identity's editor chooses it."""
    signature = EDataServer.Source.new(None, None)
    signature.set_display_name(f"Script of {address}")
    signature.get_extension(EDataServer.SOURCE_EXTENSION_MAIL_SIGNATURE)
    registry.commit_source_sync(signature, None)
    signature = registry.ref_source(signature.get_uid())
    signature.mail_signature_symlink_sync(path, None)
    source = identity(registry, address)
    source.get_extension(EDataServer.SOURCE_EXTENSION_MAIL_IDENTITY).set_signature_uid(signature.get_uid())
    source.write_sync(None)
    # What follows (a check, a load) must find the script behind the signature's file: wait until the link is there.
    link = signature.get_extension(EDataServer.SOURCE_EXTENSION_MAIL_SIGNATURE).get_file().get_path()
    deadline = time.monotonic() + 20
    while not (os.path.islink(link) and os.readlink(link) == path):
        if time.monotonic() > deadline:
            sys.exit(f"the signature's file {link} is not the link to {path}")
        time.sleep(0.05)


def rename(registry, address, name):
    source = identity(registry, address)
    source.set_display_name(name)
    registry.commit_source_sync(source, None)


def load(registry, address):
    """The identity's signature uid and, where it names one the registry has, what loading it gives."""
    source = identity(registry, address)
    uid = source.get_extension(EDataServer.SOURCE_EXTENSION_MAIL_IDENTITY).get_signature_uid() if source else None
    signature = registry.ref_source(uid) if uid else None
    if not signature:
        return {"uid": uid, "loaded": None}
    try:
        ok, contents, _ = signature.mail_signature_load_sync(None)
    except GLib.Error:
        # The registry has yet to read the files again after a change.
        ok, contents = False, None
    mime = signature.get_extension(EDataServer.SOURCE_EXTENSION_MAIL_SIGNATURE).get_mime_type()
    return {"uid": uid, "loaded": contents if ok else None, "mime": mime}


def main():
    command, arguments = sys.argv[1], sys.argv[2:]
    if command == "pid":
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "GetConnectionUnixProcessID", GLib.Variant("(s)", (SOURCES,)), None,
                              Gio.DBusCallFlags.NONE, -1, None)
        print(reply.unpack()[0])
        return
    registry = EDataServer.SourceRegistry.new_sync(None)
    if command == "make":
        make(registry, arguments)
    elif command == "script":
        add_script(registry, *arguments)
    elif command == "rename":
        rename(registry, *arguments)
    else:
        print(json.dumps(load(registry, arguments[0])))


if __name__ == "__main__":
    main()
