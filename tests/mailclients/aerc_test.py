"""aerc in tmux with an account that has no server (an empty maildir, sendmail for the outgoing mail), set up as
docs/mail-clients/aerc.md says; messages composed through "aerc mailto:" and read as their recipient reads them."""

import os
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


class Aerc(mc.MailClientTest):
    def setUp(self):
        self.home = mc.Home(self)
        self.home.write_settings(mc.recipe(PAGE, "Orvo.ini", "ini"))
        for folder in ("cur", "new", "tmp"):
            os.makedirs(os.path.join(self.home.path, "Mail", "INBOX", folder))

    def start(self, heading):
        account = ACCOUNT.format(maildir=os.path.join(self.home.path, "Mail"), sendmail=self.home.sendmail)
        accounts = self.home.write(".config/aerc/accounts.conf", account + mc.recipe(PAGE, heading, "conf"))
        os.chmod(accounts, 0o600)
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

    def test_command_gives_every_message_a_new_whole_signature(self):
        self.start("A new signature for every message")
        indices = [mc.signature_of(self.send_one()) for _ in range(3)]
        mc.assert_new_signatures(self, indices)

    def test_file_gives_the_signature_written_last(self):
        self.home.run_launcher()
        self.start("A signature that changes now and then")
        indices = []
        for _ in range(3):
            indices.append(mc.signature_of(self.send_one()))
            self.assertEqual(indices[-1], self.home.written_entry())
            self.home.run_launcher()
        mc.assert_new_signatures(self, indices)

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
