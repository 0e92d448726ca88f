"""launcher --setup and --undo-setup with the real clients (the one named on the command line: mutt, neomutt,
aerc): each set up as its user leaves it, with two identities that take none of this folder's signatures; after
"--setup --yes" the client composes three messages per identity, each with this folder's signature, not all
the same (two in a row draw the same text one time in 40); after "--undo-setup" the client's files are byte for
byte as they were."""

import os
import re
import shutil
import subprocess
import sys
import unittest

import mailclients as mc

CLIENT = sys.argv.pop(1) if len(sys.argv) > 1 else "mutt"
import aerc_test  # noqa: E402 (after the client is taken off the command line, which mutt_test reads too)
import mutt_test  # noqa: E402

# The clients' throw-away settings of their own tests, and two identities that take other signatures.
MUTT_SETTINGS = mutt_test.BASE_SETTINGS.lstrip() + """set signature=~/old.sig
send-hook '~f work@example.org' 'set signature=~/work.sig'
"""
AERC_ACCOUNTS = aerc_test.ACCOUNT + """signature-file = ~/old.sig

""" + aerc_test.ACCOUNT.replace("[Orvo]", "[Work]").replace("ann@example.org", "work@example.org") + """\
signature-cmd = cat ~/work.sig
"""

ORVO_INI = "[Files]\nMailClient=/bin/true\nCmdLine=\nSigFile=signature.txt\nSig2File=\n"


