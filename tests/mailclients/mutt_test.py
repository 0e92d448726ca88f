"""mutt and neomutt (the client named on the command line) in tmux, set up as docs/mail-clients/mutt.md says, and
the messages they hand to sendmail read as their recipient reads them."""

import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import unittest

import mailclients as mc

CLIENT = sys.argv.pop(1) if len(sys.argv) > 1 else "mutt"
PAGE = mc.page("mutt.md", __file__)

# mutt's own files stay in the throw-away home, and nothing it writes aside asks a question.
BASE_SETTINGS = """
set sendmail="{sendmail}"
set editor="{editor}"
set tmpdir="{tmp}"
set folder="~/Mail"
set spoolfile="~/Mail/inbox"
set record=""
set copy=no
set abort_unmodified=no
set from="ann@example.org"
"""

# The prompts of a message started with a recipient and a subject on the command line, up to "Mail sent".
ANSWERS = [
    (r"^To: ", ["Enter"]),
    (r"^Subject: ", ["Enter"]),
    (r"Update encoding\?", ["n"]),
    (r"^y:Send", ["y"]),
]


def end_recorded_process(pid_file):
    try:
        with open(pid_file) as f:
            os.kill(int(f.read()), signal.SIGTERM)
    except (FileNotFoundError, ProcessLookupError, ValueError):
        pass


# The recipes of the page, each with the targets it asks Orvo.ini to name.
RECIPES = [("A new signature for every message", ""),
           ("An Orvo.ini written on Windows", ""),
           ("A signature that changes now and then", ""),
           ("One signature per account", "Sig3File=work.txt\nSig4File=home.txt\n")]
# Spellings of the page's command that the shell and the launcher take as well.
SPELLINGS = ["set signature='orvo95-launcher -C \"$HOME/.config/orvo95\" --print 2>&1 |'\nset sig_dashes=no\n",
             'set signature="LC_ALL=C.UTF-8 exec orvo95-launcher -C ~/.config/orvo95 --print 2>&1 |"\n'
             "set sig_dashes=No\n",
             'set signature="cd ~/.config/orvo95 && orvo95-launcher --print 2>&1 |"\nset sig_dashes=no\n',
             'set signature="cd ~/.config/orvo95; orvo95-launcher -p 2>&1 |"\nset sig_dashes=no\n',
             'set signature="env LANG=C orvo95-launcher -C ~/.config/orvo95 --print 2>&1 |"\nset sig_dashes=no\n',
             'set signature="cd /tmp && cd ~/.config/orvo95 && command orvo95-launcher --print 2>&1 |"\n'
             "set sig_dashes=no\n"]
LAUNCHER_COMMAND = "orvo95-launcher -C ~/.config/orvo95 --print"
# Setups that users break, each a muttrc text (after the home's own settings) and the [Files] keys it expects.
BROKEN = [
    ("another file", "set signature=~/old.sig\n", ""),
    ("the launcher without -C", 'set signature="orvo95-launcher --print 2>&1 |"\nset sig_dashes=no\n', ""),
    ("a spelling of --print the launcher takes, to another folder",
     'set signature="orvo95-launcher -pC ~/Mail 2>&1 |"\nset sig_dashes=no\n', ""),
    ("a target the settings do not name",
     "set sig_dashes=no\nsend-hook . 'set signature=\"%s --target 9 2>&1 |\"'\n" % LAUNCHER_COMMAND, ""),
    ("an HTML target for a plain-text client",
     "set sig_dashes=no\nsend-hook . 'set signature=\"%s --target 3 2>&1 |\"'\n" % LAUNCHER_COMMAND,
     "Sig3File=signature.html\n"),
    ("two separators before the first write", "set signature=~/.config/orvo95/signature.txt\nset sig_dashes=yes\n", ""),
    ("sig_dashes in capitals", "set signature=~/.config/orvo95/signature.txt\nset sig_dashes=YES\n", ""),
    ("sig_dashes from a send-hook for every message",
     "set signature=~/.config/orvo95/signature.txt\nset sig_dashes=no\nsend-hook . 'set sig_dashes=yes'\n", ""),
    # ~/signature.rc sets the old signature and sig_dashes=no.
    ("a sourced file, and sig_dashes set again after it", "source ~/signature.rc\nset sig_dashes=yes\n", ""),
    ("quoted ~ after -C", 'set signature="orvo95-launcher -C \'~/.config/orvo95\' --print 2>&1 |"\nset sig_dashes=no\n',
     ""),
    ("its output sent away, then another command",
     'set signature="%s >/dev/null 2>&1; cat ~/old.sig |"\nset sig_dashes=no\n' % LAUNCHER_COMMAND, ""),
]


