"""launcher --setup and --undo-setup with the real Evolution under Xvfb, its registry of sources on a private
session bus: two accounts, as Evolution keeps them, whose identities take another signature and none; "--setup
--yes" while Evolution runs; then Evolution's composer, opened from the command line for each account in turn,
saves drafts that carry this folder's signature, two of them different; after "--undo-setup" Evolution's files
are byte for byte as they were."""

import glob
import os
import signal
import subprocess
import time
import unittest

import mailclients as mc
from evolution_setup_test import PAGE, snapshot
from thunderbird_test import DesktopClientTest

ACCOUNTS = ["ann", "work"]
# An account as Evolution's assistant leaves it: the account, its identity and its transport, each a source file.
ACCOUNT = """[Data Source]
DisplayName={name}@example.org
Enabled=true
Parent=

[Mail Account]
BackendName=none
IdentityUid={name}-identity
NeedsInitialSetup=false
"""
IDENTITY = """[Data Source]
DisplayName={name}@example.org
Enabled=true
Parent={name}-account

[Mail Identity]
Address={name}@example.org
Name=Ann Example
SignatureUid={signature}

[Mail Composition]
DraftsFolder=folder://local/Drafts

[Mail Submission]
TransportUid={name}-transport
"""
TRANSPORT = """[Data Source]
DisplayName={name}@example.org
Enabled=true
Parent={name}-account

[Mail Transport]
BackendName=sendmail
"""
OLD_SIGNATURE = "[Data Source]\nDisplayName=Old\nEnabled=true\nParent=\n\n[Mail Signature]\nMimeType=text/plain\n"
START_TIMEOUT = 60


class EvolutionCompose(DesktopClientTest):
    def setUp(self):
        self.home = mc.Home(self)
        self.home.write_settings(mc.recipe(PAGE, "Orvo.ini", ""))
        sources = ".config/evolution/sources/"
        for name in ACCOUNTS:
            self.home.write(sources + f"{name}-account.source", ACCOUNT.format(name=name))
            self.home.write(sources + f"{name}-transport.source", TRANSPORT.format(name=name))
            signature = "old-signature" if name == "ann" else "none"
            self.home.write(sources + f"{name}-identity.source", IDENTITY.format(name=name, signature=signature))
        self.home.write(sources + "old-signature.source", OLD_SIGNATURE)
        self.home.write(".config/evolution/signatures/old-signature", "An old signature\n")
        self.evolution = os.path.join(self.home.path, ".config", "evolution")

        self.drafts = os.path.join(self.home.path, ".local", "share", "evolution", "mail", "local", ".Drafts")
        self.env = self.home.env(DISPLAY=self.desktop.display,
                                 XDG_DATA_HOME=os.path.join(self.home.path, ".local", "share"),
                                 XDG_CACHE_HOME=os.path.join(self.home.path, ".cache"))
        # The registry and Evolution's other services are started by this bus, in its environment: the private home.
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             env=self.env, check=True, capture_output=True, text=True).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"], bus_pid = bus[0], int(bus[1])
        self.addCleanup(os.kill, bus_pid, signal.SIGTERM)
        # Evolution puts a "-- " of its own above a signature unless told not to, as the page says, where the
        # header has its own.
        subprocess.run(["gsettings", "set", "org.gnome.evolution.mail", "composer-no-signature-delim", "true"],
                       env=self.env, check=True)
        self.programs = []
        self.addCleanup(self.stop)
        self.subjects = 0

    def settings(self):
        """The sources and signatures, every byte and link: Evolution's own other files (its window's places and
        more) it writes as it runs."""
        return {folder: snapshot(os.path.join(self.evolution, folder)) for folder in ("sources", "signatures")}

    def stop(self):
        for program in self.programs:
            # Evolution asks about its open composers before it ends on a signal; they are the test's own drafts.
            for ending in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(program.pid, ending)
                    program.wait(timeout=15)
                    break
                except ProcessLookupError:
                    break
                except subprocess.TimeoutExpired:
                    pass
        self.programs = []

    def saved_drafts(self):
        return set(glob.glob(os.path.join(self.drafts, "cur", "*")) + glob.glob(os.path.join(self.drafts, "new", "*")))

    def compose_draft(self, account):
        """A composer from the command line, for the account made the default one, saved as a draft."""
        subprocess.run(["gsettings", "set", "org.gnome.Evolution.DefaultSources", "default-mail-account",
                        f"{account}-account"], env=self.env, check=True)
        self.subjects += 1
        subject = f"Message {self.subjects}"
        program = subprocess.Popen(["evolution", f"mailto:bob@example.org?subject={subject}"], env=self.env,
                                   start_new_session=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.programs.append(program)
        window = mc.wait_until(f"no composer '{subject}'", lambda: mc.windows(self.env, f"^{subject}$"),
                               START_TIMEOUT)[0]
        before = self.saved_drafts()

        def saved():
            subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "--clearmodifiers", "ctrl+s"],
                           env=self.env, capture_output=True)
            time.sleep(1)
            return self.saved_drafts() - before

        # The composer loads the signature after it opens: saved once it is there.
        time.sleep(2)
        new = mc.wait_until(f"the draft '{subject}' was not saved", saved, START_TIMEOUT)
        with open(new.pop(), "rb") as f:
            return f.read()

    def test_setup_while_evolution_runs_gives_each_account_new_signatures_and_is_undone(self):
        first = mc.text_of(mc.parse(self.compose_draft("ann")))[0]
        self.assertIn("An old signature", first)
        # Evolution has added its own sources (its local folders, its feeds) as it started.
        before = self.settings()

        rc, out = mc.run_launcher(self.home, "--setup", "--yes", env=self.env)
        self.assertEqual(rc, 0, out)
        after = self.settings()
        # The registry reads the changed files again three seconds after the last change.
        time.sleep(4)
        for account in ACCOUNTS:
            with self.subTest(account=account):

                def one_message():
                    draft = self.compose_draft(account)
                    self.assertIn(f"{account}@example.org", mc.parse(draft)["From"])
                    return mc.signature_of(draft)

                mc.assert_new_signatures(self, one_message, at_least=2)
        self.stop()
        self.assertEqual(self.kept(after), after, "Evolution wrote over a file of the setup's")

        rc, out = mc.run_launcher(self.home, "--undo-setup", env=self.env)
        self.assertEqual(rc, 0, out)
        self.assertEqual(self.kept(before), before)
        self.assertEqual([name for folder in self.settings().values() for name in folder if "orvo95" in name], [])

    def kept(self, earlier):
        """The files of an earlier snapshot as they are now (Evolution may add sources of its own as it runs)."""
        now = self.settings()
        return {folder: {name: now[folder].get(name) for name in files} for folder, files in earlier.items()}


if __name__ == "__main__":
    unittest.main()
