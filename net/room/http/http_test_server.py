"""Test web service for the HTTP utility: echoes what it was sent, decoded by the standard library."""
import json
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, quote, urlsplit


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type="application/json"):
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def handle_any(self):
        url = urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8") if length else ""
        if url.path == "/missing":
            return self.answer(404, "no such thing", "text/plain")
        if url.path == "/silent":
            time.sleep(5)
            return self.answer(200, "{}")
        if url.path == "/garbage":
            return self.answer(200, "not json {")
        if url.path == "/quote":
#One text per line in, its form escaping per line out.
            return self.answer(200, "\n".join(quote(t, safe="-._~") for t in json.loads(body)), "text/plain")
        content_type = self.headers.get("Content-Type", "")
        echo = {
            "method": self.command,
            "path": url.path,
            "query": {k: v for k, v in parse_qs(url.query, keep_blank_values=True).items()},
            "contentType": content_type,
            "body": body,
            "form": parse_qs(body, keep_blank_values=True) if "x-www-form-urlencoded" in content_type else None,
            "test": self.headers.get("X-Test"),
        }
        return self.answer(200, json.dumps(echo))

    do_GET = handle_any
    do_POST = handle_any
    do_DELETE = handle_any


server = ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler)
print("READY", flush=True)
server.serve_forever()
