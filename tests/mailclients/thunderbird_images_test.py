"""The images of an HTML signature reach the recipient: Thunderbird, set up by the HTML recipe of
docs/mail-clients/thunderbird.md as thunderbird_test.py sets it up, saves a draft whose template's logo is a part of
the message that its HTML names by Content-ID."""

import unittest

import mailclients as mc
import thunderbird_test as tb


class ThunderbirdImages(tb.Thunderbird):
    def test_the_templates_logo_is_a_part_of_the_message(self):
        self.set_up_html_signature(compose_html=True)
        message = mc.parse(self.compose_draft())
        self.assertEqual(message.get_content_type(), "multipart/related", str(message))
        images = [part for part in message.walk() if part.get_content_maintype() == "image"]
        self.assertEqual(len(images), 1, str(message))
        self.assertEqual(images[0].get_content(), tb.LOGO)
        content_id = images[0]["Content-ID"].strip("<>")
        markup = next(part for part in message.walk() if part.get_content_type() == "text/html").get_content()
        self.assertIn(f'src="cid:{content_id}"', markup)


def load_tests(loader, tests, pattern):
    """Only this file's test: the recipe tests of the class it builds on run from their own file."""
    return unittest.TestSuite(ThunderbirdImages(name) for name in loader.getTestCaseNames(ThunderbirdImages)
                              if name in vars(ThunderbirdImages))


if __name__ == "__main__":
    unittest.main()