class Mutt(mc.MailClientTest):
    def setUp(self):
        self.home = mc.Home(self)
        self.home.write_settings(mc.recipe(PAGE, "Orvo.ini", "ini"))

    def set_up_client(self, recipe="", leave_out=()):
        """~/.muttrc: the settings of the throw-away home, then the recipe without the lines left out."""
        settings = BASE_SETTINGS.format(sendmail=self.home.sendmail, editor=self.home.editor,
                                        tmp=os.path.join(self.home.root, "tmp"))
        lines = [line for line in recipe.splitlines(keepends=True) if line.strip() not in leave_out]
        self.home.write(".muttrc", settings + "".join(lines))

    def set_up_recipe(self, heading, leave_out=()):
        self.set_up_client(mc.recipe(PAGE, heading, "muttrc"), leave_out)

    def send_one(self, files="-n -F ~/.muttrc", answers=ANSWERS):
        count = len(self.home.messages())
        terminal = mc.Terminal(self, self.home, f"{CLIENT} {files} -s Hello bob@example.org")
        mc.drive(terminal, answers, lambda: len(self.home.messages()) > count, what=CLIENT)
        terminal.close()
        return self.home.messages()[count]

    def check(self):
        rc, report = mc.run_check(self.home)
        return rc, report, mc.client_part(report, CLIENT)

    def part_checked_by_the_build(self):
        """mutt's part of the check run as the build's program, while mutt runs the launcher on the home's PATH."""
        run = subprocess.run([mc.LAUNCHER, "--check"], cwd=self.home.path, env=self.home.env(),
                             capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=120)
        return mc.client_part(run.stdout, CLIENT)

    def settings_with(self, keys):
        self.home.write_settings(mc.recipe(PAGE, "Orvo.ini", "ini") + "\n" + keys)

    def test_every_recipe_of_the_page_passes_the_check(self):
        for heading, keys in RECIPES:
            with self.subTest(heading=heading):
                self.settings_with(keys)
                self.set_up_recipe(heading)
                rc, report, part = self.check()
                self.assertNotIn("change:", part)
                self.assertIn("this folder's", part)
                self.assertNotIn("none of this folder's", part)

    def apply(self, change):
        """A change line applied exactly as printed: the settings file's key, or the muttrc commands after the
        file's name (mutt takes several commands on one line, parted by ';')."""
        if mc.apply_settings_change(change):
            return
        # A hook's change is a hook of its own for the same pattern, which takes the old one's place.
        found = re.fullmatch(r"in (\S+?)(?:, in place of its (\S+) ([^:]*))?: (.*)", change)
        self.assertTrue(found, change)
        path, verb, pattern, line = found.groups()
        with open(path) as f:
            lines = f.read().splitlines(keepends=True)
        if verb:
            lines = [old for old in lines if shlex.split(old)[:2] != [verb, pattern]]
        with open(path, "w") as f:
            f.write("".join(lines) + line + "\n")

    def test_spellings_of_the_command_pass_the_check_and_give_a_new_signature(self):
        for muttrc in SPELLINGS:
            with self.subTest(muttrc=muttrc):
                self.set_up_client(muttrc)
                rc, report, part = self.check()
                self.assertNotIn("change:", part)
                self.assertIn("this folder's launcher --print", part)
                mc.assert_new_signatures(self, lambda: mc.signature_of(self.send_one()))

    def test_every_change_the_check_proposes_gives_each_message_a_new_signature(self):
        self.home.write("old.sig", "An old signature\n")
        self.home.write("signature.rc", "set signature=~/old.sig\nset sig_dashes=no\n")
        for name, muttrc, keys in BROKEN:
            with self.subTest(name=name):
                self.home.write(".config/orvo95/signature.txt", "")
                os.remove(os.path.join(self.home.orvo, "signature.txt"))
                self.settings_with(keys)
                self.set_up_client(muttrc)
                part = mc.apply_every_change(self, self.check, self.apply)
                # A signature file is written by the launcher, which the page has cron start now and then.

                def one_message():
                    if "this folder's SigFile" in part:
                        self.home.run_launcher()
                    return mc.signature_of(self.send_one())

                mc.assert_new_signatures(self, one_message)

    def test_the_rotators_window_makes_a_change_that_gives_each_message_a_new_signature(self):
        rotator = os.environ.get("ORVO_ROTATOR")
        if not rotator:
            self.skipTest("this build has no tray rotator")
        # The rotator's own test desktop: a display, a session bus and a stand-in panel.
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "qtrotator"))
        import desktop as qt
        self.home.write("old.sig", "An old signature\n")
        self.set_up_client("set signature=~/old.sig\n")
        muttrc = os.path.join(self.home.path, ".muttrc")
        with open(muttrc, "rb") as f:
            before = f.read()
        screen = qt.Desktop(None)
        self.addCleanup(screen.close)
        screen.program = rotator
        screen.env.update(HOME=self.home.path, XDG_CONFIG_HOME=os.path.join(self.home.path, ".config"))
        screen.start_watcher()
        screen.start_rotator("-C", self.home.orvo)
        item = qt.Item(screen.bus, screen.registered_item())
        item.click("Mail clients\u2026")
        window = screen.visible_window("Orvo95\\+ mail clients")

        def changed():
            with open(muttrc, "rb") as f:
                return f.read() != before

        def apply_once_checked():
            # The first row's button, mutt's, once the check has listed it (a disabled one takes no key).
            if not changed():
                screen.press(window, "alt+c", "Tab", "Tab", "space")
            return changed()

        qt.wait_for(apply_once_checked, timeout=40, step=1.0, what="the window to change ~/.muttrc")
        mc.assert_new_signatures(self, lambda: mc.signature_of(self.send_one()))

    @unittest.skipIf(CLIENT != "mutt", "neomutt has no versioned settings files")
    def test_the_versions_own_file_is_read_before_the_others(self):
        # mutt's manual: .muttrc-VERSION (VERSION as mutt -v gives it) is read in place of .muttrc, in each folder.
        version = subprocess.run(["mutt", "-v"], capture_output=True, text=True, check=True).stdout.split()[1]
        self.home.write("old.sig", "An old signature\n")
        old = "set signature=~/old.sig\n"
        recipe = mc.recipe(PAGE, "A new signature for every message", "muttrc")
        for versioned, unversioned in [(".muttrc-" + version, ".muttrc"), (".mutt/muttrc-" + version, ".mutt/muttrc")]:
            for versioned_text, unversioned_text in [(old, recipe), (recipe, old)]:
                with self.subTest(versioned=versioned, recipe_in_it=versioned_text == recipe):
                    shutil.rmtree(os.path.join(self.home.path, ".mutt"), ignore_errors=True)
                    for name in [".muttrc", ".muttrc-" + version]:
                        if os.path.exists(os.path.join(self.home.path, name)):
                            os.remove(os.path.join(self.home.path, name))
                    self.set_up_client(versioned_text)
                    os.makedirs(os.path.join(self.home.path, ".mutt"), exist_ok=True)
                    os.rename(os.path.join(self.home.path, ".muttrc"), os.path.join(self.home.path, versioned))
                    self.set_up_client(unversioned_text)
                    os.rename(os.path.join(self.home.path, ".muttrc"), os.path.join(self.home.path, unversioned))
                    if versioned_text == old:
                        mc.apply_every_change(self, self.check, self.apply)
                    else:
                        self.assertNotIn("change:", self.check()[2])
                    mc.assert_new_signatures(self, lambda: mc.signature_of(self.send_one(files="-n")))

    @unittest.skipIf(CLIENT != "mutt", "neomutt has no versioned settings files")
    def test_a_wrapper_script_is_followed_to_the_mutt_it_runs(self):
        # The mutt on the PATH is a script that runs the real one: its version decides the file, as mutt's own.
        version = subprocess.run(["mutt", "-v"], capture_output=True, text=True, check=True).stdout.split()[1]
        self.home.script("mutt", 'exec %s "$@"' % shlex.quote(os.path.realpath(shutil.which("mutt"))))
        self.home.write("old.sig", "An old signature\n")
        self.set_up_client("set signature=~/old.sig\n")
        os.rename(os.path.join(self.home.path, ".muttrc"), os.path.join(self.home.path, ".muttrc-" + version))
        self.set_up_recipe("A new signature for every message")
        part = mc.apply_every_change(self, self.check, self.apply)
        self.assertIn(".muttrc-" + version, part)
        mc.assert_new_signatures(self, lambda: mc.signature_of(self.send_one(files="-n")))

    @unittest.skipUnless(mc.LAUNCHER, "it needs the build's launcher beside the one on the PATH")
    def test_a_copy_of_the_launcher_is_this_launcher(self):
        # The check run as the build's program, while mutt runs the copy on the PATH or one in ~/bin.
        os.makedirs(os.path.join(self.home.path, "bin"), exist_ok=True)
        shutil.copy(self.home.launcher, os.path.join(self.home.path, "bin", "orvo95-launcher"))
        for muttrc in [mc.recipe(PAGE, "A new signature for every message", "muttrc"),
                       'set signature="~/bin/orvo95-launcher -C ~/.config/orvo95 --print 2>&1 |"\nset sig_dashes=no\n']:
            with self.subTest(muttrc=muttrc):
                self.set_up_client(muttrc)
                part = self.part_checked_by_the_build()
                self.assertNotIn("change:", part)
                self.assertIn("this folder's launcher --print", part)
                mc.assert_new_signatures(self, lambda: mc.signature_of(self.send_one()))

    @unittest.skipUnless(mc.LAUNCHER, "it needs the build's launcher beside the one on the PATH")
    def test_another_build_of_the_launcher_is_judged_as_the_launcher(self):
        # The launcher on the PATH is another build (other bytes, the same program), the check is the build's.
        with open(self.home.launcher, "ab") as f:
            f.write(b"\0another build")
        self.set_up_recipe("A new signature for every message")
        part = self.part_checked_by_the_build()
        self.assertNotIn("change:", part)
        self.assertIn("this folder's launcher --print (another build of the launcher than this check's: ", part)
        mc.assert_new_signatures(self, lambda: mc.signature_of(self.send_one()))

    def test_iconv_spellings_are_read_as_iconv_reads_them(self):
        # Each iconv against the settings file's letters: mutt breaks them as the check says, and its change mends it.
        cases = [("utf-8", "\n", "iconv --from=WINDOWS-1252 -t UTF-8", True),
                 ("utf-8", "\n", "iconv -cf WINDOWS-1252 -t UTF-8", True),
                 ("utf-8", "\n", "iconv -f UTF-8//IGNORE -t UTF-8", False),
                 ("cp1252", "\r\n", "iconv -f UTF-8 -t UTF-8", True),
                 ("cp1252", "\r\n", "iconv -f WINDOWS-1252 -t ISO-8859-1", True),
                 ("cp1252", "\r\n", "iconv --fr=cp1252 --to-code=utf8", False)]
        for encoding, line_end, iconv, broken in cases:
            with self.subTest(encoding=encoding, iconv=iconv):
                self.home.write_settings(mc.recipe(PAGE, "Orvo.ini", "ini"), entries=mc.EIGHT_BIT_ENTRIES,
                                         encoding=encoding, line_end=line_end)
                self.set_up_client('set signature="%s 2>&1 | %s |"\nset sig_dashes=no\n'
                                   'set send_charset="us-ascii:utf-8"\n' % (LAUNCHER_COMMAND, iconv))
                if not broken:
                    rc, report, part = self.check()
                    self.assertNotIn("change:", part)
                    self.assertEqual(rc, 0, report)
                    mc.assert_eight_bit_signature_in_utf8(self, self.send_one())
                    continue
                with self.assertRaises(AssertionError):
                    mc.assert_eight_bit_signature_in_utf8(self, self.send_one())
                mc.apply_every_change(self, self.check, self.apply)
                mc.assert_eight_bit_signature_in_utf8(self, self.send_one())

    def test_a_line_joined_to_the_next_is_refused_as_the_client_refuses_it(self):
        # The trailing backslash joins the two lines: "set sig_dashes=no set signature=...", and "set" is no variable.
        self.set_up_client('set sig_dashes=no \\\nset signature="%s 2>&1 |"\n' % LAUNCHER_COMMAND)
        rc, report, part = self.check()
        self.assertEqual(rc, 1, report)
        self.assertIn("mutt refuses the rest of this line (set: set: unknown variable)", part)
        self.assertNotIn("this folder's launcher --print", part)
        raw = self.send_one(answers=[(r"Press any key to continue", ["Enter"])] + ANSWERS)
        with self.assertRaises(AssertionError):
            mc.signature_of(raw)

    def test_command_gives_every_message_a_new_whole_signature(self):
        self.set_up_recipe("A new signature for every message")
        mc.assert_new_signatures(self, lambda: mc.signature_of(self.send_one()))
        self.assertFalse(os.path.exists(os.path.join(self.home.orvo, "signature.txt")),
                         "the signature command wrote a signature file")

    def test_header_without_separator_gets_the_client_s_own(self):
        # The page: "If your [Header] has none, leave sig_dashes out."
        header = mc.HEADER[1:]
        self.home.write_settings(mc.recipe(PAGE, "Orvo.ini", "ini"), header=header)
        self.set_up_recipe("A new signature for every message", leave_out=("set sig_dashes=no",))
        # mutt puts the separator in: no finding, and the report says which client adds it.
        rc, report, part = self.check()
        self.assertEqual(rc, 0, report)
        self.assertIn("nothing to report", report.splitlines()[0])
        self.assertIn("puts its own above the signature: mutt, neomutt", report)
        mc.signature_of(self.send_one(), header=header)

    def test_file_gives_the_signature_written_last(self):
        self.set_up_recipe("A signature that changes now and then")

        def one_message():
            self.home.run_launcher()
            index = mc.signature_of(self.send_one())
            self.assertEqual(index, self.home.written_entry())
            return index

        mc.assert_new_signatures(self, one_message)

    def test_texts_beyond_ascii_arrive_in_the_charset_they_are_labelled_with(self):
        for heading, encoding, line_end in mc.CHARSET_CASES:
            with self.subTest(heading=heading, encoding=encoding):
                self.home.write_settings(mc.recipe(PAGE, "Orvo.ini", "ini"), entries=mc.EIGHT_BIT_ENTRIES,
                                         encoding=encoding, line_end=line_end)
                self.set_up_recipe(heading)
                mc.assert_eight_bit_signature_in_utf8(self, self.send_one())

    def test_a_recipe_for_the_other_charset_is_mended_by_the_change(self):
        # Each recipe with the Orvo.ini of the other one: the check says so, and its change makes mutt send UTF-8.
        for (heading, _, _), (_, encoding, line_end) in zip(mc.CHARSET_CASES, reversed(mc.CHARSET_CASES)):
            with self.subTest(heading=heading, encoding=encoding):
                self.home.write_settings(mc.recipe(PAGE, "Orvo.ini", "ini"), entries=mc.EIGHT_BIT_ENTRIES,
                                         encoding=encoding, line_end=line_end)
                self.set_up_recipe(heading)
                with self.assertRaises(AssertionError):
                    mc.assert_eight_bit_signature_in_utf8(self, self.send_one())
                mc.apply_every_change(self, self.check, self.apply)
                mc.assert_eight_bit_signature_in_utf8(self, self.send_one())

    def test_a_byte_order_mark_is_named_for_what_mutt_makes_of_it(self):
        # The letters arrive whole; the mark stands before the "-- " line, which is then no separator.
        self.home.write_settings(mc.recipe(PAGE, "Orvo.ini", "ini") + "\nSig3File=s3.txt\nSig3Charset=utf-8-bom\n",
                                 entries=mc.EIGHT_BIT_ENTRIES)
        self.set_up_client('set signature="%s --target 3 2>&1 |"\nset sig_dashes=no\nset send_charset="us-ascii:utf-8"\n'
                           % LAUNCHER_COMMAND)
        rc, report, part = self.check()
        self.assertIn("byte-order mark (Sig3Charset=utf-8-bom)", part)
        self.assertIn("its \"-- \" line is no separator", part)
        self.assertNotIn("arrive broken", part)
        text, charset = mc.text_of(mc.parse(self.send_one()))
        self.assertEqual(charset, "utf-8")
        self.assertIn("\n\ufeff-- \n", "\n" + text)

    def test_failing_launcher_shows_its_message_in_the_message(self):
        os.remove(os.path.join(self.home.orvo, "Orvo.ini"))
        self.set_up_recipe("A new signature for every message")
        mc.assert_shows_missing_settings(self, self.send_one(), self.home.edited_texts()[-1])

    def test_program_the_launcher_starts_does_not_hold_up_the_client(self):
        # A signature command that runs the launcher, which starts a mail client that keeps running: the client's
        # end must not be what ends the signature command.
        pid_file = os.path.join(self.home.root, "lingering.pid")
        lingering = self.home.script("lingering", f'echo $$ > "{pid_file}"\nexec sleep 60')
        self.addCleanup(end_recorded_process, pid_file)
        self.home.write_settings(f"[Files]\nMailClient={lingering}\nCmdLine=\nSigFile=signature.txt\nSig2File=\n")
        self.set_up_client(f"set signature=\"cd ~/.config/orvo95 && {self.home.launcher} && cat signature.txt|\"\n"
                           "set sig_dashes=no\n")
        mc.signature_of(self.send_one())

    def test_script_recipe_puts_the_signature_under_the_body(self):
        self.set_up_client()
        self.home.write("body.txt", "The text of the message.\n")
        script = mc.recipe(PAGE, "Sending from a script", "sh").replace("mutt ", CLIENT + " ", 1)
        subprocess.run(["sh", "-c", script], cwd=self.home.path, check=True, stdin=subprocess.DEVNULL,
                       env=self.home.env(), timeout=mc.MAIL_SENT_TIMEOUT)
        raw = self.home.wait_for_messages(1)[0]
        mc.signature_of(raw)
        self.assertTrue(mc.text_of(mc.parse(raw))[0].startswith("The text of the message.\n"))


if __name__ == "__main__":
    unittest.main()
