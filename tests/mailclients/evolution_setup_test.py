"""launcher --setup and --undo-setup with Evolution's own library (its registry of sources on a private session
bus, and a signature loaded as Evolution's composer loads one for every new message): two identities made by
the registry as Evolution makes them, one with a signature of its own, one with none; "--setup --yes" while the
registry runs, which reads the changed files again; then each identity's signature loads as this folder's, two
loads different; a second setup changes nothing; after "--undo-setup" Evolution's files are byte for byte as they
were and the registry gives each identity its signature of before again. An identity edited in Evolution after the
setup keeps its signature through "--undo-setup"."""

import json
import os
import signal
import subprocess
import sys
import unittest

import html5lib

import mailclients as mc

PAGE = mc.page("evolution.md", __file__)
REGISTRY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "evolution_registry.py")
IDENTITIES = [("ann@example.org", "An old signature\n"), ("work@example.org", "")]
# The registry reads a changed file again three seconds after the last change it saw.
PICKED_UP_TIMEOUT = 30


def snapshot(folder):
    """Every file and link under folder: a file's bytes, a link's target."""
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if os.path.islink(path):
                found[os.path.relpath(path, folder)] = ("link", os.readlink(path))
            else:
                with open(path, "rb") as f:
                    found[os.path.relpath(path, folder)] = ("file", f.read(), os.stat(path).st_mode)
    return found


def entry_of_html(html):
    """The entry an HTML signature carries after the header, read by an HTML parser."""
    def text(element):
        inner = (element.text or "") + "".join(text(child) + (child.tail or "") for child in element)
        return inner + "\n" if element.tag in ("br", "p", "div", "tr") else inner

    lines = [line.strip() for line in text(html5lib.parse(html, namespaceHTMLElements=False).find("body")).splitlines() if line.strip()]
    if mc.HEADER[1] not in lines:
        mc.fail_with(f"no header in the signature: {lines!r}")
    rest = lines[lines.index(mc.HEADER[1]) + 1:]
    for index, entry in enumerate(mc.ENTRIES):
        if rest == entry:
            return index
    mc.fail_with(f"no whole entry after the header: {rest!r}")


class EvolutionSetup(mc.MailClientTest):
    made = IDENTITIES  # the identities made, each with its signature's text (none where empty)

    def setUp(self):
        self.home = mc.Home(self)
        self.home.write_settings(mc.recipe(PAGE, "Orvo.ini", ""))
        self.env = self.home.env(XDG_DATA_HOME=os.path.join(self.home.path, ".local", "share"),
                                 XDG_CACHE_HOME=os.path.join(self.home.path, ".cache"))
        # The registry is started by the bus, in the bus's environment: the private home.
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             env=self.env, check=True, capture_output=True, text=True).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"], bus_pid = bus[0], int(bus[1])
        self.addCleanup(os.kill, bus_pid, signal.SIGTERM)
        self.registry("make", *(f"{address}={text}" if text else address for address, text in self.made))
        registry_pid = int(self.registry("pid"))
        self.addCleanup(os.kill, registry_pid, signal.SIGTERM)
        self.evolution = os.path.join(self.home.path, ".config", "evolution")

    def registry(self, *arguments):
        run = subprocess.run([sys.executable, REGISTRY, *arguments], env=self.env, capture_output=True, text=True,
                             timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run.stdout

    def load(self, address):
        return json.loads(self.registry("load", address))

    def test_setup_gives_each_identity_a_new_signature_while_the_registry_runs_and_is_undone(self):
        before = snapshot(self.evolution)
        self.assertEqual(self.load(IDENTITIES[0][0])["loaded"], IDENTITIES[0][1])
        rc, report = mc.run_check(self.home, env=self.env)
        part = mc.client_part(report, "Evolution")
        self.assertEqual(part.count("change:"), 2, report)

        rc, out = mc.run_launcher(self.home, "--setup", "--yes", env=self.env)
        self.assertEqual(rc, 0, out)
        self.assertNotIn("change:", mc.client_part(out.split("The check after the setup:")[1], "Evolution"))
        after = snapshot(self.evolution)
        rc, out = mc.run_launcher(self.home, "--setup", "--yes", env=self.env)
        self.assertIn("nothing for the setup to change", out)
        self.assertEqual(snapshot(self.evolution), after)

        for address, _ in IDENTITIES:
            with self.subTest(identity=address):
                mc.wait_until(f"the registry did not take the setup's signature for {address}",
                              lambda: self.load(address)["uid"].startswith("orvo95-"), PICKED_UP_TIMEOUT)

                def one_load():
                    loaded = self.load(address)
                    self.assertEqual(loaded["mime"], "text/html")
                    return entry_of_html(loaded["loaded"])

                mc.assert_new_signatures(self, one_load, at_least=2)
        # The registry read the changed files again and wrote none of them.
        self.assertEqual(snapshot(self.evolution), after)

        rc, out = mc.run_launcher(self.home, "--undo-setup", env=self.env)
        self.assertEqual(rc, 0, out)
        self.assertEqual(snapshot(self.evolution), before)
        for address, text in IDENTITIES:
            mc.wait_until(f"the registry did not take the signature of before back for {address}",
                          lambda: not self.load(address)["uid"].startswith("orvo95-"), PICKED_UP_TIMEOUT)
        self.assertEqual(self.load(IDENTITIES[0][0])["loaded"], IDENTITIES[0][1])
        self.assertEqual(self.load(IDENTITIES[1][0])["uid"], "none")

    def test_undo_keeps_the_signature_that_an_identity_edited_since_names(self):
        address = IDENTITIES[0][0]
        rc, out = mc.run_launcher(self.home, "--setup", "--yes", env=self.env)
        self.assertEqual(rc, 0, out)
        mc.wait_until("the registry did not take the setup's signature", lambda: self.load(address)["uid"].startswith(
            "orvo95-"), PICKED_UP_TIMEOUT)
        # Edited in Evolution, the identity's source is written again by the registry, naming the setup's signature.
        self.registry("rename", address, "Ann renamed")
        sources = os.path.join(self.evolution, "sources")
        mc.wait_until("the registry did not write the renamed identity", lambda: any(
            b"DisplayName=Ann renamed\n" in found[1] for found in snapshot(sources).values()), PICKED_UP_TIMEOUT)
        rc, out = mc.run_launcher(self.home, "--undo-setup", env=self.env)
        self.assertEqual(rc, 1, out)
        self.assertIn("changed since the setup, so left as it is", out)
        self.assertIn("left as it is, with the file changed since the setup that names it", out)
        loaded = self.load(address)
        self.assertTrue(loaded["uid"].startswith("orvo95-"), loaded)
        self.assertIsNotNone(entry_of_html(loaded["loaded"]))


if __name__ == "__main__":
    unittest.main()
