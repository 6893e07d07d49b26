"""A local HTTP sink for alert posts: answers one form post, writes its decoded fields as JSON.

Usage: alert_sink.py PORT_FILE FIELDS_FILE. The port it listens on (chosen by the kernel) is written
to PORT_FILE once it is ready; the fields of the first POST go to FIELDS_FILE, then it exits.
"""
import json
import os
import sys
import urllib.parse
from http.server import BaseHTTPRequestHandler, HTTPServer

port_file, fields_file = sys.argv[1], sys.argv[2]


class Sink(BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("ascii")
        fields = {k: v[0] for k, v in urllib.parse.parse_qs(body, keep_blank_values=True).items()}
        fields["_path"] = self.path
        fields["_content_type"] = self.headers.get("Content-Type", "")
        tmp = fields_file + ".tmp"
        with open(tmp, "w", encoding="utf-8") as out:
            json.dump(fields, out)
        os.replace(tmp, fields_file)
        self.send_response(200)
        self.end_headers()

    def log_message(self, *args):
        pass


server = HTTPServer(("127.0.0.1", 0), Sink)
with open(port_file + ".tmp", "w") as out:
    out.write(str(server.server_address[1]))
os.replace(port_file + ".tmp", port_file)
server.handle_request()
