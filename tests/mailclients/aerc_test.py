"""aerc in tmux with an account that has no server (an empty maildir, sendmail for the outgoing mail), set up as
docs/mail-clients/aerc.md says; messages composed through "aerc mailto:" and read as their recipient reads them."""

import os
import re
import shutil
import subprocess
import unittest

import mailclients as mc

PAGE = mc.page("aerc.md", __file__)

ACCOUNT = """[Orvo]
source = maildir://{maildir}
default = INBOX
outgoing = {sendmail}
from = Ann Example <ann@example.org>
copy-to =
"""

SETTINGS = """[general]
unsafe-accounts-conf = true
[compose]
editor = {editor}
"""


LAUNCHER_COMMAND = "orvo95-launcher -C ~/.config/orvo95 --print"
# The recipes of the page with the targets they ask Orvo.ini to name, and spellings of the page's command that the
# launcher takes as well.
RECIPES = [("A new signature for every message", "", None),
           ("One signature per account", "Sig3File=work.txt\nSig4File=home.txt\n", None),
           ("An Orvo.ini written on Windows", "", None),
           ("A signature that changes now and then", "", None),
           ("-p", "", "signature-cmd = orvo95-launcher -p -C ~/.config/orvo95 2>&1 || true\n"),
           ("--pr", "", "signature-cmd = orvo95-launcher --pr --directory=$HOME/.config/orvo95\n"),
           ("-pC", "", "signature-cmd = orvo95-launcher -pC ~/.config/orvo95 2>&1 || true\n"),
           ("in quotes", "", 'signature-cmd = "%s 2>&1 || true"\n' % LAUNCHER_COMMAND),
           ("$HOME in double quotes", "",
            'signature-cmd = orvo95-launcher -C "$HOME/.config/orvo95" --print 2>&1 || true\n'),
           ("a variable and exec first", "", "signature-cmd = LC_ALL=C.UTF-8 exec %s 2>&1\n" % LAUNCHER_COMMAND)]
# Setups that users break: the account's signature lines, the [Files] keys the case adds.
BROKEN = [
    ("another file", "signature-file = ~/old.sig\n", ""),
    ("another command", "signature-cmd = echo An old signature\n", ""),
    ("the launcher without -C", "signature-cmd = orvo95-launcher --print 2>&1 || true\n", ""),
    ("a ~ in quotes", "signature-cmd = orvo95-launcher -C '~/.config/orvo95' --print 2>&1 || true\n", ""),
    ("its output sent away, then another command",
     "signature-cmd = `%s >/dev/null 2>&1; cat ~/old.sig`\n" % LAUNCHER_COMMAND, ""),
    ("a target the settings do not name", "signature-cmd = %s --target 9 2>&1 || true\n" % LAUNCHER_COMMAND, ""),
    # aerc takes the sections of one name as one account, a later key's value over an earlier one.
    ("the account's section again, with another command",
     "signature-cmd = %s 2>&1 || true\n\n[Orvo]\nsignature-cmd = cat ~/old.sig\n" % LAUNCHER_COMMAND, ""),
    ("an HTML target for a plain-text client", "signature-cmd = %s --target 3 2>&1 || true\n" % LAUNCHER_COMMAND,
     "Sig3File=signature.html\n"),
]


