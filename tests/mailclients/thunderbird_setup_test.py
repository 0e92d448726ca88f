"""launcher --setup and --undo-setup with the real Thunderbird under Xvfb: a fresh profile with two identities, one
attaching another file, one attaching none; after "--setup --yes" each identity's three drafts carry this folder's
signature, not all the same; while Thunderbird runs the setup is refused and changes nothing; after
"--undo-setup" the profile's user.js is byte for byte as it was."""

import os
import signal
import unittest

import mailclients as mc
import thunderbird_test as tb

SECOND_IDENTITY = """
user_pref("mail.account.account1.identities", "id1,id2");
user_pref("mail.identity.id2.useremail", "work@example.org");
user_pref("mail.identity.id2.fullName", "Ann at Work");
user_pref("mail.identity.id2.compose_html", false);
user_pref("mail.identity.id2.draft_folder", "mailbox://nobody@Local%20Folders/Drafts");
user_pref("mail.identity.id2.drafts_folder_picker_mode", "0");
user_pref("mail.identity.id2.smtpServer", "smtp1");
"""
IDENTITIES = ["ann@example.org", "work@example.org"]


class ThunderbirdSetup(tb.Thunderbird):
    # The helpers of the Thunderbird tests, none of their tests.
    locals().update({name: None for name in dir(tb.Thunderbird) if name.startswith("test")})

    def setUp(self):
        super().setUp()
        self.home.write_settings(mc.recipe(tb.PAGE, "A new signature for every compose window", "ini"))
        old = self.home.write(".thunderbird/orvo.default/old.txt", "-- \nAn old signature\n")
        self.user_js = os.path.join(self.profile, "user.js")
        with open(self.user_js) as f:
            settings = f.read().replace(self.signature_file, old)
        with open(self.user_js, "w") as f:
            f.write(settings + SECOND_IDENTITY)

    def launcher(self, *options):
        return mc.run_launcher(self.home, *options, env=self.env)

    def user_js_bytes(self):
        with open(self.user_js, "rb") as f:
            return f.read()

    def test_setup_gives_each_identity_a_new_signature_refuses_while_thunderbird_runs_and_is_undone(self):
        before = self.user_js_bytes()
        rc, report, part = self.check()
        self.assertEqual(part.count("none of this folder's signatures"), 2, report)
        self.assertEqual(part.count("change:"), 2, report)

        # Thunderbird running: refused, with what to do, and nothing written.
        self.run_launcher_recipe()
        self.wait_for_main_window()
        rc, out = self.launcher("--setup", "--yes")
        self.assertEqual(rc, 1, out)
        self.assertIn("close Thunderbird first", out)
        self.assertEqual(self.user_js_bytes(), before)
        self.assertEqual([name for name in os.listdir(self.profile) if ".orvo95-" in name], [])
        self.stop_programs()

        rc, out = self.launcher("--setup", "--yes")
        self.assertEqual(rc, 0, out)
        part = mc.client_part(out.split("The check after the setup:")[1], "Thunderbird")
        self.assertNotIn("change:", part)
        self.assertEqual(part.count("this folder's SigFile"), 2, part)

        self.run_launcher_recipe()
        self.wait_for_main_window()
        self.start_rotator()
        for sender in IDENTITIES:
            with self.subTest(identity=sender):

                def one_message():
                    version = self.signature_file_version()
                    entry = self.home.written_entry()
                    draft = self.compose_draft(sender)
                    self.assertIn(sender, mc.parse(draft)["From"])
                    index = mc.signature_of(draft)
                    self.assertEqual(index, entry, "the draft did not get this folder's signature written last")
                    self.wait_for_rotation(version)
                    return index

                mc.assert_new_signatures(self, one_message)
        self.stop_programs()

        rc, out = self.launcher("--undo-setup")
        self.assertEqual(rc, 0, out)
        self.assertEqual(self.user_js_bytes(), before)
        self.assertEqual([name for name in os.listdir(self.profile) if ".orvo95-" in name], [])
        # Thunderbird took the setup's preferences into prefs.js: those are gone too, and each identity has its
        # signature of before again.
        self.run_launcher_recipe()
        self.wait_for_main_window()
        first, _ = mc.text_of(mc.parse(self.compose_draft(IDENTITIES[0])))
        self.assertIn("An old signature", first)
        second, _ = mc.text_of(mc.parse(self.compose_draft(IDENTITIES[1])))
        self.assertNotIn(mc.HEADER[1], second)
        self.assertNotIn("An old signature", second)

    def test_a_lock_left_by_a_crashed_thunderbird_does_not_stop_the_setup(self):
        self.run_launcher_recipe()
        self.wait_for_main_window()
        pid = self.thunderbird_pid()
        os.kill(pid, signal.SIGKILL)
        self.wait_until("the killed Thunderbird ended", lambda: not os.path.exists(f"/proc/{pid}"))
        self.assertTrue(os.path.islink(os.path.join(self.profile, "lock")), "the crash left no lock to test with")
        self.stop_programs()
        rc, out = self.launcher("--setup", "--yes")
        self.assertEqual(rc, 0, out)
        self.assertNotIn("close Thunderbird first", out)

    def test_user_js_read_by_thunderbirds_grammar(self):
        # What the user's user.js ends with; whether the setup can add its block so that Thunderbird reads it.
        cases = [
            ("a string holding /* and */", 'user_pref("browser.startup.homepage", "http://example.org/*/x");\n', True),
            ("a last statement without its ;", 'user_pref("mail.compose.attachment_reminder", false)', False),
        ]
        base = self.user_js_bytes()
        for name, tail, sure in cases:
            with self.subTest(name):
                with open(self.user_js, "wb") as f:
                    f.write(base + tail.encode())
                before = self.user_js_bytes()
                rc, out = self.launcher("--setup", "--yes")
                if not sure:
                    self.assertEqual(rc, 1, out)
                    self.assertIn("left alone", out)
                    self.assertEqual(self.user_js_bytes(), before)
                    continue
                self.assertEqual(rc, 0, out)
                # Thunderbird read the setup's block: each identity's draft carries this folder's signature.
                self.run_launcher_recipe()
                self.wait_for_main_window()
                for sender in IDENTITIES:
                    draft = self.compose_draft(sender)
                    self.assertIsNotNone(mc.signature_of(draft), f"{sender}: {draft}")
                self.stop_programs()
                rc, out = self.launcher("--undo-setup")
                self.assertEqual(rc, 0, out)


if __name__ == "__main__":
    unittest.main()
