#!/usr/bin/python3
"""Puts a standard YModem receiver (lrzsz's rb) where the sonar head would be.

Listens on 127.0.0.1 (port printed on stdout), answers the update-mode
command itself, then starts `rb --ymodem` in the given folder and relays:
  - updater -> rb: each packet's CRC covers the whole packet on the updater's
    side and only the data field for rb, so it is checked and recomputed;
  - rb -> updater: one byte per write, as the head answers one request with
    one reply; the "C" that rb sends after acknowledging the header (it asks
    for the data in CRC mode) is not part of the head's exchange and is
    swallowed.
Exits with rb's exit status. With a second argument, rb's report and a
trace of every packet and reply go to that file.
"""
import binascii
import os
import socket
import subprocess
import sys
import threading
import time

SOH, STX, EOT, ACK, CAN = 0x01, 0x02, 0x04, 0x06, 0x18
SIZES = {SOH: 133, STX: 1029, EOT: 1}


TRACE = None


def trace(text):
    if TRACE:
        TRACE.write("%.3f %s\n" % (time.monotonic(), text))
        TRACE.flush()


def crc16(data):
    return binascii.crc_hqx(data, 0)


class Relay:
    def __init__(self, link, rb):
        self.link = link
        self.rb = rb
        self.lock = threading.Lock()
        self.header_forwarded = False
        self.awaiting_header_ack = False
        self.swallow_ready = False
        self.eot_outstanding = False

    def to_receiver(self, pending):
        while True:
            while pending:
                size = SIZES.get(pending[0], 2 if pending[0] == CAN else 1)
                if len(pending) < size:
                    break
                packet, pending = pending[:size], pending[size:]
                self.forward_packet(packet)
            chunk = self.link.recv(65536)
            if not chunk:
                self.rb.stdin.close()
                return
            pending += chunk

    def forward_packet(self, packet):
        trace("updater -> rb: %d bytes, first %02x block %d" % (len(packet), packet[0],
                                                                  packet[1] if len(packet) > 1 else -1))
        if packet[0] in (SOH, STX):
            body, sent = packet[:-2], int.from_bytes(packet[-2:], "big")
            if crc16(body) != sent:
                sys.stderr.write("relay: whole-packet CRC wrong\n")
                self.link.sendall(b"\x15")
                return
            packet = body + crc16(body[3:]).to_bytes(2, "big")
            if packet[0] == SOH and not self.header_forwarded:
                with self.lock:
                    self.header_forwarded = True
                    self.awaiting_header_ack = True
        elif packet[0] == EOT:
            # The updater repeats an EOT that has had no answer for a while.
            # rb, slowed down on a busy machine, then finds two EOTs queued,
            # takes them for a damaged packet and never ends; the head
            # answers each EOT it gets, so the repeat waits for rb's answer.
            with self.lock:
                if self.eot_outstanding:
                    trace("updater -> rb: EOT held back, the last one is unanswered")
                    return
                self.eot_outstanding = True
        try:
            self.rb.stdin.write(packet)
            self.rb.stdin.flush()
        except BrokenPipeError:
            trace("rb has gone")

    def to_sender(self):
        fd = self.rb.stdout.fileno()
        while True:
            chunk = os.read(fd, 64)
            if not chunk:
                return
            for byte in chunk:
                with self.lock:
                    self.eot_outstanding = False
                    if byte == ord("C") and self.swallow_ready:
                        self.swallow_ready = False
                        trace("rb -> updater: C swallowed")
                        continue
                    if byte == ACK and self.awaiting_header_ack:
                        self.awaiting_header_ack = False
                        self.swallow_ready = True
                if byte == ord("C"):
                    # The updater's link keeps only the newest chunk it has not
                    # taken yet; a "C" right behind an ACK would replace it.
                    time.sleep(0.2)
                trace("rb -> updater: %02x" % byte)
                self.link.sendall(bytes([byte]))
                time.sleep(0.02)


def main():
    global TRACE
    folder = sys.argv[1]
    if len(sys.argv) > 2:
        TRACE = open(sys.argv[2], "w")
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    print(server.getsockname()[1], flush=True)
    link, _ = server.accept()
    link.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    pending = b""
    while len(pending) < 9:
        chunk = link.recv(65536)
        if not chunk:
            return 2
        pending += chunk
    if pending[:9] != b"ZEKUPDATE":
        sys.stderr.write("relay: no update-mode command\n")
        return 2
    link.sendall(b"ZEKSETOK")

    report = ["-vv"] if TRACE else ["--quiet"]
    rb = subprocess.Popen(["rb", "--ymodem", "--overwrite", "--binary"] + report, cwd=folder,
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=TRACE)
    relay = Relay(link, rb)
    upstream = threading.Thread(target=relay.to_receiver, args=(pending[9:],), daemon=True)
    upstream.start()
    relay.to_sender()
    status = rb.wait()
    link.close()
    return status


if __name__ == "__main__":
    sys.exit(main())
