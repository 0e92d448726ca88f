"""launcher --setup and --undo-setup with the real Claws Mail under Xvfb: two accounts that take other files,
their accountrc as Claws Mail writes it; while Claws Mail runs the setup is refused and changes nothing, and the
socket a killed Claws Mail leaves behind does not count as running; after "--setup --yes" each account's drafts
carry this folder's signature, two of them different; after "--undo-setup" accountrc is byte for byte as it was.
A Claws Mail that spells its folder otherwise (its HOME, --alternate-config-dir) is found running too."""

import os
import signal
import subprocess
import unittest

import claws_test
import mailclients as mc

ACCOUNTS = [("ann@example.org", "old.sig", "An old signature\n"), ("work@example.org", "work.sig", "A work one\n")]


class ClawsSetup(claws_test.Claws):
    # The helpers of the Claws Mail tests, none of their tests.
    locals().update({name: None for name in dir(claws_test.Claws) if name.startswith("test")})

    def setUp(self):
        super().setUp()
        accountrc = ""
        for number, (address, file, text) in enumerate(ACCOUNTS, 1):
            self.home.write(file, text)
            account = claws_test.ACCOUNT.replace("Account: 1", f"Account: {number}")
            account = account.replace("ann@example.org", address).replace("is_default=1", f"is_default={int(number == 1)}")
            # Claws Mail 4.1 takes no "~" in a signature file's path (it gives no signature then).
            accountrc += account + f"signature_type=0\nsignature_path={self.home.path}/{file}\n\n"
        self.home.write(".claws-mail/accountrc", accountrc)
        # Claws Mail writes every key of its accounts when it ends: the file as its user has it.
        self.start_claws()
        self.exit_claws()

    def start_claws(self, *arguments, env=None, cwd=None):
        program = subprocess.Popen(["claws-mail", *arguments], env=env or self.env, cwd=cwd, start_new_session=True,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.programs.append(program)
        mc.wait_until("no Claws Mail window", lambda: mc.windows(self.env, "Claws Mail"), claws_test.START_TIMEOUT)
        return program

    def exit_claws(self):
        subprocess.run(["claws-mail", "--exit"], env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=claws_test.START_TIMEOUT)
        for program in self.programs:
            program.wait(timeout=claws_test.START_TIMEOUT)
        self.programs = []

    def accountrc_bytes(self):
        with open(self.accountrc, "rb") as f:
            return f.read()

    def backups(self):
        return [name for name in os.listdir(os.path.dirname(self.accountrc)) if ".orvo95-" in name]

    def test_setup_gives_each_account_a_new_signature_refuses_while_claws_runs_and_is_undone(self):
        before = self.accountrc_bytes()
        self.assertIn(b"signature_separator=", before)
        rc, report, part = self.check()
        self.assertEqual(part.count("change:"), 2, report)

        # Claws Mail running: refused, with what to do, and nothing written.
        claws = self.start_claws()
        rc, out = mc.run_launcher(self.home, "--setup", "--yes", env=self.env)
        self.assertEqual(rc, 1, out)
        self.assertIn("close Claws Mail first", out)
        self.assertEqual(self.accountrc_bytes(), before)
        self.assertEqual(self.backups(), [])

        # Killed, it leaves its socket behind, which takes no connection: that is no Claws Mail running.
        os.killpg(claws.pid, signal.SIGKILL)
        claws.wait(timeout=15)
        self.programs = []
        self.assertTrue(os.listdir(os.path.join(self.env["XDG_RUNTIME_DIR"], "claws-mail")))
        rc, out = mc.run_launcher(self.home, "--setup", "--yes", env=self.env)
        self.assertEqual(rc, 0, out)
        after = self.accountrc_bytes()
        self.assertEqual(len(self.backups()), 1, out)
        part = mc.client_part(out.split("The check after the setup:")[1], "Claws Mail")
        self.assertNotIn("change:", part)
        rc, out = mc.run_launcher(self.home, "--setup", "--yes", env=self.env)
        self.assertIn("nothing for the setup to change", out)
        self.assertEqual(self.accountrc_bytes(), after)

        for address, _, _ in ACCOUNTS:
            with self.subTest(account=address):

                def one_message():
                    draft = self.compose_draft(address)
                    self.assertIn(address, mc.parse(draft)["From"])
                    return mc.signature_of(draft)

                mc.assert_new_signatures(self, one_message, at_least=2)
        # Claws Mail writes accountrc again as it ends: the same bytes, so the undo knows them as its own.
        self.exit_claws()
        self.assertEqual(self.accountrc_bytes(), after)

        # Running again, the undo is refused too.
        self.start_claws()
        rc, out = mc.run_launcher(self.home, "--undo-setup", env=self.env)
        self.assertEqual(rc, 1, out)
        self.assertIn("close Claws Mail first", out)
        self.exit_claws()

        rc, out = mc.run_launcher(self.home, "--undo-setup", env=self.env)
        self.assertEqual(rc, 0, out)
        self.assertEqual(self.accountrc_bytes(), before)
        self.assertEqual(self.backups(), [])
        for address, _, text in ACCOUNTS:
            signature, _ = mc.text_of(mc.parse(self.compose_draft(address)))
            self.assertIn("-- \n" + text, signature)

    def test_setup_is_refused_whichever_way_claws_spells_its_folder(self):
        # Claws Mail names its socket by the MD5 of its folder as it spells it: HOME as its environment gives it,
        # or --alternate-config-dir made canonical, links not followed.
        os.symlink(self.home.path, os.path.join(self.home.path, "link"))
        cases = [
            ("HOME with a slash at its end", [], {"HOME": self.home.path + "/"}, None),
            ("HOME with a doubled slash at its start", [], {"HOME": "/" + self.home.path}, None),
            ("a relative folder through a link", ["--alternate-config-dir", "link/.claws-mail/"], {}, self.home.path),
        ]
        before = self.accountrc_bytes()
        for name, arguments, spelt, cwd in cases:
            with self.subTest(name):
                self.start_claws(*arguments, env={**self.env, **spelt}, cwd=cwd)
                rc, out = mc.run_launcher(self.home, "--setup", "--yes", env=self.env)
                self.stop()
                self.assertEqual(rc, 1, out)
                self.assertIn("close Claws Mail first", out)
                self.assertEqual(self.accountrc_bytes(), before)
                self.assertEqual(self.backups(), [])


if __name__ == "__main__":
    unittest.main()
