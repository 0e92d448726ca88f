"""Claws Mail under Xvfb with an account of its own and a mailbox in a throw-away home: the check's findings on
its accountrc, every change it proposes applied, and the drafts of compose windows opened from the command line
read back from the mailbox as their recipient would read them."""

import os
import re
import signal
import subprocess
import time
import unittest

import mailclients as mc
from thunderbird_test import DesktopClientTest

SETTINGS = "[Files]\nMailClient=/bin/true\nCmdLine=\nSigFile=signature.txt\nSig2File=\n"
ACCOUNT = """[Account: 1]
account_name=ann@example.org
is_default=1
name=Ann Example
address=ann@example.org
protocol=0
receive_server=localhost
smtp_server=localhost
user_id=ann
auto_signature=1
"""
FOLDERS = ("inbox", "outbox", "queue", "draft", "trash")
FOLDER_LIST = ('<?xml version="1.0" encoding="UTF-8"?>\n<folderlist>\n<folder type="mh" name="Mailbox" path="Mail">\n'
               + "".join('<folderitem type="%s" name="%s" path="%s"/>\n' % (f, f, f) for f in FOLDERS)
               + "</folder>\n</folderlist>\n")
# No spelling dictionary here: without these Claws Mail opens an error box over the compose window.
CLAWSRC = "[Common]\nenable_aspell=0\ncheck_while_typing=0\n"
# Setups that users break: the account's signature keys.
BROKEN = [
    ("another file", "signature_type=0\nsignature_path=~/old.sig\n"),
    # Claws Mail reads no "~" in a file's path either: this is a folder "~" in the home folder.
    ("this folder's file spelt with ~", "signature_type=0\nsignature_path=~/.config/orvo95/signature.txt\n"),
    # Claws Mail runs a command itself: no shell puts the home folder for ~ or takes 2>&1.
    ("a shell's command line", "signature_type=1\nsignature_path=orvo95-launcher -C ~/.config/orvo95 --print 2>&1\n"),
    ("Claws Mail's separator over the header's", "signature_type=1\nsignature_path=orvo95-launcher -C {orvo} --print\n"),
]
START_TIMEOUT = 60


class Claws(DesktopClientTest):
    def setUp(self):
        self.home = mc.Home(self)
        self.home.write(".config/orvo95/Orvo.ini", mc.settings_file(SETTINGS))
        self.home.write("old.sig", "An old signature\n")
        for folder in FOLDERS:
            os.makedirs(os.path.join(self.home.path, "Mail", folder))
        self.home.write(".claws-mail/folderlist.xml", FOLDER_LIST)
        self.home.write(".claws-mail/clawsrc", CLAWSRC)
        self.accountrc = os.path.join(self.home.path, ".claws-mail", "accountrc")
        self.env = self.home.env(DISPLAY=self.desktop.display, DBUS_SESSION_BUS_ADDRESS=self.desktop.bus_address)
        self.programs = []
        self.subjects = 0
        self.addCleanup(self.stop)

    def stop(self):
        for program in self.programs:
            try:
                os.killpg(program.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            program.wait(timeout=15)
        self.programs = []

    def check(self):
        rc, report = mc.run_check(self.home, env=self.env)
        return rc, report, mc.client_part(report, "Claws Mail")

    def apply(self, change):
        """A change line exactly as printed: its keys set in the account's section."""
        found = re.fullmatch(r"in (\S+), with Claws Mail closed, section \[Account: 1\]: (.*)", change)
        self.assertTrue(found, change)
        keys = dict(pair.split("=", 1) for pair in found.group(2).split(" and "))
        with open(found.group(1)) as f:
            lines = [line for line in f.read().splitlines() if line.split("=", 1)[0] not in keys]
        with open(found.group(1), "w") as f:
            f.write("\n".join(lines + ["%s=%s" % item for item in keys.items()]) + "\n")

    def drafts(self):
        folder = os.path.join(self.home.path, "Mail", "draft")
        return sorted((name for name in os.listdir(folder) if name.isdigit()), key=int)

    def compose_draft(self, sender=None):
        """A compose window from the command line (the running Claws Mail opens it), saved as a draft; from the
        account of sender where one is given."""
        self.subjects += 1
        subject = f"Message {self.subjects}"
        mailto = f"mailto:bob@example.org?subject={subject}" + (f"&from={sender}" if sender else "")
        program = subprocess.Popen(["claws-mail", "--compose", mailto],
                                   env=self.env, start_new_session=True, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.programs.append(program)
        window = mc.wait_until(f"no compose window '{subject}'", lambda: mc.windows(self.env, f"^{subject} - Compose"),
                               START_TIMEOUT)[0]
        count = len(self.drafts())

        def saved():
            subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "--clearmodifiers", "ctrl+s"],
                           env=self.env, capture_output=True)
            time.sleep(1)
            return len(self.drafts()) > count

        mc.wait_until(f"the draft '{subject}' was not saved", saved, START_TIMEOUT)
        with open(os.path.join(self.home.path, "Mail", "draft", self.drafts()[-1]), "rb") as f:
            return f.read()

    def test_every_change_the_check_proposes_gives_each_message_a_new_signature(self):
        for name, lines in BROKEN:
            with self.subTest(name=name):
                self.stop()
                self.home.write(".claws-mail/accountrc", ACCOUNT + lines.format(orvo=self.home.orvo))
                mc.apply_every_change(self, self.check, self.apply)
                mc.assert_new_signatures(self, lambda: mc.signature_of(self.compose_draft()))


if __name__ == "__main__":
    unittest.main()
