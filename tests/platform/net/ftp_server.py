#!/usr/bin/env python3
"""Anonymous read-only FTP server for the network tests (pyftpdlib), serving
--root on 127.0.0.1 (or the --host address, such as ::1) and a free port.
Prints "PORT <n>" once listening.

With --cut NAME, a retrieval of a file called NAME sends the first half of
the file and then drops the data and control connections without a reply,
as a connection lost half way would. With --endless NAME, a file called NAME
has a size of a terabyte, and its retrieval sends the file's bytes over and
over until the client leaves. With --endless-reply NAME, the retrieval of a
file called NAME is answered with "150-" reply lines, one after the other,
until the client leaves. With --pace SECONDS, every command waits
that long before it is handled, so a transfer takes a known least time.
"""

import argparse
import os
import socket
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class CutProducer:
    """Hands out the first half of the data, then drops both connections."""

    def __init__(self, data, handler):
        self.half = data[: len(data) // 2]
        self.handler = handler
        self.sent = False

    def more(self):
        if not self.sent:
            self.sent = True
            return self.half
        # Everything handed out so far is in the kernel's buffers; shutting the
        # sockets down sends it, then end-of-stream, and no final reply.
        for channel in (self.handler.data_channel, self.handler):
            try:
                channel.socket.shutdown(socket.SHUT_RDWR)
            except Exception:
                pass
        return b""


class EndlessProducer:
    """Hands out the data again and again, without end."""

    def __init__(self, data):
        self.block = data * max(1, 65536 // max(1, len(data)))

    def more(self):
        return self.block


class EndlessReplyProducer:
    """Hands out continuation lines of a reply, without end."""

    def more(self):
        return b"150-Still opening the data connection, please wait.\r\n" * 1000


def make_handler(cut_name, endless_name, endless_reply_name, command_log, pace):
    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            if command_log:
                with open(command_log, "a", encoding="latin-1") as f:
                    f.write(line + "\n")
            if pace > 0:
                time.sleep(pace)
            return super().pre_process_command(line, cmd, arg)

        def ftp_RETR(self, file):
            if endless_reply_name and os.path.basename(file) == endless_reply_name:
                self.push_with_producer(EndlessReplyProducer())
                return file
            if cut_name and os.path.basename(file) == cut_name:
                with open(file, "rb") as f:
                    data = f.read()
                self.push_dtp_data(CutProducer(data, self), isproducer=True, cmd="RETR")
                return file
            if endless_name and os.path.basename(file) == endless_name:
                with open(file, "rb") as f:
                    data = f.read()
                self.push_dtp_data(EndlessProducer(data), isproducer=True, cmd="RETR")
                return file
            return super().ftp_RETR(file)

        def ftp_SIZE(self, path):
            # The client reads no further than the size it is told: a terabyte, then.
            if endless_name and os.path.basename(path) == endless_name:
                self.respond("213 %d" % (1 << 40))
                return
            return super().ftp_SIZE(path)

        def log(self, msg, logfun=None):
            pass

        def logline(self, msg, logfun=None):
            pass

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cut")
    parser.add_argument("--endless")
    parser.add_argument("--endless-reply")
    parser.add_argument("--log", help="file that receives every command line of the clients")
    parser.add_argument("--pace", type=float, default=0.0, help="seconds each command waits")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (::1 for IPv6)")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(args.root, perm="elr")
    handler = make_handler(args.cut, args.endless, args.endless_reply, args.log, args.pace)
    handler.authorizer = authorizer
    handler.banner = "Sorvan test FTP server ready."
    server = FTPServer((args.host, 0), handler)
    print("PORT", server.socket.getsockname()[1], flush=True)
    try:
        server.serve_forever(timeout=0.2)
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
