#!/usr/bin/env python3
"""The demo download server of the Corvane setup program.

Serves the demo installers (setup/demo/www by default) over HTTP on the
loopback interface only, so the setup program's steps can be clicked through
on a machine without the real download server:

    python3 scripts/demo_server.py --port 8471 --root setup/demo/www

The setup program finds it at http://127.0.0.1:8471 unless
CORVANE_DOWNLOAD_BASE names another address. Files are served with an ETag
and a Last-Modified date, and a Range request (with If-Range) is answered
with the rest of the file, as a real download server does.

It can also misbehave the way real networks do, to try the setup program's
recovery:

    --rate BYTES        send at most BYTES per second (slow transfers)
    --drop-at FRACTION  cut the first transfer of each file off after that
                        fraction of it (0.4: at 40 %) by closing the connection
    --ignore-range      answer Range requests with the whole file
    --fail-once STATUS  answer the first request of each file with STATUS
                        (503, 429, 500...) instead of the file
    --retry-after SECS  send Retry-After with those failures

Each request is logged on the standard error output, with its Range header.
"""

import argparse
import email.utils
import http.server
import os
import re
import sys
import threading
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "setup", "demo", "www")
CHUNK = 4096


class Faults:
    """The faults to show and which files have shown them already."""

    def __init__(self, rate, drop_at, ignore_range, fail_once, retry_after):
        self.rate = rate
        self.drop_at = drop_at
        self.ignore_range = ignore_range
        self.fail_once = fail_once
        self.retry_after = retry_after
        self._lock = threading.Lock()
        self._seen = {}

    def first(self, kind, path):
        """True the first time a fault of this kind meets this path."""
        with self._lock:
            key = (kind, path)
            if key in self._seen:
                return False
            self._seen[key] = True
            return True


def make_handler(root, faults):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, format, *args):
            sys.stderr.write("%s - %s\n" % (self.address_string(), format % args))

        def do_HEAD(self):
            self.serve(send_body=False)

        def do_GET(self):
            self.serve(send_body=True)

        def resolve(self):
            """The file below root the request names, or None."""
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            parts = [p for p in path.split("/") if p]
            if any(p in (".", "..") or "\\" in p or "\0" in p for p in parts):
                return None
            full = os.path.join(root, *parts)
            return full if os.path.isfile(full) else None

        def serve(self, send_body):
            rng = self.headers.get("Range")
            if rng:
                sys.stderr.write("%s - Range: %s (If-Range: %s)\n"
                                 % (self.address_string(), rng, self.headers.get("If-Range")))
            full = self.resolve()
            if full is None:
                # Only the installers are served, no listings.
                self.send_error(404, "File not found")
                return
            if faults.fail_once and faults.first("fail", self.path):
                self.send_response(faults.fail_once)
                if faults.retry_after is not None:
                    self.send_header("Retry-After", str(faults.retry_after))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return

            stat = os.stat(full)
            size = stat.st_size
            etag = '"%x-%x"' % (stat.st_mtime_ns, size)
            modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
            first = 0
            status = 200
            match = re.fullmatch(r"bytes=(\d+)-", rng or "")
            if_range = self.headers.get("If-Range")
            if match and not faults.ignore_range and if_range in (None, etag, modified):
                first = int(match.group(1))
                status = 206
                if first >= size:
                    self.send_response(416)
                    self.send_header("Content-Range", "bytes */%d" % size)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return

            self.send_response(status)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(size - first))
            self.send_header("ETag", etag)
            self.send_header("Last-Modified", modified)
            self.send_header("Accept-Ranges", "bytes")
            if status == 206:
                self.send_header("Content-Range", "bytes %d-%d/%d" % (first, size - 1, size))
            self.end_headers()
            if not send_body:
                return

            limit = size - first
            if faults.drop_at is not None and status == 200 and faults.first("drop", self.path):
                limit = int(size * faults.drop_at)
            with open(full, "rb") as source:
                source.seek(first)
                self.send(source, limit)
            if limit < size - first:
                # The connection breaks off, as a dropped one does.
                self.close_connection = True
                self.wfile.flush()
                self.connection.shutdown(2)

        def send(self, source, limit):
            chunk = CHUNK if faults.rate <= 0 else max(1, min(CHUNK, faults.rate // 10))
            sent = 0
            while sent < limit:
                data = source.read(min(chunk, limit - sent))
                if not data:
                    break
                self.wfile.write(data)
                sent += len(data)
                if faults.rate > 0:
                    self.wfile.flush()
                    time.sleep(len(data) / faults.rate)

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8471, help="TCP port (default 8471, 0: any)")
    parser.add_argument("--root", default=ROOT, help="folder to serve (default setup/demo/www)")
    parser.add_argument("--rate", type=int, default=0,
                        help="bytes per second per transfer, 0 for no limit (default)")
    parser.add_argument("--drop-at", type=float, default=None, metavar="FRACTION",
                        help="cut the first transfer of each file off after this fraction")
    parser.add_argument("--ignore-range", action="store_true",
                        help="answer Range requests with the whole file")
    parser.add_argument("--fail-once", type=int, default=0, metavar="STATUS",
                        help="answer the first request of each file with this status")
    parser.add_argument("--retry-after", type=int, default=None, metavar="SECONDS",
                        help="send Retry-After with the --fail-once answers")
    args = parser.parse_args()

    root = os.path.abspath(args.root)
    if not os.path.isdir(root):
        parser.error(f"no such folder: {root}")
    if args.drop_at is not None and not 0 <= args.drop_at < 1:
        parser.error("--drop-at takes a fraction from 0 up to (not including) 1")
    if args.fail_once and not 400 <= args.fail_once <= 599:
        parser.error("--fail-once takes an error status (400 to 599)")
    faults = Faults(args.rate, args.drop_at, args.ignore_range, args.fail_once, args.retry_after)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(root, faults))
    server.daemon_threads = True
    print(f"demo server: serving {root} at http://127.0.0.1:{server.server_address[1]}",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
