#!/usr/bin/env python3
"""scripts/run points Halvex.XML and config.ini at the server it starts, keeping what a user added."""
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lib",
                      "point-at-local-server")


def run(folder, *args):
    return subprocess.run([sys.executable, SCRIPT, folder, *args], capture_output=True, text=True)


def servers(folder):
    root = ET.parse(os.path.join(folder, "Halvex.XML")).getroot()
    return [(e.text or "").strip() for e in root.find("tradeip") if e.tag == "ip"]


class PointAtLocalServerTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.folder = self.dir.name

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, data):
        with open(os.path.join(self.folder, name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def test_missing_files_are_made(self):
        self.assertEqual(run(self.folder, "127.0.0.1:9100", "NewStock=http://127.0.0.1:9101/n").returncode, 0)
        self.assertEqual(servers(self.folder), ["127.0.0.1:9100"])
        self.assertEqual(self.read("config.ini"), b"[URL]\r\nNewStock=http://127.0.0.1:9101/n\r\n")

    def test_a_later_run_on_another_port_replaces_only_its_own_entry(self):
        run(self.folder, "127.0.0.1:9100", "NewStock=http://a")
        # The user adds servers of their own around the one the script wrote.
        self.write("Halvex.XML", b'<?xml version="1.0"?>\n<config>\n <!-- note -->\n <tradeip>\n'
                   b'  <ip>10.0.0.5:7000</ip>\n  <ip>127.0.0.1:9100</ip>\n  <ip>127.0.0.1:5555</ip>\n'
                   b' </tradeip>\n</config>\n')
        self.assertEqual(run(self.folder, "127.0.0.1:9200", "NewStock=http://b").returncode, 0)
        self.assertEqual(servers(self.folder), ["127.0.0.1:9200", "10.0.0.5:7000", "127.0.0.1:5555"])
        # Again on the same port: still one entry of it, first.
        run(self.folder, "127.0.0.1:9200", "NewStock=http://b")
        self.assertEqual(servers(self.folder), ["127.0.0.1:9200", "10.0.0.5:7000", "127.0.0.1:5555"])
        self.assertIn(b"<!-- note -->", self.read("Halvex.XML"))

    def test_url_keys_are_set_and_every_other_line_stays_byte_for_byte(self):
        ini = b"[Other]\r\nName=\xb2\xe2\xca\xd4\r\n[URL]\r\nnewstock=http://old\r\nCompany=http://c\r\n[Tail]\r\nX=1\r\n"
        self.write("config.ini", ini)
        self.assertEqual(run(self.folder, "127.0.0.1:9100", "NewStock=http://new", "Finance=http://f").returncode, 0)
        self.assertEqual(self.read("config.ini"),
                         b"[Other]\r\nName=\xb2\xe2\xca\xd4\r\n[URL]\r\nnewstock=http://new\r\nCompany=http://c\r\n"
                         b"Finance=http://f\r\n[Tail]\r\nX=1\r\n")

    def test_a_config_without_the_section_gets_it_appended(self):
        self.write("config.ini", b"[Other]\nA=1\n")
        run(self.folder, "127.0.0.1:9100", "NewStock=http://n")
        self.assertEqual(self.read("config.ini"), b"[Other]\nA=1\n\n[URL]\nNewStock=http://n\n")

    def test_an_unreadable_server_list_is_left_alone_with_a_message(self):
        self.write("Halvex.XML", b"<config><tradeip>")
        result = run(self.folder, "127.0.0.1:9100", "NewStock=http://n")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("Halvex.XML", result.stderr)
        self.assertEqual(self.read("Halvex.XML"), b"<config><tradeip>")


if __name__ == "__main__":
    unittest.main()
