#!/usr/bin/env python3
"""HTTP(S) server for the network tests, on 127.0.0.1 and a free port.

Prints "PORT <n>" once listening. With --cert and --key it speaks TLS.
Routes:
  /page.txt      200, UTF-8 text with its charset named
  /nocharset     200, UTF-8 text without a charset
  /latin1        200, ISO-8859-1 text
  /redirect      302 to /page.txt
  /to-http?port=N  302 to http://127.0.0.1:N/page.txt
  /agent         200, the request's User-Agent
  /slow          200, the page in ten parts 100 ms apart
  /drop          200 announcing 100000 bytes, sends 1000, closes
  /stall         200 announcing 10 bytes, sends none, holds the connection (an hour)
  /endless       200 without a length, sends until the client leaves
  /counted       200, the page, then prints "SENT /counted <bytes>" (headers and body)
  /endless-redirect  302 to /page.txt with an endless chunked body
  /endless-error     500 with an endless chunked body
  /endless-headers   200 with header lines until the client leaves
  /endless-header-line  200 with one header line that never ends
  /endless-status-line  a status line that never ends
  /redirect-to?path=P   302 to P
  /gzip-bomb     200, gzip-coded: 16 MiB of zeros in 16 KB
  /gzip-endless  200, gzip-coded random bytes (stored, not compressed) until the client leaves
  The endless answers but /endless print "SENT <path> <bytes>" once the client has left.
  anything else  404
"""

import argparse
import gzip
import os
import socket
import struct
import ssl
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

PAGE = "Catalogue Version 2.6.1 (released 2024)\r\nDec 12\u00b0 \u03a9\n".encode("utf-8")
LATIN1 = "Dec 12\u00b0 \u00e9t\u00e9\n".encode("latin-1")
GZIP_BOMB = gzip.compress(bytes(16 << 20), 9)
# A gzip member's header, then deflate blocks stored as they are (type 00, byte-aligned): each
# decodes to its 65535 random bytes, 5 bytes fewer than it takes on the wire.
GZIP_HEAD = b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff"
GZIP_STORED_BLOCK = b"\x00" + struct.pack("<HH", 65535, 0) + os.urandom(65535)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def answer(self, body, content_type="text/plain; charset=utf-8", length=None):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def endless(self, head, piece):
        """Sends head, then piece again and again until the client leaves; then prints
        how many bytes the socket took."""
        self.close_connection = True
        sent = 0
        try:
            self.wfile.write(head)
            sent += len(head)
            while True:
                self.wfile.write(piece)
                sent += len(piece)
        except OSError:
            pass
        print("SENT", urlparse(self.path).path, sent, flush=True)

    def do_GET(self):
        url = urlparse(self.path)
        if url.path == "/page.txt":
            self.answer(PAGE)
        elif url.path == "/nocharset":
            self.answer(PAGE, "text/plain")
        elif url.path == "/latin1":
            self.answer(LATIN1, "text/plain; charset=ISO-8859-1")
        elif url.path == "/redirect":
            self.redirect("/page.txt")
        elif url.path == "/to-http":
            port = parse_qs(url.query)["port"][0]
            self.redirect("http://127.0.0.1:%s/page.txt" % port)
        elif url.path == "/agent":
            self.answer(self.headers.get("User-Agent", "").encode("utf-8"))
        elif url.path == "/slow":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(PAGE)))
            self.end_headers()
            step = (len(PAGE) + 9) // 10
            for i in range(0, len(PAGE), step):
                self.wfile.write(PAGE[i:i + step])
                self.wfile.flush()
                time.sleep(0.1)
        elif url.path == "/drop":
            self.answer(b"x" * 1000, length=100000)
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
        elif url.path == "/endless":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            block = PAGE * 1000
            try:
                while True:
                    self.wfile.write(block)
            except OSError:
                pass
        elif url.path == "/counted":
            answer = (b"HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\n"
                      b"Content-Length: %d\r\n\r\n" % len(PAGE)) + PAGE
            self.wfile.write(answer)
            print("SENT /counted", len(answer), flush=True)
        elif url.path in ("/endless-redirect", "/endless-error"):
            status = b"302 Found" if url.path == "/endless-redirect" else b"500 Server Error"
            head = (b"HTTP/1.1 " + status + b"\r\nLocation: /page.txt\r\n"
                    b"Transfer-Encoding: chunked\r\n\r\n")
            data = PAGE * 1000
            self.endless(head, b"%x\r\n" % len(data) + data + b"\r\n")
        elif url.path == "/endless-headers":
            self.endless(b"HTTP/1.1 200 OK\r\n", b"X-Filler: " + b"x" * 990 + b"\r\n")
        elif url.path == "/endless-header-line":
            self.endless(b"HTTP/1.1 200 OK\r\nX-Filler: ", b"x" * 65536)
        elif url.path == "/endless-status-line":
            self.endless(b"HTTP/1.1 200 OK", b"x" * 65536)
        elif url.path == "/redirect-to":
            self.redirect(parse_qs(url.query)["path"][0])
        elif url.path == "/gzip-bomb":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(GZIP_BOMB)))
            self.end_headers()
            self.wfile.write(GZIP_BOMB)
        elif url.path == "/gzip-endless":
            head = (b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Encoding: gzip\r\n"
                    b"Connection: close\r\n\r\n" + GZIP_HEAD)
            self.endless(head, GZIP_STORED_BLOCK)
        elif url.path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", "10")
            self.end_headers()
            self.wfile.flush()
            time.sleep(3600)
            self.close_connection = True
        else:
            self.send_error(404)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT", server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