def snapshot(folder):
    """Every file under folder and its bytes (what the setup may write beside a file included)."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


class Setup(mc.MailClientTest):
    def setUp(self):
        self.home = mc.Home(self)
        self.home.write_settings(ORVO_INI)
        self.home.write("old.sig", "An old signature\n")
        self.home.write("work.sig", "A work signature\n")
        if CLIENT == "aerc":
            for folder in ("cur", "new", "tmp"):
                os.makedirs(os.path.join(self.home.path, "Mail", "INBOX", folder))
            accounts = self.home.write(".config/aerc/accounts.conf", AERC_ACCOUNTS.format(
                maildir=os.path.join(self.home.path, "Mail"), sendmail=self.home.sendmail))
            os.chmod(accounts, 0o600)
            self.home.write(".config/aerc/aerc.conf", aerc_test.SETTINGS.format(editor=self.home.editor))
            self.identities = ["Orvo", "Work"]
        else:
            self.home.write(".muttrc", MUTT_SETTINGS.format(sendmail=self.home.sendmail, editor=self.home.editor,
                                                             tmp=os.path.join(self.home.root, "tmp")))
            self.identities = ["ann@example.org", "work@example.org"]

    def launcher(self, *options):
        return mc.run_launcher(self.home, *options)

    def send(self, identity):
        """One message from identity, as the client sends it; what sendmail got."""
        count = len(self.home.messages())
        if CLIENT == "aerc":
            terminal = mc.Terminal(self, self.home, f"aerc -a {identity}")
            mc.drive(terminal, [], lambda: "Connected" in terminal.screen(), what="aerc's start")
            subprocess.run(["aerc", "mailto:bob@example.org?subject=Hello"], check=True, env=self.home.env(),
                           capture_output=True, timeout=mc.MAIL_SENT_TIMEOUT)
            mc.drive(terminal, [(r"Send this email\?", ["y"])], lambda: len(self.home.messages()) > count,
                     what="aerc", nudge=["Escape"])
        else:
            terminal = mc.Terminal(self, self.home,
                                   f"{CLIENT} -n -F ~/.muttrc -e 'set from={identity}' -s Hello bob@example.org")
            mc.drive(terminal, mutt_test.ANSWERS, lambda: len(self.home.messages()) > count, what=CLIENT)
        terminal.close()
        return self.home.messages()[count]

    def test_setup_gives_each_identity_a_new_signature_and_undo_puts_every_byte_back(self):
        before = snapshot(self.home.path)
        rc, report = mc.run_check(self.home)
        self.assertEqual(rc, 1, report)
        self.assertEqual(mc.client_part(report, CLIENT).count("none of this folder's signatures"), 2, report)

        rc, out = self.launcher("--setup", "--yes")
        self.assertEqual(rc, 0, out)
        self.assertIn("The check after the setup:", out)
        part = mc.client_part(out.split("The check after the setup:")[1], CLIENT)
        self.assertNotIn("change:", part)
        self.assertNotIn("none of this folder's", part)
        for identity in self.identities:
            with self.subTest(identity=identity):
                mc.assert_new_signatures(self, lambda: mc.signature_of(self.send(identity)))

        # A second setup finds nothing to change and changes nothing.
        after = snapshot(self.home.path)
        rc, out = self.launcher("--setup", "--yes")
        self.assertEqual(rc, 0, out)
        self.assertIn("nothing for the setup to change", out)
        self.assertEqual(snapshot(self.home.path).keys(), after.keys())

        rc, out = self.launcher("--undo-setup")
        self.assertEqual(rc, 0, out)
        # Every file there before as it was; what the client wrote of its own (messages, aerc's binds.conf) aside,
        # nothing new: no copy, no record.
        now = snapshot(self.home.path)
        self.assertEqual({path: now.get(path) for path in before}, before, out)
        self.assertEqual([path for path in now if ".orvo95-" in path or "OrvoSetup" in path], [])

    def test_on_a_terminal_it_asks_once_per_client_and_makes_only_what_is_taken(self):
        before = snapshot(self.home.path)
        # mutt and neomutt both read ~/.muttrc: once mutt's changes are made, neomutt's are already so.
        clients = {("n", "mutt"): 2, ("n", "neomutt"): 2}
        for answer, status in (("n", 1), ("y", 0)):
            with self.subTest(answer=answer):
                terminal = mc.Terminal(self, self.home, f"{self.home.launcher} --setup -C {self.home.orvo}")
                mc.drive(terminal, [(r"\[y/N\] *$", [answer, "Enter"])],
                         lambda: "[program ended]" in terminal.screen(), what="the setup")
                screen = terminal.screen()
                terminal.close()
                self.assertEqual(len(re.findall(r"Make these changes to \S+\? \[y/N\] " + answer, screen)),
                                 clients.get((answer, CLIENT), 1), screen)
                self.assertIn(f"[program ended] {status}", screen)
                if answer == "n":
                    self.assertEqual(snapshot(self.home.path), before)
        rc, report = mc.run_check(self.home)
        self.assertEqual(rc, 0, report)

    def test_a_target_the_settings_lack_is_added_to_orvo_ini_and_taken_out_again(self):
        # The page's command for a target of its own, which this Orvo.ini does not name yet.
        command = "orvo95-launcher -C ~/.config/orvo95 --print --target 9 2>&1"
        if CLIENT == "aerc":
            accounts = os.path.join(self.home.path, ".config", "aerc", "accounts.conf")
            self.home.write(".config/aerc/accounts.conf", aerc_test.ACCOUNT.format(
                maildir=os.path.join(self.home.path, "Mail"), sendmail=self.home.sendmail) +
                f"signature-cmd = {command} || true\n")
            os.chmod(accounts, 0o600)
            self.identities = ["Orvo"]
        else:
            with open(os.path.join(self.home.path, ".muttrc"), "a") as f:
                f.write(f"set sig_dashes=no\nsend-hook . 'set signature=\"{command} |\"'\n")
            self.identities = ["ann@example.org"]
        before = snapshot(self.home.path)
        rc, out = self.launcher("--setup", "--yes")
        self.assertEqual(rc, 0, out)
        with open(os.path.join(self.home.orvo, "Orvo.ini"), "rb") as f:
            self.assertIn(b"\r\nSig9File=signature9.txt\r\n", f.read())
        mc.assert_new_signatures(self, lambda: mc.signature_of(self.send(self.identities[0])))
        rc, out = self.launcher("--undo-setup")
        self.assertEqual(rc, 0, out)
        now = snapshot(self.home.path)
        self.assertEqual({path: now.get(path) for path in before}, before, out)

    def test_without_a_terminal_it_changes_nothing_and_says_where_to_run_it(self):
        before = snapshot(self.home.path)
        rc, out = self.launcher("--setup")
        self.assertEqual(rc, 1, out)
        self.assertIn("run it in a terminal, or with --yes", out)
        self.assertEqual(snapshot(self.home.path), before)


    def test_the_linux_pages_short_way_pasted_right_after_the_install(self):
        with open(os.path.join(mc.SOURCE_DIR, "docs", "getting-started-linux.md"), encoding="utf-8") as f:
            page = f.read()
        short_way = re.search(r"^\*\*The short way:\*\*.*?^```sh\n(.*?)^```", page, re.M | re.S).group(1)
        # The example where the package installs it, here the source tree's; no rotator has made the folder yet.
        short_way = short_way.replace("/usr/share/orvo95/Orvo.example.ini",
                                      os.path.join(mc.SOURCE_DIR, "examples", "Orvo.ini"))
        shutil.rmtree(self.home.orvo)
        script = self.home.write("short-way.sh", short_way)
        terminal = mc.Terminal(self, self.home, f"sh {script}")
        mc.drive(terminal, [(r"\[y/N\] *$", ["y", "Enter"])], lambda: "[program ended]" in terminal.screen(),
                 what="the short way")
        screen = terminal.screen()
        terminal.close()
        self.assertIn("changed: ", screen)
        self.assertNotIn("cannot use the folder", screen)
        rc, report = mc.run_check(self.home)
        self.assertNotIn("change:", mc.client_part(report, "aerc" if CLIENT == "aerc" else "mutt"), report)

    def test_a_file_longer_than_the_check_reads_is_left_alone(self):
        # Its unread rest could set the signature again: the check says no change, and the setup makes none.
        name = ".config/aerc/accounts.conf" if CLIENT == "aerc" else ".muttrc"
        os.truncate(os.path.join(self.home.path, name), 256 * 1024 * 1024 + 1)
        before = snapshot(self.home.path)
        rc, out = self.launcher("--setup", "--yes")
        self.assertEqual(rc, 1, out)
        self.assertIn("left alone: the setup is not sure how the client reads this file", out)
        self.assertEqual(snapshot(self.home.path), before)

if __name__ == "__main__":
    unittest.main()
