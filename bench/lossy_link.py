#!/usr/bin/env python3
"""A UDP relay that plays a poor phone link between headless clients and a battle server on one machine.

Each client's datagrams to LISTEN_PORT go to the server at SERVER_PORT from a socket of the relay's own
for that client, and the server's answers come back the same way. Every datagram, either way, waits
DELAY_MS (half the round trip) and is lost with the share LOSS. Only the relay's own sockets are
touched: the machine's other traffic keeps its loopback as it is.

    python3 bench/lossy_link.py LISTEN_PORT SERVER_PORT [--delay-ms 50] [--loss 0.05] [--seed 1]

Prints "lossy link ready" once it listens; at SIGTERM or SIGINT it prints what it relayed and lost.
"""
import argparse
import heapq
import random
import selectors
import signal
import socket
import sys
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("listen_port", type=int)
    parser.add_argument("server_port", type=int)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--delay-ms", type=float, default=50.0)
    parser.add_argument("--loss", type=float, default=0.05)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    delay = args.delay_ms / 1000.0
    server = (args.host, args.server_port)
    front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    front.bind((args.host, args.listen_port))
    front.setblocking(False)
    selector = selectors.DefaultSelector()
    selector.register(front, selectors.EVENT_READ, None)
    # client address -> its socket towards the server; socket -> client address
    backs = {}
    clients = {}
    # (due, order, socket, payload, address)
    queue = []
    order = 0
    counts = {"up": 0, "down": 0, "lost up": 0, "lost down": 0}
    running = [True]

    def stop(*_):
        running[0] = False

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print("lossy link ready", flush=True)

    while running[0]:
        timeout = 0.05
        if queue:
            timeout = max(0.0, min(timeout, queue[0][0] - time.monotonic()))
        for key, _ in selector.select(timeout):
            sock = key.fileobj
            while True:
                try:
                    payload, address = sock.recvfrom(65536)
                except (BlockingIOError, InterruptedError):
                    break
                except ConnectionRefusedError:
                    continue
                if sock is front:
                    back = backs.get(address)
                    if back is None:
                        back = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                        back.bind((args.host, 0))
                        back.setblocking(False)
                        backs[address] = back
                        clients[back] = address
                        selector.register(back, selectors.EVENT_READ, None)
                    direction, out, to = "up", back, server
                else:
                    direction, out, to = "down", front, clients[sock]
                counts[direction] += 1
                if rng.random() < args.loss:
                    counts["lost " + direction] += 1
                    continue
                order += 1
                heapq.heappush(queue, (time.monotonic() + delay, order, out, payload, to))
        now = time.monotonic()
        while queue and queue[0][0] <= now:
            _, _, out, payload, to = heapq.heappop(queue)
            try:
                out.sendto(payload, to)
            except OSError:
                pass
    print("lossy link: up {up} (lost {lost up}), down {down} (lost {lost down}) datagrams".format(**counts),
          flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