class Aerc(mc.MailClientTest):
    def setUp(self):
        self.home = mc.Home(self)
        self.home.write_settings(mc.recipe(PAGE, "Orvo.ini", "ini"))
        for folder in ("cur", "new", "tmp"):
            os.makedirs(os.path.join(self.home.path, "Mail", "INBOX", folder))

    def write_account(self, lines):
        account = ACCOUNT.format(maildir=os.path.join(self.home.path, "Mail"), sendmail=self.home.sendmail)
        accounts = self.home.write(".config/aerc/accounts.conf", account + lines)
        os.chmod(accounts, 0o600)

    def start(self, heading=None):
        if heading:
            self.write_account(mc.recipe(PAGE, heading, "conf"))
        self.home.write(".config/aerc/aerc.conf", SETTINGS.format(editor=self.home.editor))
        self.terminal = mc.Terminal(self, self.home, "aerc")
        mc.drive(self.terminal, [], lambda: "Connected" in self.terminal.screen(), what="aerc's start")

    def send_one(self):
        count = len(self.home.messages())
        # The running aerc takes the address through its socket and opens a composer for it.
        subprocess.run(["aerc", "mailto:bob@example.org?subject=Hello"], check=True, env=self.home.env(),
                       capture_output=True, timeout=mc.MAIL_SENT_TIMEOUT)
        mc.drive(self.terminal, [(r"Send this email\?", ["y"])], lambda: len(self.home.messages()) > count,
                 what="aerc", nudge=["Escape"])
        return self.home.messages()[count]

    def check(self):
        rc, report = mc.run_check(self.home)
        return rc, report, mc.client_part(report, "aerc")

    def test_every_recipe_of_the_page_passes_the_check(self):
        for heading, keys, lines in RECIPES:
            with self.subTest(heading=heading):
                self.home.write_settings(mc.recipe(PAGE, "Orvo.ini", "ini") + "\n" + keys)
                recipe = lines or mc.recipe(PAGE, heading, "conf")
                # A recipe with sections of its own is the whole file.
                if recipe.startswith("["):
                    self.home.write(".config/aerc/accounts.conf", recipe)
                else:
                    self.write_account(recipe)
                rc, report, part = self.check()
                self.assertNotIn("change:", part)
                self.assertNotIn("none of this folder's", part)
                self.assertIn("this folder's", part)

    def apply(self, change):
        """A change line exactly as printed: the settings file's key, or the account's key, which takes the place of
        the one there."""
        if mc.apply_settings_change(change):
            return
        found = re.fullmatch(r"in (\S+), section \[Orvo\]: ((\S+) = .*)", change)
        self.assertTrue(found, change)
        path, line, key = found.groups()
        with open(path) as f:
            kept = [old for old in f.read().splitlines() if not old.startswith(key + " ")]
        with open(path, "w") as f:
            f.write("\n".join(kept + [line]) + "\n")

    def test_every_change_the_check_proposes_gives_each_message_a_new_signature(self):
        self.home.write("old.sig", "An old signature\n")
        for name, lines, keys in BROKEN:
            with self.subTest(name=name):
                self.home.write_settings(mc.recipe(PAGE, "Orvo.ini", "ini") + "\n" + keys)
                self.write_account(lines)
                mc.apply_every_change(self, self.check, self.apply)
                self.start()
                mc.assert_new_signatures(self, lambda: mc.signature_of(self.send_one()))
                self.terminal.close()

    def test_a_folder_whose_name_aerc_would_cut_is_given_to_it_whole(self):
        # aerc takes a # or ; in a value for the start of a comment.
        folder = os.path.join(self.home.path, "Sigs #2; $x")
        os.makedirs(folder)
        shutil.copy(os.path.join(self.home.orvo, "Orvo.ini"), folder)
        self.home.write("old.sig", "An old signature\n")
        self.write_account("signature-file = ~/old.sig\n")
        check = lambda: (lambda rc, report: (rc, report, mc.client_part(report, "aerc")))(
            *mc.run_check(self.home, cwd=folder))
        mc.apply_every_change(self, check, self.apply)
        self.start()
        mc.assert_new_signatures(self, lambda: mc.signature_of(self.send_one()))

    def test_command_gives_every_message_a_new_whole_signature(self):
        self.start("A new signature for every message")
        mc.assert_new_signatures(self, lambda: mc.signature_of(self.send_one()))

    def test_file_gives_the_signature_written_last(self):
        self.home.run_launcher()
        self.start("A signature that changes now and then")

        def one_message():
            index = mc.signature_of(self.send_one())
            self.assertEqual(index, self.home.written_entry())
            self.home.run_launcher()
            return index

        mc.assert_new_signatures(self, one_message)

    def test_texts_beyond_ascii_arrive_in_utf8(self):
        for heading, encoding, line_end in mc.CHARSET_CASES:
            with self.subTest(heading=heading, encoding=encoding):
                self.home.write_settings(mc.recipe(PAGE, "Orvo.ini", "ini"), entries=mc.EIGHT_BIT_ENTRIES,
                                         encoding=encoding, line_end=line_end)
                self.start(heading)
                mc.assert_eight_bit_signature_in_utf8(self, self.send_one())
                self.terminal.close()

    def test_failing_launcher_shows_its_message_in_the_message(self):
        os.remove(os.path.join(self.home.orvo, "Orvo.ini"))
        self.start("A new signature for every message")
        mc.assert_shows_missing_settings(self, self.send_one(), self.home.edited_texts()[-1])


if __name__ == "__main__":
    unittest.main()
