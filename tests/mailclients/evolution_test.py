"""launcher --check on Evolution's settings as Evolution's own library makes them (its registry of sources on a
private session bus): the page's recipe gets no change line and its signature loads, as Evolution's composer
loads it for every new message, as a new one of this folder's each time; each broken setup's change lines,
applied as printed (the script saved, then added and chosen as "Add Script" does), leave nothing to change and
give a new signature per load as well."""

import os
import re
import stat
import unittest

import mailclients as mc
from evolution_setup_test import IDENTITIES, EvolutionSetup, entry_of_html

PAGE = mc.page("evolution.md", __file__)
ADDRESS = IDENTITIES[0][0]
# Setups that users break: the identity's own signature, a script that prints something else, a script that
# prints this folder's text signature, which Evolution takes as HTML.
BROKEN = [
    ("a signature of its own", None),
    ("a script of another signature", "#!/bin/sh\necho 'An old signature'\n"),
    ("this folder's text as HTML", "#!/bin/sh\nexec orvo95-launcher -C {orvo} --print --target 1\n"),
]


class Evolution(EvolutionSetup):
    # The helpers of the setup's test, none of its tests.
    locals().update({name: None for name in dir(EvolutionSetup) if name.startswith("test")})
    made = IDENTITIES[:1]

    def save_script(self, path, text):
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)

    def check(self):
        rc, report = mc.run_check(self.home, env=self.env)
        return rc, report, mc.client_part(report, "Evolution")

    def apply(self, change):
        """A change line exactly as printed: the script saved, and added and chosen where the line says so."""
        if mc.apply_settings_change(change):
            return
        found = re.fullmatch(r"save as (\S+) \(executable\) the two lines (#!/bin/sh); (exec .*?)"
                             r"(, then add it in Evolution .* and choose it for this identity)?", change)
        self.assertTrue(found, change)
        self.save_script(found.group(1), found.group(2) + "\n" + found.group(3) + "\n")
        if found.group(4):
            self.registry("script", ADDRESS, found.group(1))

    def assert_new_signature_per_load(self):
        def one_load():
            loaded = self.load(ADDRESS)
            self.assertEqual(loaded["mime"], "text/html")
            return entry_of_html(loaded["loaded"])

        mc.assert_new_signatures(self, one_load, at_least=2)

    def test_the_pages_recipe_needs_no_change_and_loads_a_new_signature_each_time(self):
        script = os.path.join(self.home.orvo, "signature.sh")
        self.save_script(script, mc.recipe(PAGE, "The script", "sh"))
        self.registry("script", ADDRESS, script)
        rc, report, part = self.check()
        self.assertNotIn("change:", part, report)
        self.assertIn("this folder's launcher --print", part)
        self.assert_new_signature_per_load()

    def test_every_change_the_check_proposes_gives_each_load_a_new_signature(self):
        for name, script in BROKEN:
            with self.subTest(name=name):
                if script:
                    path = os.path.join(self.home.path, "old.sh")
                    self.save_script(path, script.format(orvo=self.home.orvo))
                    self.registry("script", ADDRESS, path)
                rc, report, part = self.check()
                self.assertEqual(rc, 1, report)
                self.assertTrue(mc.changes(part), part)
                # A script that prints a target the settings lack is first given the target, and only then judged
                # as Evolution reads what it prints: a second round of changes, each again applied as printed.
                for _ in range(2):
                    for change in mc.changes(part):
                        self.apply(change)
                    rc, report, part = self.check()
                self.assertNotIn("change:", part)
                self.assertNotIn("none of this folder's", part)
                self.assertEqual(rc, 0, report)
                self.assert_new_signature_per_load()


if __name__ == "__main__":
    unittest.main()
